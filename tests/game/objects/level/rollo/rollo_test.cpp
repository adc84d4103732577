// Rollo: clickable once the merman is done, he walks a found path to it
// facing each segment, takes it (gone without removal events, dialog 262),
// reports 198 one loop of his taking look later together with 196 and
// leaves at the exit; 195 comes 500 ms into the walk. The cut-scene begins
// before it ends and always ends, whatever is missing; on level 29 he waits
// blocked for the merman's word (49); a turn keeps the walk's phase.
#include "game/objects/level/rollo/rollo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/map/map_math.h"
#include "game/objects/level/rollo/hydra_merman.h"
#include "rollo_fixture.h"

namespace {

using Map::cMerman;
using Map::cRollo_25;

std::string Level(int mermanX, bool withExit) {
  std::string ini = "[Merman]\ntype=merman\nx=" + std::to_string(mermanX) +
                    "\ny=300\nanim0=walk\nanim1=glow\nPerson_Repair_Time=300\n"
                    "[Rollo]\ntype=rollo_25\nx=200\ny=300\nanim0=walk\nanim1=glow\n";
  for (int slot = 2; slot <= 9; ++slot) ini += "anim" + std::to_string(slot) + "=walk\n";
  ini +=
      "anim10=glow\nPerson_Repair_Time=500\nPerson_Repair_Time_Food=3\n"
      "[Barn]\ntype=building\nsubType=barn\nx=100\ny=100\n";
  if (withExit) ini += "[Exit]\ntype=decor\nx=900\ny=600\n";
  return ini;
}

class RolloTest : public rollo_test::RolloFamilyTest {
 protected:
  // The merman and Rollo (and the exit) of the level, the merman done.
  void SetUpLevel(int mermanX, bool withExit) {
    Write("map.ini", Level(mermanX, withExit));
    merman = Load<cMerman>("", "Merman");
    rollo = Load<cRollo_25>("", "Rollo");
    if (withExit) Load<Map::cObject>("", "Exit");
    mermanId = merman->GetId();
    rolloId = rollo->GetId();
  }
  void MermanDone() {
    ASSERT_TRUE(Order(*merman));
    Arrive(*merman);
    ASSERT_GE(StepUntil([&] { return !Events(kEventMermanActs).empty(); }, 2000), 0);
  }
  // Rollo ordered and his workers there; the ms until he sets off.
  int32_t SendRollo() {
    EXPECT_TRUE(Order(*rollo));
    Arrive(*rollo);
    return StepUntil([&] { return rollo->state == cRollo_25::kToMerman; }, 2000);
  }
  int Count(int id) const { return static_cast<int>(Events(id).size()); }
  // The dialogs of that number opened.
  int Dialogs(int number) const {
    int n = 0;
    for (const GameEvent& dialog : Events(kEventOpenDialog)) n += dialog.value1 == number;
    return n;
  }
  size_t Index(int id) const {
    const std::vector<int> ids = Ids();
    return static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  }

  cMerman* merman = nullptr;
  cRollo_25* rollo = nullptr;
  int32_t mermanId = -1, rolloId = -1;
};

TEST_F(RolloTest, AfterTheMermanHeWalksToItTakesItAndLeavesAtTheExit) {
  SetUpLevel(600, true);
  // A wall between them, on every level of the grid: the way bends, and he
  // turns with it.
  for (int32_t gridLevel = 0; gridLevel < cPathFinder::kLevels; ++gridLevel)
    GetPathFinder()->MarkRect(999, gridLevel, {380, 100}, {420, 420}, true);
  EXPECT_FALSE(rollo->HasFlag(Map::kFlagClickable));
  MermanDone();
  EXPECT_TRUE(rollo->HasFlag(Map::kFlagClickable));
  const char *gain = nullptr, *spend = nullptr, *third = nullptr;
  rollo->GetHintKeys(gain, spend, third);
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
  EXPECT_EQ(gain, nullptr);
  ASSERT_GE(SendRollo(), 0);
  EXPECT_TRUE(rollo->finished);
  EXPECT_EQ(rollo->operation.walkAnimation, 3);

  int32_t t = 0, bars = -1;
  std::vector<int32_t> facings;
  while (rollo->state == cRollo_25::kToMerman && t < 20000) {
    if (!rollo->mover.IsFinished()) {
      const IntPair delta = rollo->mover.GetSegmentDelta();
      EXPECT_EQ(rollo->facing, Map::DirectionFromVector(delta.x, delta.y)) << t;
      EXPECT_EQ(rollo->GetCurrentAnimation(), cRollo_25::kAnimWalk + rollo->facing) << t;
      if (facings.empty() || facings.back() != rollo->facing) facings.push_back(rollo->facing);
    }
    if (bars < 0 && Count(kEventCinematicBarsBegin) > 0) bars = t;
    Step(25);
    t += 25;
  }
  EXPECT_EQ(bars, 500);
  EXPECT_EQ(Events(kEventCinematicBarsBegin)[0].value2, 1);
  EXPECT_GE(facings.size(), 2u) << "the bend turns him";
  // The arrival step: the merman is gone without removal events.
  ASSERT_EQ(rollo->state, cRollo_25::kWithMerman);
  EXPECT_EQ(map_->FindById(mermanId), nullptr);
  for (const GameEvent& deleted : Events(kEventObjectDeleted))
    EXPECT_NE(deleted.objectId, mermanId);
  EXPECT_EQ(Dialogs(262), 1);
  EXPECT_EQ(rollo->GetCurrentAnimation(), cRollo_25::kAnimTaking);
  // One loop of the taking look (200 ms), then 198 and 196 together.
  EXPECT_EQ(StepUntil([&] { return Count(kEventRolloAtExit) > 0; }, 1000), 200);
  EXPECT_EQ(Count(kEventCinematicBarsEnd), 1);
  EXPECT_EQ(Events(kEventCinematicBarsEnd)[0].value2, 1);
  EXPECT_EQ(rollo->state, cRollo_25::kToExit);
  ASSERT_GE(StepUntil([&] { return map_->FindById(rolloId) == nullptr; }, 20000), 0);
  EXPECT_EQ(Ids(), (std::vector<int>{kEventOpenDialog, kEventMermanActs, kEventCinematicBarsBegin,
                                     kEventOpenDialog, kEventRolloAtExit, kEventCinematicBarsEnd}));
}

TEST_F(RolloTest, TheCutSceneBeginsBeforeItEndsAndEndsWhateverIsMissing) {
  struct Case {
    const char* name;
    int mermanX;
    bool withExit;
    bool mermanGone;  // removed while he walks
    bool dialog;      // 262 opened
    bool leaves;      // gone at the exit
  };
  const Case cases[] = {
      {"a walk shorter than the cut-scene's delay", 230, true, false, true, true},
      {"no exit", 600, false, false, true, false},
      {"the merman gone before he arrives", 600, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_->Teardown();
    journal->events.clear();
    SetUpLevel(c.mermanX, c.withExit);
    MermanDone();
    ASSERT_GE(SendRollo(), 0);
    if (c.mermanGone) {
      Step(100);
      merman->Delete();
    }
    StepUntil([&] { return Count(kEventRolloAtExit) > 0; }, 10000);
    Step(20000);
    EXPECT_EQ(Count(kEventRolloAtExit), 1);
    EXPECT_EQ(Count(kEventCinematicBarsBegin), 1);
    EXPECT_EQ(Count(kEventCinematicBarsEnd), 1);
    EXPECT_LT(Index(kEventCinematicBarsBegin), Index(kEventCinematicBarsEnd));
    EXPECT_EQ(Dialogs(262) == 1, c.dialog);
    EXPECT_EQ(map_->FindById(rolloId) == nullptr, c.leaves);
    if (!c.leaves) {
      EXPECT_EQ(rollo->state, cRollo_25::kWithMerman);
    }
  }
}

TEST_F(RolloTest, OnLevel29HeIsBlockedWithHisHintUntilTheMermanCanBeReached) {
  SetLevel(29);
  Write("map.ini", Level(600, true));
  auto* barn = Load<Map::cObject>("", "Barn");
  SetUpLevel(600, true);
  EXPECT_EQ(merman->done, 1);
  EXPECT_TRUE(rollo->HasFlag(Map::kFlagClickable));
  EXPECT_TRUE(rollo->blocked);
  EXPECT_STREQ(rollo->GetWaitingHint(), "#ROLLO_MERMAN_PATH_HINT");
  ResourceAmounts gain, cost, hint;
  store->amounts[kResourceFood] = 0;
  EXPECT_TRUE(rollo->HasResourcesForOperation(gain, cost, hint)) << "blocked: no cost shown";
  store->amounts[kResourceFood] = 20;
  EXPECT_FALSE(Order(*rollo));
  cPathFinder* finder = GetPathFinder();
  finder->SetBarn(barn->GetId());
  finder->CheckWaitingObjects();
  EXPECT_FALSE(rollo->blocked);
  EXPECT_EQ(rollo->GetWaitingHint(), nullptr);
  ASSERT_TRUE(Order(*rollo));
  Arrive(*rollo);
  ASSERT_GE(StepUntil([&] { return Count(kEventRolloAtExit) > 0; }, 20000), 0);
  EXPECT_EQ(Count(kEventOpenDialog), 0) << "no dialogs on level 29";
}

TEST_F(RolloTest, ATurnKeepsTheWalksPhase) {
  struct Case {
    int32_t period, frames, time;
    int32_t expected;  // the new facing's time
  };
  const Case cases[] = {
      {400, 4, 250, 200},  // frame 2 of 4 carries over
      {400, 4, 399, 300},  // the last frame
      {0, 4, 0, 0},        // no period: frame 0
      {400, 0, 250, 0},    // no frames: frame 0
  };
  SetUpLevel(600, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.period << " " << c.frames << " " << c.time);
    PathPoints path;
    for (PathPoint p : {PathPoint{100, 100, 0}, PathPoint{200, 100, 0}, PathPoint{200, 200, 0}})
      path.PushBack(p);
    rollo->mover.Start(path, cRollo_25::kWalkSpeed);
    rollo->FaceSegment(true);
    const int32_t east = rollo->facing;
    Shape(*rollo, cRollo_25::kAnimWalk + east, c.period, c.frames);
    rollo->GetAnimation(rollo->GetCurrentAnimation()).SetTime(c.time);
    rollo->mover.NextSegment();
    rollo->FaceSegment(false);
    EXPECT_NE(rollo->facing, east);
    EXPECT_EQ(rollo->GetCurrentAnimation(), cRollo_25::kAnimWalk + rollo->facing);
    EXPECT_EQ(rollo->GetAnimation(rollo->GetCurrentAnimation()).Timer().current, c.expected);
    Shape(*rollo, cRollo_25::kAnimWalk + east, 400, 4);
  }
}

}  // namespace
