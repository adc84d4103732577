// The white wolf: fed twice it runs to its targets (event 104 each time),
// howls, and at the end lies down; the stage food; the marker mirrored only
// when the mirroring changes; a wolf without a first target; the long howl
// of "SaveWolf"; facings switched without losing the run's phase; its look
// file with empty slots; and the map files.
#include "game/objects/creatures/white_wolf.h"

#include <gtest/gtest.h>

#include <string>

#include "creatures_fixture.h"
#include "game/map/load/object_factory.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace {

using creatures_test::CreaturesTest;
using Map::cWhiteWolf;

// Puts one wolf at (200, 300) with a marker 10 to its right and 40 above it, tied to it by
// parentTagStr. `targets` lands between the two headers, so its keys belong to [Wolf]; it has to
// end in a newline, or "[Marker]" would run into its last value.
std::string WolfSection(const std::string& targets) {
  return "[Wolf]\ntype=WhiteWolf\nsubType=wolf\nx=200\ny=300\nboundXS=20\nboundYS=20\n"
         "isObstacle=1\nobstacleXS=20\nobstacleYS=10\nPerson_Repair_Time=500\n"
         "Person_Repair_Time_Food=2\nPerson_Repair_Time_Ore=1\nidlePeriodMin=5\n"
         "idlePeriodMax=10\n" +
         targets + "[Marker]\ntype=icon\nsubType=focusMarker\nx=210\ny=260\nparentTagStr=Wolf\n";
}

// Both stages set flipX, so only the first arrival changes the mirroring. The food keys price the
// feeding after their stage: the first feeding costs the section's plain 2, the second Food0=4.
const char kTwoTargets[] =
    "targetX0=400\ntargetY0=300\nwolfSupportX0=5\nwolfSupportY0=25\nflipX0=1\n"
    "obstacleSizeX0=15\nobstacleSizeY0=8\nobstacleDeltaX0=0\nobstacleDeltaY0=4\n"
    "Person_Repair_Time_Food0=4\n"
    "targetX1=400\ntargetY1=500\nflipX1=1\nPerson_Repair_Time_Food1=6\n";

class WhiteWolfTest : public CreaturesTest {
 protected:
  cWhiteWolf* Load(const std::string& targets) {
    LoadMap(WolfSection(targets));
    return Tagged<cWhiteWolf>("Wolf");
  }
  // The path ends in the middle of the target's cell.
  static void ExpectNear(IntPair at, IntPair target) {
    // The tolerance leaves room for a stop on a cell's centre instead of on the exact target.
    EXPECT_NEAR(at.x, target.x, 6);
    EXPECT_NEAR(at.y, target.y, 6);
  }
  // `limit` counts steps of 25 ms, so 40 is one second. States passed on the way are ignored,
  // which lets a test wait for a late state directly.
  bool StateIs(cWhiteWolf* wolf, int state, int limit) {
    return StepUntil([&] { return wolf->GetState() == state; }, limit);
  }
};

TEST_F(WhiteWolfTest, FedTwiceItRunsHowlsAndAtLastLiesDown) {
  cWhiteWolf* wolf = Load(kTwoTargets);
  ASSERT_NE(wolf, nullptr);
  Map::cObject* marker = Tagged("Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(wolf->GetState(), cWhiteWolf::kStay);
  EXPECT_EQ(wolf->GetFacing(), 4);
  // The section asks for 5 and 10; the wolf keeps its own pause range instead.
  EXPECT_EQ(wolf->idlePeriodMin, 26000);
  EXPECT_EQ(wolf->idlePeriodMax, 91000);
  EXPECT_FALSE(wolf->finished);
  rules_fixture::EventJournal journal({kEventCreatureDrivenAway});

  // The first feeding: its run to the first target.
  ASSERT_TRUE(OrderAndArrive(*wolf));
  // The store starts at 50 and the first feeding takes Person_Repair_Time_Food=2.
  EXPECT_EQ(store_->amounts[kResourceFood], 48);
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kStartMove, 40));
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].tag, GetNameId("Wolf"));
  // The event carries the place the wolf is leaving, because it is sent before the run begins.
  EXPECT_EQ(journal.events[0].x, 200);
  EXPECT_EQ(journal.events[0].value1, 1);
  EXPECT_TRUE(wolf->finished) << "no orders while it runs";
  // The first stage's rectangle already applies here, before the wolf has moved.
  EXPECT_EQ(wolf->GetObstacleSize(), (IntPair{15, 8}));
  EXPECT_EQ(wolf->GetObstacleOffset(), (IntPair{0, 4}));
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kMove, 40));
  // Facing 2 looks right: the target lies at the same height, 200 pixels along x.
  EXPECT_EQ(wolf->GetFacing(), 2);
  // flipX0 belongs to the stop, so it must not show until the wolf arrives.
  EXPECT_FALSE(wolf->IsFlipX());
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kHowl, 200));
  ExpectNear(wolf->GetIntPosition(), {400, 300});
  EXPECT_EQ(wolf->GetStage(), 1);
  EXPECT_FALSE(wolf->finished);
  EXPECT_TRUE(wolf->IsFlipX());
  EXPECT_EQ(wolf->GetSupportOffset(0), (IntPair{5, 25}));
  // The marker came along and is mirrored about the wolf.
  const IntPair wolfAt = wolf->GetIntPosition();
  // The marker began at +10 from the wolf; mirroring turns that into -10 and leaves the height of
  // -40 alone.
  EXPECT_EQ(marker->GetIntPosition(), (IntPair{wolfAt.x - 10, wolfAt.y - 40}));
  // The next feeding costs the stage's food; the other amounts stay.
  const ResourceAmounts cost = wolf->operationTimes.GetCost(kOperationRepair);
  EXPECT_EQ(cost[kResourceFood], 4);
  EXPECT_EQ(cost[kResourceOre], 1);
  EXPECT_EQ(wolf->IdleTimer().period, 2 * 1200) << "a long howl";

  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kStay, 200));
  ASSERT_TRUE(OrderAndArrive(*wolf));
  // 48 less the 4 set by Person_Repair_Time_Food0.
  EXPECT_EQ(store_->amounts[kResourceFood], 44);
  // There is no third target, so this run ends in lying down instead of a howl.
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kLieDown, 400));
  EXPECT_EQ(journal.events.size(), 2u);
  ExpectNear(wolf->GetIntPosition(), {400, 500});
  EXPECT_TRUE(wolf->finished);
  // Mirrored as before: the marker stays where it was carried.
  const IntPair restAt = wolf->GetIntPosition();
  // flipX1 equals flipX0. Mirroring again on arrival would put the marker back at +10.
  EXPECT_EQ(marker->GetIntPosition(), (IntPair{restAt.x - 10, restAt.y - 40}));
  EXPECT_EQ(wolf->operationTimes.GetCost(kOperationRepair)[kResourceFood], 6);
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kRest, 40));
  // Five seconds, to show that rest is a final state with no idle howl and no further orders.
  Steps(200);
  EXPECT_EQ(wolf->GetState(), cWhiteWolf::kRest);
  EXPECT_FALSE(wolf->RequestOperation(true));
}

// The run's path ends on a cell's centre, a few pixels off the target where
// the rectangle was marked ahead of the wolf: where it stops is what the
// grid holds, and its next run opens every cell it held.
TEST_F(WhiteWolfTest, WhereverItStopsTheGridIsAFreshMarking) {
  cWhiteWolf* wolf = Load(
      "targetX0=403\ntargetY0=297\nobstacleSizeX0=15\nobstacleSizeY0=8\n"
      "obstacleDeltaY0=4\ntargetX1=403\ntargetY1=497\n");
  ASSERT_NE(wolf, nullptr);
  // A baseline: the grid has to agree with a fresh marking before any run, or the later checks
  // would prove nothing about running.
  EXPECT_TRUE(StaleObstacleCells().empty());
  ASSERT_TRUE(OrderAndArrive(*wolf));
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kHowl, 200));
  // Guards the test itself: if the wolf stopped exactly on the target, the rectangle marked ahead
  // would already be right.
  EXPECT_NE(wolf->GetIntPosition(), (IntPair{403, 297}));
  EXPECT_TRUE(StaleObstacleCells().empty());
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kStay, 200));
  ASSERT_TRUE(OrderAndArrive(*wolf));
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kLieDown, 400));
  EXPECT_TRUE(StaleObstacleCells().empty());
  // The block of cells around the first stop; an id left here would keep blocking the path after
  // the wolf has gone.
  for (int x = 37; x <= 42; ++x)
    for (int y = 28; y <= 31; ++y) EXPECT_EQ(GetPathFinder()->CellObstacleId(x, y, 0), -1);
}

TEST_F(WhiteWolfTest, AWolfWithoutAFirstTargetNeverTakesOrdersYetHowls) {
  // Only the second target is given, so the first stays zero and the wolf counts as finished from
  // loading.
  cWhiteWolf* wolf = Load("targetX1=400\ntargetY1=300\n");
  ASSERT_NE(wolf, nullptr);
  EXPECT_TRUE(wolf->finished);
  EXPECT_FALSE(wolf->RequestOperation(true));
  // A refused order must not take any food.
  EXPECT_EQ(store_->amounts[kResourceFood], 50);
  EXPECT_GE(wolf->IdleTimer().period, 26000);
  EXPECT_LE(wolf->IdleTimer().period, 91000);
  // 91000 / 25 + 1 = 3641 steps, enough for the longest pause that can be drawn.
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kHowl, 91000 / 25 + 1));
  EXPECT_EQ(wolf->IdleTimer().period, 1200) << "a short howl";
  EXPECT_EQ(sounds.Names(), std::vector<std::string>{"howl"});
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kStay, 60));
}

TEST_F(WhiteWolfTest, AZeroTargetEndsTheJourneyAtThePreviousOne) {
  // Target 1 is left out, so target 2 is never reached although it is set.
  cWhiteWolf* wolf = Load("targetX0=400\ntargetY0=300\ntargetX2=600\ntargetY2=300\n");
  ASSERT_NE(wolf, nullptr);
  ASSERT_TRUE(OrderAndArrive(*wolf));
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kLieDown, 400));
  ExpectNear(wolf->GetIntPosition(), {400, 300});
  EXPECT_EQ(wolf->GetStage(), 1);
  EXPECT_TRUE(wolf->finished);
}

TEST_F(WhiteWolfTest, TheSaveWolfTaskMakesItHowlLong) {
  cWhiteWolf* wolf = Load(kTwoTargets);
  ASSERT_NE(wolf, nullptr);
  // The task's name id travels in value2; another task's completion must leave the wolf standing.
  GameEvent other(kEventTaskCompleted);
  other.value2 = static_cast<int32_t>(GetNameId("SaveSheep"));
  SendGameEvent(other);
  EXPECT_EQ(wolf->GetState(), cWhiteWolf::kStay);
  GameEvent done(kEventTaskCompleted);
  done.value2 = static_cast<int32_t>(GetNameId("SaveWolf"));
  SendGameEvent(done);
  EXPECT_EQ(wolf->GetState(), cWhiteWolf::kHowl);
  EXPECT_EQ(wolf->IdleTimer().period, 2400);
}

TEST_F(WhiteWolfTest, ARunningWolfTurnsWithoutLosingThePhase) {
  cWhiteWolf* wolf = Load(kTwoTargets);
  ASSERT_NE(wolf, nullptr);
  PathPoints path;
  // Right first, then down, so the facing goes from 2 to 4 in the middle of the run.
  for (PathPoint p : {PathPoint{200, 300, 0}, PathPoint{260, 300, 0}, PathPoint{260, 400, 0}})
    path.PushBack(p);
  wolf->StartRun(path);
  ASSERT_TRUE(StateIs(wolf, cWhiteWolf::kMove, 40));
  ASSERT_EQ(wolf->GetFacing(), 2);
  int32_t before = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        // The facing is tested before the timer is read, so `before` keeps the last value of the
        // old facing and is not overwritten by the new one's.
        if (wolf->GetFacing() == 4) return true;
        before = wolf->CurrentGridAnimation().Timer().current;
        return false;
      },
      100));
  // The new facing's run continues at the frame the old one had reached
  // (and has been advanced by this step's animation since).
  const int32_t reached = before + 25;
  // The turn has to come after frame 0, or a timer reset to the start would pass as well.
  EXPECT_GT(reached / 100, 0);
  // Whole frames of 100 ms carry over and the rest is dropped: with `before` at 225, `reached` is
  // 250 and the new timer stands at 200.
  EXPECT_EQ(wolf->CurrentGridAnimation().Timer().current, reached / 100 * 100);
}

TEST_F(WhiteWolfTest, AnEmptyLookSlotGivesTheNextFacingFrameZero) {
  cWhiteWolf* wolf = Load(kTwoTargets);
  ASSERT_NE(wolf, nullptr);
  // Slot 7 of the starting look is empty while its neighbour is filled; the up-left path below
  // picks that facing.
  EXPECT_EQ(wolf->Grid()[cWhiteWolf::kStartMove][7].GetSprite(), nullptr);
  EXPECT_NE(wolf->Grid()[cWhiteWolf::kStartMove][6].GetSprite(), nullptr);
  EXPECT_EQ(wolf->Grid()[cWhiteWolf::kMove][0].GetPeriod(), 400);
  PathPoints upLeft, right;
  for (PathPoint p : {PathPoint{200, 300, 0}, PathPoint{150, 250, 0}}) upLeft.PushBack(p);
  for (PathPoint p : {PathPoint{200, 300, 0}, PathPoint{300, 300, 0}}) right.PushBack(p);
  wolf->StartRun(upLeft);
  wolf->UpdateFacing(false);
  EXPECT_EQ(wolf->GetFacing(), 7);
  wolf->StartRun(right);
  Steps(4);
  wolf->UpdateFacing(false);
  EXPECT_EQ(wolf->GetFacing(), 2);
  // The empty slot has no frame to hand on, so the new facing starts at 0.
  EXPECT_EQ(wolf->CurrentGridAnimation().Timer().current, 0);
}

TEST_F(WhiteWolfTest, BothMapFormsKeepTheStagesAndNotTheMapsPauses) {
  cWhiteWolf* wolf = Load(kTwoTargets);
  ASSERT_NE(wolf, nullptr);
  BinWriter first;
  wolf->SaveBinary(first);
  first.WriteString("");
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  MapObjectList made;
  ASSERT_TRUE(GetObjectFactory()->CreateFromStream(reader, made, {0, 0}));
  // `made` owns the copy, so the pointer is good only while the list lives.
  auto* copy = dynamic_cast<cWhiteWolf*>(made[0].get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->targets[1], (IntPair{400, 500}));
  EXPECT_EQ(copy->stageFood[0], 4);
  EXPECT_TRUE(copy->flipX[1]);
  // The looks come back with the record, not just the stage keys.
  EXPECT_EQ(copy->Grid()[cWhiteWolf::kHowl][3].GetPeriod(), 1200);
  BinWriter second;
  copy->SaveBinary(second);
  second.WriteString("");
  // Comparing whole buffers also catches a field that is written but read back wrongly.
  EXPECT_EQ(first.Bytes(), second.Bytes());

  wolf->SaveToIni("saved.ini");
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  const std::string saved = testing_support::ReadFile("saved.ini");
  EXPECT_NE(saved.find("idlePeriodMin=26000"), std::string::npos);
  EXPECT_NE(saved.find("childScript=data/obstacles/icons.ini"), std::string::npos);
  // Without this the reload could be served from the cached text instead of the file just written.
  ClearIniCache();
  map_->Teardown();
  LoadMapObjectFromIni("saved.ini", "Wolf");
  map_->LinkAll();
  // The teardown removed the first wolf, so the reloaded one is looked up by tag and `wolf` is not
  // used again.
  Tagged<cWhiteWolf>("Wolf")->SaveToIni("again.ini");
  ASSERT_GT(SaveIniIfLoaded("again.ini"), 0u);
  EXPECT_EQ(testing_support::ReadFile("again.ini"), saved);
}

}  // namespace
