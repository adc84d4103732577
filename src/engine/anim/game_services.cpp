/*
 * Answers the animation layer's requests from one shared set of function pointers, with a fallback
 * for each pointer that is null. SetGameServices replaces the whole set, so a member left null
 * there goes back to its fallback. The pointers are looked up again at each call, so a replacement
 * takes effect at once.
 */
#include "engine/anim/game_services.h"

#include <cmath>
#include <cstdarg>

#include "engine/core/base/text.h"

namespace {

// The game's generator step from its unseeded state, for the stand-in streams.
constexpr uint32_t kUnseededState = 125423;
int NextStandIn(uint32_t& state) {
  // The unsigned product wraps modulo 2^32, which the generator relies on.
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7fff);
}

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
  static uint32_t state = kUnseededState;
  return NextStandIn(state);
}

int GameLogicRandom(int n) {
  if (int (*random)(int) = Services().logicRandom) return random(n);
  static uint32_t state = kUnseededState;
  const int64_t v = NextStandIn(state);
  // The result stays below n: v = 16384 with n = 10 gives 5. The 64-bit product leaves room for
  // large n.
  return n > 0 ? static_cast<int>(v * n / 32768) : 0;
}

int GameLogicRandomPeriod(int a, int b) {
  const float v = static_cast<float>(GameLogicRandom(32768));
  // Dividing by 32767 rather than 32768 makes b reachable: for 10 and 20, v = 32767 gives 20.
  const float product = static_cast<float>(static_cast<int64_t>(b) - a) * (v / 32767.0f);
  // The default rounding mode rounds halves to even.
  return a + static_cast<int>(std::nearbyint(product));
}
