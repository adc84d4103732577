// Buildings: the state table from load through build, repair and upgrade,
// the upgrade limits, what the events carry, breaking, and the map files.
#include "game/objects/buildings/building.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "buildings_fixture.h"
#include "game/map/map_names.h"
#include "game/objects/persons/person.h"

namespace {

using buildings_test::BuildingsTest;
using Map::cBuilding;

// Puts a house into a given state through its map section, orders work on it and follows it
// through the busy state, the finished state and the joy back to built. Each kind of work has its
// own duration and its own price here, so the announced time and the missing resources show which
// one ran. The order and the arrival come first, then StepUntilIdle finishes the work, and 2100 ms
// more get past the joy, which has to be over before the house is back in its built state. Journal
// and sounds are shared by the steps of a test and are cleared where a new count begins.
std::string House(const std::string& extra) {
  return "[House]\n"
         "type=building\n"
         "subType=house\n"
         "x=100\n"
         "y=200\n"
         "Person_Repair_Time=1000\n"
         "Person_Repair_Time_Food=5\n"
         "Person_Build_Time=2000\n"
         "Person_Build_Time_Ore=4\n"
         "Person_Uprade_Time=3000\n"
         "Person_Uprade_Time_Gold=3\n"
         "Person_Uprade2_Time=4000\n"
         "Person_Uprade2_Time_Gold=6\n" +
         extra;
}

class BuildingTest : public BuildingsTest {
 protected:
  cBuilding* LoadHouse(const std::string& extra) { return Load<cBuilding>(House(extra), "House"); }
  // The events of the numbers, collected from now on.
  void Watch(std::initializer_list<int> ids) { journal.emplace(ids); }
  // Optional because a journal collects from the moment it is made. Watch replaces the old one
  // along with its events, and before the first Watch or after a reset there is nothing to read.
  std::optional<rules_fixture::EventJournal> journal;
};

// A repair returns straight to the built state, while a build and an upgrade first pass through a
// done state of their own.
TEST_F(BuildingTest, EachLoadedStateTakesItsOrderThroughItsWorkStatesBackToBuilt) {
  struct Case {
    const char* keys;
    int32_t loadedState;
    int32_t look;  // animation slot after load
    int kind;      // the work the order starts
    ResourceAmounts paid;
    int32_t busyState;
    int32_t duration;  // event 50
    int32_t doneState;
    int completionEvent;
  };
  const Case cases[] = {
      {"state=4\nisBreak=1\n",
       Map::kBuildingBroken,
       6,
       kOperationRepair,
       {{0, 5, 0, 0}},
       Map::kBuildingRepairing,
       1000,
       Map::kBuildingBuilt,
       kEventActionCompleted},
      {"state=1\n",
       Map::kBuildingUnbuilt,
       7,
       kOperationBuild,
       {{0, 0, 4, 0}},
       Map::kBuildingBeingBuilt,
       2000,
       Map::kBuildingBuildDone,
       kEventBuildingBuilt},
      {"state=0\nupgradeLevelMax=2\n",
       Map::kBuildingBuilt,
       0,
       kOperationUpgrade,
       {{0, 0, 0, 3}},
       Map::kBuildingUpgrading,
       3000,
       Map::kBuildingUpgradeDone,
       kEventBuildingUpgraded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Filled again for each case, so the amount paid can be read as the difference from 50; the
    // repair, for example, leaves 45 Food.
    store->amounts = {{0, 50, 50, 50}};
    cBuilding* house = LoadHouse(c.keys);
    EXPECT_EQ(house->GetState(), c.loadedState);
    EXPECT_EQ(house->GetCurrentAnimation(), c.look);
    EXPECT_EQ(house->GetCursor(), c.loadedState == Map::kBuildingBroken ? 4 : 0);

    // Starts after the load, so events sent while loading are not counted.
    Watch({kEventProgressWorkStarted, kEventActionCompleted, kEventBuildingBuilt,
           kEventBuildingUpgraded, kEventUpgradeOrdered});
    ASSERT_TRUE(OrderAndArrive(*house));
    EXPECT_EQ(house->operation.kind, c.kind);
    EXPECT_EQ(store->amounts, ResourceAmountsDiff({{0, 50, 50, 50}}, c.paid));
    // The busy state is reached on arrival, before any time has passed.
    EXPECT_EQ(house->GetState(), c.busyState);
    EXPECT_FALSE(house->OnSelect(0)) << "busy buildings cannot be selected";
    // Searched for by number because an upgrade order may put its own event in the same journal.
    // The pointer is used before the stepping goes on, since further events could move the list.
    const GameEvent* started = nullptr;
    for (const GameEvent& e : journal->events)
      if (e.id == kEventProgressWorkStarted) started = &e;
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->value1, c.duration);
    EXPECT_EQ(started->objectId, house->GetId());
    EXPECT_EQ(started->otherId, house->GetId());

    StepUntilIdle(*house);
    ASSERT_FALSE(sounds.Names().empty());
    EXPECT_EQ(sounds.Names()[0], "work_start");
    EXPECT_EQ(house->GetState(), c.doneState);
    int completions = 0;
    // Each match adds 1, so the sum proves that the completion was announced exactly once.
    for (const GameEvent& e : journal->events) completions += e.id == c.completionEvent;
    EXPECT_EQ(completions, 1);
    // The joy after a build or an upgrade ends in the built state.
    Step(*house, 2100);
    EXPECT_EQ(house->GetState(), Map::kBuildingBuilt);
    EXPECT_EQ(house->GetCurrentAnimation(), 0);
    journal.reset();
    // The next case checks the first sound name, which must not be one left over from this case.
    sounds.Clear();
  }
}

// A broken or unbuilt house just refuses and stays idle. A built one ordered through its upgrade
// icon also reports the missing resources and shows its hint.
TEST_F(BuildingTest, OrdersTheStoreCannotPayAreRefusedWithoutWork) {
  store->amounts = {{0, 0, 0, 0}};
  for (const char* keys : {"state=4\n", "state=1\n"}) {
    SCOPED_TRACE(keys);
    cBuilding* house = LoadHouse(keys);
    EXPECT_FALSE(house->RequestOperation(true));
    EXPECT_EQ(house->operation.state, Game::PersonOperation::kIdle);
  }
  Watch({kEventNoResourcesForUpgrade});
  cBuilding* built = LoadHouse("upgradeLevelMax=1\n");
  EXPECT_FALSE(built->RequestIconOperation(-1, Map::kNameUpgradeLevel, true));
  ASSERT_EQ(journal->Ids(), std::vector<int>{kEventNoResourcesForUpgrade});
  EXPECT_EQ(journal->events[0].objectId, built->GetId());
  EXPECT_TRUE(built->hintShown);
}

// The number of upgrades is the smaller of the building's own maximum and 3, so a maximum of 5
// still gives 3. Three upgrades cost at most 18 of the 50 Gold, so it is never the store that
// stops the loop.
TEST_F(BuildingTest, UpgradesStopAtTheBuildingsMaximumAndNeverPassThree) {
  struct Case {
    int32_t max;
    int32_t upgrades;
  };
  for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{5, 3}}) {
    SCOPED_TRACE(c.max);
    store->amounts = {{0, 50, 50, 50}};
    cBuilding* house = LoadHouse("upgradeLevelMax=" + std::to_string(c.max) + "\n");
    int32_t done = 0;
    // The bound of 10 ends the loop even if CanUpgrade never turned false.
    while (house->CanUpgrade(true) && done < 10) {
      ASSERT_TRUE(OrderAndArrive(*house));
      StepUntilIdle(*house);
      // Lets the joy run out, so that CanUpgrade is asked in the built state.
      Step(*house, 2100);
      ++done;
    }
    EXPECT_EQ(done, c.upgrades);
    EXPECT_EQ(house->upgradeLevel, c.upgrades);
    EXPECT_FALSE(house->RequestOperation(true));
  }
}

TEST_F(BuildingTest, ALoadedLevelIsAnnouncedSilentlyAndShownInTheName) {
  Write("data/translation.ini", "OBJ_HOUSE=House\n");
  // Watched before the load, because the level is announced while the house is being loaded.
  Watch({kEventBuildingUpgraded});
  cBuilding* house = LoadHouse("name=OBJ_HOUSE\nupgradeLevelMax=2\nupgradeLevel=1\n");
  ASSERT_EQ(journal->Ids(), std::vector<int>{kEventBuildingUpgraded});
  EXPECT_EQ(journal->events[0].value1, 1) << "silent";
  EXPECT_EQ(journal->events[0].value2, 1);
  // The number shown is the level plus one: level 1 reads as 2, and the next upgrade makes it 3.
  EXPECT_EQ(std::u16string(house->GetDisplayName()), u"House 2");

  // Exactly one more upgrade, then clicks only make the building's sound.
  ASSERT_TRUE(OrderAndArrive(*house));
  StepUntilIdle(*house);
  Step(*house, 2100);
  EXPECT_EQ(std::u16string(house->GetDisplayName()), u"House 3");
  // Drops the sounds of the upgrade, so that the list below holds only what the click at the
  // maximum makes.
  sounds.Clear();
  EXPECT_FALSE(house->RequestOperation(true));
  Step(*house, 50);
  EXPECT_EQ(sounds.Names(), std::vector<std::string>{"fully_upgraded"});
  EXPECT_EQ(house->refusalCount, 0) << "no refusal at the maximum";
}

// From level 1 on the second set of keys applies: 4000 ms halved by the fast-operations bonus
// gives 2000. The bonus shortens only the time; the price remains the full 6 Gold.
TEST_F(BuildingTest, LaterUpgradesAnnounceTheSecondTimeDividedByTheSpeedFactor) {
  cBuilding* house = LoadHouse("upgradeLevelMax=3\nupgradeLevel=1\n");
  Watch({kEventProgressWorkStarted});
  GetGameEventManager()->Send(GameEvent(kEventActivateFastOperationsBonus));
  ASSERT_TRUE(OrderAndArrive(*house));
  ASSERT_EQ(journal->events.size(), 1u);
  EXPECT_EQ(journal->events[0].value1, 2000);
  EXPECT_EQ(house->operation.kind, kOperationUpgrade2);
  EXPECT_EQ(store->amounts[kResourceGold], 44);
}

TEST_F(BuildingTest, TheSmokeEventBreaksTheBuildingNamedEvenDuringAnUpgrade) {
  cBuilding* house = LoadHouse("upgradeLevelMax=2\nisBreak=1\n");
  EXPECT_TRUE(house->IsBreakable());
  ASSERT_TRUE(OrderAndArrive(*house));
  ASSERT_EQ(house->GetState(), Map::kBuildingUpgrading);
  Watch({kEventBuildingState});
  GameEvent other(kEventEvilSmokeCast);
  // An id that is not this house's, to show that the event breaks only the building it names.
  other.objectId = house->GetId() + 1;
  GetGameEventManager()->Send(other);
  EXPECT_EQ(house->GetState(), Map::kBuildingUpgrading);
  GameEvent smoke(kEventEvilSmokeCast);
  smoke.objectId = house->GetId();
  GetGameEventManager()->Send(smoke);
  EXPECT_EQ(house->GetState(), Map::kBuildingBroken);
  EXPECT_EQ(house->GetCurrentAnimation(), 6);
  EXPECT_EQ(journal->Ids(), std::vector<int>{kEventBuildingState});
  // The operation is the caller's to end.
  EXPECT_NE(house->operation.state, Game::PersonOperation::kIdle);
}

// Broken again while its repair runs, a building has not been repaired: no
// completion goes out, it stays broken, and the work's end changes nothing.
TEST_F(BuildingTest, BrokenDuringItsRepairItReportsNoRepair) {
  store->amounts = {{0, 50, 50, 50}};
  // The fog keys give the repair a second result, the reveal, which must not happen here either.
  cBuilding* house = LoadHouse("state=4\nisBreak=1\nisFogArea=1\nfogAreaRadius=40\n");
  ASSERT_TRUE(OrderAndArrive(*house));
  ASSERT_EQ(house->GetState(), Map::kBuildingRepairing);
  Watch({kEventActionCompleted, kEventFogRevealed, kEventBuildingState});
  GameEvent smoke(kEventEvilSmokeCast);
  smoke.objectId = house->GetId();
  GetGameEventManager()->Send(smoke);
  EXPECT_EQ(house->GetState(), Map::kBuildingBroken);
  EXPECT_EQ(journal->Ids(), std::vector<int>{kEventBuildingState});
  // The house still covers its fog area, as the repair that would lift it did not count.
  EXPECT_TRUE(house->HasFlag(Map::kFlagFogArea));
  // The operation runs on to its end although the house is broken, and that end must neither
  // repair it nor send anything more.
  StepUntilIdle(*house);
  EXPECT_EQ(house->GetState(), Map::kBuildingBroken);
  EXPECT_EQ(journal->Ids(), std::vector<int>{kEventBuildingState});
}

// 14 loads as built, just as 0 does, and 13 as out of use, the one of the two that is not
// available.
TEST_F(BuildingTest, StatesOfTheMapFileAreTakenAsTheyAre) {
  cBuilding* fresh = LoadHouse("state=14\n");
  EXPECT_EQ(fresh->GetState(), Map::kBuildingBuilt);
  cBuilding* closed = LoadHouse("state=13\n");
  EXPECT_EQ(closed->GetState(), Map::kBuildingOutOfUse);
  EXPECT_FALSE(closed->IsAvailable());
  // The first house is read after the second was loaded, so both have to be alive at this point.
  EXPECT_TRUE(fresh->IsAvailable());
}

// The end of the joy does not depend on a script finishing: with an empty idle list the house is
// still ready again after 2100 ms.
TEST_F(BuildingTest, WithoutScriptsTheJoyStillEndsAndTheBuildingWorks) {
  cBuilding* house = LoadHouse("state=1\n");
  EXPECT_TRUE(house->scripts[cBuilding::kScriptIdle].Scripts().empty());
  ASSERT_TRUE(OrderAndArrive(*house));
  StepUntilIdle(*house);
  EXPECT_EQ(house->GetState(), Map::kBuildingBuildDone);
  EXPECT_FALSE(house->IsReadyIdle());
  Step(*house, 2100);
  EXPECT_TRUE(house->IsReadyIdle());
}

// The action hint and IsWorkerOperation go together: a house with no upgrades left has no action
// key and takes no worker. The waiting hint is empty, not null, when the house is built.
TEST_F(BuildingTest, HintsFollowTheState) {
  struct Case {
    const char* keys;
    const char* action;
    const char* waiting;
  };
  const Case cases[] = {
      {"state=1\n", "#OBJECT_HINT_BUILD", "#OBJECT_HINT_NOTBUILD"},
      {"state=4\n", "#OBJECT_HINT_REPAIR", "#OBJECT_HINT_BROKEN"},
      {"upgradeLevelMax=1\n", "#OBJECT_HINT_UPGRADE", ""},
      {"upgradeLevelMax=0\n", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    cBuilding* house = LoadHouse(c.keys);
    const char *get = nullptr, *willGet = nullptr, *action = nullptr;
    house->GetHintKeys(get, willGet, action);
    EXPECT_STREQ(get, "#OBJECT_HINT_GET");
    EXPECT_STREQ(willGet, "#OBJECT_HINT_WILLGET");
    EXPECT_STREQ(action, c.action);
    EXPECT_STREQ(house->GetWaitingHint(), c.waiting);
    EXPECT_EQ(house->IsWorkerOperation(), c.action != nullptr);
  }
}

TEST_F(BuildingTest, TheTextAndBinaryRecordsRoundTripWhole) {
  cBuilding* house = LoadHouse(
      "state=4\nisBreak=1\nupgradeLevel=1\nupgradeLevelMax=3\nupgradeTabletDeltaX=7\n"
      "upgradeTabletDeltaY=-3\n");
  house->SaveToIni("saved.ini");
  SaveIniIfLoaded("saved.ini");
  const std::string first = testing_support::ReadFile("saved.ini");
  EXPECT_NE(first.find("upgradeLevel=1"), std::string::npos);
  // This key was not in the section; the save adds it from the building's own value.
  EXPECT_NE(first.find("childScript=data/buildings/icons.ini"), std::string::npos);

  cBuilding* again = Load<cBuilding>(first, "House");
  EXPECT_EQ(again->GetState(), Map::kBuildingBroken);
  EXPECT_EQ(again->upgradeLevel, 1);
  EXPECT_EQ(again->upgradeTabletOffset, (IntPair{7, -3}));
  again->SaveToIni("saved2.ini");
  SaveIniIfLoaded("saved2.ini");
  // A second save after a reload must match the first to the byte, so that no key is lost, added
  // or reordered.
  EXPECT_EQ(testing_support::ReadFile("saved2.ini"), first);

  BinWriter writer;
  house->SaveBinary(writer);
  const std::vector<uint8_t> bytes = writer.Bytes();
  // Only the first size bytes are offered to the reader, which stands in for a file cut short. The
  // two strings come first in the record and are taken off before LoadBinary.
  const auto read = [&](size_t size, cBuilding& into) {
    BinReader reader;
    reader.Assign(bytes.data(), size);
    into.SetType(reader.ReadString());
    into.SetSubType(reader.ReadString());
    return into.LoadBinary(reader);
  };
  cBuilding copy;
  ASSERT_TRUE(read(bytes.size(), copy));
  EXPECT_EQ(copy.upgradeLevel, 1);
  EXPECT_EQ(copy.upgradeLevelMax, 3);
  EXPECT_EQ(copy.GetState(), Map::kBuildingBroken);
  BinWriter rewritten;
  copy.SaveBinary(rewritten);
  EXPECT_EQ(rewritten.Bytes(), bytes);
  // Cuts off the last byte, then 20 bytes, then leaves only 10. The words building and house alone
  // have 13 letters, so the last cut already falls within the strings, and LoadBinary must still
  // report the failure.
  for (size_t cut : {bytes.size() - 1, bytes.size() - 20, size_t{10}}) {
    cBuilding cutShort;
    EXPECT_FALSE(read(cut, cutShort)) << cut;
  }
}

TEST_F(BuildingTest, AnAbsurdLoadedLevelIsHeldAtThree) {
  // The maximum is 3 as well, so the level is held at a value that satisfies both limits.
  cBuilding* house = LoadHouse("upgradeLevelMax=3\nupgradeLevel=2000000000\n");
  EXPECT_EQ(house->upgradeLevel, 3);
}

// AssignWorker does not take in a person who has no home here. Once homeId names the house, the
// trip-finished event with the person and the house in it puts the person inside and starts its
// appear timer.
TEST_F(BuildingTest, APersonComingHomeGoesInside) {
  cBuilding* house = LoadHouse("");
  auto made = Map::MakeMapObject<Map::cPerson>(nullptr);
  auto* person = static_cast<Map::cPerson*>(made.get());
  person->SetId(77);
  map_->AddObject(std::move(made));
  EXPECT_FALSE(house->AssignWorker(77));
  EXPECT_FALSE(person->inHome) << "not its home";
  person->homeId = house->GetId();
  GameEvent arrived(kEventPersonTripFinished);
  arrived.objectId = 77;
  arrived.otherId = house->GetId();
  GetGameEventManager()->Send(arrived);
  EXPECT_TRUE(person->inHome);
  EXPECT_FALSE(person->appearTimer.IsFinished());
}

// Halfway through the build the two looks share the frame: slot 7, unbuilt, is drawn above the
// line and slot 0, built, below it.
TEST_F(BuildingTest, WhileWorkersBuildTheBuiltLookGrowsFromTheBottom) {
  cBuilding* house = LoadHouse("state=1\nanim0=walk\nanim7=walk\n");
  ASSERT_TRUE(OrderAndArrive(*house));
  Step(*house, 1000);  // half of the 2000 ms build
  ASSERT_EQ(house->GetState(), Map::kBuildingBeingBuilt);
  const int marker = 0;
  MapDrawContext context;
  context.target = &marker;
  context.dx = 3;
  const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { house->Draw(context); });
  // Two quads of four corners each. The frame covers x from 95 to 111 and y from 196 to 204, where
  // 103 is x=100 plus the drawing offset of 3, and half the work puts the dividing line at 200.
  ASSERT_EQ(v.size(), 8u);
  // The unbuilt look's top half, then the built look's bottom half of the
  // 16 x 8 frame centred on (103, 200).
  EXPECT_EQ(v[0].x, 95.0f);
  EXPECT_EQ(v[0].y, 196.0f);
  EXPECT_EQ(v[2].y, 200.0f);
  EXPECT_EQ(v[4].y, 200.0f);
  EXPECT_EQ(v[6].y, 204.0f);
}

}  // namespace
