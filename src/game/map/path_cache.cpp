/*
 * Keeps path answers in three parallel arrays that share a slot index: signature, header and
 * points. A lookup scans the signatures, confirms a match by its header and copies the points out.
 * An insert has ChooseSlot pick the slot and then does the same for the reverse walk. free_ must
 * equal the number of zero signatures, as ChooseSlot relies on it.
 */
#include "game/map/path_cache.h"

#include <algorithm>

PathCache::PathCache()
    : signatures_(kEntries, 0), headers_(kEntries), paths_(static_cast<size_t>(kEntries)) {}

uint64_t PathCache::Signature(IntPair from, IntPair to, uint8_t mask) {
  // 64-bit mixing of the five values; never 0, which marks a free entry.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ mask;
  for (const int32_t v : {from.x, from.y, to.x, to.y}) {
    // The cast keeps a negative coordinate from spreading its sign over the upper 32 bits.
    h ^= static_cast<uint32_t>(v);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h | 1;
}

int32_t PathCache::Find(IntPair from, IntPair to, uint8_t mask) const {
  const uint64_t signature = Signature(from, to, mask);
  for (int32_t i = 0; i < kEntries; ++i) {
    if (signatures_[static_cast<size_t>(i)] != signature) continue;
    const Header& h = headers_[static_cast<size_t>(i)];
    // Different questions can share a signature, so the header decides.
    if (h.mask == mask && h.from == from && h.to == to) return i;
  }
  return -1;
}

bool PathCache::Lookup(IntPair from, IntPair to, uint8_t mask, PathPoints& out) const {
  const int32_t at = Find(from, to, mask);
  if (at < 0) return false;
  out.Clear();
  for (const PathPoint& p : paths_[static_cast<size_t>(at)]) out.PushBack(p);
  return true;
}

int32_t PathCache::ChooseSlot() const {
  if (free_ > 0) {
    // free_ above 0 guarantees that a zero is found, so the index stays in range.
    const auto at = std::find(signatures_.begin(), signatures_.end(), uint64_t{0});
    return static_cast<int32_t>(at - signatures_.begin());
  }
  int32_t oldest = 0;
  for (int32_t i = 1; i < kEntries; ++i)
    if (headers_[static_cast<size_t>(i)].age < headers_[static_cast<size_t>(oldest)].age)
      oldest = i;
  return oldest;
}

void PathCache::Insert(IntPair from, IntPair to, const PathPoints& path, uint8_t mask) {
  const auto store = [this](IntPair a, IntPair b, uint8_t m) -> std::vector<PathPoint>& {
    const auto slot = static_cast<size_t>(ChooseSlot());
    if (signatures_[slot] == 0) --free_;
    signatures_[slot] = Signature(a, b, m);
    headers_[slot] = {a, b, ++stores_, m};
    paths_[slot].clear();
    return paths_[slot];
  };
  std::vector<PathPoint>& forward = store(from, to, mask);
  forward.assign(path.begin(), path.end());
  // When from equals to, this finds the entry just stored, so such an answer takes one slot.
  if (Find(to, from, mask) >= 0) return;
  std::vector<PathPoint>& backward = store(to, from, mask);
  backward.assign(path.begin(), path.end());
  std::reverse(backward.begin(), backward.end());
}

void PathCache::Clear() {
  // Zeroing the signatures is enough to hide the entries; the point vectors keep their capacity
  // for later stores.
  std::fill(signatures_.begin(), signatures_.end(), uint64_t{0});
  free_ = kEntries;
}

int32_t PathCache::FreeEntries() const {
  return free_;
}

int32_t PathCache::Memory() const {
  size_t bytes = signatures_.size() * sizeof(uint64_t) + headers_.size() * sizeof(Header) +
                 paths_.size() * sizeof(std::vector<PathPoint>);
  for (const auto& path : paths_) bytes += path.capacity() * sizeof(PathPoint);
  return static_cast<int32_t>(bytes);
}
