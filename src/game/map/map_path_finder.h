#pragma once
// What the map container asks of the level's path finder: obstacle
// rectangles marked into the path grid, and the paths warmed once the map
// file is loaded. The path finder implements it; the map does not own it.
#include <cstdint>
#include <vector>

#include "engine/core/base/int_pair.h"

class IMapPathFinder {
 public:
  virtual ~IMapPathFinder() = default;
  // Marks (set) or clears the rectangle from `from` to `to` (both inside the
  // 1024 x 768 map) for the object on one path-grid level.
  virtual void MarkRect(int32_t objectId, int32_t gridLevel, IntPair from, IntPair to,
                        bool set) = 0;
  // The rectangle of an obstacle that still stands (the level where a
  // list holds rectangles of several).
  struct StandingRect {
    int32_t objectId;
    IntPair from;
    IntPair to;
    int32_t level = 0;
  };
  // Clears the object's rectangle, then marks again the rectangles of the
  // obstacles on the same level that overlap it, so that the cells another
  // obstacle covers stay closed. Whatever waits for cells to open hears of it
  // only after that.
  virtual void ClearRectKeeping(int32_t objectId, int32_t gridLevel, IntPair from, IntPair to,
                                const std::vector<StandingRect>& standing) {
    MarkRect(objectId, gridLevel, from, to, false);
    for (const StandingRect& rect : standing)
      MarkRect(rect.objectId, gridLevel, rect.from, rect.to, true);
  }
  // The barn, and every other building, by object id.
  virtual void SetBarn(int32_t objectId) = 0;
  virtual void AddBuilding(int32_t objectId) = 0;
  // Computes a path and drops it, which fills the path cache.
  virtual void WarmPath(IntPair from, IntPair to, uint8_t mask) = 0;
  // Rechecks the objects that wait for a path.
  virtual void CheckWaitingObjects() = 0;
};
