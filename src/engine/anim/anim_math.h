#pragma once
// Float to integer conversions of the animation code. Positions, sizes and
// times come from data and callers; a value outside the 32-bit range
// saturates instead of being undefined.
#include <cmath>
#include <cstdint>

// Clamped to the 32-bit range.
inline int32_t SaturateToInt(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Toward zero; 0 for not-a-number.
inline int32_t TruncToInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Nearest, halves to the even neighbour (the default rounding mode).
inline int32_t RoundToInt(float value) {
  return TruncToInt(std::nearbyint(value));
}
