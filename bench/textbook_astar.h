#pragma once
// A textbook A* on the path finder's grid, the peer of its benchmark and
// the reference of its tests: node records for every cell reset before each
// search, bounds tested per neighbour, the estimate from a square root, and
// a binary heap of (key, x, y, level) entries moved by swaps. It follows the
// path finder's rules: the 26 neighbours level first, then row, then
// column; costs 10, 14 and 0 for a change of level; the estimate the
// straight distance in whole cells; sift up while the parent's key is
// larger, sift down toward the smaller child (the right one on equal keys)
// while it is smaller; a cheaper cost for an open node moves its entry up.
// So both expand the same nodes and find the same cells.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/map/path_points.h"

// The open list is searched for a node's entry (kIndexed false: the
// classic form, which scans the list) or finds it through the node.
template <bool kIndexed>
class TextbookAStar {
 public:
  // The grid: `width` x `height` cells of three levels, the passability bits
  // of cell (x, y, z) at (y * width + x) * 3 + z.
  TextbookAStar(int width, int height, const std::vector<uint8_t>& flags)
      : width_(width), height_(height), flags_(flags) {}

  bool Find(PathPoint start, PathPoint target, uint8_t mask, std::vector<PathPoint>& out) {
    out.clear();
    expanded = 0;
    if (start == target) {
      out = {start, target};
      return true;
    }
    nodes_.assign(flags_.size(), Node{});
    heap_.clear();
    const int startIndex = IndexOf(start.x, start.y, start.z);
    nodes_[startIndex].open = true;
    Push({0, start.x, start.y, start.z});
    while (!heap_.empty()) {
      const Entry current = PopMin();
      ++expanded;
      const int ci = IndexOf(current.x, current.y, current.z);
      if (current.x == target.x && current.y == target.y && current.z == target.z) {
        for (int i = ci; i != -1; i = nodes_[i].parent)
          out.push_back({i / 3 % width_, i / 3 / width_, i % 3});
        std::reverse(out.begin(), out.end());
        return true;
      }
      nodes_[ci].open = false;
      nodes_[ci].closed = true;
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0 && dz == 0) continue;
            const int nx = current.x + dx, ny = current.y + dy, nz = current.z + dz;
            if (nx <= 0 || nx >= width_ - 1 || ny <= 0 || ny >= height_ - 1 || nz < 0 || nz >= 3)
              continue;
            const int ni = IndexOf(nx, ny, nz);
            Node& n = nodes_[ni];
            if (n.closed || (flags_[static_cast<size_t>(IndexOf(nx, ny, nz))] & mask & 0x7f))
              continue;
            const int moves = (dx != 0) + (dy != 0);
            const int g = nodes_[ci].g + (moves == 2 ? 14 : moves == 1 ? 10 : 0);
            if (n.open) {
              if (g < n.g) {
                const size_t at = EntryOf(nx, ny, nz, n);
                heap_[at].key -= n.g - g;
                n.g = g;
                n.parent = ci;
                SiftUp(at);
              }
            } else {
              const int ex = nx - target.x, ey = ny - target.y, ez = nz - target.z;
              n.h = static_cast<int>(std::sqrt(static_cast<double>(ex * ex + ey * ey + ez * ez)));
              n.g = g;
              n.parent = ci;
              n.open = true;
              Push({n.h + g, nx, ny, nz});
            }
          }
        }
      }
    }
    return false;
  }

  int expanded = 0;

 private:
  struct Node {
    int g = 0, h = 0, parent = -1, heapIndex = -1;
    bool open = false, closed = false;
  };
  struct Entry {
    int key, x, y, z;
  };
  int IndexOf(int x, int y, int z) const { return (y * width_ + x) * 3 + z; }
  size_t EntryOf(int x, int y, int z, const Node& n) const {
    if constexpr (kIndexed) {
      return static_cast<size_t>(n.heapIndex);
    } else {
      return static_cast<size_t>(
          std::find_if(heap_.begin(), heap_.end(),
                       [&](const Entry& e) { return e.x == x && e.y == y && e.z == z; }) -
          heap_.begin());
    }
  }
  void Place(size_t at, const Entry& e) {
    heap_[at] = e;
    if constexpr (kIndexed) nodes_[IndexOf(e.x, e.y, e.z)].heapIndex = static_cast<int>(at);
  }
  void SiftUp(size_t at) {
    while (at > 0) {
      const size_t parent = (at - 1) / 2;
      if (heap_[parent].key <= heap_[at].key) break;
      const Entry e = heap_[at];
      Place(at, heap_[parent]);
      Place(parent, e);
      at = parent;
    }
  }
  void Push(const Entry& e) {
    heap_.push_back(e);
    Place(heap_.size() - 1, e);
    SiftUp(heap_.size() - 1);
  }
  // The smaller child, the right one on equal keys; swaps while it is
  // smaller.
  Entry PopMin() {
    const Entry top = heap_.front();
    Place(0, heap_.back());
    heap_.pop_back();
    size_t at = 0;
    for (;;) {
      const size_t left = 2 * at + 1, right = left + 1;
      if (left >= heap_.size()) break;
      size_t child = left;
      if (right < heap_.size() && heap_[right].key <= heap_[left].key) child = right;
      if (heap_[child].key >= heap_[at].key) break;
      const Entry e = heap_[at];
      Place(at, heap_[child]);
      Place(child, e);
      at = child;
    }
    return top;
  }

  int width_, height_;
  const std::vector<uint8_t>& flags_;
  std::vector<Node> nodes_;
  std::vector<Entry> heap_;
};
