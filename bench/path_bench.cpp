// The path finder on three grids of a level's size (103 x 77 cells, three
// levels), each with the same 250 questions between free cells of level 0:
//  - "open": scattered obstacle rectangles, the upper levels closed;
//  - "maze": serpentine walls with a few breaches, the upper levels closed;
//  - "three-level": a river crossed by bridges on level 1 and an overpass
//    on level 2, and a wide free terrace on level 1 that the search floods.
//
// Search: our A* beside the textbook A* of textbook_astar.h, with the same
// costs, neighbours, estimate and heap rules, so that both expand the same
// nodes; every path of both sides is compared cell by cell after every
// round (and with it the path lengths). Two textbook forms: the classic one
// that scans its open list for a node's entry, and one that keeps each
// node's place in the heap ("indexed").
// Whole query: the path finder's FindPath (search, smoothing, cache) cold
// and with a warm cache, beside the classic textbook's search alone.
// Reported: searches per second and nodes expanded per search of each side,
// and the min and median per-round ratio of the textbook's time to ours.
//
// Usage: bench_path [rounds]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
#include "rounds.h"
#include "textbook_astar.h"

namespace {

constexpr int32_t kWidth = 103, kHeight = 77, kLevels = 3;
constexpr uint8_t kMask = 3;
constexpr int kQuestions = 250;

// ---------------------------------------------------------------------------
// Grids

struct Grid {
  std::string name;
  std::vector<uint8_t> flags;  // x, y, level as in the map file
  uint8_t& At(int x, int y, int z) { return flags[(static_cast<size_t>(y) * kWidth + x) * 3 + z]; }
  uint8_t At(int x, int y, int z) const {
    return flags[(static_cast<size_t>(y) * kWidth + x) * 3 + z];
  }
};

uint32_t Next(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

Grid MakeGrid(const std::string& name) {
  Grid g{name, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * kLevels, 0)};
  uint32_t seed = 777;
  const auto fill = [&g](int x0, int y0, int x1, int y1, int z, uint8_t bits) {
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) g.At(x, y, z) = bits;
  };
  fill(0, 0, kWidth, kHeight, 1, 1);
  fill(0, 0, kWidth, kHeight, 2, 1);
  if (name == "open") {
    for (int i = 0; i < 40; ++i) {
      const int x = static_cast<int>(Next(seed) % kWidth),
                y = static_cast<int>(Next(seed) % kHeight);
      fill(x, y, x + 2 + static_cast<int>(Next(seed) % 6), y + 2 + static_cast<int>(Next(seed) % 5),
           0, (i % 2) ? 1 : 2);
    }
  } else if (name == "maze") {
    for (int x = 8, k = 0; x < kWidth - 4; x += 8, ++k) {
      // A wall with a gap at the far end, alternating, and a breach now and
      // then.
      if (k % 2) {
        fill(x, 3, x + 1, kHeight, 0, 1);
      } else {
        fill(x, 0, x + 1, kHeight - 3, 0, 1);
      }
      const int breach = 10 + static_cast<int>(Next(seed) % (kHeight - 20));
      if (k % 3 == 0) fill(x, breach, x + 1, breach + 2, 0, 0);
      for (int y = 6; y < kHeight - 6; y += 12) fill(x + 3, y, x + 6, y + 1, 0, 2);
    }
  } else {
    fill(0, 36, kWidth, 42, 0, 1);  // the river
    for (int bx : {15, 50, 85}) {
      fill(bx - 1, 34, bx + 2, 44, 1, 0);  // bridge decks on level 1
      fill(bx - 1, 33, bx + 2, 34, 0, 0);
    }
    fill(60, 5, 63, 70, 2, 0);  // an overpass on level 2
    fill(58, 5, 65, 7, 1, 0);   // its ramps on level 1
    fill(58, 68, 65, 70, 1, 0);
    fill(10, 5, 40, 30, 1, 0);  // a wide terrace on level 1
    for (int i = 0; i < 25; ++i) {
      const int x = static_cast<int>(Next(seed) % kWidth), y = static_cast<int>(Next(seed) % 34);
      fill(x, y, x + 3, y + 3, 0, 2);
    }
  }
  return g;
}

// The grid as the map file stores it, read by the path finder.
void Load(cPathFinder& finder, const Grid& grid) {
  BinWriter writer;
  for (const uint8_t bits : grid.flags) writer.WriteInt(bits);
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  finder.LoadPathGrid({1024, 768}, &reader);
}

struct Question {
  PathPoint from, to;  // cells on level 0
};

std::vector<Question> MakeQuestions(const Grid& grid) {
  std::vector<Question> questions;
  uint32_t seed = 4242;
  const auto freeCell = [&] {
    for (;;) {
      const int x = 1 + static_cast<int>(Next(seed) % (kWidth - 2));
      const int y = 1 + static_cast<int>(Next(seed) % (kHeight - 2));
      if ((grid.At(x, y, 0) & kMask) == 0) return PathPoint{x, y, 0};
    }
  };
  while (static_cast<int>(questions.size()) < kQuestions)
    questions.push_back({freeCell(), freeCell()});
  return questions;
}

// ---------------------------------------------------------------------------

int PathCost(const std::vector<PathPoint>& path) {
  int cost = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    const int moves = (path[i].x != path[i - 1].x) + (path[i].y != path[i - 1].y);
    cost += moves == 2 ? 14 : moves == 1 ? 10 : 0;
  }
  return cost;
}

struct Fixture {
  Grid grid;
  std::vector<Question> questions;
  cPathFinder finder;
  TextbookAStar<false> classic;
  TextbookAStar<true> indexed;
  explicit Fixture(const std::string& name)
      : grid(MakeGrid(name)),
        questions(MakeQuestions(grid)),
        classic(kWidth, kHeight, grid.flags),
        indexed(kWidth, kHeight, grid.flags) {
    Load(finder, grid);
  }
};

using Paths = std::vector<std::vector<PathPoint>>;

// One side's answers to every question, and the nodes it expanded.
struct Answers {
  Paths paths = Paths(kQuestions);
  int64_t expanded = 0;
};

double Timed(const std::function<void()>& run) {
  const double start = bench_rounds::NowSeconds();
  run();
  return bench_rounds::NowSeconds() - start;
}

void SearchOurs(Fixture& f, Answers& answers) {
  PathPoints out;
  answers.expanded = 0;
  for (size_t i = 0; i < f.questions.size(); ++i) {
    const Question& q = f.questions[i];
    f.finder.SearchPath(q.from, q.to, kMask, out);
    answers.expanded += f.finder.LastSearchExpanded();
    answers.paths[i].assign(out.begin(), out.end());
  }
}

template <class Textbook>
void SearchTextbook(Fixture& f, Textbook& textbook, Answers& answers) {
  answers.expanded = 0;
  for (size_t i = 0; i < f.questions.size(); ++i) {
    const Question& q = f.questions[i];
    textbook.Find(q.from, q.to, kMask, answers.paths[i]);
    answers.expanded += textbook.expanded;
  }
}

// The same cells on every question, so the same path lengths (costs).
bool Same(const Answers& a, const Answers& b) {
  for (size_t i = 0; i < a.paths.size(); ++i)
    if (a.paths[i] != b.paths[i] || PathCost(a.paths[i]) != PathCost(b.paths[i])) return false;
  return a.expanded == b.expanded;
}

void PrintRates(const char* label, const bench_rounds::Side& ours, const bench_rounds::Side& peer,
                double oursNodes, double peerNodes) {
  const double n = kQuestions;
  std::printf(
      "%-44s searches/s: ours %.0f, textbook %.0f; nodes expanded per search: ours %.0f, "
      "textbook %.0f\n",
      label, n / bench_rounds::Median(ours.seconds), n / bench_rounds::Median(peer.seconds),
      oursNodes, peerNodes);
}

// Our search beside a textbook's, question for question; false when they
// answer differently.
template <class Textbook>
bool CompareSearch(Fixture& f, Textbook& textbook, const char* peerName, int rounds) {
  Answers ours, theirs;
  std::vector<bench_rounds::Side> sides = {
      {"ours", [&] { return Timed([&] { SearchOurs(f, ours); }); }, {}},
      {peerName, [&] { return Timed([&] { SearchTextbook(f, textbook, theirs); }); }, {}},
  };
  bench_rounds::RunRounds(sides, 2);  // warm-up
  for (auto& side : sides) side.seconds.clear();
  bool same = true;
  for (int r = 0; r < rounds; ++r) {
    bench_rounds::RunRounds(sides, 1);
    std::rotate(sides.begin(), sides.begin() + 1, sides.end());
    same &= Same(ours, theirs);
  }
  if (sides[0].name != "ours") std::swap(sides[0], sides[1]);
  const std::string label = f.grid.name + ", search";
  bench_rounds::Report(label.c_str(), sides[0], sides[1]);
  PrintRates("", sides[0], sides[1], static_cast<double>(ours.expanded) / kQuestions,
             static_cast<double>(theirs.expanded) / kQuestions);
  if (!same) std::printf("%-44s DIFFERENT: the paths differ\n", "");
  return same;
}

// The whole query (search, smoothing, cache) beside the textbook's search:
// cold, the cache emptied before each question (an empty rectangle marks
// nothing and empties it); warm, every question asked before.
void CompareFindPath(Fixture& f, bool warm, int rounds) {
  PathPoints out;
  const auto ask = [&](const Question& q) {
    const IntPair from{q.from.x * 10 + 5, q.from.y * 10 + 5}, to{q.to.x * 10 + 5, q.to.y * 10 + 5};
    if (!warm) f.finder.MarkRect(-1, 0, {0, 0}, {0, 0}, false);
    f.finder.FindPath(out, from, to, kMask);
  };
  f.finder.MarkRect(-1, 0, {0, 0}, {0, 0}, false);
  for (const Question& q : f.questions) ask(q);
  Answers theirs;
  std::vector<bench_rounds::Side> sides = {
      {"ours",
       [&] {
         return Timed([&] {
           for (const Question& q : f.questions) ask(q);
         });
       },
       {}},
      {"textbook", [&] { return Timed([&] { SearchTextbook(f, f.classic, theirs); }); }, {}},
  };
  for (int r = 0; r < rounds; ++r) {
    bench_rounds::RunRounds(sides, 1);
    std::rotate(sides.begin(), sides.begin() + 1, sides.end());
  }
  if (sides[0].name != "ours") std::swap(sides[0], sides[1]);
  const std::string label =
      f.grid.name + (warm ? ", whole query, warm cache" : ", whole query, cold");
  bench_rounds::Report(label.c_str(), sides[0], sides[1]);
  std::printf("%-44s queries/s: ours %.0f; %d of 512 cache entries free\n", "",
              kQuestions / bench_rounds::Median(sides[0].seconds), f.finder.FreeCacheEntries());
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  double load[3] = {};
  if (getloadavg(load, 3) > 0)
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::printf("%d questions per grid; the speed-up is the textbook's time over ours\n", kQuestions);
  bool ok = true;
  for (const char* name : {"open", "maze", "three-level"}) {
    Fixture f(name);
    ok &= CompareSearch(f, f.classic, "textbook", rounds);
    ok &= CompareSearch(f, f.indexed, "indexed", rounds);
    CompareFindPath(f, false, rounds);
    CompareFindPath(f, true, rounds);
  }
  return ok ? 0 : 1;
}
