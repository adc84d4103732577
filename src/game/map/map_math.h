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

// The facing 0..7 of a movement vector, for everything that turns towards
// where it goes (workers, creatures, actors): 0 up, 2 right, 4 down, 6 left,
// the odd facings the diagonals between (y grows downwards); a zero vector
// faces right. The angle wraps with 6.28, not 2 pi, and counts 57.32484
// degrees to the radian, so that the sector edges fall where the game's
// animations expect them.
inline int DirectionFromVector(int32_t dx, int32_t dy) {
  float angle = 0.0f;
  if (dx != 0 || dy != 0) {
    const auto fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    const float length = std::sqrt(fx * fx + fy * fy);
    angle = std::atan2(fy / length, fx / length);
    if (angle < 0.0f) angle += 6.28f;
  }
  const float degrees = angle * 57.32484f;
  constexpr float kBounds[] = {22.5f, 67.5f, 112.5f, 157.5f, 202.5f, 247.5f, 292.5f, 337.5f};
  constexpr int kFacings[] = {2, 3, 4, 5, 6, 7, 0, 1};
  for (int i = 0; i < 8; ++i)
    if (degrees < kBounds[i]) return kFacings[i];
  return 2;
}

}  // namespace Map
