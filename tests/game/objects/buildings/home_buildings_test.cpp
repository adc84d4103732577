// The barn, the warehouse and the hunter's hut: workers spawned by barn
// upgrades, the barn's sound for workers coming home, the capacity and
// minute the warehouse sets, and when a hut spawns its person.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings_fixture.h"
#include "game/levels/workers/operations_queue.h"
#include "game/map/map_interfaces.h"
#include "game/objects/buildings/barn.h"
#include "game/objects/buildings/hunter_building.h"
#include "game/objects/buildings/warehouse.h"

namespace {

using buildings_test::BuildingsTest;
using Map::cBarn;
using Map::cHunterBuilding;
using Map::cWarehouse;

// Writes one barn section. `extra` comes last, so a test can add keys such as the gold price, or
// repeat a key given above, as the second barn does with workerX. The work times of 1000 ms stay
// far below the 60000 ms limit of StepUntilIdle.
std::string Barn(const char* tag, int x, int y, const std::string& extra) {
  return std::string("[") + tag +
         "]\n"
         "type=building\n"
         "subType=barn\n"
         "x=" +
         std::to_string(x) + "\ny=" + std::to_string(y) +
         "\n"
         "workerX=10\n"
         "workerY=20\n"
         "upgradeLevelMax=3\n"
         "Person_Uprade_Time=1000\n"
         "Person_Uprade2_Time=1000\n" +
         extra;
}

class HomeBuildingsTest : public BuildingsTest {
 protected:
  // Takes one upgrade from the order to its end. StepUntilIdle stops as soon as the operation is
  // idle, so 2100 ms more (84 updates of 25 ms) let the building go on before the next order or
  // check. A failed ASSERT in here leaves only this helper; the calling test goes on.
  void Upgrade(Map::cBuilding& building) {
    ASSERT_TRUE(OrderAndArrive(building));
    StepUntilIdle(building);
    Step(building, 2100);
  }
};

// Both orders go to the second barn, yet the workers must appear at the first barn's position plus
// its offset: 100 + 10 and 100 + 20 give (110, 120). The second barn stands elsewhere, so using
// its own point would fail the check.
TEST_F(HomeBuildingsTest, EveryBarnUpgradeSpawnsAWorkerAtTheFirstBarnsWorkerPoint) {
  cBarn* first = Load<cBarn>(Barn("Barn1", 100, 100, ""), "Barn1");
  cBarn* second = Load<cBarn>(Barn("Barn2", 600, 300, "workerX=-50\n"), "Barn2");
  EXPECT_FALSE(first->isBreak) << "barns do not break";
  ASSERT_NE(first->As<IPersonHome>(), nullptr);
  EXPECT_EQ(first->As<IPersonHome>()->GetWorkerOffset(), (IntPair{10, 20}));
  EXPECT_EQ(first->GetBuildingKind(), 1);
  Upgrade(*second);
  Upgrade(*second);
  ASSERT_EQ(spawned.size(), 2u);
  for (const buildings_test::Spawned& s : spawned) {
    EXPECT_EQ(s.point, (IntPair{110, 120}));
    EXPECT_EQ(s.kind, "Worker");
    // No barn is named as the worker's home, while a hut passes its own id for its person.
    EXPECT_EQ(s.homeId, -1);
  }
  EXPECT_EQ(second->upgradeLevel, 2);
}

TEST_F(HomeBuildingsTest, TheBarnOffersItsUpgradeAsOneMoreWorker) {
  cBarn* barn = Load<cBarn>(Barn("Barn", 100, 100, "Person_Uprade_Time_Gold=9\n"), "Barn");
  ResourceAmounts gain, cost, hint;
  workers.persons = 4;
  // The three amounts are filled by the call: gain holds the workers counted now (4), hint the
  // number after the upgrade (4 + 1), cost the gold price from the section.
  EXPECT_TRUE(barn->HasResourcesForOperation(gain, cost, hint));
  EXPECT_EQ(gain[kResourceWorker], 4);
  EXPECT_EQ(hint[kResourceWorker], 5);
  EXPECT_EQ(cost[kResourceGold], 9);
  // One less than the price of 9, the smallest lack that must refuse the upgrade; SetUp had left
  // 50.
  store->amounts[kResourceGold] = 8;
  EXPECT_FALSE(barn->HasResourcesForOperation(gain, cost, hint));
  Game::SetPersonOperationWorkers(nullptr);
  EXPECT_FALSE(barn->HasResourcesForOperation(gain, cost, hint)) << "no workers controller";
  // Still a building to the model, producing nothing, besides the persons' home.
  ASSERT_NE(barn->As<IModelBuilding>(), nullptr);
  EXPECT_EQ(barn->As<IModelBuilding>()->GetProducedKind(), kResourceNone);
  EXPECT_NE(barn->As<IPersonHome>(), nullptr);
}

TEST_F(HomeBuildingsTest, AWorkerComingHomeSoundsOnlyWhileTheQueueIsEmpty) {
  Game::cOperationsQueue queue;
  cBarn* barn = Load<cBarn>(Barn("Barn", 100, 100, ""), "Barn");
  barn->lastSignYes = true;
  // No order is running, so this worker counts as one coming home.
  barn->AssignWorker(42);
  Step(*barn, 50);
  EXPECT_EQ(sounds.Names(), std::vector<std::string>{"worker_home"});
  EXPECT_TRUE(barn->lastSignYes) << "the yes sign's end stays";
  // The recorder keeps the names it has heard, so the first sound would otherwise fail the second
  // check.
  sounds.Clear();
  // The barn is never handed this local queue and has to find it by itself; one entry is enough to
  // silence the sound.
  queue.Enqueue(7, false, false);
  barn->AssignWorker(42);
  Step(*barn, 50);
  EXPECT_TRUE(sounds.Names().empty());
}

TEST_F(HomeBuildingsTest, TheBarnsRecordsCarryItsPoints) {
  cBarn* barn = Load<cBarn>(Barn("Barn", 100, 100, "iconsX=3\niconsY=4\n"), "Barn");
  BinWriter writer;
  barn->SaveBinary(writer);
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  cBarn copy;
  // Type and subtype lead the record and are read by the caller; LoadBinary expects the reader to
  // stand just after them.
  copy.SetType(reader.ReadString());
  copy.SetSubType(reader.ReadString());
  ASSERT_TRUE(copy.LoadBinary(reader));
  EXPECT_EQ(copy.iconsOffset, (IntPair{3, 4}));
  EXPECT_EQ(copy.workerOffset, (IntPair{10, 20}));
  // The last four bytes are dropped while the two leading strings stay whole, so it is LoadBinary
  // that has to report the short record.
  reader.Assign(writer.Bytes().data(), writer.Bytes().size() - 4);
  cBarn cut;
  cut.SetType(reader.ReadString());
  cut.SetSubType(reader.ReadString());
  EXPECT_FALSE(cut.LoadBinary(reader));
}

// Reductions are given for levels 0 to 2 only, although upgradeLevelMax is 3; the test of level 3
// relies on that gap.
std::string Warehouse(const char* tag, const std::string& extra) {
  return std::string("[") + tag +
         "]\n"
         "type=building\n"
         "subType=warehouse\n"
         "upgradeLevelMax=3\n"
         "minuteReduce0=1000\n"
         "minuteReduce1=2000\n"
         "minuteReduce2=3000\n" +
         extra;
}

TEST_F(HomeBuildingsTest, TheWarehouseSetsTheCapacityOfItsLevelAndTheLastOneDecides) {
  rules_fixture::EventJournal journal({kEventMinuteTimeChanged});
  store->SetLevelMax({{10, 30, 30, 30}});
  Load<cWarehouse>(Warehouse("Big", "upgradeLevel=2\n"), "Big");
  // The level maximum of 30 plus 15 for level 2. The worker limit gets no such extra and stays at
  // 10.
  EXPECT_EQ(store->GetMax(kResourceFood), 45);
  EXPECT_EQ(store->GetMax(kResourceGold), 45);
  EXPECT_EQ(store->GetMax(kResourceWorker), 10);
  ASSERT_FALSE(journal.events.empty());
  EXPECT_EQ(journal.events.back().value1, 3000);

  cWarehouse* small = Load<cWarehouse>(Warehouse("Small", "state=1\n"), "Small");
  EXPECT_EQ(store->GetMax(kResourceOre), 45) << "an unbuilt warehouse gives nothing";
  ASSERT_TRUE(OrderAndArrive(*small));
  StepUntilIdle(*small);
  // The level 0 values replace the big warehouse's and are not added to them: 30 + 5 is 35, and
  // the minute event falls from 3000 to 1000.
  EXPECT_EQ(store->GetMax(kResourceOre), 35);
  EXPECT_EQ(journal.events.back().value1, 1000);
}

TEST_F(HomeBuildingsTest, AReductionBeyondLevelTwoReadsZero) {
  cWarehouse* warehouse = Load<cWarehouse>(Warehouse("W", "upgradeLevel=3\n"), "W");
  EXPECT_EQ(warehouse->MinuteReduce(), 0);
  // The capacity still grows at level 3, to 20, although the reduction has no key there.
  EXPECT_EQ(store->extraCapacity, 20);
}

// The fraction in x shows that the spawn point is cut to 250 and not rounded to 251.
std::string Hut(const std::string& extra) {
  return "[Hut]\n"
         "type=building\n"
         "subType=WarriorHut\n"
         "x=250.7\n"
         "y=90\n"
         "hunter=Warrior\n"
         "Person_Repair_Time=1000\n"
         "Person_Build_Time=1000\n" +
         extra;
}

TEST_F(HomeBuildingsTest, AHutSpawnsItsPersonWhenLoadedBuiltOrRepairedButNotWhenBuilt) {
  cHunterBuilding* built = Load<cHunterBuilding>(Hut(""), "Hut");
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].kind, "Warrior");
  // The link runs both ways: the person gets the hut's id as its home, and the hut keeps the
  // person's id.
  EXPECT_EQ(spawned[0].homeId, built->GetId());
  EXPECT_EQ(spawned[0].point, (IntPair{250, 90}));
  EXPECT_EQ(built->hunterId, spawned[0].id);

  // All three huts share one section name but get different ids from Load. A broken one (state=4)
  // stays empty until its repair ends.
  cHunterBuilding* broken = Load<cHunterBuilding>(Hut("state=4\n"), "Hut");
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_EQ(broken->hunterId, -1);
  ASSERT_TRUE(OrderAndArrive(*broken));
  StepUntilIdle(*broken);
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(broken->hunterId, spawned[1].id);

  cHunterBuilding* unbuilt = Load<cHunterBuilding>(Hut("state=1\n"), "Hut");
  ASSERT_TRUE(OrderAndArrive(*unbuilt));
  StepUntilIdle(*unbuilt);
  // The extra time would also reveal a person spawned some while after the building work.
  Step(*unbuilt, 2100);
  EXPECT_EQ(unbuilt->GetState(), Map::kBuildingBuilt);
  EXPECT_EQ(spawned.size(), 2u);
  EXPECT_EQ(unbuilt->hunterId, -1);
}

}  // namespace
