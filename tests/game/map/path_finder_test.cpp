// The path finder: the search against a textbook A* on random grids, the
// fast line walk against the unit walk, the grid, obstacle rectangles, the
// cache, smoothing, the developer flags and the waiting buildings.
#include "game/map/path_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/map/path_line.h"
#include "game/rules/bin_stream.h"
#include "map_fixture.h"
#include "textbook_astar.h"

namespace {

using map_test::MapTest;
using map_test::TestObject;

constexpr int kW = 103, kH = 77;

uint32_t Next(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Passability bits of a 1024 x 768 map, (y * 103 + x) * 3 + level as the map
// file orders them.
struct GridBits {
  std::vector<uint8_t> bits = std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 3, 0);
  uint8_t& At(int x, int y, int z) { return bits[(static_cast<size_t>(y) * kW + x) * 3 + z]; }
  void Fill(int x0, int y0, int x1, int y1, int z, uint8_t value) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) At(x, y, z) = value;
  }
  // Levels 1 and 2 closed, as on most maps.
  GridBits& GroundOnly() {
    Fill(0, 0, kW, kH, 1, 1);
    Fill(0, 0, kW, kH, 2, 1);
    return *this;
  }
  void LoadInto(cPathFinder& finder) const {
    BinWriter writer;
    for (const uint8_t b : bits) writer.WriteInt(b);
    BinReader reader;
    reader.Assign(writer.Bytes().data(), writer.Bytes().size());
    finder.LoadPathGrid({1024, 768}, &reader);
  }
};

std::vector<PathPoint> Points(const PathPoints& path) {
  return {path.begin(), path.end()};
}

std::vector<PathPoint> Find(cPathFinder& finder, IntPair from, IntPair to, uint8_t mask = 3) {
  PathPoints path;
  return Points(finder.FindPath(path, from, to, mask));
}

IntPair Centre(int cx, int cy) {
  return {cx * 10 + 5, cy * 10 + 5};
}

// ---------------------------------------------------------------------------
// Search

TEST(PathFinderSearch, MatchesTheTextbookSearchOnRandomGrids) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GridBits grid;
    // Scattered terrain and obstacles on every level; the upper levels
    // mostly closed, with open patches that the search must also cross.
    for (int z = 0; z < 3; ++z) {
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const uint32_t r = Next(seed) % 100;
          grid.At(x, y, z) = static_cast<uint8_t>(z == 0 ? (r < 18   ? 1
                                                            : r < 25 ? 2
                                                            : r < 27 ? 4
                                                                     : 0)
                                                         : (r < 55   ? 1
                                                            : r < 60 ? 2
                                                                     : 0));
        }
      }
    }
    cPathFinder finder;
    grid.LoadInto(finder);
    TextbookAStar<false> textbook(kW, kH, grid.bits);
    PathPoints ours;
    std::vector<PathPoint> theirs;
    for (int i = 0; i < 40; ++i) {
      const PathPoint from{static_cast<int32_t>(Next(seed) % kW),
                           static_cast<int32_t>(Next(seed) % kH), 0};
      const PathPoint to{static_cast<int32_t>(Next(seed) % kW),
                         static_cast<int32_t>(Next(seed) % kH), 0};
      for (const uint8_t mask : {1, 2, 3}) {
        // The textbook cannot leave a border cell or reach a blocked
        // target; the path finder answers those without searching.
        const bool textbookFound = textbook.Find(from, to, mask, theirs);
        const bool found = finder.SearchPath(from, to, mask, ours);
        ASSERT_EQ(found, textbookFound) << i;
        ASSERT_EQ(Points(ours), theirs) << i;
        if (found) {
          ASSERT_EQ(finder.LastSearchExpanded(), textbook.expanded) << i;
        }
      }
    }
  }
}

TEST(PathFinderSearch, EdgeCases) {
  GridBits grid;
  grid.GroundOnly();
  grid.Fill(40, 1, 41, kH - 1, 0, 1);  // a wall across the map
  grid.At(20, 20, 0) = 2;
  cPathFinder finder;
  grid.LoadInto(finder);
  PathPoints out;
  struct Case {
    const char* name;
    PathPoint from, to;
    bool found;
    int points;
  };
  const Case cases[] = {
      {"same cell", {10, 10, 0}, {10, 10, 0}, true, 2},
      {"same blocked cell", {20, 20, 0}, {20, 20, 0}, true, 2},
      {"blocked target", {10, 10, 0}, {20, 20, 0}, false, 0},
      {"across the wall", {10, 10, 0}, {60, 10, 0}, false, 0},
      {"border target", {10, 10, 0}, {0, 10, 0}, false, 0},
      {"from the border", {0, 10, 0}, {3, 10, 0}, true, 4},
      {"from outside", {-1, 10, 0}, {3, 10, 0}, false, 0},
      {"to outside", {10, 10, 0}, {200, 10, 0}, false, 0},
      {"level 1 closed", {10, 10, 0}, {12, 10, 1}, false, 0},
      {"from a blocked cell", {20, 20, 0}, {22, 20, 0}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(finder.SearchPath(c.from, c.to, 3, out), c.found);
    EXPECT_EQ(out.Count(), c.points);
    if (c.found) {
      EXPECT_EQ(out.At(0), c.from);
      EXPECT_EQ(out.At(out.Count() - 1), c.to);
    }
  }
}

TEST(PathFinderSearch, ClimbsToALevelAndBackForFree) {
  GridBits grid;
  grid.GroundOnly();
  grid.Fill(1, 20, kW - 1, 23, 0, 1);  // a river
  grid.Fill(30, 19, 31, 24, 1, 0);     // a bridge on level 1
  cPathFinder finder;
  grid.LoadInto(finder);
  PathPoints out;
  ASSERT_TRUE(finder.SearchPath({30, 10, 0}, {30, 30, 0}, 3, out));
  // Straight down the column: up onto the deck in the first diagonal-free
  // step and down again, at the cost of a straight walk.
  int levelUp = 0;
  for (const PathPoint& p : out) {
    EXPECT_EQ(p.x, 30);
    levelUp += p.z;
  }
  EXPECT_GT(levelUp, 0);
  EXPECT_EQ(out.Count(), 21);
}

TEST(PathFinderSearch, CollectsEachBlockerOnce) {
  GridBits grid;
  grid.GroundOnly();
  cPathFinder finder;
  grid.LoadInto(finder);
  // A ring of obstacle 7 around the target, one cell of obstacle 8 beside.
  finder.MarkRect(7, 0, {190, 190}, {240, 240}, true);
  finder.MarkRect(8, 0, {180, 180}, {190, 190}, true);
  PathBlockers blockers;
  PathPoints out;
  EXPECT_FALSE(finder.SearchPath({5, 5, 0}, {21, 21, 0}, 3, out, &blockers));
  EXPECT_EQ(std::vector<int32_t>(blockers.begin(), blockers.end()), (std::vector<int32_t>{8, 7}));
  // Terrain alone: the search walks through.
  EXPECT_TRUE(finder.SearchPath({5, 5, 0}, {21, 21, 0}, 1, out));
}

// ---------------------------------------------------------------------------
// Lines

TEST(PathLine, CellWalkMatchesTheUnitWalk) {
  uint32_t seed = 99;
  std::vector<uint8_t> blocked(64 * 64);
  for (int round = 0; round < 2000; ++round) {
    for (uint8_t& b : blocked) b = Next(seed) % 7 == 0;
    const auto cell = [&](int64_t x, int64_t y, int64_t) {
      return blocked[static_cast<size_t>(((x % 64) + 64) % 64 * 64 + ((y % 64) + 64) % 64)] != 0;
    };
    const int spread = round < 1000 ? 640 : 60;
    const auto coordinate = [&] { return static_cast<int32_t>(Next(seed) % spread) - 5; };
    const PathPoint a{coordinate(), coordinate(), 0}, b{coordinate(), coordinate(), 0};
    ASSERT_EQ(PathLine::CellWalkIsFree(a, b, cell), PathLine::UnitWalkIsFree(a, b, cell))
        << a.x << "," << a.y << " -> " << b.x << "," << b.y;
  }
}

// Straight rows are tested cell by cell like any line: a path smoothed
// through a wall would walk through it and come out short.
TEST(PathLine, LinesThroughWallsAreBlockedAndLevelChangesToo) {
  GridBits grid;
  grid.Fill(20, 1, 21, kH - 1, 0, 1);
  cPathFinder finder;
  grid.LoadInto(finder);
  EXPECT_FALSE(finder.IsLineFree({55, 35, 0}, {455, 35, 0}, 3));
  EXPECT_FALSE(finder.IsLineFree({455, 35, 0}, {55, 35, 0}, 3));
  EXPECT_TRUE(finder.IsLineFree({55, 35, 0}, {195, 35, 0}, 3));
  EXPECT_FALSE(finder.IsLineFree({55, 35, 0}, {455, 45, 0}, 3));
  EXPECT_TRUE(finder.IsLineFree({55, 35, 0}, {155, 45, 0}, 3));
  EXPECT_FALSE(finder.IsLineFree({55, 35, 0}, {155, 45, 10}, 3));
  // The wall is terrain: a mask without the terrain bit passes it.
  EXPECT_TRUE(finder.IsLineFree({55, 35, 0}, {455, 45, 0}, 2));
}

// ---------------------------------------------------------------------------
// Grid and obstacles

TEST(PathFinderGrid, LoadsTheLowSevenBitsAndSurvivesAShortStream) {
  cPathFinder finder;
  BinWriter writer;
  for (int i = 0; i < 5; ++i) writer.WriteInt(i == 1 ? 0x1ff : 3);
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  finder.LoadPathGrid({1024, 768}, &reader);
  EXPECT_EQ(finder.Width(), 103);
  EXPECT_EQ(finder.Height(), 77);
  EXPECT_EQ(finder.CellFlags(0, 0, 0), 3);
  EXPECT_EQ(finder.CellFlags(0, 0, 1), 0x7f);
  EXPECT_EQ(finder.CellFlags(1, 0, 1), 3);
  EXPECT_EQ(finder.CellFlags(1, 0, 2), 0);
  EXPECT_EQ(finder.CellFlags(102, 76, 2), 0);
  EXPECT_EQ(finder.CellFlags(103, 0, 0), 0);
  EXPECT_EQ(finder.CellObstacleId(-1, 0, 0), -1);
}

TEST(PathFinderGrid, MarkRectVisitsHalfCellStepsWithinTheGrid) {
  cPathFinder finder;
  finder.LoadPathGrid({1024, 768}, nullptr);
  // x 12, 17, 22 and y 3, 8: cells 1 and 2, row 0.
  finder.MarkRect(5, 1, {12, 3}, {23, 9}, true);
  for (int x = 0; x < 4; ++x) {
    const bool marked = x == 1 || x == 2;
    EXPECT_EQ(finder.CellFlags(x, 0, 1), marked ? 2 : 0) << x;
    EXPECT_EQ(finder.CellObstacleId(x, 0, 1), marked ? 5 : -1) << x;
    EXPECT_EQ(finder.CellFlags(x, 0, 0), 0) << x;
  }
  EXPECT_EQ(finder.CellFlags(1, 1, 1), 0);
  // A rectangle far past the map marks only its cells on the grid (cell 0
  // takes -9 .. 9), and a level outside the grid nothing.
  finder.MarkRect(6, 0, {-1000003, -12}, {15, 4}, true);
  EXPECT_EQ(finder.CellObstacleId(0, 0, 0), 6);
  EXPECT_EQ(finder.CellObstacleId(1, 0, 0), 6);
  EXPECT_EQ(finder.CellObstacleId(2, 0, 0), -1);
  finder.MarkRect(9, 3, {0, 0}, {1024, 768}, true);
  finder.MarkRect(5, 1, {12, 3}, {23, 9}, false);
  EXPECT_EQ(finder.CellFlags(1, 0, 1), 0);
  EXPECT_EQ(finder.CellObstacleId(2, 0, 1), -1);
}

// ---------------------------------------------------------------------------
// Paths and the cache

class PathFinderTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    finder_ = CreatePathFinder();
    grid_.GroundOnly();
  }
  void TearDown() override {
    DestroyPathFinder();
    MapTest::TearDown();
  }
  void Load() { grid_.LoadInto(*finder_); }

  GridBits grid_;
  cPathFinder* finder_ = nullptr;
};

TEST_F(PathFinderTest, CreatedForTheMapAndForgottenWithIt) {
  EXPECT_EQ(GetPathFinder(), finder_);
  EXPECT_EQ(map_->GetPathFinder(), finder_);
  DestroyPathFinder();
  EXPECT_EQ(map_->GetPathFinder(), nullptr);
  finder_ = CreatePathFinder();
}

TEST_F(PathFinderTest, SameCellGivesItsCentreTwice) {
  Load();
  EXPECT_EQ(Find(*finder_, {23, 47}, {27, 41}), (std::vector<PathPoint>{{25, 45, 0}, {25, 45, 0}}));
  EXPECT_EQ(finder_->GetPathLength({23, 47}, {23, 47}, 3), 0);
  EXPECT_EQ(finder_->GetPathLength({23, 47}, {27, 41}, 3), 0);
}

TEST_F(PathFinderTest, NoPathIsCachedToo) {
  grid_.Fill(40, 1, 41, kH - 1, 0, 1);
  Load();
  EXPECT_TRUE(Find(*finder_, {105, 105}, {605, 105}).empty());
  // The answer and its reverse.
  EXPECT_EQ(finder_->FreeCacheEntries(), 510);
  EXPECT_EQ(finder_->GetPathLength({105, 105}, {605, 105}, 3), -1);
  EXPECT_EQ(finder_->GetPathLength({605, 105}, {105, 105}, 3), -1);
  EXPECT_EQ(finder_->FreeCacheEntries(), 510);
  // Another mask is another question (terrain does not stop this one).
  EXPECT_GT(finder_->GetPathLength({105, 105}, {605, 105}, 2), 0);
  EXPECT_EQ(finder_->FreeCacheEntries(), 508);
}

TEST_F(PathFinderTest, CacheHitsAnswerAsAFreshSearchAndReverseIsStoredReversed) {
  uint32_t seed = 5;
  for (int i = 0; i < 60; ++i) {
    const int x = 2 + static_cast<int>(Next(seed) % 95), y = 2 + static_cast<int>(Next(seed) % 70);
    grid_.Fill(x, y, x + 3, y + 2, 0, 1);
  }
  Load();
  cPathFinder fresh;
  grid_.LoadInto(fresh);
  for (int i = 0; i < 40; ++i) {
    const IntPair a{static_cast<int32_t>(Next(seed) % 1024),
                    static_cast<int32_t>(Next(seed) % 768)};
    const IntPair b{static_cast<int32_t>(Next(seed) % 1024),
                    static_cast<int32_t>(Next(seed) % 768)};
    const std::vector<PathPoint> first = Find(*finder_, a, b);
    EXPECT_EQ(Find(*finder_, a, b), first);
    fresh.MarkRect(-1, 0, {0, 0}, {0, 0}, false);
    EXPECT_EQ(Find(fresh, a, b), first);
    std::vector<PathPoint> reversed(first.rbegin(), first.rend());
    EXPECT_EQ(Find(*finder_, b, a), reversed);
  }
}

TEST_F(PathFinderTest, MarkingEmptiesTheCache) {
  Load();
  Find(*finder_, {105, 105}, {605, 105});
  EXPECT_LT(finder_->FreeCacheEntries(), 512);
  finder_->MarkRect(3, 0, {300, 0}, {310, 768}, true);
  EXPECT_EQ(finder_->FreeCacheEntries(), 512);
  EXPECT_TRUE(Find(*finder_, {105, 105}, {605, 105}).empty());
}

TEST_F(PathFinderTest, SmoothingKeepsCornersOnly) {
  grid_.Fill(30, 1, 31, 30, 0, 1);  // a wall with a way round below it
  Load();
  const std::vector<PathPoint> path = Find(*finder_, Centre(20, 10), Centre(40, 10));
  ASSERT_GE(path.size(), 3u);
  EXPECT_LT(path.size(), 8u);
  EXPECT_EQ(path.front(), (PathPoint{205, 105, 0}));
  EXPECT_EQ(path.back(), (PathPoint{405, 105, 0}));
  for (size_t i = 1; i < path.size(); ++i)
    EXPECT_TRUE(finder_->IsLineFree(path[i - 1], path[i], 3));
  // The straight segments, each length truncated.
  int32_t length = 0;
  for (size_t i = 1; i < path.size(); ++i)
    length += static_cast<int32_t>(SegmentLength(path[i - 1], path[i]));
  EXPECT_EQ(finder_->GetPathLength(Centre(20, 10), Centre(40, 10), 3), length);
}

// A wall with one gap far below: the path along the row must go round by
// the gap, and its length is the length of that way round.
TEST_F(PathFinderTest, SmoothingNeverCutsThroughAWallOnARow) {
  grid_.Fill(30, 1, 31, 60, 0, 1);
  Load();
  const std::vector<PathPoint> path = Find(*finder_, Centre(20, 10), Centre(40, 10));
  ASSERT_GE(path.size(), 3u);
  for (size_t i = 1; i < path.size(); ++i) {
    PathPoint a = path[i - 1], b = path[i];
    EXPECT_TRUE(PathLine::UnitWalkIsFree(a, b,
                                         [&](int64_t x, int64_t y, int64_t z) {
                                           return grid_.At(static_cast<int>(x), static_cast<int>(y),
                                                           static_cast<int>(z)) != 0;
                                         }))
        << a.x << "," << a.y << " -> " << b.x << "," << b.y;
  }
  // Down to row 60 and back up at least.
  EXPECT_GT(finder_->GetPathLength(Centre(20, 10), Centre(40, 10), 3), 2 * 500);
}

// Two obstacles overlap: when one goes, the cells the other covers stay
// closed, and a building behind them is not told the barn now reaches it.
TEST_F(PathFinderTest, RemovingOneOfTwoOverlappingObstaclesKeepsTheOther) {
  Load();
  TestObject* barn = Add(1, 105, 105);
  TestObject* first = Add(2, 305, 384);
  first->SetObstacleRect({0, 0}, {20, 384}, 0);  // x 285 .. 325, the whole height
  first->SetObstacle(true);
  TestObject* second = Add(3, 305, 384);
  second->SetObstacleRect({0, 0}, {10, 384}, 0);  // x 295 .. 315, inside the first
  second->SetObstacle(true);
  TestObject* behind = Add(4, 605, 105);
  finder_->SetBarn(barn->GetId());
  finder_->AddBuilding(behind->GetId());
  finder_->CheckWaitingObjects();
  ASSERT_EQ(finder_->WaitingObjects(), std::vector<int32_t>{4});

  first->SetObstacle(false);
  EXPECT_EQ(finder_->CellFlags(28, 20, 0) & 2, 0);  // only the first's
  EXPECT_EQ(finder_->CellFlags(30, 20, 0) & 2, 2);  // both
  EXPECT_EQ(finder_->CellObstacleId(30, 20, 0), 3);
  EXPECT_TRUE(Find(*finder_, {105, 105}, {605, 105}).empty());
  EXPECT_EQ(finder_->WaitingObjects(), std::vector<int32_t>{4});
  // Deleting the second opens the way.
  second->SetObstacle(false);
  EXPECT_FALSE(Find(*finder_, {105, 105}, {605, 105}).empty());
  EXPECT_TRUE(finder_->WaitingObjects().empty());
}

// The map remembers the cells it marked for each obstacle: one that moved
// while marked, marked again elsewhere, removed, or flagged deleted without
// the map's deletion leaves the grid as a fresh marking of what stands; a
// cell the map file closed stays closed. The check names what differs.
TEST_F(PathFinderTest, MovedOrGoneObstaclesLeaveTheGridAsAFreshMarking) {
  grid_.At(50, 50, 0) = 2;  // the map file's own obstacle bit
  Load();
  const auto cells = [](std::initializer_list<PathPoint> list) {
    return std::vector<PathPoint>(list);
  };
  EXPECT_TRUE(StaleObstacleCells().empty());
  TestObject* rock = Add(1, 203, 203);
  rock->SetObstacleRect({0, 0}, {10, 5}, 0);
  rock->SetObstacle(true);
  EXPECT_EQ(finder_->CellObstacleId(19, 19, 0), 1);
  // Moved while marked: the check sees the cells left behind and the ones
  // not yet marked.
  rock->SetPosition(211, 203);
  EXPECT_FALSE(StaleObstacleCells().empty());
  rock->SetObstacle(false);
  EXPECT_TRUE(StaleObstacleCells().empty());
  EXPECT_EQ(finder_->CellObstacleId(19, 19, 0), -1);
  // Marked at A, moved to B and marked there: A opens.
  rock->SetObstacle(true);
  rock->SetPosition(403, 203);
  rock->SetObstacle(true);
  EXPECT_TRUE(StaleObstacleCells().empty());
  EXPECT_EQ(finder_->CellObstacleId(20, 19, 0), -1);
  EXPECT_EQ(finder_->CellObstacleId(40, 20, 0), 1);
  // Removed, and flagged deleted directly: their cells open with the purge.
  TestObject* block = Add(2, 503, 503);
  block->SetObstacleRect({0, 0}, {5, 5}, 0);
  block->SetObstacle(true);
  EXPECT_EQ(map_->Remove(1), 0);
  block->SetFlag(Map::kFlagDeleted, true);
  EXPECT_EQ(finder_->CellObstacleId(50, 50, 0), 2);
  map_->Purge();
  EXPECT_TRUE(StaleObstacleCells().empty());
  EXPECT_EQ(finder_->CellFlags(40, 20, 0) & 2, 0);
  EXPECT_EQ(finder_->CellFlags(50, 50, 0) & 2, 2) << "the map file closed it";
  EXPECT_EQ(finder_->CellFlags(49, 49, 0) & 2, 0);
  // Bits out of step either way are named by cell.
  TestObject* late = Add(3, 105, 105);
  late->SetObstacleRect({0, 0}, {2, 2}, 1);
  late->SetFlag(Map::kFlagObstacle, true);
  EXPECT_EQ(StaleObstacleCells(), cells({{10, 10, 1}}));
}

// More questions than the cache holds: the oldest answers make room, every
// answer still equals a fresh search, and walks back home come from the
// cache reversed.
TEST_F(PathFinderTest, AFullCacheKeepsAnsweringAsAFreshSearch) {
  uint32_t seed = 11;
  for (int i = 0; i < 60; ++i) {
    const int x = 2 + static_cast<int>(Next(seed) % 95), y = 2 + static_cast<int>(Next(seed) % 70);
    grid_.Fill(x, y, x + 4, y + 1, 0, 1);
  }
  Load();
  cPathFinder fresh;
  grid_.LoadInto(fresh);
  std::vector<std::pair<IntPair, IntPair>> questions;
  for (int i = 0; i < 400; ++i) {
    questions.push_back(
        {{static_cast<int32_t>(Next(seed) % 1024), static_cast<int32_t>(Next(seed) % 768)},
         {static_cast<int32_t>(Next(seed) % 1024), static_cast<int32_t>(Next(seed) % 768)}});
  }
  for (const auto& [a, b] : questions) Find(*finder_, a, b);
  EXPECT_EQ(finder_->FreeCacheEntries(), 0);
  for (const auto& [a, b] : questions) {
    fresh.MarkRect(-1, 0, {0, 0}, {0, 0}, false);
    const std::vector<PathPoint> expected = Find(fresh, a, b);
    ASSERT_EQ(Find(*finder_, a, b), expected) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
    ASSERT_EQ(Find(*finder_, b, a), std::vector<PathPoint>(expected.rbegin(), expected.rend()));
  }
}

TEST_F(PathFinderTest, GatesAndAppearingObstaclesMakeCorners) {
  Load();
  TestObject* door = Add(10, 250, 25);
  door->SetType("brokenPath");
  door->SetSubType("armdoor");
  door->SetObstacleRect({0, 0}, {50, 20}, 0);
  TestObject* appearing = Add(11, 410, 25);
  appearing->SetType("appear_obstacle");
  appearing->SetSubType("simple");
  appearing->SetObstacleRect({0, 0}, {10, 20}, 0);
  // The first point inside the door, and every point inside the appearing
  // obstacle.
  EXPECT_EQ(Find(*finder_, {15, 25}, {505, 25}),
            (std::vector<PathPoint>{
                {15, 25, 0}, {205, 25, 0}, {405, 25, 0}, {415, 25, 0}, {505, 25, 0}}));
  // A door of another subType is no gate.
  door->SetSubType("simple");
  finder_->MarkRect(-1, 0, {0, 0}, {0, 0}, false);
  EXPECT_EQ(Find(*finder_, {15, 25}, {505, 25}).size(), 4u);
}

TEST_F(PathFinderTest, DeveloperFlagsStraightenOrIgnoreObstacles) {
  grid_.Fill(30, 1, 31, kH - 1, 0, 2);  // obstacle cells across the map
  Load();
  EXPECT_TRUE(Find(*finder_, {105, 105}, {505, 105}).empty());
  SetDeveloperFlag(Came_Map_Ignore_Path_Obstacles, 1);
  EXPECT_EQ(Find(*finder_, {105, 105}, {505, 105}).size(), 2u);
  SetDeveloperFlag(Came_Map_Ignore_Path_Obstacles, 0);
  SetDeveloperFlag(Game_Map_Ignore_Path_Find, 1);
  const int32_t free = finder_->FreeCacheEntries();
  EXPECT_EQ(Find(*finder_, {101, 107}, {503, 309}),
            (std::vector<PathPoint>{{101, 107, 0}, {503, 309, 0}}));
  EXPECT_EQ(finder_->FreeCacheEntries(), free);
}

TEST_F(PathFinderTest, BlockersSkipTheCacheAndEmptyAnswersAreNotStored) {
  Load();
  TestObject* wall = Add(7, 300, 384);
  wall->SetObstacleRect({0, 0}, {10, 384}, 0);
  wall->SetObstacle(true);
  TestObject* walker = Add(1, 105, 105);
  TestObject* target = Add(2, 505, 105);
  target->SetSupportOffset(1, {10, 0});
  PathBlockers blockers;
  finder_->FindPathsToSupports(walker, target, &blockers);
  EXPECT_EQ(std::vector<int32_t>(blockers.begin(), blockers.end()), std::vector<int32_t>{7});
  EXPECT_EQ(finder_->FreeCacheEntries(), 512);
  finder_->FindPathsToSupports(nullptr, target, &blockers);
  finder_->FindPathsToSupports(walker, target, nullptr);
}

TEST_F(PathFinderTest, NearestSupportPoint) {
  grid_.Fill(60, 1, 61, kH - 1, 0, 1);
  Load();
  TestObject* walker = Add(1, 105, 105);
  TestObject* target = Add(2, 405, 105);
  target->OnEditorKey({0, 0}, 'q');       // three support points
  target->SetSupportOffset(0, {300, 0});  // beyond the wall
  target->SetSupportOffset(1, {100, 0});
  target->SetSupportOffset(2, {-100, 0});
  EXPECT_EQ(finder_->GetNearestSupportIndex(walker, target, 3), 2);
  EXPECT_EQ(finder_->GetPathLengthToNearestSupport(walker, target, 3), 200);
  PathPoints path;
  EXPECT_EQ(Points(finder_->FindPathToNearestPoint(path, walker, target, 3, -1)).back(),
            (PathPoint{305, 105, 0}));
  EXPECT_EQ(Points(finder_->FindPathToNearestPoint(path, walker, target, 3, 7)).back(),
            (PathPoint{305, 105, 0}));
  EXPECT_TRUE(finder_->FindPathToNearestPoint(path, walker, target, 3, 0).Empty());
  target->SetSupportOffset(2, {300, 10});
  target->SetSupportOffset(1, {300, 20});
  EXPECT_EQ(finder_->GetNearestSupportIndex(walker, target, 3), -1);
  EXPECT_EQ(finder_->GetPathLengthToNearestSupport(walker, target, 3), 0);
  EXPECT_TRUE(finder_->FindPathToNearestPoint(path, walker, target, 3, -1).Empty());
  EXPECT_EQ(finder_->GetNearestSupportIndex(nullptr, target, 3), -1);
  EXPECT_EQ(finder_->GetPathLengthToNearestSupport(walker, nullptr, 3), 0);
}

// A building that counts the times it was told the barn reaches it.
class WaitingBuilding : public TestObject {
 public:
  using TestObject::TestObject;
  void NotifyTagEvent() override { ++notified; }
  int notified = 0;
};

TEST_F(PathFinderTest, ClearingAnObstacleTellsTheBuildingsTheBarnNowReaches) {
  // A walled yard whose gate is an obstacle object.
  grid_.Fill(50, 10, 71, 11, 0, 1);
  grid_.Fill(50, 30, 71, 31, 0, 1);
  grid_.Fill(50, 10, 51, 31, 0, 1);
  grid_.Fill(70, 10, 71, 31, 0, 1);
  grid_.Fill(50, 18, 51, 22, 0, 0);
  Load();
  TestObject* barn = Add(1, 105, 205);
  auto building = Map::MakeMapObject<WaitingBuilding>(nullptr, 2, 605.0f, 205.0f, 0);
  auto* inside = static_cast<WaitingBuilding*>(building.get());
  map_->AddObject(std::move(building));
  auto other = Map::MakeMapObject<WaitingBuilding>(nullptr, 3, 305.0f, 205.0f, 0);
  auto* outside = static_cast<WaitingBuilding*>(other.get());
  map_->AddObject(std::move(other));
  TestObject* gate = Add(4, 505, 205);
  gate->SetObstacleRect({0, 0}, {10, 25}, 0);
  gate->SetObstacle(true);

  finder_->SetBarn(barn->GetId());
  finder_->AddBuilding(2);
  finder_->AddBuilding(3);
  finder_->AddBuilding(3);
  finder_->AddBuilding(99);  // names no object
  finder_->CheckWaitingObjects();
  EXPECT_EQ(inside->notified, 0);
  EXPECT_EQ(outside->notified, 1);
  EXPECT_EQ(finder_->WaitingObjects(), std::vector<int32_t>{2});

  gate->SetObstacle(false);
  EXPECT_EQ(inside->notified, 1);
  EXPECT_TRUE(finder_->WaitingObjects().empty());
  EXPECT_EQ(outside->notified, 1);
}

TEST_F(PathFinderTest, DeveloperViewsDrawOutsideAFrameHarmlessly) {
  Load();
  finder_->SetDisplayLevel(7);
  finder_->DrawPathGrid({10000, 0});
  finder_->DrawPathGrid({35, 47});
  finder_->DrawPathCacheStats();
  EXPECT_GT(finder_->CacheMemory(), 0);
}

}  // namespace
