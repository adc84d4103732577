#include "engine/anim/game_services.h"

#include <cstdarg>

#include "engine/core/text.h"

namespace {

GameServices& Services() {
  static GameServices services;
  return services;
}

}  // namespace

void SetGameServices(const GameServices& services) {
  Services() = services;
}

const GameServices& GetGameServices() {
  return Services();
}

void GameLogLine(const char* format, ...) {
  void (*log)(const char*) = Services().gameLog;
  if (!log || !format) return;
  // The game log's buffer holds 10,000 bytes: no line can be longer.
  char line[10000];
  va_list args;
  va_start(args, format);
  FormatTextV(line, sizeof line, format, args);
  va_end(args);
  log(line);
}

int16_t GameDeveloperFlag(int number) {
  int16_t (*flag)(int) = Services().developerFlag;
  return flag ? flag(number) : 0;
}

float GameSoundPan(int x) {
  float (*pan)(int) = Services().soundPan;
  return pan ? pan(x) : 0.0f;
}

int GameVisualRandom() {
  if (int (*random)() = Services().visualRandom) return random();
  static uint32_t state = 125423;
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7fff);
}
