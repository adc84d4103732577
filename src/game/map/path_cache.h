#pragma once
// The path finder's memory of its last 512 answers, empty answers included,
// keyed by the two map points (x and y exactly) and the mask. An answer is
// stored with its reverse (unless that is already known), so a walk back
// home costs nothing. A new answer takes the first free entry, else the
// oldest one: entries are aged by a counter of stores, so the choice never
// depends on timing. Only MarkRect empties it.
#include <cstdint>
#include <vector>

#include "engine/core/base/int_pair.h"
#include "game/map/path_points.h"

class PathCache {
 public:
  static constexpr int32_t kEntries = 512;

  PathCache();
  // The first live entry for the question copied into `out`; false when
  // there is none (`out` unchanged).
  bool Lookup(IntPair from, IntPair to, uint8_t mask, PathPoints& out) const;
  // Stores the answer, then its reverse unless a live entry already answers
  // the reverse question.
  void Insert(IntPair from, IntPair to, const PathPoints& path, uint8_t mask);
  // Every entry free.
  void Clear();
  int32_t FreeEntries() const;
  // Bytes held by the headers and the stored paths.
  int32_t Memory() const;

 private:
  struct Header {
    IntPair from;
    IntPair to;
    uint64_t age = 0;
    uint8_t mask = 0;
  };
  // The first live entry for the question, or -1.
  int32_t Find(IntPair from, IntPair to, uint8_t mask) const;
  // The first free entry, else the oldest.
  int32_t ChooseSlot() const;
  static uint64_t Signature(IntPair from, IntPair to, uint8_t mask);

  // Per entry: the signature of its question, 0 while free. Scanned first,
  // so a lookup reads 4 KB and compares whole headers only on a match.
  std::vector<uint64_t> signatures_;
  std::vector<Header> headers_;
  std::vector<std::vector<PathPoint>> paths_;
  uint64_t stores_ = 0;
  int32_t free_ = kEntries;
};
