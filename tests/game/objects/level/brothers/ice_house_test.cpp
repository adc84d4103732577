// The ice house: waiting for a ready fire brother, handed to him by the
// player's order (event 202) without starting work itself, thawed by his
// torch-bearer (event 203, the frozen look fading into the thawed one),
// then repaired by the workers (event 27) and no longer clickable.
#include "game/objects/level/brothers/ice_house.h"

#include "brothers_fixture.h"
#include "game/objects/level/brothers/event_npcs.h"

namespace brothers_test {
namespace {

using IceHouseTest = BrothersTest;

std::string House() {
  return Section("House", "icehouse",
                 "Person_Repair_Time=1400\nPerson_Repair_Time_Food=3\n"
                 "Person_Get_Resource_Time=2100\nPerson_Get_Resource_Time_Ore=4\n"
                 "isObstacle=1\nobstacleXS=40\nobstacleYS=20\n");
}

TEST_F(IceHouseTest, WithoutAReadyFireBrotherTheFrozenHouseOnlyWaits) {
  LoadMap(House() + Section("F", "firebrother", "showDialog=1\n"));
  auto* house = Tagged<Map::cIceHouse>("House");
  ASSERT_NE(house, nullptr);
  EXPECT_STREQ(house->GetWaitingHint(), "#NO_PATH_TO_FIRE_BROTHER");
  EXPECT_FALSE(house->IsWorkerOperation());
  rules_fixture::EventJournal journal({kEventFireWorkStarted});
  EXPECT_FALSE(house->RequestOperation(true));
  Step();
  EXPECT_FALSE(house->finished);
  EXPECT_TRUE(journal.events.empty());
  EXPECT_TRUE(Tagged<Map::cFireBrother>("F")->pendingJobs.empty());
  EXPECT_EQ(store_->amounts[kResourceFood], 50);
}

TEST_F(IceHouseTest, TheBrotherThawsTheHouseThenTheWorkersRepairIt) {
  LoadMap(House() + Section("F", "firebrother", "Person_Get_Resource_Time=500\n"));
  auto* house = Tagged<Map::cIceHouse>("House");
  auto* brother = Tagged<Map::cFireBrother>("F");
  ASSERT_TRUE(house && brother);
  EXPECT_EQ(house->GetWaitingHint(), nullptr);
  rules_fixture::EventJournal journal(
      {kEventFireWorkStarted, kEventFirePutOut, kEventActionCompleted});

  // The order hands the house over and starts nothing.
  EXPECT_FALSE(house->RequestOperation(true));
  EXPECT_EQ(journal.Ids(), std::vector<int>{kEventFireWorkStarted});
  EXPECT_EQ(journal.events[0].objectId, house->GetId());
  EXPECT_EQ(house->operation.state, Game::PersonOperation::kIdle);
  EXPECT_EQ(house->state, Map::cIceHouse::kFrozen);
  EXPECT_EQ(brother->pendingJobs, std::vector<int32_t>{house->GetId()});
  EXPECT_FALSE(house->RequestOperation(true));
  EXPECT_EQ(journal.events.size(), 1u);

  Step();
  EXPECT_EQ(store_->amounts[kResourceFood], 47);
  ServeQueue();
  ArriveAll(*brother);
  ASSERT_TRUE(StepUntil([&] { return !brother->busy; }, 100));
  const int32_t torch = house->operation.presetWorker;
  EXPECT_NE(torch, -1);
  EXPECT_EQ(house->operation.walkAnimation, 26);
  EXPECT_EQ(house->operation.workAnimation, 27);
  ServeQueue();
  ASSERT_EQ(house->operation.workers.Count(), 1);
  house->AssignWorker(torch);
  EXPECT_EQ(house->state, Map::cIceHouse::kThawing);

  // 1400 ms of thaw, seen the step after: the old look loses 36 every
  // 200 ms.
  int32_t lowest = 255;
  const int32_t thawMs = MsUntil([&] {
    lowest = std::min(lowest, house->fadeAlpha);
    return house->state == Map::cIceHouse::kThawed;
  });
  EXPECT_EQ(thawMs, 1425);
  EXPECT_EQ(lowest, 255 - 7 * 36);
  EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventFireWorkStarted, kEventFirePutOut}));
  EXPECT_FALSE(house->IsObstacle());
  EXPECT_FALSE(house->finished);
  EXPECT_EQ(house->GetCurrentAnimation(), Map::cIceHouse::kThawedLook);
  EXPECT_EQ(SpawnedEffects(), std::vector<std::string>{"Unice_Big"});

  // The repair is the workers' own order.
  StepMs(100);
  ASSERT_TRUE(Order(*house));
  EXPECT_EQ(store_->amounts[kResourceOre], 46);
  EXPECT_EQ(house->operation.kind, kOperationGetResource);
  EXPECT_EQ(house->operation.workAnimation, 7);
  ArriveAll(*house);
  EXPECT_EQ(house->state, Map::cIceHouse::kRepairing);
  EXPECT_EQ(SpawnedEffects(), (std::vector<std::string>{"Unice_Big", "RepairDust_big"}));
  house->fadeAlpha = 10;  // a fade already near its end stays at 0
  EXPECT_EQ(MsUntil([&] { return house->state == Map::cIceHouse::kRepaired; }), 2125);
  EXPECT_EQ(house->fadeAlpha, 0);
  EXPECT_EQ(journal.Ids(),
            (std::vector<int>{kEventFireWorkStarted, kEventFirePutOut, kEventActionCompleted}));
  EXPECT_EQ(house->GetCurrentAnimation(), Map::cIceHouse::kRepairedLook);
  EXPECT_FALSE(house->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(house->IsWorkerOperation());
  EXPECT_FALSE(house->RequestOperation(true));
}

}  // namespace
}  // namespace brothers_test
