#pragma once
// Float positions meet the integer grid and the screen here. Positions come
// from map files and movers; one that is no number or out of range must not
// reach an undefined conversion, so it truncates to 0 or to the nearest int
// limit.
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

}  // namespace Map
