#pragma once
// The straight-line test of path smoothing: a line between two path points
// is walked one map unit at a time (x first while its error term is
// positive, else y, else z), and every visited point's grid cell (the point
// divided by 10, truncated toward zero) must be free.
//
// UnitWalkIsFree does exactly that. CellWalkIsFree gives the same answer
// while testing each cell once: along the staircase of unit steps, the y
// reached when x leaves a cell column has a closed form, so it steps from
// column to column and tests the rows the line crosses in each. It needs
// points on one level with non-negative coordinates (all path points are
// cell centres) and falls back to the unit walk otherwise.
#include <cstdint>
#include <cstdlib>

#include "game/map/path_points.h"

namespace PathLine {

inline constexpr int64_t kCell = 10;

// blockedCell(cx, cy, cz) -> bool for cell coordinates.
template <class Blocked>
bool UnitWalkIsFree(PathPoint a, PathPoint b, Blocked&& blockedCell) {
  const int64_t dx = std::llabs(int64_t{b.x} - a.x);
  const int64_t dy = std::llabs(int64_t{b.y} - a.y);
  const int64_t dz = std::llabs(int64_t{b.z} - a.z);
  const int64_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
  int64_t x = a.x, y = a.y, z = a.z;
  int64_t e1 = dx - dy, e2 = dy - dz;
  for (int64_t n = 1 + dx + dy + dz; n > 0; --n) {
    if (blockedCell(x / kCell, y / kCell, z / kCell)) return false;
    if (e1 > 0) {
      x += sx;
      e1 -= 2 * dy;
    } else if (e2 > 0) {
      y += sy;
      e1 += 2 * dx;
      e2 -= 2 * dz;
    } else {
      z -= 1;
      e2 += 2 * dy;
    }
  }
  return true;
}

namespace detail {
// Floor division for a positive divisor.
inline int64_t FloorDiv(int64_t n, int64_t d) {
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
}  // namespace detail

template <class Blocked>
bool CellWalkIsFree(PathPoint a, PathPoint b, Blocked&& blockedCell) {
  if (a.z != b.z || a.x < 0 || a.y < 0 || b.x < 0 || b.y < 0 || a.z < 0)
    return UnitWalkIsFree(a, b, blockedCell);
  const int64_t dx = std::llabs(int64_t{b.x} - a.x);
  const int64_t dy = std::llabs(int64_t{b.y} - a.y);
  if (dy == 0) return UnitWalkIsFree(a, b, blockedCell);
  const int64_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
  const int64_t cz = a.z / kCell;
  // At column i (i x steps taken) the walk steps x once j, the y steps
  // taken, satisfies (2j + 1) dx > (2i + 1) dy; before the last column that
  // happens at the smallest such j, and the last column runs up to dy.
  const auto exitRow = [&](int64_t i) {
    return i >= dx ? dy : detail::FloorDiv((2 * i + 1) * dy - dx, 2 * dx) + 1;
  };
  int64_t j = 0;
  for (int64_t i = 0; i <= dx;) {
    const int64_t x = a.x + sx * i;
    const int64_t inCell = x % kCell;
    int64_t last = i + (sx > 0 ? kCell - 1 - inCell : inCell);
    if (last > dx) last = dx;
    const int64_t jExit = exitRow(last);
    const int64_t cx = x / kCell;
    const int64_t cyEnd = (a.y + sy * jExit) / kCell;
    for (int64_t cy = (a.y + sy * j) / kCell;; cy += sy) {
      if (blockedCell(cx, cy, cz)) return false;
      if (cy == cyEnd) break;
    }
    j = jExit;
    i = last + 1;
  }
  return true;
}

}  // namespace PathLine
