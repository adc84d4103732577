#pragma once
// Numbers of the game's data files checked against what they can mean. A
// count, amount, maximum or time out of its range (INT_MIN or INT_MAX from a
// damaged file, a negative time) is pulled to the nearest end of the range,
// with one line in the engine log naming the file, the section and the key,
// the value read and the value used instead. Main thread only.
#include <cstdint>

// A day of milliseconds: no period of a level lasts longer.
inline constexpr int32_t kDataTimeMaxMs = 86'400'000;
// Resources, costs and prizes.
inline constexpr int32_t kDataAmountMax = 1'000'000;
// Objects to count, parts, positions in an order.
inline constexpr int32_t kDataCountMax = 100'000;
// Places, offsets and sizes on the 1024 x 768 map, either way: far past any
// map, so that only damage meets the bound.
inline constexpr int32_t kDataCoordinateMax = 100'000;

// GetIniInt, checked: a value within [low, high] as it is; outside it, the
// nearer end, logged. A value past the int range counts as outside it (it
// does not wrap into it). A missing key gives `fallback` unchecked.
int32_t ReadDataInt(const char* file, const char* section, const char* key, int32_t fallback,
                    int32_t low, int32_t high);
inline int32_t ReadDataTime(const char* file, const char* section, const char* key,
                            int32_t fallback = 0) {
  return ReadDataInt(file, section, key, fallback, 0, kDataTimeMaxMs);
}
inline int32_t ReadDataAmount(const char* file, const char* section, const char* key,
                              int32_t fallback = 0) {
  return ReadDataInt(file, section, key, fallback, 0, kDataAmountMax);
}
inline int32_t ReadDataCount(const char* file, const char* section, const char* key,
                             int32_t fallback = 0) {
  return ReadDataInt(file, section, key, fallback, 0, kDataCountMax);
}
