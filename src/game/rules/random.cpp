#include "game/rules/random.h"

#include <cmath>

#include "engine/core/app/app_timer.h"
#include "engine/core/files/ini_cache.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"

namespace {

int32_t gLogic = Random::kUnseededState;
int32_t gVisual = Random::kUnseededState;
int32_t gStepTime = 0;
std::optional<int32_t> gFixedSeed;

constexpr char kSeedKey[] = "Game_Random_Seed";

// One step of the chosen stream; the logic stream logs the step time first.
int32_t Draw(bool visual, const char* logLine) {
  int32_t& state = visual ? gVisual : gLogic;
  if (!visual) GameLog(logLine, gStepTime);
  const uint32_t next = static_cast<uint32_t>(state) * 214013u + 2531011u;
  state = static_cast<int32_t>(next);
  return static_cast<int32_t>((next >> 16) & 0x7FFFu);
}

constexpr float kInv32768 = 0.000030517578125f;

}  // namespace

namespace Random {

void Init(int32_t seed) {
  gLogic = gVisual = seed;
  gStepTime = 0;
  GameLog("[Random]:Init %d", seed);
}

int get(int n, bool visual) {
  const int32_t v = Draw(visual, "[Random - get ]:%d");
  // The product wraps in 32 bits, as the game has always drawn it, but
  // without signed overflow; the division truncates toward zero.
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(n));
  return product / 32768;
}

int getPeriod(int a, int b, bool visual) {
  const int32_t v = Draw(visual, "[Random - getPeriod ]:%d");
  const auto span =
      static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a)));
  const float share = static_cast<float>(v) / 32767.0f;
  const float scaled = span * share;
  // Nearest integer, ties to even (the default rounding mode).
  const auto offset = static_cast<int32_t>(std::lrintf(scaled));
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(offset));
}

float getf(float x, bool visual) {
  const int32_t v = Draw(visual, "[Random - getf ]:%d");
  const float scaled = static_cast<float>(v) * x;
  return scaled * kInv32768;
}

float getPeriodf(float a, float b, bool visual) {
  const int32_t v = Draw(visual, "[Random - getPeriodf ]:%d");
  const float scaled = static_cast<float>(v) * (b - a);
  const float unit = scaled * kInv32768;
  return unit + a;
}

int32_t GetStepTime() {
  return gStepTime;
}

void AddStepTime(int32_t ms) {
  gStepTime = static_cast<int32_t>(static_cast<uint32_t>(gStepTime) + static_cast<uint32_t>(ms));
}

int32_t LogicState() {
  return gLogic;
}

int32_t VisualState() {
  return gVisual;
}

}  // namespace Random

int32_t SeedRandomStreams() {
  int32_t seed;
  if (gFixedSeed) {
    seed = *gFixedSeed;
  } else if (const char* text =
                 GetIniString(kDeveloperFlagsFile, kDeveloperFlagsSection, kSeedKey, nullptr)) {
    seed = ParseIniInt(text);
  } else {
    // Whole milliseconds; the float is kept in range of the conversion.
    seed = static_cast<int32_t>(std::fmod(GetEngineTimeMs(), 2147483648.0f));
  }
  Random::Init(seed);
  return seed;
}

void SetFixedRandomSeed(std::optional<int32_t> seed) {
  gFixedSeed = seed;
}
