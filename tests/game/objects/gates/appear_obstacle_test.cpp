// The appearing obstacle: nothing until its handler's action, then 5000 ms
// later it appears, waits until no worker is crossing its place, stands as
// an obstacle for workers to clear, and fades away.
#include <gtest/gtest.h>

#include "gates_fixture.h"

namespace {

using gates_test::GatesTest;
using Map::cAppearObstacle;

TEST_F(GatesTest, AnObstacleAppearsAfterItsHandlersActionOnceNobodyCrossesIt) {
  cAppearObstacle* obstacle = Load<cAppearObstacle>("", "Appear");
  EXPECT_EQ(DrawnAlpha(*obstacle), -1);
  EXPECT_FALSE(obstacle->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(obstacle->IsObstacle());
  EXPECT_FALSE(obstacle->IsWorkerOperation());
  map_test::TestObject* worker = Person(50, 600, 360);
  obstacle->AddOutgoingPerson(50);

  Send(kEventActionCompleted, NameIdOf("Door"));
  Step(6000);
  EXPECT_EQ(obstacle->showState, cAppearObstacle::kNotShown);
  Send(kEventActionCompleted, NameIdOf("Arm"));
  EXPECT_EQ(StepUntil([&] { return obstacle->showState != cAppearObstacle::kNotShown; }), 5000);
  EXPECT_EQ(obstacle->showState, cAppearObstacle::kAppearing);
  EXPECT_EQ(DrawnAlpha(*obstacle), 255);
  // The worker crosses out and back through its place (y 285..315).
  Step(1000);
  for (float y : {300.0f, 250.0f, 300.0f}) {
    MoveTo(*worker, 600, y);
    EXPECT_EQ(obstacle->showState, cAppearObstacle::kAppearing);
  }
  MoveTo(*worker, 600, 360);
  EXPECT_EQ(obstacle->showState, cAppearObstacle::kStanding);
  EXPECT_TRUE(obstacle->IsObstacle());
  EXPECT_TRUE(LastMarkSet(*obstacle));
  EXPECT_TRUE(obstacle->HasFlag(Map::kFlagClickable));

  ASSERT_TRUE(Order(*obstacle));
  EXPECT_EQ(obstacle->operation.kind, kOperationGetResource);
  EXPECT_TRUE(obstacle->operation.deliverAll);
  EXPECT_EQ(obstacle->operation.workAnimation, obstacle->personVisibleState);
  EXPECT_EQ(store->amounts[kResourceGold], 19);
  Arrive(*obstacle);
  EXPECT_TRUE(obstacle->finished);
  // Its own update sees the work end and takes the fade's first step.
  EXPECT_EQ(StepUntil([&] { return obstacle->showState == cAppearObstacle::kFading; }), 600);
  Step(475);
  EXPECT_NEAR(DrawnAlpha(*obstacle), 127, 1);
  const int32_t id = obstacle->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 500);
}

TEST_F(GatesTest, WithoutAHandlerNameAnObstacleAnswersObjectsWithoutATag) {
  for (int id : {kEventActionCompleted, kEventSourceHarvested, kEventCreatureDrivenAway}) {
    SCOPED_TRACE(id);
    map_->Teardown();
    cAppearObstacle* obstacle = Load<cAppearObstacle>("", "Appear");
    obstacle->SetHandlerName("");
    Send(id, NameIdOf("Arm"));
    Step(25);
    EXPECT_TRUE(obstacle->showTimer.IsFinished());
    Send(id, 0);
    EXPECT_EQ(StepUntil([&] { return obstacle->showState == cAppearObstacle::kStanding; }), 5000);
  }
}

}  // namespace
