// The path guide: a flare that runs between two tagged objects, there and
// back, from the target's completed work until work is ordered on the arrow
// object; its way around terrain but through obstacles; the teleporter's
// hold; and a guide that cannot run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/anim/fx/simple_pyro.h"
#include "game/map/path_finder.h"
#include "game/objects/effects/path_helper.h"
#include "game/rules/bin_stream.h"

namespace effects_test {
namespace {

using FxManager::cSimplePyro;
using Map::cPathHelper;

constexpr IntPair kStart{100, 400};
constexpr IntPair kEnd{700, 400};
constexpr char kGuide[] = "[Guide]\ntype=pathhelper\nx=0\ny=0\ntarget=Start\narrow=End\n";

class PathGuideTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    Tagged(501, "Start", kStart);
    Tagged(502, "End", kEnd);
  }
  map_test::TestObject* Tagged(int32_t id, const char* tag, IntPair at) {
    map_test::TestObject* object = Add(id, static_cast<float>(at.x), static_cast<float>(at.y));
    object->SetTag(tag);
    map_->InvalidateTagIndex();
    return object;
  }
  // The path grid: the ground level free but for the cells given (terrain
  // bit 1, or the obstacle bit 2 as obstacle objects mark it); the upper
  // levels (bridges) closed.
  void Grid(const std::vector<std::pair<IntPair, int>>& cells) {
    testing_support::MapBinWriter writer;
    for (int y = 0; y < 77; ++y)
      for (int x = 0; x < 103; ++x)
        for (int level : {1, 2}) writer.SetCell(x, y, level, 1);
    for (const auto& [cell, bits] : cells) writer.SetCell(cell.x, cell.y, 0, bits);
    const std::vector<uint8_t> tail = writer.TailBytes();
    BinReader reader;
    reader.Assign(tail.data(), tail.size());
    GetPathFinder()->LoadPathGrid({1024, 768}, &reader);
  }
  // A wall across the whole map at cell column x, with the given bits.
  static std::vector<std::pair<IntPair, int>> Wall(int x, int fromRow, int toRow, int bits) {
    std::vector<std::pair<IntPair, int>> cells;
    for (int y = fromRow; y <= toRow; ++y) cells.push_back({{x, y}, bits});
    return cells;
  }
  static void Send(int id, const char* tag) {
    GameEvent event(id);
    event.tag = GetNameId(tag);
    SendGameEvent(event);
  }
  IntPair FlareAt(const cPathHelper& guide) {
    const FPoint p = guide.Flare()->GetPosition();
    return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
  }
};

TEST_F(PathGuideTest, RunsFromTheTargetToTheArrowAndBackUntilWorkIsOrderedThere) {
  Grid({});
  auto* guide = LoadSection<cPathHelper>(kGuide, "Guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->IsLinked());
  EXPECT_FALSE(guide->HasFlag(Map::kFlagClickable));
  EXPECT_EQ(guide->StartPoint(), kStart);
  EXPECT_EQ(guide->EndPoint(), kEnd);
  Step(20);
  EXPECT_FALSE(guide->IsActive());

  // Another object's work, and an order on the arrow object, start nothing.
  Send(kEventActionCompleted, "End");
  Send(kEventWorkOrdered, "Start");
  EXPECT_FALSE(guide->IsActive());
  Send(kEventSourceHarvested, "Start");
  ASSERT_TRUE(guide->IsActive());
  EXPECT_EQ(guide->Flare()->GetState(), cSimplePyro::kRunning);

  // 600 units at 0.1 a millisecond: 240 steps each way.
  const int there = StepUntil([&] { return guide->IsReversed(); }, 400);
  EXPECT_NEAR(there, 240, 3);
  EXPECT_LE(std::abs(FlareAt(*guide).x - kEnd.x), 10);
  const int back = StepUntil([&] { return !guide->IsReversed(); }, 400);
  EXPECT_NEAR(back, 240, 3);
  EXPECT_LE(std::abs(FlareAt(*guide).x - kStart.x), 10);
  EXPECT_TRUE(guide->IsActive());

  Send(kEventWorkOrdered, "End");
  EXPECT_FALSE(guide->IsActive());
  EXPECT_EQ(guide->Flare()->GetState(), cSimplePyro::kStopping);
  const IntPair stopped = FlareAt(*guide);
  Step(10);
  EXPECT_EQ(FlareAt(*guide), stopped);
  // A later start runs from the target again.
  Send(kEventCreatureDrivenAway, "Start");
  EXPECT_TRUE(guide->IsActive());
  EXPECT_FALSE(guide->IsReversed());
  EXPECT_EQ(FlareAt(*guide), kStart);
}

TEST_F(PathGuideTest, TerrainBendsTheWayButObstaclesDoNot) {
  struct Case {
    const char* what;
    int bits;
    bool straight;
  };
  for (const Case& c : {Case{"obstacle", 2, true}, Case{"terrain", 1, false}}) {
    SCOPED_TRACE(c.what);
    // A wall between the two with a gap at the top.
    Grid(Wall(40, 5, 75, c.bits));
    auto* guide = LoadSection<cPathHelper>(kGuide, "Guide");
    ASSERT_NE(guide, nullptr);
    Send(kEventActionCompleted, "Start");
    ASSERT_TRUE(guide->IsActive());
    const PathPoints& path = guide->Mover().Points();
    EXPECT_EQ(path.Count() == 2, c.straight) << path.Count();
    int32_t highest = 1000;
    for (int i = 0; i < path.Count(); ++i) highest = std::min(highest, path.At(i).y);
    EXPECT_EQ(highest < 60, !c.straight);
    map_->DeleteWithChildren(*guide);
    Step();
  }
}

TEST_F(PathGuideTest, ATeleporterHoldsTheFlare300MsThenPutsItOutAtItsExit) {
  Grid({});
  map_test::TestObject* teleporter = Add(600, 400, 400);
  teleporter->SetType("brokenPath");
  teleporter->SetSubType("teleporter");
  teleporter->SetBoundSize({20, 20});
  teleporter->SetSupportOffset(0, {0, 150});
  auto* guide = LoadSection<cPathHelper>(kGuide, "Guide");
  ASSERT_NE(guide, nullptr);
  Send(kEventActionCompleted, "Start");
  ASSERT_GE(StepUntil([&] { return guide->InTeleporter(); }, 400), 0);
  const IntPair entry = FlareAt(*guide);
  EXPECT_GT(entry.x, 380);
  EXPECT_LT(entry.x, 400);
  // The step that entered it held it; ten more hold it in place, and the
  // twelfth of the 300 ms puts it out.
  for (int i = 0; i < 10; ++i) {
    Step();
    EXPECT_EQ(FlareAt(*guide), entry) << i;
  }
  Step();
  EXPECT_EQ(FlareAt(*guide), (IntPair{400, 550}));
  Step();
  EXPECT_FALSE(guide->InTeleporter());
  const PathPoints& path = guide->Mover().Points();
  ASSERT_GE(path.Count(), 2);
  EXPECT_LE(std::abs(path.At(0).y - 550), 10);
  EXPECT_LE(std::abs(path.At(path.Count() - 1).x - kEnd.x), 10);
  EXPECT_LE(std::abs(path.At(path.Count() - 1).y - kEnd.y), 10);
  EXPECT_GE(StepUntil([&] { return guide->IsReversed(); }, 400), 0);
}

// The teleporter puts the flare out in a walled pocket: that leg finds no
// way, yet the guide runs on: it holds the flare, starts its run again from
// the target, and only work ordered at the arrow object stops it.
TEST_F(PathGuideTest, ALegWithoutAWayHoldsTheFlareAndTheRunStartsAgain) {
  std::vector<std::pair<IntPair, int>> pocket = Wall(35, 50, 60, 1);
  for (const auto& cell : Wall(45, 50, 60, 1)) pocket.push_back(cell);
  for (int x = 35; x <= 45; ++x) pocket.push_back({{x, 50}, 1}), pocket.push_back({{x, 60}, 1});
  Grid(pocket);
  map_test::TestObject* teleporter = Add(600, 400, 400);
  teleporter->SetType("brokenPath");
  teleporter->SetSubType("teleporter");
  teleporter->SetBoundSize({20, 20});
  teleporter->SetSupportOffset(0, {0, 150});
  auto* guide = LoadSection<cPathHelper>(kGuide, "Guide");
  ASSERT_NE(guide, nullptr);
  Send(kEventActionCompleted, "Start");
  ASSERT_TRUE(guide->IsActive());
  ASSERT_GE(StepUntil([&] { return guide->IsWaiting(); }, 400), 0);
  EXPECT_EQ(FlareAt(*guide), (IntPair{400, 550}));
  EXPECT_TRUE(guide->IsActive());
  // Held 1000 ms where the leg failed, then off from the target again.
  Step(39);
  EXPECT_TRUE(guide->IsWaiting());
  EXPECT_EQ(FlareAt(*guide), (IntPair{400, 550}));
  Step();
  EXPECT_FALSE(guide->IsWaiting());
  EXPECT_TRUE(guide->IsActive());
  EXPECT_LE(std::abs(FlareAt(*guide).x - kStart.x), 10);
  EXPECT_EQ(guide->Flare()->GetState(), cSimplePyro::kRunning);
  ASSERT_GE(StepUntil([&] { return guide->IsWaiting(); }, 400), 0);
  Send(kEventWorkOrdered, "End");
  EXPECT_FALSE(guide->IsActive());
  Step(60);
  EXPECT_FALSE(guide->IsActive());
}

TEST_F(PathGuideTest, AGuideWithoutItsObjectsOrAWayStaysIdle) {
  Grid({});
  auto* lost =
      LoadSection<cPathHelper>("[Lost]\ntype=pathhelper\ntarget=Start\narrow=Nowhere\n", "Lost");
  ASSERT_NE(lost, nullptr);
  EXPECT_FALSE(lost->IsLinked());
  Send(kEventActionCompleted, "Start");
  EXPECT_FALSE(lost->IsActive());
  auto* unnamed = LoadSection<cPathHelper>("[Unnamed]\ntype=pathhelper\n", "Unnamed");
  ASSERT_NE(unnamed, nullptr);
  Send(kEventActionCompleted, "");
  EXPECT_FALSE(unnamed->IsActive());

  // The arrow object walled in: no way, so the guide stops at once.
  std::vector<std::pair<IntPair, int>> box = Wall(65, 35, 45, 1);
  for (const auto& cell : Wall(75, 35, 45, 1)) box.push_back(cell);
  for (int x = 65; x <= 75; ++x) box.push_back({{x, 35}, 1}), box.push_back({{x, 45}, 1});
  Grid(box);
  auto* guide = LoadSection<cPathHelper>(kGuide, "Guide");
  ASSERT_NE(guide, nullptr);
  Send(kEventActionCompleted, "Start");
  EXPECT_FALSE(guide->IsActive());
  Step(5);
  EXPECT_FALSE(guide->IsActive());
}

TEST_F(PathGuideTest, RecordsRoundTrip) {
  auto* guide = LoadSection<cPathHelper>(kGuide, "Guide");
  ASSERT_NE(guide, nullptr);
  BinWriter first;
  guide->SaveBinary(first);
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  cPathHelper copy;
  copy.SetType(reader.ReadString());
  copy.SetSubType(reader.ReadString());
  ASSERT_TRUE(copy.LoadBinary(reader));
  EXPECT_EQ(copy.GetTargetName(), "Start");
  EXPECT_EQ(copy.GetArrowName(), "End");
  BinWriter second;
  copy.SaveBinary(second);
  EXPECT_EQ(second.Bytes(), first.Bytes());

  guide->SaveToIni("saved.ini");
  EXPECT_STREQ(GetIniString("saved.ini", "Guide", "target", ""), "Start");
  EXPECT_STREQ(GetIniString("saved.ini", "Guide", "arrow", ""), "End");
  EXPECT_STREQ(GetIniString("saved.ini", "Guide", "childScript", ""), "data/bonus/icons.ini");
}

}  // namespace
}  // namespace effects_test
