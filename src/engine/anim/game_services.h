#pragma once
// What the animation layer (and the windows above it) asks of the game,
// which sits above the engine and installs these services at start-up. Until
// it does, and for every service it leaves null, the neutral answer stands:
// nothing is logged and every developer flag reads 0.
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
};

// The services are copied.
void SetGameServices(const GameServices& services);
const GameServices& GetGameServices();

// The printf-formatted line through the game log service.
void GameLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The flag through the service; 0 without one.
int16_t GameDeveloperFlag(int number);
