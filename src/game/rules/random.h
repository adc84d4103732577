#pragma once
// The game's two random streams. Every draw that affects the rules comes from
// the logic stream and writes the current step time to the game log first, so
// that two runs can be compared draw by draw; visual variation (music order,
// ambience, decor) draws from the visual stream, which is never logged and
// never disturbs the logic sequence. Both use the linear congruential step
// x = x * 214013 + 2531011 (32 bits, wrapping) and the draw value
// v = (x >> 16) & 0x7FFF of the new state. Main thread only.
#include <cstdint>
#include <optional>

namespace Random {

// Both streams start at 125423 before seeding.
inline constexpr int32_t kUnseededState = 125423;

// Sets both streams to the seed and the step time to 0; logs "[Random]:Init %d".
void Init(int32_t seed);

// visual false draws from the logic stream (logged), true from the visual one.
// v * n / 32768 (32-bit product, truncated toward zero): 0 .. n - 1 for n >= 1.
int get(int n, bool visual = false);
// a + round-half-even((float)(b - a) * ((float)v / 32767)): a .. b for a <= b.
int getPeriod(int a, int b, bool visual = false);
// (float)v * x * 2^-15: [0, x).
float getf(float x, bool visual = false);
// (float)v * (b - a) * 2^-15 + a: [a, b).
float getPeriodf(float a, float b, bool visual = false);

// Milliseconds of logic time since seeding: the number in every logged draw.
// The fixed logic step adds its 25 ms before each step; never reset between
// levels.
int32_t GetStepTime();
void AddStepTime(int32_t ms);

// The raw stream states (tests and replays compare them).
int32_t LogicState();
int32_t VisualState();

}  // namespace Random

// Seeds both streams once per run: with the seed fixed by SetFixedRandomSeed
// when there is one, else with data/test.ini [main] "Game_Random_Seed" when
// that key is present, else with the engine clock in milliseconds. Returns the
// seed used.
int32_t SeedRandomStreams();
// Tests and replays fix the seed here; nullopt goes back to the rule above.
void SetFixedRandomSeed(std::optional<int32_t> seed);
