#pragma once
// cPathFinder answers a level's questions about the way between two map
// points: workers walking to their work and home, the path guide, creatures
// and the model's reachability checks. It keeps a grid of 10 x 10 unit cells
// over the 1024 x 768 map in three levels, searches it with A* (costs 10 per
// straight and 14 per diagonal step, level changes free, the estimate the
// straight distance in whole cells, the open list a binary heap whose tie
// rules decide between equal paths), smooths the cell path into a few
// straight segments and remembers the last 512 answers. It also holds the
// buildings that wait to become reachable from the barn and tells each one
// when it does.
//
// A point's cell is (x / 10, y / 10), truncated toward zero; a cell's map
// point is its centre, with z = level x 10. Searches start and end on level
// 0. The border cells of the grid are never entered. A cell is blocked for a
// search when its passability bits and the caller's mask share a bit: 1 is
// terrain from the map file, 2 the obstacle rectangles marked at run time.
//
// The cache evicts by the order of storing, so the answers never depend on
// timing. Objects are named by id. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/base/int_pair.h"
#include "game/map/map_path_finder.h"
#include "game/map/path_cache.h"
#include "game/map/path_grid.h"
#include "game/map/path_points.h"

class BinReader;

namespace Map {
class cObject;
}

class cPathFinder : public IMapPathFinder {
 public:
  static constexpr int32_t kCellSize = 10;
  static constexpr int32_t kLevels = PathGrid::kLevels;
  // Passability bits.
  static constexpr uint8_t kTerrain = 1;
  static constexpr uint8_t kObstacle = PathGrid::kObstacleBit;
  static constexpr uint8_t kPassBits = PathGrid::kPassBits;
  // The mask of workers, creatures and reachability checks.
  static constexpr uint8_t kWalkMask = kTerrain | kObstacle;

  cPathFinder() = default;
  ~cPathFinder() override;
  cPathFinder(const cPathFinder&) = delete;
  cPathFinder& operator=(const cPathFinder&) = delete;

  // Sizes the grid for a map of `size` map units (size / 10 + 1 cells each
  // way, three levels), every cell free; then, with a stream, reads one int
  // per cell and level (rows, then columns, then levels) and keeps its low
  // seven bits (values with other bits set are counted in one log line). A
  // stream that runs short leaves the rest free.
  void LoadPathGrid(IntPair size, BinReader* stream);
  int32_t Width() const { return grid_.Width(); }
  int32_t Height() const { return grid_.Height(); }
  // Passability bits and obstacle id of a cell; a free cell (0, -1) outside
  // the grid.
  uint8_t CellFlags(int32_t x, int32_t y, int32_t level) const;
  int32_t CellObstacleId(int32_t x, int32_t y, int32_t level) const;

  // --- Paths ---

  // The path from `from` to `to` (map points) for the mask, smoothed, from
  // the cache when asked before; empty when there is none. With a blockers
  // list the cache is not read and the list gets the id of every obstacle
  // cell the search found in its way. Returns `out`.
  PathPoints& FindPath(PathPoints& out, IntPair from, IntPair to, uint8_t mask,
                       PathBlockers* blockers = nullptr);
  // 0 for points with the same x and y; the sum of the path's segment
  // lengths (each truncated); -1 without a path.
  int32_t GetPathLength(IntPair from, IntPair to, uint8_t mask);
  // The target's support point with the shortest path from the mover's
  // first support point (the first on a tie); -1 when none is reachable.
  int32_t GetNearestSupportIndex(const Map::cObject* mover, const Map::cObject* target,
                                 uint8_t mask);
  // The path length from the object's position to the target's nearest
  // support point; 0 for null objects or when none is reachable.
  int32_t GetPathLengthToNearestSupport(const Map::cObject* object, const Map::cObject* target,
                                        uint8_t mask);
  // The path from the mover's first support point to one of the target's:
  // the nearest for index -1 (empty when none is reachable), else that one
  // (the last for an index past them).
  PathPoints& FindPathToNearestPoint(PathPoints& out, const Map::cObject* mover,
                                     const Map::cObject* target, uint8_t mask, int32_t index);
  // Searches (mask 3) from the object's first support point to the target's
  // support points 0 .. the object's support count - 1, collecting the
  // obstacles in the way.
  void FindPathsToSupports(const Map::cObject* object, const Map::cObject* target,
                           PathBlockers* blockers);
  // Whether the straight line between two path points crosses no blocked
  // cell (horizontal lines too: a path must not cut through a wall, and
  // worker choice compares path lengths); a line between levels is blocked.
  bool IsLineFree(PathPoint a, PathPoint b, uint8_t mask) const;

  // The A* search alone, between cells (x, y, level): appends the cells of
  // the path, start and target included, to the emptied `out`; false when
  // there is none. Shares the node state with every search.
  bool SearchPath(PathPoint startCell, PathPoint targetCell, uint8_t mask, PathPoints& out,
                  PathBlockers* blockers = nullptr);
  // Nodes taken from the open list by the last search.
  int32_t LastSearchExpanded() const { return grid_.LastExpanded(); }

  // --- Obstacles and waiting objects ---

  // Marks (set) or clears the cells of the points from `from` in steps of 5
  // below `to` on one level, then empties the cache; a clear rechecks the
  // waiting objects.
  void MarkRect(int32_t objectId, int32_t gridLevel, IntPair from, IntPair to, bool set) override;
  void ClearRectKeeping(int32_t objectId, int32_t gridLevel, IntPair from, IntPair to,
                        const std::vector<StandingRect>& standing) override;
  // The cells (x, y, level) whose obstacle bit differs from a fresh marking:
  // the grid as its map file gave it with the rectangles (each on its
  // level) marked. Empty when the grid is what loading the level and
  // marking those obstacles would give.
  std::vector<PathPoint> CellsMarkedOtherwise(const std::vector<StandingRect>& standing) const;
  // The object from which reachability is judged (the barn).
  void SetBarn(int32_t objectId) override { homeObjectId_ = objectId; }
  int32_t GetHomeObjectId() const { return homeObjectId_; }
  void AddBuilding(int32_t objectId) override { AddWaitingObject(objectId); }
  void AddWaitingObject(int32_t objectId);
  const std::vector<int32_t>& WaitingObjects() const { return waiting_; }
  void WarmPath(IntPair from, IntPair to, uint8_t mask) override;
  // Each waiting object that a path from the barn now reaches is told
  // (NotifyTagEvent) and leaves the list; ids that name no object leave it
  // too.
  void CheckWaitingObjects() override;

  // --- Cache ---

  int32_t FreeCacheEntries() const { return cache_.FreeEntries(); }
  // The bytes the cache holds (headers and paths).
  int32_t CacheMemory() const { return cache_.Memory(); }

  // --- Developer views ---

  void DrawPathCacheStats() const;
  // The grid over the map, the displayed level's blocked cells in colour,
  // and the cell under the cursor unless its x is 10000.
  void DrawPathGrid(IntPair cursor) const;
  void SetDisplayLevel(int32_t level);

 private:
  // Turns the cells of a path into their centres and cuts it into straight
  // segments (see the .cpp).
  void SmoothPath(PathPoints& path, uint8_t mask) const;
  // The cells a rectangle marks: its points from `from` in steps of 5 below
  // `to`, held to the grid; step(x, y) for each (a cell may come twice).
  template <class CellStep>
  void ForEachRectCell(IntPair from, IntPair to, CellStep step) const;

  PathGrid grid_;
  PathCache cache_;
  int32_t displayLevel_ = 0;
  int32_t homeObjectId_ = -1;
  // Set while a clearing re-marks the obstacles still standing on its cells.
  bool holdWaitingChecks_ = false;
  std::vector<int32_t> waiting_;
  bool checkingWaiting_ = false;
  bool recheckWaiting_ = false;
};

// The level's path finder: null while no level exists.
cPathFinder* GetPathFinder();
// The cells of the level's grid that differ from a fresh marking of the
// obstacles standing in the level's map (cMap::StandingObstacles); empty
// without a map or path finder.
std::vector<PathPoint> StaleObstacleCells();
// Makes the level's path finder (replacing any earlier one) and hands it to
// the level's map when one exists.
cPathFinder* CreatePathFinder();
// Destroys it; the map forgets it.
void DestroyPathFinder();
