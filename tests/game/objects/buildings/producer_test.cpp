// Producers and mines: the minute's output with and without FastGen, the
// income through building, upgrading and breaking, the animation channels'
// logged draws, and a mine's trips until its stock runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings_fixture.h"
#include "game/objects/buildings/building_generator.h"
#include "game/objects/buildings/building_mine.h"
#include "game/rules/random.h"

namespace {

using buildings_test::BuildingsTest;
using Map::cBuildingGenerator;
using Map::cBuildingMine;

// Writes one farm section with an output for each level: 3, 5 and 8. `extra` comes last and a
// repeated key there wins, so "resourceValue=7" makes a level 0 farm produce 7.
std::string Producer(const std::string& extra) {
  return "[Farm]\n"
         "type=building\n"
         "subType=FoodGenerator\n"
         "x=300\n"
         "y=400\n"
         "resource=Food\n"
         "resourceValue=3\n"
         "resourceValue1=5\n"
         "resourceValue2=8\n"
         "Person_Repair_Time=1000\n"
         "Person_Uprade_Time=1000\n"
         "Person_Uprade2_Time=1000\n" +
         extra;
}

class ProducerTest : public BuildingsTest {
 protected:
  // The base has to run first because it creates the store. The amounts are then emptied, so that
  // what a test finds in the store is what the producers put there, below a limit of 30.
  void SetUp() override {
    BuildingsTest::SetUp();
    store->SetLevelMax({{10, 30, 30, 30}});
    store->amounts = {{0, 0, 0, 0}};
    journal.emplace(std::initializer_list<int>{kEventProducerProduced, kEventIncomeChanged});
  }
  void TearDown() override {
    // Dropped before the base destroys the level; as a member it would otherwise live on until the
    // fixture itself is destroyed.
    journal.reset();
    BuildingsTest::TearDown();
  }
  // Sends the tick by hand, so no test has to step through a whole minute. The producers answer
  // within the call, which is why the store can be checked on the next line.
  static void Minute() { GetGameEventManager()->Send(GameEvent(kEventMinuteTick)); }
  // The journal also records income changes, so only the production events are picked out. It is
  // not cleared between minutes: the list covers the whole test so far.
  std::vector<int> Produced() const {
    std::vector<int> amounts;
    for (const GameEvent& e : journal->events)
      if (e.id == kEventProducerProduced) amounts.push_back(e.amount);
    return amounts;
  }
  // Optional so that TearDown can drop it early and a test can replace it with one for other
  // events.
  std::optional<rules_fixture::EventJournal> journal;
};

TEST_F(ProducerTest, ABuiltProducerAddsItsValueEachMinuteAndTwiceAsMuchDuringFastGen) {
  auto* farm = Load<cBuildingGenerator>(Producer(""), "Farm");
  EXPECT_EQ(store->income[kResourceFood], 3) << "counted once at load";
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 3);
  // The bonus doubles one minute's output and then ends: the store goes 3, 3 + 6 = 9, 9 + 3 = 12,
  // and the factor is back at 1.
  GetGameEventManager()->Send(GameEvent(kEventActivateFastGenBonus));
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 9);
  GetGameEventManager()->Send(GameEvent(kEventFastGenBonusEnded));
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 12);
  EXPECT_EQ(Produced(), (std::vector<int>{3, 6, 3}));
  const GameEvent& produced = journal->events.back();
  EXPECT_EQ(produced.kind, kResourceFood);
  // The event carries the building's own position from the section.
  EXPECT_EQ((IntPair{produced.x, produced.y}), (IntPair{300, 400}));
  EXPECT_EQ(farm->factor, 1.0f);
}

TEST_F(ProducerTest, OutputIsClampedByTheStoreButReportedWhole) {
  Load<cBuildingGenerator>(Producer("resourceValue=7\n"), "Farm");
  // Room for only 2 of the 7: the store stops at 30, while the event still reports 7.
  store->amounts[kResourceFood] = 28;
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 30);
  EXPECT_EQ(Produced(), std::vector<int>{7});
}

TEST_F(ProducerTest, AnUpgradeRaisesIncomeByTheDifferenceAndTheOutputToTheNextValue) {
  auto* farm = Load<cBuildingGenerator>(Producer("upgradeLevelMax=2\n"), "Farm");
  // SetUp emptied the store; the upgrade is ordered with goods at hand.
  store->amounts = {{0, 20, 20, 20}};
  ASSERT_TRUE(OrderAndArrive(*farm));
  StepUntilIdle(*farm);
  EXPECT_EQ(farm->upgradeLevel, 1);
  // The level 0 value of 3 was counted at load, so the upgrade adds the difference of 2. Adding
  // the whole new value would show 8.
  EXPECT_EQ(store->income[kResourceFood], 5);
  // Emptied again, so that the 5 checked below is the output of this minute alone.
  store->amounts = {{0, 0, 0, 0}};
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 5);
}

TEST_F(ProducerTest, ABrokenProducerMakesNothingAndKeepsItsIncomeUntilTheRepairAddsAgain) {
  auto* farm = Load<cBuildingGenerator>(Producer("state=4\n"), "Farm");
  EXPECT_EQ(store->income[kResourceFood], 0) << "a broken producer counts nothing at load";
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 0);
  EXPECT_TRUE(Produced().empty());
  ASSERT_TRUE(OrderAndArrive(*farm));
  StepUntilIdle(*farm);
  EXPECT_EQ(farm->GetState(), Map::kBuildingBuilt);
  // Nothing was counted while the farm was broken, so the repair brings in the full 3.
  EXPECT_EQ(store->income[kResourceFood], 3);
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 3);

  GameEvent smoke(kEventEvilSmokeCast);
  // The smoke names its target by object id. The broken farm then skips the next minute: the store
  // stays at 3 where a standing farm would bring it to 6.
  smoke.objectId = farm->GetId();
  GetGameEventManager()->Send(smoke);
  Minute();
  EXPECT_EQ(store->amounts[kResourceFood], 3);
  EXPECT_EQ(store->income[kResourceFood], 3) << "breaking leaves the income shown";
}

TEST_F(ProducerTest, AProducerLoadedAtALevelCountsThatLevelsValueOnce) {
  auto* farm = Load<cBuildingGenerator>(Producer("upgradeLevelMax=3\nupgradeLevel=2\n"), "Farm");
  EXPECT_EQ(farm->resource.amount, 8);
  // Only the value of level 2 counts; adding up the levels passed would give 3 + 5 + 8 = 16.
  EXPECT_EQ(store->income[kResourceFood], 8);
}

TEST_F(ProducerTest, FoodChannelsAlternateByLoggedDrawsWhileTheFarmStands) {
  Write("data/buildings/buildings.ini", "[FoodGenerator]\nanimScript=data/farm.ini\n");
  Write("data/farm.ini",
        "[Idle1]\nperiod=1000\nisCycle=1\n[Action11]\nperiod=700\n[Action12]\nperiod=900\n"
        "[Viking]\nperiod=1200\n");
  // Seeded before the load, because the first idle period is already drawn when Load returns.
  Random::Init(7);
  auto* farm = Load<Map::cFoodGenerator>(Producer(""), "Farm");
  const int32_t idle = farm->channelTimers[0].period;
  EXPECT_GE(idle, 5000);
  EXPECT_LE(idle, 10000);
  EXPECT_FALSE(farm->channelPlaying[0]);
  // Step goes in whole 25 ms updates and rounds up, so at least the drawn period passes even when
  // it is no multiple of 25.
  Step(*farm, idle);
  EXPECT_TRUE(farm->channelPlaying[0]);
  const int32_t action = farm->channelTimers[0].period;
  // The two possible periods belong to Action11 and Action12 in the script above; which one comes
  // is drawn.
  EXPECT_TRUE(action == 700 || action == 900) << action;
  Step(*farm, action);
  EXPECT_FALSE(farm->channelPlaying[0]);
  EXPECT_TRUE(farm->channelTimers[1].IsFinished()) << "channel 2 waits for level 1";

  // The same seed gives the same run.
  Random::Init(7);
  auto* twin = Load<Map::cFoodGenerator>(Producer(""), "Farm");
  EXPECT_EQ(twin->channelTimers[0].period, idle);
}

// Leaves the resource, its value per trip and its stock to `extra`, since each test mines
// something else.
std::string Mine(const std::string& extra) {
  return "[Mine]\n"
         "type=building\n"
         "subType=cBuildingMine\n"
         "x=500\n"
         "y=300\n"
         "Person_Get_Resource_Time=1000\n" +
         extra;
}

TEST_F(ProducerTest, AMineGivesTripsUntilItsStockRunsOutThenRefuses) {
  // Replaces the journal from SetUp, which listens for the producers' events and not for a mine's.
  journal.emplace(
      std::initializer_list<int>{kEventSourceHarvested, kEventMineProduced, kEventBuildingState});
  auto* mine = Load<cBuildingMine>(Mine("resource=Ore\nresourceValue=4\nresourceMax=10\n"), "Mine");
  std::vector<int32_t> mined;
  for (int trip = 0; trip < 3; ++trip) {
    ASSERT_TRUE(OrderAndArrive(*mine)) << trip;
    EXPECT_EQ(mine->operation.kind, kOperationGetResource);
    // Taken while the operation still runs, to look up the person. The cargo is already set on
    // arrival, before any work time has passed.
    const int32_t worker = mine->operation.workers.At(0);
    EXPECT_EQ(workers.people[worker].cargoKind, kResourceOre);
    EXPECT_EQ(workers.people[worker].cargoAmount, 4);
    StepUntilIdle(*mine);
    mined.push_back(mine->mined);
  }
  // The last trip is not cut to what is left: 8 is below the stock of 10, so a third full load of
  // 4 is given and the count ends at 12. Only then are orders refused.
  EXPECT_EQ(mined, (std::vector<int32_t>{4, 8, 12}));
  EXPECT_TRUE(mine->IsEmpty());
  EXPECT_TRUE(mine->finished);
  EXPECT_EQ(mine->GetCurrentAnimation(), 1);
  EXPECT_FALSE(mine->RequestOperation(true));
  // Each trip sends a harvest and then a production event. The building's state event comes once,
  // between the second trip's production and the third trip's harvest.
  EXPECT_EQ(journal->Ids(),
            (std::vector<int>{kEventSourceHarvested, kEventMineProduced, kEventSourceHarvested,
                              kEventMineProduced, kEventBuildingState, kEventSourceHarvested,
                              kEventMineProduced}));
  EXPECT_EQ(store->amounts[kResourceOre], 0) << "the goods reach the store with the workers";
}

TEST_F(ProducerTest, OnlyOreAndGoldMinesHaveABoardDustAndSounds) {
  // Replaces the fixture's sound file before either mine is loaded. The food mine gets an entry
  // too, so its silence comes from its kind and not from a missing section.
  Write("data/buildings/sounds.ini", "[OreMine]\nsound2=mine_arrival\n[FoodMine]\nsound2=x\n");
  auto* food = Load<cBuildingMine>(Mine("resource=Food\nresourceValue=2\nresourceMax=4\n"), "Mine");
  EXPECT_FALSE(food->effects[1]);
  EXPECT_STREQ(food->GetSoundSetKey(), "");
  EXPECT_STREQ(food->sounds.Slot(2)->sound.c_str(), "");
  auto* ore = Load<cBuildingMine>(Mine("resource=Ore\nresourceValue=2\nresourceMax=4\n"), "Mine");
  EXPECT_TRUE(ore->effects[1]);
  ASSERT_TRUE(OrderAndArrive(*ore));
  Step(*ore, 50);
  EXPECT_EQ(sounds.Names(), std::vector<std::string>{"mine_arrival"});
}

TEST_F(ProducerTest, MinedIsNotSavedSoAReloadedMineIsFull) {
  auto* mine = Load<cBuildingMine>(Mine("resource=Gold\nresourceValue=5\nresourceMax=5\n"), "Mine");
  // One trip of 5 uses up the whole stock of 5.
  ASSERT_TRUE(OrderAndArrive(*mine));
  StepUntilIdle(*mine);
  ASSERT_TRUE(mine->IsEmpty());
  mine->SaveToIni("saved.ini");
  // The file has to be on disk before ReadFile takes its text, which Load then writes out again as
  // map.ini.
  SaveIniIfLoaded("saved.ini");
  auto* again = Load<cBuildingMine>(testing_support::ReadFile("saved.ini"), "Mine");
  // The count starts again at 0 while the stock of 5 is kept, so the mine can be worked once more.
  EXPECT_EQ(again->mined, 0);
  EXPECT_EQ(again->resourceMax, 5);
  EXPECT_EQ(again->GetResourceKind(), kResourceGold);
  EXPECT_TRUE(again->IsWorkerOperation());
}

// The model's hints look for producers of a missing resource and its level's
// end stops the buildings' work scripts, both through the map object.
TEST_F(ProducerTest, ProducersAndMinesTellTheModelWhatTheyMakeAndTheirLevel) {
  auto* farm = Load<cBuildingGenerator>(Producer("upgradeLevel=1\n"), "Farm");
  auto* mine = Load<cBuildingMine>(Mine("resource=Gold\nresourceValue=5\nresourceMax=5\n"), "Mine");
  // Held as plain map objects, so that As has to find the interface without knowing the concrete
  // class.
  Map::cObject* objects[] = {farm, mine};
  const int kinds[] = {kResourceFood, kResourceGold};
  // The mine's section names no level, so it reports 0.
  const int levels[] = {1, 0};
  for (int i = 0; i < 2; ++i) {
    IModelBuilding* building = objects[i]->As<IModelBuilding>();
    ASSERT_NE(building, nullptr) << i;
    EXPECT_EQ(building->GetProducedKind(), kinds[i]) << i;
    EXPECT_EQ(building->GetUpgradeLevel(), levels[i]) << i;
  }
}

}  // namespace
