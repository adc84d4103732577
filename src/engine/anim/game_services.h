#pragma once
// What the animation layer (and the windows above it) asks of the game,
// which sits above the engine and installs these services at start-up. Until
// it does, and for every service it leaves null, the neutral answer stands:
// nothing is logged, every developer flag reads 0, sounds sit in the middle
// and the visual random stream is a stand-in of the engine's own.
#include <cstdint>

// The developer flags the animation catalogue reads (data/test.ini).
inline constexpr int kDevFlagDumpAnimations = 12;       // Game_Dump_Animations
inline constexpr int kDevFlagDelayLoadAnimations = 28;  // Game_Delay_Load_Animations

struct GameServices {
  // Appends one line (without its line break) to the game log; does nothing
  // while the game log is off.
  void (*gameLog)(const char* line) = nullptr;
  // The developer flag of that number.
  int16_t (*developerFlag)(int number) = nullptr;
  // The pan -1 ... 1 of a sound at screen position x.
  float (*soundPan)(int x) = nullptr;
  // The next value 0 ... 32767 of the game's visual random stream (never
  // logged, not part of replays).
  int (*visualRandom)() = nullptr;
};

// The services are copied.
void SetGameServices(const GameServices& services);
const GameServices& GetGameServices();

// The printf-formatted line through the game log service.
void GameLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The flag through the service; 0 without one.
int16_t GameDeveloperFlag(int number);
// The pan through the service; 0 (the middle) without one.
float GameSoundPan(int x);
// The next visual random value through the service. Without one, a stream of
// the engine's own answers: the game's step x = x * 214013 + 2531011 from the
// game's unseeded state, value (x >> 16) & 0x7fff.
int GameVisualRandom();
