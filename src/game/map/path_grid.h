#pragma once
// The path finder's grid and its A* search. Cells are (x, y, level) with
// three levels; each holds its passability bits (low seven) and the id of
// the obstacle object marked on it.
//
// The search, between cells: neighbours are the 26 offsets taken level
// first, then row, then column, each from -1 to 1; the border cells of the
// grid and levels outside 0..2 are never entered, nor closed nodes or cells
// blocked for the mask. A step costs 10 straight, 14 diagonal and 0 for a
// pure change of level; the estimate is the straight distance to the target
// in whole cells (truncated), so it weighs a tenth of a cost. The open list
// is a binary min-heap on cost + estimate: sift up while the parent's key is
// larger; sift down toward the smaller child, the right one on equal keys,
// while that child's key is smaller. A node already open takes a cheaper
// cost and moves up. Those rules decide between paths of equal cost.
//
// Cells sit in a padded layout: a ring of cells around the grid and a level
// above and below it are walls, like the border cells, so a neighbour needs
// no range test. Node state lives on between searches and counts for the
// search whose number it carries, so a search costs what it visits, not the
// whole grid. Costs are 32-bit, so no detour overflows them.
#include <cstdint>
#include <vector>

#include "game/map/path_points.h"

class PathGrid {
 public:
  static constexpr int32_t kLevels = 3;
  static constexpr uint8_t kPassBits = 0x7f;
  static constexpr uint8_t kObstacleBit = 2;
  // Cells a search never enters: the border and the padding.
  static constexpr uint8_t kWall = 0x80;
  static constexpr int32_t kMaxRebuildSteps = 100000;
  // Estimates toward a target far off the grid stop here, so that keys stay
  // in range.
  static constexpr int32_t kFarEstimate = 1 << 28;

  // `width` x `height` cells, every one free, the node state cleared.
  void Resize(int32_t width, int32_t height);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool InGrid(int32_t x, int32_t y, int32_t level) const {
    return x >= 0 && x < width_ && y >= 0 && y < height_ && level >= 0 && level < kLevels;
  }

  // Outside the grid: 0 and -1, and writes do nothing.
  uint8_t Flags(int32_t x, int32_t y, int32_t level) const;
  int32_t ObstacleId(int32_t x, int32_t y, int32_t level) const;
  // The cell's bits as the map file gives them.
  void SetFlags(int32_t x, int32_t y, int32_t level, uint8_t passBits);
  // Sets or clears the obstacle bit and id of a cell; a cleared cell keeps
  // the obstacle bit its map file gave it.
  void MarkObstacle(int32_t x, int32_t y, int32_t level, int32_t objectId, bool set);
  // The obstacle bit the map file gave the cell (false outside the grid).
  bool FileObstacle(int32_t x, int32_t y, int32_t level) const {
    return InGrid(x, y, level) && (fileObstacle_[Index(x, y, level)] & kObstacleBit) != 0;
  }
  // Passability bits shared with the mask; a cell outside the grid is free.
  bool Blocked(int32_t x, int32_t y, int32_t level, uint8_t mask) const {
    return InGrid(x, y, level) && (cells_[Index(x, y, level)] & mask & kPassBits) != 0;
  }

  // The search from cell to cell (see the file comment). On success `out`
  // holds the cells from start to target (z the level); else it is empty.
  // A blockers list gets the obstacle id of every blocked cell with the
  // obstacle bit that the search met, once each.
  bool Search(PathPoint start, PathPoint target, uint8_t mask, PathPoints& out,
              PathBlockers* blockers);
  // Nodes taken from the open list by the last search.
  int32_t LastExpanded() const { return lastExpanded_; }

 private:
  // What a search reads of every neighbour, together.
  struct Node {
    uint32_t mark = 0;  // the search number x 2, + 1 once closed
    int32_t cost = 0;
  };

  int32_t Index(int32_t x, int32_t y, int32_t level) const {
    return ((y + 1) * paddedWidth_ + (x + 1)) * kLevelStride + (level + 1);
  }
  PathPoint CellOf(int32_t index) const;
  int32_t Estimate(int32_t dx, int32_t dy, int32_t dz) const;
  template <bool kCollectBlockers>
  bool Run(int32_t start, int32_t target, PathPoint targetCell, uint8_t mask,
           PathBlockers* blockers);
  // Opens the neighbour k of the current node or gives it the cheaper cost;
  // (tx, ty, tz) is the current cell minus the target cell.
  void Relax(int32_t k, int32_t current, int32_t cost, uint32_t openMark, int32_t tx, int32_t ty,
             int32_t tz);
  void Push(int32_t key, int32_t node) { SiftUp(openCount_++, key, node); }
  void SiftUp(int32_t at, int32_t key, int32_t node);
  void PopMin();
  bool Rebuild(int32_t start, int32_t target, PathPoints& out);

  static constexpr int32_t kLevelStride = kLevels + 2;
  static constexpr int32_t kNeighbours = 26;
  // Neighbours 0..8 go a level down, 17..25 a level up.
  static constexpr int32_t kFirstSameLevel = 9;
  static constexpr int32_t kFirstLevelUp = 17;

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t paddedWidth_ = 0;
  std::vector<uint8_t> cells_;
  // The obstacle bit of SetFlags, which clearing a marked cell gives back.
  std::vector<uint8_t> fileObstacle_;
  std::vector<int32_t> obstacleIds_;
  std::vector<Node> nodes_;
  std::vector<int32_t> parents_;
  // The open list: keys and nodes side by side.
  std::vector<int32_t> openKeys_;
  std::vector<int32_t> openNodes_;
  int32_t openCount_ = 0;
  // Estimates by |dx|, |dy|, |dz| in cells.
  std::vector<uint16_t> estimates_;
  int32_t offsets_[kNeighbours] = {};
  uint32_t searchNumber_ = 0;
  int32_t lastExpanded_ = 0;
  std::vector<int32_t> rebuild_;
};
