// The path grid of map.bin and the questions asked of it: any bytes must
// load without fault, and any points (far off the map, on its border, in
// blocked cells), masks and obstacle rectangles must give an answer without
// fault: a path of at least two points or none, the same answer again from
// the cache, and a mover that walks it to its end.
//
// Input: the map's width / 4 and height / 3 (a byte each; small maps keep
// the searches short), a byte with the number of questions (at most 16),
// each question
// (from, to: int pairs; mask, blockers: bytes), an obstacle rectangle
// (object id, level: ints; from, to: int pairs; set: byte), then the grid's
// ints, as many as there are (the rest of the grid stays free).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/map/path_finder.h"
#include "game/map/path_mover.h"
#include "game/rules/bin_stream.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Question {
  IntPair from, to;
  uint8_t mask = 0;
  bool blockers = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BinReader reader;
  reader.Assign(data, size);
  const IntPair mapSize{reader.ReadByte() * 4, reader.ReadByte() * 3};
  Question questions[16];
  const int count = reader.ReadByte() % 17;
  for (int i = 0; i < count; ++i) {
    questions[i].from = reader.ReadIntPair();
    questions[i].to = reader.ReadIntPair();
    questions[i].mask = reader.ReadByte();
    questions[i].blockers = reader.ReadByte() & 1;
  }
  const int32_t objectId = reader.ReadInt(), level = reader.ReadInt();
  const IntPair rectFrom = reader.ReadIntPair(), rectTo = reader.ReadIntPair();
  const bool set = reader.ReadByte() & 1;

  static cPathFinder finder;
  finder.LoadPathGrid(mapSize, &reader);
  finder.MarkRect(objectId, level, rectFrom, rectTo, set);
  PathPoints path, again;
  PathBlockers blockers;
  for (int i = 0; i < count; ++i) {
    const Question& q = questions[i];
    finder.FindPath(path, q.from, q.to, q.mask, q.blockers ? &blockers : nullptr);
    Check(path.Count() != 1);
    if (!q.blockers) {
      finder.FindPath(again, q.from, q.to, q.mask);
      Check(std::equal(path.begin(), path.end(), again.begin(), again.end()));
    }
    finder.GetPathLength(q.from, q.to, q.mask);
    PathMover mover;
    mover.Start(path, 7.5f);
    for (int step = 0; step < 100000 && !mover.IsFinished(); ++step) mover.Advance(25);
    Check(mover.IsFinished());
  }
  return 0;
}
