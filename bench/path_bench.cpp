// The path finder on three grids of a level's size (103 x 77 cells, three
// levels), each with the same 250 questions between free cells of level 0:
//  - "open": scattered obstacle rectangles, the upper levels closed;
//  - "maze": serpentine walls with a few breaches, the upper levels closed;
//  - "three-level": a river crossed by bridges on level 1 and an overpass
//    on level 2, and a wide free square on level 1 that the search floods.
//
// BM_Search: our A* beside a textbook A* written here (a binary heap that
// finds an entry through its node, node records reset before every search,
// bounds tested per neighbour, the estimate from a square root), with the
// same costs, neighbours, estimate and heap rules, so that both expand the
// same nodes: every path of both sides is read back and compared cell by
// cell, and the path lengths (costs) must agree. The sides take turns going
// first; reported are searches per second and nodes expanded per search of
// each, and the min and median ratio of the textbook's time to ours.
//
// BM_FindPath: the whole query (search, smoothing, cache) cold (the cache
// emptied before each question) and warm (every question asked before),
// beside the textbook's search alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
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

double SecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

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

Fixture& GetFixture(int which) {
  static Fixture open("open"), maze("maze"), levels("three-level");
  return which == 0 ? open : which == 1 ? maze : levels;
}

struct Batch {
  double seconds = 0;
  int64_t expanded = 0;
  int found = 0;
};

using Paths = std::vector<std::vector<PathPoint>>;

Batch RunOurs(Fixture& f, Paths* paths) {
  Batch b;
  PathPoints out;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < f.questions.size(); ++i) {
    const Question& q = f.questions[i];
    b.found += f.finder.SearchPath(q.from, q.to, kMask, out);
    b.expanded += f.finder.LastSearchExpanded();
    if (paths) (*paths)[i].assign(out.begin(), out.end());
  }
  b.seconds = SecondsSince(start);
  return b;
}

template <class Textbook>
Batch RunTextbook(Fixture& f, Textbook& textbook, Paths* paths) {
  Batch b;
  std::vector<PathPoint> out;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < f.questions.size(); ++i) {
    const Question& q = f.questions[i];
    b.found += textbook.Find(q.from, q.to, kMask, out);
    b.expanded += textbook.expanded;
    if (paths) (*paths)[i] = out;
  }
  b.seconds = SecondsSince(start);
  return b;
}

Batch RunPeer(Fixture& f, bool indexed, Paths* paths) {
  return indexed ? RunTextbook(f, f.indexed, paths) : RunTextbook(f, f.classic, paths);
}

// Both sides answer every question alike, path for path.
bool SameAnswers(Fixture& f, bool indexed) {
  Paths ours(f.questions.size()), theirs(f.questions.size());
  RunOurs(f, &ours);
  RunPeer(f, indexed, &theirs);
  for (size_t i = 0; i < ours.size(); ++i)
    if (ours[i] != theirs[i] || PathCost(ours[i]) != PathCost(theirs[i])) return false;
  return true;
}

void Report(benchmark::State& state, std::vector<double>& ratios, double oursSeconds,
            double textbookSeconds, int64_t oursExpanded, int64_t textbookExpanded) {
  std::sort(ratios.begin(), ratios.end());
  const double searches = static_cast<double>(ratios.size()) * kQuestions;
  state.counters["searches_per_s"] = searches / oursSeconds;
  state.counters["textbook_searches_per_s"] = searches / textbookSeconds;
  if (oursExpanded)
    state.counters["nodes_per_search"] = static_cast<double>(oursExpanded) / searches;
  state.counters["textbook_nodes_per_search"] = static_cast<double>(textbookExpanded) / searches;
  state.counters["textbook_over_ours_min"] = ratios.front();
  state.counters["textbook_over_ours_median"] = ratios[ratios.size() / 2];
}

const char* GridLabel(const Fixture& f, bool indexed) {
  static std::string label;
  label = f.grid.name + (indexed ? ", indexed textbook" : ", textbook");
  return label.c_str();
}

void BM_Search(benchmark::State& state) {
  Fixture& f = GetFixture(static_cast<int>(state.range(0)));
  const bool indexed = state.range(1) != 0;
  state.SetLabel(GridLabel(f, indexed));
  if (!SameAnswers(f, indexed)) state.SkipWithError("the searches answer differently");
  std::vector<double> ratios;
  double ours = 0, textbook = 0;
  int64_t oursExpanded = 0, textbookExpanded = 0;
  for (auto _ : state) {
    const bool oursFirst = ratios.size() % 2 == 0;
    Batch a, b;
    if (oursFirst) a = RunOurs(f, nullptr);
    b = RunPeer(f, indexed, nullptr);
    if (!oursFirst) a = RunOurs(f, nullptr);
    if (a.found != b.found) state.SkipWithError("the searches found different numbers of paths");
    ratios.push_back(b.seconds / a.seconds);
    ours += a.seconds;
    textbook += b.seconds;
    oursExpanded += a.expanded;
    textbookExpanded += b.expanded;
  }
  Report(state, ratios, ours, textbook, oursExpanded, textbookExpanded);
}
BENCHMARK(BM_Search)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The whole query beside the textbook's search; cold: the cache emptied
// before each question (an empty rectangle marks nothing and empties it),
// warm: every question asked once before the timed run.
void BM_FindPath(benchmark::State& state) {
  Fixture& f = GetFixture(static_cast<int>(state.range(0)));
  const bool warm = state.range(1) != 0;
  state.SetLabel(f.grid.name + (warm ? ", warm" : ", cold"));
  PathPoints out;
  const auto ask = [&](const Question& q) {
    const IntPair from{q.from.x * 10 + 5, q.from.y * 10 + 5}, to{q.to.x * 10 + 5, q.to.y * 10 + 5};
    if (!warm) f.finder.MarkRect(-1, 0, {0, 0}, {0, 0}, false);
    f.finder.FindPath(out, from, to, kMask);
  };
  f.finder.MarkRect(-1, 0, {0, 0}, {0, 0}, false);
  for (const Question& q : f.questions) ask(q);
  std::vector<double> ratios;
  double ours = 0, textbook = 0;
  int64_t textbookExpanded = 0;
  for (auto _ : state) {
    const bool oursFirst = ratios.size() % 2 == 0;
    double a = 0;
    const auto runOurs = [&] {
      const auto start = std::chrono::steady_clock::now();
      for (const Question& q : f.questions) ask(q);
      a = SecondsSince(start);
    };
    if (oursFirst) runOurs();
    const Batch b = RunPeer(f, false, nullptr);
    if (!oursFirst) runOurs();
    ratios.push_back(b.seconds / a);
    ours += a;
    textbook += b.seconds;
    textbookExpanded += b.expanded;
  }
  Report(state, ratios, ours, textbook, 0, textbookExpanded);
  state.counters["free_cache_entries"] = f.finder.FreeCacheEntries();
}
BENCHMARK(BM_FindPath)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
