// Arms and their doors: the repaired or pulled arm opens the door, which
// closes after its time-out unless a worker it let through is still to come
// back or a fire handed to the well still burns; after all tasks it stays
// open. Selecting the arm makes the door blink.
#include <gtest/gtest.h>

#include <functional>

#include "gates_fixture.h"

namespace {

using gates_test::GatesTest;
using Map::cArm;
using Map::cArmDoor;

TEST_F(GatesTest, TheRepairedArmOpensItsDoorWhichClosesAfterItsTimeOut) {
  LoadArmAndDoor();
  ASSERT_EQ(arm->doorId, door->GetId());
  EXPECT_TRUE(door->IsObstacle());
  EXPECT_FALSE(door->HasFlag(Map::kFlagClickable));

  ASSERT_TRUE(Order(*arm));
  EXPECT_EQ(arm->operation.kind, kOperationRepair);
  EXPECT_EQ(store->amounts[kResourceOre], 18);
  Arrive(*arm);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_small"});
  EXPECT_EQ(effects[0].durationMs, 800);
  EXPECT_EQ(StepUntil([&] { return door->doorState == cArmDoor::kOpening; }), 800);
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  const GameEvent repaired = Events(kEventActionCompleted)[0];
  EXPECT_EQ(repaired.objectId, -1);
  EXPECT_EQ(repaired.tag, NameIdOf("Arm"));
  EXPECT_EQ(repaired.value1, 1);
  EXPECT_EQ(arm->armState, cArm::kDoorOpen);
  EXPECT_TRUE(arm->finished);
  EXPECT_FALSE(door->IsObstacle());
  EXPECT_FALSE(LastMarkSet(*door));

  // The door, later in the map's list, took its first step with the arm's.
  EXPECT_EQ(StepUntil([&] { return door->doorState == cArmDoor::kOpen; }), 175);
  EXPECT_EQ(StepUntil([&] { return door->doorState == cArmDoor::kClosing; }), 825);
  EXPECT_TRUE(door->IsObstacle());
  EXPECT_TRUE(LastMarkSet(*door));
  EXPECT_EQ(arm->armState, cArm::kReady);
  EXPECT_FALSE(arm->finished);
  EXPECT_EQ(StepUntil([&] { return door->doorState == cArmDoor::kClosed; }), 200);

  // Pulled, it opens the door as the worker arrives.
  ASSERT_TRUE(Order(*arm));
  EXPECT_EQ(arm->operation.kind, kOperationGetResource);
  Arrive(*arm);
  EXPECT_EQ(door->doorState, cArmDoor::kOpening);
  EXPECT_EQ(arm->GetCurrentAnimation(), cArm::kAnimPulled);
  EXPECT_EQ(Events(kEventActionCompleted).size(), 1u);
  // While the door is open the arm takes no order.
  Step(100);
  EXPECT_FALSE(arm->RequestOperation(true));
}

TEST_F(GatesTest, ADoorWithoutTimeOutNeverCloses) {
  door = Load<cArmDoor>("", "Door");
  door->SetCloseTimeout(0);
  door->OpenByArm(-1);
  Step(60000);
  EXPECT_EQ(door->doorState, cArmDoor::kOpen);
  EXPECT_FALSE(door->IsObstacle());
}

struct HoldCase {
  const char* name;
  // Done while the door is open; after it the door stays open.
  std::function<void(map_test::TestObject&)> hold;
  // After it the door closes.
  std::function<void(map_test::TestObject&)> release;
};

TEST_F(GatesTest, ADoorStaysOpenWhileAnyoneIsStillToCross) {
  // Through the door's rectangle (y 380..420), from one side to the other.
  const auto cross = [this](map_test::TestObject& person, float fromY, float toY) {
    MoveTo(person, 500, fromY);
    MoveTo(person, 500, 400);
    MoveTo(person, 500, toY);
  };
  const std::vector<HoldCase> cases = {
      {"a worker out and back",
       [&](map_test::TestObject& p) {
         door->AddOutgoingPerson(p.GetId());
         cross(p, 450, 350);
       },
       [&](map_test::TestObject& p) { cross(p, 350, 450); }},
      {"a worker sent back home",
       [&](map_test::TestObject& p) {
         MoveTo(p, 500, 350);
         door->AddReturningPerson(p.GetId());
       },
       [&](map_test::TestObject& p) { cross(p, 350, 450); }},
      {"a worker gone from the map",
       [&](map_test::TestObject& p) {
         door->AddOutgoingPerson(p.GetId());
         MoveTo(p, 500, 400);
       },
       [&](map_test::TestObject& p) { map_->DeleteWithChildren(p); }},
      {"a fire handed to the well", [](map_test::TestObject&) { Send(kEventFireWorkStarted); },
       [](map_test::TestObject&) { Send(kEventFirePutOut); }},
      {"a put-out without its start counts nothing",
       [](map_test::TestObject&) {
         Send(kEventFirePutOut);
         Send(kEventFireWorkStarted);
       },
       [](map_test::TestObject&) { Send(kEventFirePutOut); }},
  };
  door = Load<cArmDoor>("", "Door");
  int32_t personId = 50;
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    map_test::TestObject* person = Person(personId++, 500, 450);
    door->OpenByArm(-1);
    c.hold(*person);
    Step(3000);
    EXPECT_EQ(door->doorState, cArmDoor::kFreeToClose);
    c.release(*person);
    EXPECT_GE(StepUntil([&] { return door->doorState == cArmDoor::kClosing; }, 50), 0);
    EXPECT_TRUE(door->crossing.IsClear());
    ASSERT_GE(StepUntil([&] { return door->doorState == cArmDoor::kClosed; }), 0);
  }
}

TEST_F(GatesTest, AllTasksDoneOpenDoorsForGood) {
  cArmDoor* closed = Load<cArmDoor>("", "Door");
  Write("map.ini", std::string(gates_test::kLevelIni) +
                       "[Door2]\ntype=brokenPath\nsubType=armdoor\nx=100\ny=100\nanim0=glow\n"
                       "isObstacle=1\nobstacleXS=5\nobstacleYS=5\ncloseTimeout=100\n");
  cArmDoor* closing = Load<cArmDoor>("", "Door2");
  closing->OpenByArm(-1);
  ASSERT_GE(StepUntil([&] { return closing->doorState == cArmDoor::kClosing; }), 0);

  Send(kEventAllTasksDone);
  EXPECT_EQ(closed->doorState, cArmDoor::kOpening);
  EXPECT_EQ(closed->GetCloseTimeout(), -1);
  EXPECT_FALSE(closed->IsObstacle());
  // The closing one opens again once it has closed.
  EXPECT_GE(StepUntil([&] { return closing->doorState == cArmDoor::kOpening; }, 1000), 0);
  Step(60000);
  for (cArmDoor* door : {closed, closing}) {
    EXPECT_EQ(door->doorState, cArmDoor::kOpen);
    EXPECT_FALSE(door->IsObstacle());
  }
}

TEST_F(GatesTest, SelectingTheArmMakesItsDoorBlink) {
  LoadArmAndDoor();
  arm->Select(0);
  EXPECT_TRUE(arm->IsSelected());
  EXPECT_TRUE(door->HasFlag(Map::kFlagBlinking));
  arm->Deselect(0);
  EXPECT_FALSE(door->HasFlag(Map::kFlagBlinking));
}

TEST_F(GatesTest, AnArmWithoutItsDoorStillWorks) {
  arm = Load<cArm>("", "Arm");  // the door is not on the map
  EXPECT_EQ(arm->doorId, -1);
  arm->Select(0);
  ASSERT_TRUE(Order(*arm));
  Arrive(*arm);
  EXPECT_GE(StepUntil([&] { return arm->finished; }), 0);
  EXPECT_TRUE(Events(kEventActionCompleted).empty());
  EXPECT_EQ(arm->armState, cArm::kBroken);
}

}  // namespace
