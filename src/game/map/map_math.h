#pragma once
// Float positions meet the integer grid and the screen here. Positions come
// from map files and movers; one that is no number or out of range must not
// reach an undefined conversion, so it truncates to 0 or to the nearest int
// limit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Map {

// Whether the float converts to an int32 without leaving its range.
inline bool FitsInt(float v) {
  return v > -2147483904.0f && v < 2147483648.0f;
}

// Truncation toward zero.
inline int32_t TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483904.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Nearest integer, halves away from zero.
inline int32_t RoundToInt(float v) {
  return TruncToInt(std::round(v));
}

// The sum of a few ints held to the int32 range: geometry from map files may
// hold any ints, and their sums must not overflow.
template <class... T>
constexpr int32_t ClampedSum(T... terms) {
  const int64_t sum = (int64_t{0} + ... + static_cast<int64_t>(terms));
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace Map
