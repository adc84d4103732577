// Catalogue level 25, "fire and gates", played through the game's entry: a
// fire ordered while the well is broken points at the well; the repaired
// well serves both fires in turn, a worker carrying water to each, and each
// fades out; the rocks tumble down after the well's repair; the repaired arm
// opens the door, a worker crosses the ford to clear the cave block and
// comes back, the cover fades, and the door closes after its time-out once
// the worker is back. Rain puts out the fires nobody ordered and leaves the
// house burnt, to be repaired. The same run writes the same game log twice
// and drawn; pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue_fire_files.h"
#include "catalogue_fixture.h"
#include "game/objects/fire/fire.h"
#include "game/objects/fire/fire_house.h"
#include "game/objects/fire/well.h"
#include "game/objects/gates/appear_obstacle.h"
#include "game/objects/gates/arm.h"
#include "game/objects/gates/arm_door.h"
#include "game/objects/gates/cave.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using catalogue_test::Journal;

TEST(SampleCatalogueFire, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_fire::MakeFiles(),
                            catalogue_fire::MakeBlocks());
}

constexpr std::initializer_list<int> kFireWatched = {kEventActionCompleted, kEventFireWorkStarted,
                                                     kEventFirePutOut, kEventObjectDeleted};

// What the run saw, step by step.
struct FireRunSeen {
  bool refusedOrderQueued = true;
  int refusedState = -1;
  bool wellBlinked = false;
  int wellRepaired = -1;
  int fireGoingOut[2] = {-1, -1};
  int fireGone[2] = {-1, -1};
  int doorOpen = -1;
  int32_t crosser = -1;
  int crossedOut = -1;
  int crosserBack = -1;
  int doorClosing = -1;
  int crosserXAtClosing = -1;
  int coverGone = -1;
};

class CatalogueFire : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_fire::kLevel);
  }
  static int32_t IdOf(const char* tag) {
    Map::cObject* object = Tagged(tag);
    return object ? object->GetId() : -1;
  }
  // The first event of the id naming the tag, or null.
  const Journal::Seen* FirstTagged(int id, const char* tag) const {
    for (const Journal::Seen& s : journal.seen)
      if (s.event.id == id && s.event.tag == GetNameId(tag)) return &s;
    return nullptr;
  }
  static Map::cArmDoor* Door() { return dynamic_cast<Map::cArmDoor*>(Tagged("Door")); }

  // The level played through, `moment` called at "burning", "water",
  // "out", "gates_shut", "gates_open" and "gates_closed" (shut again by its
  // time-out); what it saw in `seen`.
  void PlayThrough(const std::function<void(const char*)>& moment) {
    seen = FireRunSeen{};
    EnterLevel(kFireWatched);
    WaitUntilReady();
    auto* well = dynamic_cast<Map::cWell*>(Tagged("Well"));
    auto* fire1 = dynamic_cast<Map::cFire*>(Tagged("Fire1"));
    Map::cArmDoor* door = Door();
    ASSERT_TRUE(well && fire1 && door && Tagged("Fire2") && Tagged("Arm"));
    const int32_t fireIds[2] = {fire1->GetId(), IdOf("Fire2")};
    moment("burning");

    // Ordered while the well is broken: nothing goes to the well.
    seen.refusedState = fire1->GetOperationState();
    Click(catalogue_fire::kFire1X, catalogue_fire::kFire1Y);
    Steps(2);
    seen.refusedOrderQueued = journal.First(kEventFireWorkStarted) != nullptr;
    seen.wellBlinked = well->HasFlag(Map::kFlagBlinking);

    Click(catalogue_fire::kWellX, catalogue_fire::kWellY);
    ASSERT_TRUE(StepUntil([&] { return FirstTagged(kEventActionCompleted, "Well"); }, 2000));
    seen.wellRepaired = FirstTagged(kEventActionCompleted, "Well")->step;
    Steps(4);
    Click(catalogue_fire::kFire1X, catalogue_fire::kFire1Y);
    Click(catalogue_fire::kFire2X, catalogue_fire::kFire2Y);
    const auto watchFires = [&] {
      for (int i = 0; i < 2; ++i) {
        auto* fire = dynamic_cast<Map::cFire*>(GetMap()->FindById(fireIds[i]));
        if (fire && fire->goingOut && seen.fireGoingOut[i] < 0) seen.fireGoingOut[i] = step;
        if (!fire && seen.fireGone[i] < 0) seen.fireGone[i] = step;
      }
      return seen.fireGone[0] >= 0 && seen.fireGone[1] >= 0;
    };
    ASSERT_TRUE(StepUntil(
        [&] {
          watchFires();
          return seen.fireGoingOut[0] >= 0 && step - seen.fireGoingOut[0] >= 30;
        },
        3000));
    moment("water");
    ASSERT_TRUE(StepUntil(watchFires, 4000));
    Steps(40);
    moment("out");

    Click(catalogue_fire::kArmX, catalogue_fire::kArmY);
    ASSERT_TRUE(StepUntil(
        [&] {
          auto* arm = dynamic_cast<Map::cArm*>(Tagged("Arm"));
          return arm && arm->operation.state == Game::PersonOperation::kWorking;
        },
        2000));
    Steps(10);
    moment("gates_shut");
    ASSERT_TRUE(StepUntil([&] { return door->doorState == Map::cArmDoor::kOpen; }, 2000));
    seen.doorOpen = step;

    // Through the ford to the cave block and back; the door waits.
    Click(catalogue_fire::kBlockX, catalogue_fire::kBlockY);
    const Map::CrossingTracker& crossing = door->crossing;
    const auto watchDoor = [&] {
      if (seen.crosser < 0 && !crossing.Persons(Map::CrossingTracker::kOutgoing).Empty())
        seen.crosser = crossing.Persons(Map::CrossingTracker::kOutgoing).At(0);
      if (seen.crosser >= 0 && seen.crossedOut < 0 &&
          crossing.Contains(Map::CrossingTracker::kReturning, seen.crosser))
        seen.crossedOut = step;
      if (seen.crossedOut >= 0 && seen.crosserBack < 0 && crossing.IsClear())
        seen.crosserBack = step;
      if (seen.coverGone < 0 && !Tagged("CaveCover")) seen.coverGone = step;
      if (door->doorState == Map::cArmDoor::kClosing && seen.doorClosing < 0) {
        seen.doorClosing = step;
        if (Map::cObject* crosser = GetMap()->FindById(seen.crosser))
          seen.crosserXAtClosing = crosser->GetIntPosition().x;
      }
      return seen.doorClosing >= 0 && seen.coverGone >= 0;
    };
    ASSERT_TRUE(StepUntil(
        [&] {
          watchDoor();
          return seen.crossedOut >= 0;
        },
        2000));
    moment("gates_open");
    ASSERT_TRUE(StepUntil(watchDoor, 4000));
    ASSERT_TRUE(StepUntil([&] { return door->doorState == Map::cArmDoor::kClosed; }, 400));
    Steps(40);
    moment("gates_closed");
  }

  FireRunSeen seen;
};

TEST_F(CatalogueFire, TheWellServesBothFiresAndTheArmOpensTheDoorUntilTheCrosserIsBack) {
  PlayThrough([](const char*) {});
  // Refused while the well is broken.
  EXPECT_EQ(seen.refusedState, 3);
  EXPECT_FALSE(seen.refusedOrderQueued);
  EXPECT_TRUE(seen.wellBlinked);

  // Both fires handed to the well, served in order: the second worker
  // pours its water after the first.
  EXPECT_EQ(journal.Count(kEventFireWorkStarted), 2);
  EXPECT_EQ(journal.Count(kEventFirePutOut), 2);
  ASSERT_GE(seen.fireGoingOut[0], 0);
  ASSERT_GE(seen.fireGoingOut[1], 0);
  EXPECT_LT(seen.fireGoingOut[0], seen.fireGoingOut[1]);
  EXPECT_GT((seen.fireGoingOut[1] - seen.fireGoingOut[0]) * 25, catalogue_fire::kDrawWaterMs);
  // Each fades for T + 500 ms after its worker arrived, and is gone.
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR((seen.fireGone[i] - seen.fireGoingOut[i]) * 25,
                catalogue_fire::kPutOutMs + Map::cFire::kFadeExtraMs, 50)
        << i;
  EXPECT_GE(journal.Count(kEventActionCompleted), 3);

  // The rocks came down 5 s after the well's repair and stand.
  auto* rocks = dynamic_cast<Map::cAppearObstacle*>(Tagged("Rocks"));
  ASSERT_NE(rocks, nullptr);
  EXPECT_EQ(rocks->showState, Map::cAppearObstacle::kStanding);

  // The worker crossed out and came back before the door closed, which
  // was after its time-out.
  ASSERT_GE(seen.crosser, 0);
  ASSERT_GE(seen.crosserBack, 0);
  EXPECT_LE(seen.crosserBack, seen.doorClosing);
  EXPECT_GE((seen.doorClosing - seen.doorOpen) * 25, catalogue_fire::kCloseTimeoutMs);
  EXPECT_LT(seen.crosserXAtClosing, catalogue_fire::kRiverLeft);
  EXPECT_EQ(Door()->doorState, Map::cArmDoor::kClosed);
  // The block cleared, the cover faded over 2 s after it.
  const Journal::Seen* cleared = FirstTagged(kEventActionCompleted, "CaveBlock");
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(Tagged("CaveBlock"), nullptr);
  EXPECT_NEAR((seen.coverGone - cleared->step) * 25, Map::cCaveCover::kCoverFadeMs, 50);
  auto* arm = dynamic_cast<Map::cArm*>(Tagged("Arm"));
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->armState, Map::cArm::kReady);
}

TEST_F(CatalogueFire, RainPutsOutTheFiresAndLeavesTheHouseBurntForARepair) {
  EnterLevel(kFireWatched);
  WaitUntilReady();
  const int32_t fire = IdOf("Fire1");
  auto* house = dynamic_cast<Map::cFireHouse*>(Tagged("House"));
  ASSERT_NE(house, nullptr);
  SendGameEvent(GameEvent(kEventDrumsSounded));
  EXPECT_EQ(house->houseState, Map::cFireHouse::kBurnt);
  ASSERT_TRUE(StepUntil([&] { return GetMap()->FindById(fire) == nullptr; }, 400));
  // Nobody ordered them: no put-out reported.
  EXPECT_EQ(journal.Count(kEventFirePutOut), 0);
  Click(catalogue_fire::kHouseX, catalogue_fire::kHouseY);
  ASSERT_TRUE(StepUntil([&] { return FirstTagged(kEventActionCompleted, "House"); }, 3000));
  EXPECT_EQ(house->houseState, Map::cFireHouse::kRepaired);
}

TEST_F(CatalogueFire, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough([](const char*) {}); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 202"), std::string::npos);
  EXPECT_NE(first.find("[Event] 203"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// Pictures for people to look at. The gate across the ford shows its
// barrier while it is shut, at first and again after its time-out, and none
// while it is open: shut, it never passes for the bridge.
TEST_F(CatalogueFire, PicturesOfTheFiresAndTheGates) {
  StartPictures();
  // The pixels of the gate's barrier over the ford.
  const auto barrier = [&] {
    int count = 0;
    for (int y = catalogue_fire::kDoorY - 50; y < catalogue_fire::kDoorY + 50; ++y)
      for (int x = catalogue_fire::kRiverLeft; x < catalogue_fire::kRiverRight; ++x)
        count += (PixelAt(x, y) & 0xFFFFFF) == (catalogue_fire::kGateRed & 0xFFFFFF) ? 1 : 0;
    return count;
  };
  PlayThrough([&](const char* moment) {
    const std::string name = std::string(moment).starts_with("gates_")
                                 ? std::string("catalogue_") + moment + ".png"
                                 : std::string("catalogue_fire_") + moment + ".png";
    SavePicture(name.c_str());
    if (last.empty()) return;
    if (std::string(moment) == "gates_open") {
      EXPECT_EQ(barrier(), 0) << moment;
    } else {
      // Half the barrier's bands are red: 36 rows from each post, 14 wide.
      EXPECT_GT(barrier(), 300) << moment;
    }
    // The meadow shows where nothing stands, and the barn stands on it.
    EXPECT_EQ(PixelAt(1000, 600) & 0xFFFFFF, catalogue_fire::kMeadow & 0xFFFFFF) << moment;
    EXPECT_NE(PixelAt(catalogue_fire::kBarnX, catalogue_fire::kBarnY) & 0xFFFFFF,
              catalogue_fire::kMeadow & 0xFFFFFF)
        << moment;
  });
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level25IsWonInEitherTaskOrder) {
  Flags(catalogue_fire::kLevel);
  ExpectWonInEitherOrder(catalogue_fire::Plan());
}

}  // namespace
