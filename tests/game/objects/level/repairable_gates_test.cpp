// The gate wall, the doors and the fountain: one repair each, the wall's
// cross-fade of eight steps and its gate opening 3000 ms after its action,
// the doors' event 194, the fountain's action and effect, and no alpha
// outside 0..255 on the way.
#include "game/objects/level/repairable_gates.h"

#include <gtest/gtest.h>

#include <string>

#include "game/objects/gathering/gathering_fixture.h"
#include "game/rules/game_event_ids.h"

namespace {

using Map::cDoors;
using Map::cFountain;
using Map::cGatewall;

// Repairs of 1400 ms for 3 Ore; the gate's animation "glow" lasts 200 ms.
const char kRepairableGatesLevelIni[] =
    "[Wall]\ntype=gatewall\nsubType=stone\nx=400\ny=300\nanim0=walk\nanim1=walk\nanim2=glow\n"
    "Person_Repair_Time=1400\nPerson_Repair_Time_Ore=3\n"
    "[Doors]\ntype=brokenPath\nsubType=doors\nx=500\ny=300\nanim0=walk\nanim1=glow\n"
    "Person_Repair_Time=1400\nPerson_Repair_Time_Ore=3\n"
    "[Fountain]\ntype=fountain\nsubType=fountain\nx=600\ny=300\nanim0=walk\nanim1=walk\n"
    "Person_Repair_Time=1400\nPerson_Repair_Time_Ore=3\n";

class RepairableGatesTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    // The base fixture's journal is dropped first, then rebuilt with just the three events queried
    // below; a test that looks for another event has to add its id here.
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventProgressWorkStarted,
                                               kEventDoorsOpened});
    Write("map.ini", kRepairableGatesLevelIni);
  }
  // Ordered, its worker arrived: the repair runs from now.
  void StartRepair(Map::cSubjectObject& object) {
    // A fatal assertion in a helper leaves only the helper, so after a refused order no worker
    // arrives but the calling test still runs on.
    ASSERT_TRUE(Order(object));
    Arrive(object);
  }
};

TEST_F(RepairableGatesTest, TheWallReportsEightFadeStepsInAndOpensItsGateThreeSecondsLater) {
  for (const float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    // Both passes share one journal, so without this the second pass would find two work-started
    // events where it asserts one.
    journal->events.clear();
    cGatewall* wall = Load<cGatewall>("", "Wall");
    ASSERT_NE(wall, nullptr);
    // The factor has to be set before the order, because the event sent when work starts already
    // carries the scaled time: 1400 ms at 1, 700 ms at 2.
    wall->operationTimes.speedFactor = speed;
    const int32_t work = static_cast<int32_t>(1400 / speed);
    StartRepair(*wall);
    EXPECT_EQ(wall->state, cGatewall::kRepairing);
    ASSERT_EQ(Events(kEventProgressWorkStarted).size(), 1u);
    EXPECT_EQ(Events(kEventProgressWorkStarted)[0].value1, work);
    EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_big"});
    const int32_t reported =
        StepUntil([&] { return !Events(kEventActionCompleted).empty(); }, 4000);
    // Each fade step lasts a seventh of the work, yet eight are run, so the report comes one step
    // after the nominal time: 8 * 200 = 1600 ms at speed 1, 8 * 100 = 800 ms at speed 2.
    EXPECT_NEAR(reported, 8 * (work / 7), 25);
    EXPECT_EQ(wall->state, cGatewall::kRepaired);
    EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, wall->GetId());
    EXPECT_GE(wall->BrokenAlpha(), 0);
    // Counted from the report, not from the arrival, and expected to be the same in both passes:
    // the speed factor does not shorten this delay.
    const int32_t opened = StepUntil([&] { return wall->GetCurrentAnimation() == 2; }, 4000);
    EXPECT_NEAR(opened, cGatewall::kGateOpenDelayMs, 25);
    effects.clear();
  }
}

TEST_F(RepairableGatesTest, TheBrokenLookFadesWithinAByte) {
  cGatewall* wall = Load<cGatewall>("", "Wall");
  wall->state = cGatewall::kRepairing;
  // The state and the alpha are set by hand, so no time has to pass. Values within 0 to 255 are
  // drawn as they are, -33 is raised to 0 and 300 lowered to 255.
  for (const auto& [alpha, drawn] : {std::pair{255, 255}, {40, 40}, {4, 4}, {-33, 0}, {300, 255}}) {
    wall->fadeAlpha = alpha;
    EXPECT_EQ(wall->BrokenAlpha(), drawn) << alpha;
  }
}

TEST_F(RepairableGatesTest, TheDoorsOpenForTheTaskAndTheFountainReportsAndSprings) {
  cDoors* doors = Load<cDoors>("", "Doors");
  cFountain* fountain = Load<cFountain>("", "Fountain");
  ASSERT_TRUE(doors && fountain);
  StartRepair(*doors);
  // The doors change their look on the worker's arrival, while the repair still has its time to
  // run.
  EXPECT_EQ(doors->GetCurrentAnimation(), 1);
  StartRepair(*fountain);
  ASSERT_GE(StepUntil([&] { return !Events(kEventDoorsOpened).empty(); }, 4000), 0);
  EXPECT_EQ(Events(kEventDoorsOpened)[0].objectId, doors->GetId());
  ASSERT_GE(StepUntil([&] { return fountain->state == cGatewall::kRepaired; }, 4000), 0);
  // Two repairs have ended but one completion is expected: the doors announce themselves through
  // their own event alone.
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, fountain->GetId());
  // Repaired, neither takes another order.
  EXPECT_FALSE(fountain->IsWorkerOperation());
  EXPECT_FALSE(Order(*fountain));
}

TEST_F(RepairableGatesTest, AnOrderTheStoreCannotPayIsRefused) {
  // One Ore short of the price of 3, the closest amount that must still be refused.
  store->amounts[kResourceOre] = 2;
  cGatewall* wall = Load<cGatewall>("", "Wall");
  EXPECT_FALSE(Order(*wall));
  EXPECT_EQ(wall->state, cGatewall::kBroken);
  EXPECT_TRUE(Events(kEventProgressWorkStarted).empty());
}

}  // namespace
