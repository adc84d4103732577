#pragma once
// Paths as every mover and the path finder hand them around: points in map
// units (x, y) with the grid level z as 0, 10 or 20. Short paths stay in
// place; past 300 points the list moves to a heap array of 600 that later
// doubles (see SmallArray). A read past the end gives the zero point.
#include <cmath>
#include <cstdint>

#include "game/rules/small_array.h"

struct PathPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

inline constexpr int kPathPointsInPlace = 300;
using PathPoints = SmallArray<PathPoint, kPathPointsInPlace>;

// The ids of the obstacle objects a search met in its way, once each.
using PathBlockers = SmallArray5<int32_t>;

// The integer part of the 3-D length from a to b (z counts as stored).
inline int64_t SegmentLength(const PathPoint& a, const PathPoint& b) {
  const auto dx = static_cast<double>(int64_t{b.x} - a.x);
  const auto dy = static_cast<double>(int64_t{b.y} - a.y);
  const auto dz = static_cast<double>(int64_t{b.z} - a.z);
  return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
