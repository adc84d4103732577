#include "game/map/path_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

// Every neighbour offset in search order: level, then row, then column.
struct Offset {
  int32_t dx, dy, dz;
};

constexpr int32_t StepCost(const Offset& o) {
  const int32_t moves = (o.dx != 0) + (o.dy != 0);
  return moves == 2 ? 14 : moves == 1 ? 10 : 0;
}

constexpr auto kOffsets = [] {
  struct Table {
    Offset at[26];
  } table{};
  int n = 0;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0 || dz != 0) table.at[n++] = {dx, dy, dz};
  return table;
}();

constexpr auto kStepCosts = [] {
  struct Table {
    int32_t at[26];
    constexpr int32_t operator[](int32_t k) const { return at[k]; }
  } table{};
  for (int k = 0; k < 26; ++k) table.at[k] = StepCost(kOffsets.at[k]);
  return table;
}();

// The integers First .. Last - 1.
template <int32_t First, int32_t Last, int32_t... K>
constexpr auto Range() {
  if constexpr (First == Last) {
    return std::integer_sequence<int32_t, K...>{};
  } else {
    return Range<First + 1, Last, K..., First>();
  }
}

}  // namespace

void PathGrid::Resize(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  paddedWidth_ = width_ + 2;
  const size_t count = static_cast<size_t>(paddedWidth_) * static_cast<size_t>(height_ + 2) *
                       static_cast<size_t>(kLevelStride);
  cells_.assign(count, kWall);
  fileObstacle_.assign(count, 0);
  obstacleIds_.assign(count, -1);
  nodes_.assign(count, Node{});
  parents_.assign(count, -1);
  // One more key: the end of the list reads as a child that never wins.
  openKeys_.assign(count + 1, 0);
  openNodes_.assign(count + 1, 0);
  openCount_ = 0;
  searchNumber_ = 0;
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      const bool border = x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1;
      for (int32_t level = 0; level < kLevels; ++level)
        cells_[Index(x, y, level)] = border ? kWall : 0;
    }
  }
  estimates_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * kLevels);
  for (int32_t dx = 0; dx < width_; ++dx) {
    for (int32_t dy = 0; dy < height_; ++dy) {
      for (int32_t dz = 0; dz < kLevels; ++dz) {
        const double d = std::sqrt(double{1.0} * dx * dx + double{1.0} * dy * dy + dz * dz);
        estimates_[(static_cast<size_t>(dx) * height_ + dy) * kLevels + dz] =
            static_cast<uint16_t>(std::min(d, 65535.0));
      }
    }
  }
  for (int32_t k = 0; k < kNeighbours; ++k) {
    const Offset& o = kOffsets.at[k];
    offsets_[k] = (o.dy * paddedWidth_ + o.dx) * kLevelStride + o.dz;
  }
  rebuild_.reserve(256);
}

uint8_t PathGrid::Flags(int32_t x, int32_t y, int32_t level) const {
  return InGrid(x, y, level) ? cells_[Index(x, y, level)] & kPassBits : 0;
}

int32_t PathGrid::ObstacleId(int32_t x, int32_t y, int32_t level) const {
  return InGrid(x, y, level) ? obstacleIds_[Index(x, y, level)] : -1;
}

void PathGrid::SetFlags(int32_t x, int32_t y, int32_t level, uint8_t passBits) {
  if (!InGrid(x, y, level)) return;
  const int32_t at = Index(x, y, level);
  uint8_t& cell = cells_[at];
  cell = static_cast<uint8_t>((cell & kWall) | (passBits & kPassBits));
  fileObstacle_[at] = passBits & kObstacleBit;
}

void PathGrid::MarkObstacle(int32_t x, int32_t y, int32_t level, int32_t objectId, bool set) {
  if (!InGrid(x, y, level)) return;
  const int32_t at = Index(x, y, level);
  if (set) {
    cells_[at] |= kObstacleBit;
    obstacleIds_[at] = objectId;
  } else {
    cells_[at] = static_cast<uint8_t>((cells_[at] & ~kObstacleBit) | fileObstacle_[at]);
    obstacleIds_[at] = -1;
  }
}

PathPoint PathGrid::CellOf(int32_t index) const {
  const int32_t column = index / kLevelStride;
  return {column % paddedWidth_ - 1, column / paddedWidth_ - 1, index % kLevelStride - 1};
}

int32_t PathGrid::Estimate(int32_t dx, int32_t dy, int32_t dz) const {
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy), az = std::llabs(dz);
  if (ax < width_ && ay < height_ && az < kLevels)
    return estimates_[(static_cast<size_t>(ax) * height_ + static_cast<size_t>(ay)) * kLevels +
                      static_cast<size_t>(az)];
  // Only a search that collects blockers runs toward a target off the grid.
  const double d = std::sqrt(static_cast<double>(ax * ax) + static_cast<double>(ay * ay) +
                             static_cast<double>(az * az));
  return static_cast<int32_t>(std::min(d, double{kFarEstimate}));
}

// ---------------------------------------------------------------------------
// The open list

void PathGrid::SiftUp(int32_t at, int32_t key, int32_t node) {
  int32_t* const keys = openKeys_.data();
  int32_t* const nodes = openNodes_.data();
  while (at > 0) {
    const int32_t parent = (at - 1) / 2;
    if (keys[parent] <= key) break;
    keys[at] = keys[parent];
    nodes[at] = nodes[parent];
    at = parent;
  }
  keys[at] = key;
  nodes[at] = node;
}

void PathGrid::PopMin() {
  int32_t* const keys = openKeys_.data();
  int32_t* const nodes = openNodes_.data();
  const int32_t count = --openCount_;
  const int32_t key = keys[count], node = nodes[count];
  keys[count] = std::numeric_limits<int32_t>::max();
  if (count == 0) return;
  int32_t at = 0;
  for (;;) {
    const int32_t left = 2 * at + 1;
    if (left >= count) break;
    // The right child on equal keys; past the end it holds the largest key.
    const int32_t child = left + (keys[left + 1] <= keys[left]);
    const int32_t childKey = keys[child];
    if (childKey >= key) break;
    keys[at] = childKey;
    nodes[at] = nodes[child];
    at = child;
  }
  keys[at] = key;
  nodes[at] = node;
}

// ---------------------------------------------------------------------------
// Search

bool PathGrid::Search(PathPoint start, PathPoint target, uint8_t mask, PathPoints& out,
                      PathBlockers* blockers) {
  lastExpanded_ = 0;
  out.Clear();
  if (start == target) {
    out.PushBack(start);
    out.PushBack(target);
    return true;
  }
  // From outside the grid every neighbour is outside or on the border.
  if (!InGrid(start.x, start.y, start.z)) return false;
  const bool targetInGrid = InGrid(target.x, target.y, target.z);
  const int32_t targetIndex = targetInGrid ? Index(target.x, target.y, target.z) : -1;
  // A target that cannot be entered is never reached; only a search that
  // collects blockers has to look around anyway.
  const bool targetOpen = targetInGrid && (cells_[targetIndex] & ((mask & kPassBits) | kWall)) == 0;
  if (!targetOpen && !blockers) return false;

  // Node marks of earlier searches must not match this one's.
  if (++searchNumber_ >= 0x7fffffffu) {
    for (Node& node : nodes_) node.mark = 0;
    searchNumber_ = 1;
  }
  const int32_t startIndex = Index(start.x, start.y, start.z);
  const bool found = blockers ? Run<true>(startIndex, targetIndex, target, mask, blockers)
                              : Run<false>(startIndex, targetIndex, target, mask, nullptr);
  return found && Rebuild(startIndex, targetIndex, out);
}

void PathGrid::Relax(int32_t k, int32_t current, int32_t cost, uint32_t openMark, int32_t tx,
                     int32_t ty, int32_t tz) {
  const int32_t next = current + offsets_[k];
  Node& neighbour = nodes_[next];
  const int32_t newCost = cost + kStepCosts[k];
  if (neighbour.mark == openMark) {
    if (newCost < neighbour.cost) {
      // A cheaper way to an open node turns up about once in five hundred
      // expansions: its entry is looked for then, and the sifts need not
      // keep every node's place.
      const auto at = static_cast<int32_t>(
          std::find(openNodes_.begin(), openNodes_.begin() + openCount_, next) -
          openNodes_.begin());
      const int32_t key = openKeys_[at] - (neighbour.cost - newCost);
      neighbour.cost = newCost;
      parents_[next] = current;
      SiftUp(at, key, next);
    }
  } else {
    neighbour = {openMark, newCost};
    parents_[next] = current;
    const Offset& o = kOffsets.at[k];
    Push(Estimate(tx + o.dx, ty + o.dy, tz + o.dz) + newCost, next);
  }
}

template <bool kCollectBlockers>
bool PathGrid::Run(int32_t start, int32_t target, PathPoint targetCell, uint8_t mask,
                   PathBlockers* blockers) {
  const uint32_t openMark = searchNumber_ * 2, closedMark = openMark + 1;
  const uint8_t passMask = mask & kPassBits;
  const uint8_t skipMask = passMask | kWall;
  Node* const nodes = nodes_.data();
  const uint8_t* const cells = cells_.data();
  const int32_t rowStride = paddedWidth_ * kLevelStride;
  openCount_ = 0;

  nodes[start] = {openMark, 0};
  parents_[start] = -1;
  Push(0, start);
  int32_t expanded = 0;
  bool found = false;
  while (openCount_ > 0) {
    const int32_t current = openNodes_[0];
    PopMin();
    ++expanded;
    if (current == target) {
      found = true;
      break;
    }
    Node& node = nodes[current];
    node.mark = closedMark;
    const int32_t cost = node.cost;
    const PathPoint cell = CellOf(current);
    const int32_t tx = cell.x - targetCell.x, ty = cell.y - targetCell.y,
                  tz = cell.z - targetCell.z;
    if constexpr (kCollectBlockers) {
      for (int32_t k = cell.z > 0 ? 0 : kFirstSameLevel;
           k < (cell.z < kLevels - 1 ? kNeighbours : kFirstLevelUp); ++k) {
        const int32_t next = current + offsets_[k];
        const uint8_t flags = cells[next];
        if ((flags & kWall) || nodes[next].mark == closedMark) continue;
        if (flags & passMask) {
          if (flags & kObstacleBit) {
            const int32_t id = obstacleIds_[next];
            if (blockers->Find(id) < 0) blockers->PushBack(id);
          }
          continue;
        }
        Relax(k, current, cost, openMark, tx, ty, tz);
      }
    } else {
      // Which neighbours need work is gathered without a branch (the answers
      // follow the shape of the search front, which no predictor learns),
      // then the few that do are relaxed in neighbour order.
      int32_t work[kNeighbours];
      int32_t count = 0;
      const auto gather = [&]<int32_t K>(std::integral_constant<int32_t, K>) {
        constexpr Offset o = kOffsets.at[K];
        const int32_t next = current + o.dy * rowStride + o.dx * kLevelStride + o.dz;
        const Node n = nodes[next];
        // Marks of earlier searches are smaller than this one's.
        const bool fresh = n.mark < openMark;
        const bool cheaper = (n.mark == openMark) & (cost + StepCost(o) < n.cost);
        work[count] = K;
        count += ((cells[next] & skipMask) == 0) & (fresh | cheaper);
      };
      const auto gatherRange = [&]<int32_t... K>(std::integer_sequence<int32_t, K...>) {
        (gather(std::integral_constant<int32_t, K>{}), ...);
      };
      // Whether any of the nine cells a level up (dz 1) or down (-1) can be
      // entered: on most maps the upper levels are closed nearly everywhere,
      // and nine flag bytes answer for nine nodes.
      const auto layerOpen = [&](int32_t dz) {
        bool open = false;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx)
            open |= (cells[current + dy * rowStride + dx * kLevelStride + dz] & skipMask) == 0;
        return open;
      };
      // The level below, the same level, the level above; the levels past
      // the grid's are walls.
      if (cell.z > 0 && layerOpen(-1)) gatherRange(Range<0, kFirstSameLevel>());
      gatherRange(Range<kFirstSameLevel, kFirstLevelUp>());
      if (cell.z < kLevels - 1 && layerOpen(1)) gatherRange(Range<kFirstLevelUp, kNeighbours>());
      for (int32_t i = 0; i < count; ++i) Relax(work[i], current, cost, openMark, tx, ty, tz);
    }
  }
  lastExpanded_ = expanded;
  return found;
}

bool PathGrid::Rebuild(int32_t start, int32_t target, PathPoints& out) {
  rebuild_.clear();
  int32_t at = target;
  while (at != start) {
    if (at < 0 || static_cast<int32_t>(rebuild_.size()) > kMaxRebuildSteps) return false;
    rebuild_.push_back(at);
    at = parents_[at];
  }
  out.PushBack(CellOf(start));
  for (size_t i = rebuild_.size(); i-- > 0;) out.PushBack(CellOf(rebuild_[i]));
  return true;
}
