// Bonuses: the life time and its pause while workers walk, what may be
// harvested, what a pick-up hands over and announces, the fade-in, the work
// effect by worker type, and the map files.
#include "game/objects/bonuses/bonus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bonuses_fixture.h"
#include "game/rules/bin_stream.h"
#include "support/test_support.h"

namespace {

using bonuses_test::BonusesTest;
using Map::cBonus;

// Loads a bonus from a small map.ini text, orders it, lets its worker arrive and steps the map in
// 25 ms ticks, checking after each stage what the bonus, the store, the worker and the event bus
// show. The section text is built here with the case's own keys appended last, so a repeated key
// such as Person_Get_Resource_Time takes the case's value. Loops over cases tear the map down at
// the end of each pass, because the next pass loads a section with the same tag and looks it up by
// that tag. Journals collect from their construction on, so where one is created decides which
// events a test can see.
std::string Sack(const std::string& extra) {
  return "[Sack]\ntype=bonus\nsubType=food\nx=300\ny=200\nlayer=4\nanim0=walk\n"
         "resource=Food\nresourceValue=7\nPerson_Get_Resource_Time=1000\n" +
         extra;
}

class BonusTest : public BonusesTest {
 protected:
  cBonus* LoadSack(const std::string& extra) { return LoadMap<cBonus>(Sack(extra), "Sack"); }
  // Asks the map by id and not through the pointer, since the object may already be destroyed.
  // Tests therefore copy the id while the bonus is still alive.
  bool Present(int32_t id) const { return map_->FindById(id) != nullptr; }
};

// A life time of 0 means no limit. For 3000 the bonus is still there at 2975 ms and gone at 3000.
TEST_F(BonusTest, ALifeTimeRemovesAnUnorderedBonusAtOnceWhenItEnds) {
  struct Case {
    int32_t lifeTime;
    int32_t goneAfter;  // ms after linking; 0: never within 10 s
  };
  for (const Case& c : {Case{0, 0}, Case{3000, 3000}}) {
    SCOPED_TRACE(c.lifeTime);
    cBonus* sack = LoadSack("lifeTime=" + std::to_string(c.lifeTime) + "\n");
    ASSERT_NE(sack, nullptr);
    const int32_t id = sack->GetId();
    if (c.goneAfter == 0) {
      Step(10000);
      EXPECT_TRUE(Present(id));
      EXPECT_FALSE(sack->IsFading());
    } else {
      // Stops one 25 ms tick before the end, so the next tick alone decides the removal.
      Step(c.goneAfter - 25);
      ASSERT_TRUE(Present(id));
      // Full alpha one tick before the end shows that no fade-out leads up to the removal.
      EXPECT_EQ(sack->GetAppearAlpha(), 255);
      Step(25);
      EXPECT_FALSE(Present(id)) << "no fade-out";
    }
    map_->Teardown();
  }
}

// Only the time without a called worker counts: 2000 ms before the order, none of the 5000 ms of
// walking, then 975 + 25 ms after the cancel, which makes 3000 in all.
TEST_F(BonusTest, TheLifeTimeHoldsWhileTheWorkerWalksAndRunsOnWhenTheOrderIsTakenBack) {
  cBonus* sack = LoadSack("lifeTime=3000\n");
  const int32_t id = sack->GetId();
  Step(2000);
  ASSERT_TRUE(sack->RequestOperation(true));
  // The worker is called but never assigned, so for the map it stays on its way and the clock is
  // held.
  sack->CallWorkers();
  Step(5000);
  ASSERT_TRUE(Present(id)) << "the worker is still on its way";
  sack->CancelOperation();
  Step(975);
  EXPECT_TRUE(Present(id));
  Step(25);
  EXPECT_FALSE(Present(id));
}

// The order is paid when it is taken, 20 - 3 = 17 Food, and CallWorkers is not used, so the life
// time goes on running while the order waits. Its end removes the bonus and puts the 3 back.
TEST_F(BonusTest, ALifeTimeEndingWhileThePaidOrderWaitsGivesTheCostBack) {
  cBonus* sack = LoadSack("lifeTime=1000\nPerson_Get_Resource_Time_Food=3\n");
  const int32_t id = sack->GetId();
  ASSERT_TRUE(sack->RequestOperation(true));
  EXPECT_EQ(store->amounts[kResourceFood], 17);
  rules_fixture::EventJournal deleted({kEventObjectDeleted});
  Step(1000);
  EXPECT_FALSE(Present(id));
  EXPECT_EQ(store->amounts[kResourceFood], 20);
  ASSERT_EQ(deleted.events.size(), 1u) << "the queue learns the object went";
}

// A kind whose harvest flag is 0 and a level with no store at all end the same way: operation
// state 3, a refused order and the hint that it cannot be harvested.
TEST_F(BonusTest, AKindTheLevelMayNotHarvestIsBlockedAndRefused) {
  struct Case {
    const char* name;
    bool withStore;
  };
  for (const Case& c : {Case{"harvest flag 0", true}, Case{"no store", false}}) {
    SCOPED_TRACE(c.name);
    if (c.withStore) {
      store = CreateResourceStore();
      store->amounts = {{0, 20, 20, 20}};
      store->harvestEnabled[kResourceFood] = 0;
    } else {
      // The store pointer must not be used after this until CreateResourceStore sets it again
      // below.
      DestroyResourceStore();
    }
    cBonus* sack = LoadSack("");
    EXPECT_EQ(sack->GetOperationState(), 3);
    rules_fixture::EventJournal journal({kEventBonusPicked, kEventWorkOrdered});
    EXPECT_FALSE(sack->RequestOperation(true));
    // Both events go out even though the order is refused, the work order first and the pick with
    // the resource kind second.
    ASSERT_EQ(journal.Ids(), (std::vector<int>{kEventWorkOrdered, kEventBonusPicked}));
    EXPECT_EQ(journal.events[1].kind, kResourceFood);
    EXPECT_EQ(sack->operation.state, Game::PersonOperation::kIdle);
    EXPECT_STREQ(sack->GetCantStartHint(), "#OBJECT_HINT_CANT_HARVERST");
    map_->Teardown();
  }
  // A bonus that gives nothing may always be cleared.
  store = CreateResourceStore();
  store->harvestEnabled[kResourceFood] = 0;
  // No resource key is given, so the Food flag set to 0 just above has nothing to forbid.
  cBonus* stone = LoadMap<cBonus>("[Stone]\ntype=bonus\nsubType=stone\nanim0=walk\n", "Stone");
  EXPECT_TRUE(stone->IsHarvestable());
  EXPECT_TRUE(stone->RequestOperation(true));
}

// The worker holds the cargo as soon as it arrives, before any work time has passed. The event
// comes when the work ends, and only then does the bonus start to fade and stop being an obstacle
// and clickable.
TEST_F(BonusTest, APickUpHandsTheCargoOverFadesOutAndAnnouncesWhatItGave) {
  struct Case {
    const char* keys;
    int kind;  // the cargo; 4 none
    int event;
    int otherEvent;
  };
  const Case cases[] = {
      {"resource=Food\nresourceValue=7\n", kResourceFood, kEventSourceHarvested,
       kEventCreatureDrivenAway},
      {"resource=Gold\nresourceValue=7\n", kResourceGold, kEventSourceHarvested,
       kEventCreatureDrivenAway},
      {"", kResourceNone, kEventCreatureDrivenAway, kEventSourceHarvested},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    cBonus* sack = LoadMap<cBonus>(
        std::string("[Sack]\ntype=bonus\nsubType=heap\nx=300\ny=200\nanim0=walk\n"
                    "Person_Get_Resource_Time=1000\nobstacleXS=10\nobstacleYS=10\n") +
            c.keys,
        "Sack");
    // Set by hand so that the later IsObstacle check proves the pick-up cleared it, not that it
    // was never set.
    sack->SetObstacle(true);
    const int32_t id = sack->GetId();
    // The event of the other outcome is watched too, so a count of one also proves that the wrong
    // one was not sent.
    rules_fixture::EventJournal journal({c.event, c.otherEvent});
    ASSERT_TRUE(OrderAndArrive(*sack));
    ASSERT_EQ(sack->operation.workers.Count(), 1);
    // The worker is looked up by the id in the operation, because the fake workers keep counting
    // up from 100 across the cases. An unknown id would silently create an empty person here.
    const bonuses_test::FakePerson& worker = workers.people[sack->operation.workers.At(0)];
    EXPECT_EQ(worker.cargoKind, c.kind);
    EXPECT_EQ(worker.cargoAmount, c.kind == kResourceNone ? 0 : 7);
    // 1200 ms leaves room for the 1000 ms of work plus a few ticks.
    ASSERT_TRUE(StepUntil([&] { return !journal.events.empty(); }, 1200));
    ASSERT_EQ(journal.events.size(), 1u);
    const GameEvent& e = journal.events[0];
    EXPECT_EQ(e.id, c.event);
    EXPECT_EQ(e.tag, GetNameId("Sack"));
    EXPECT_EQ(e.x, 300);
    EXPECT_EQ(e.y, 200);
    if (c.event == kEventSourceHarvested) {
      EXPECT_EQ(e.objectId, id);
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_EQ(e.amount, 7);
    } else {
      EXPECT_EQ(e.value1, 1);
    }
    EXPECT_TRUE(sack->IsPicked());
    EXPECT_FALSE(sack->IsObstacle());
    EXPECT_FALSE(sack->HasFlag(Map::kFlagClickable));
    // Measured from the tick that announced the pick-up, the bonus must be there after 475 ms and
    // gone after 525, which brackets the 500 ms fade.
    Step(475);
    EXPECT_TRUE(Present(id)) << "the 500 ms fade-out";
    Step(50);
    EXPECT_FALSE(Present(id));
    map_->Teardown();
  }
}

// OnPickedUp decides whether the bonus leaves. The harvest is announced once either way, but when
// the override returns false the bonus is not marked as picked and stays on the map.
TEST_F(BonusTest, AnotherWorkAnimationLeavesThePickUpToTheClass) {
  // A class that stays on the map after its pick-up.
  struct Stays : cBonus {
    bool OnPickedUp() override {
      ++pickedUp;
      return false;
    }
    int pickedUp = 0;
  };
  // Built by hand because the factory would not create this local class for type=bonus. The steps
  // below replace what loading and linking do, and the raw pointer stays usable because the map
  // takes over the same object.
  Map::ObjectPtr owned = Map::MakeMapObject<Stays>(nullptr);
  auto* stays = static_cast<Stays*>(owned.get());
  WriteIni("map.ini", Sack("personVisibleState=11\n"));
  ASSERT_TRUE(stays->LoadFromIni("map.ini", "Sack"));
  stays->SetId(7);
  map_->AddObject(std::move(owned));
  stays->RegisterInModel(*GetGameEventManager());
  stays->AfterLoad();
  rules_fixture::EventJournal journal({kEventSourceHarvested});
  ASSERT_TRUE(OrderAndArrive(*stays));
  ASSERT_TRUE(StepUntil([&] { return stays->pickedUp > 0; }, 1200));
  EXPECT_EQ(stays->pickedUp, 1);
  EXPECT_FALSE(stays->IsPicked());
  EXPECT_EQ(journal.events.size(), 1u);
  // Another whole work time passes to show that the pick-up does not repeat.
  Step(1000);
  EXPECT_TRUE(Present(7));
  EXPECT_EQ(stays->pickedUp, 1);
}

// Alpha grows in proportion to the time over 2000 ms: 1000 / 2000 * 255 = 127.5, shown as 128. At
// 1975 ms it is still below 255, and after 2000 it stays there.
TEST_F(BonusTest, ASmoothBonusFadesInOverTwoSeconds) {
  cBonus* sack = LoadSack("isSmoothAppear=1\n");
  EXPECT_EQ(sack->GetAppearAlpha(), 0);
  Step(1000);
  EXPECT_EQ(sack->GetAppearAlpha(), 128);
  Step(975);
  EXPECT_LT(sack->GetAppearAlpha(), 255);
  Step(25);
  EXPECT_EQ(sack->GetAppearAlpha(), 255);
  Step(1000);
  EXPECT_EQ(sack->GetAppearAlpha(), 255);
}

// Every effect must be on the map right after the arrival, before a single step. For an ordinary
// worker 500 ms is the last time that gives the collecting effect, and 501 gives dust and the
// progress event. With personVisibleState=11 even 200 ms gives dust.
TEST_F(BonusTest, TheWorkEffectFollowsTheWorkerTypeAndTheWorkTime) {
  struct Case {
    const char* keys;
    const char* effect;  // null: none
    int32_t layer;       // of the effect; the sack's is 4
    // The fake effect starts with 0, so -1 shows that SetDuration was called with it.
    int32_t duration;
    // The warrior's effect stays in the sack's own layer 4 but sits one pixel lower, at 201; the
    // other effects keep y=200 and go one layer up.
    int32_t y;
    int event;  // 0: none
  };
  const Case cases[] = {
      {"Person_Get_Resource_Time=500\n", "ResourceCollecting", 5, -1, 200, 0},
      {"Person_Get_Resource_Time=501\n", "ObstacleDust", 5, 501, 200, kEventProgressWorkStarted},
      {"workerType=Worker\npersonVisibleState=11\nPerson_Get_Resource_Time=200\n", "ObstacleDust",
       5, 200, 200, kEventProgressWorkStarted},
      {"personVisibleState=3\n", nullptr, 0, 0, 0, 0},
      {"workerType=Warrior\n", "WarriorAttack", 4, -1, 201, kEventWarriorAttacked},
      {"workerType=Exorcist\n", "ExorcistSpell", 5, -1, 200, kEventExorcistCast},
      {"workerType=Cracksman\n", nullptr, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    cBonus* sack = LoadSack(c.keys);
    rules_fixture::EventJournal journal(
        {kEventProgressWorkStarted, kEventWarriorAttacked, kEventExorcistCast});
    ASSERT_TRUE(OrderAndArrive(*sack));
    // Searches the whole map, so the teardown after each case is what keeps an earlier effect from
    // being found here.
    bonuses_test::FakeEffect* effect = LastEffect();
    if (!c.effect) {
      EXPECT_EQ(effect, nullptr);
      EXPECT_TRUE(journal.events.empty());
    } else {
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(effect->name, c.effect);
      EXPECT_EQ(effect->GetLayer(), c.layer);
      EXPECT_EQ(effect->duration, c.duration);
      EXPECT_TRUE(effect->started);
      EXPECT_EQ(effect->GetIntPosition(), (IntPair{300, c.y}));
      if (c.event == 0) {
        EXPECT_TRUE(journal.events.empty());
      } else {
        ASSERT_EQ(journal.events.size(), 1u);
        const GameEvent& e = journal.events[0];
        EXPECT_EQ(e.id, c.event);
        if (c.event == kEventProgressWorkStarted) {
          EXPECT_EQ(e.objectId, sack->GetId());
          EXPECT_EQ(e.otherId, sack->GetId());
          EXPECT_EQ(e.value1, c.duration);
        } else {
          EXPECT_EQ(e.x, 300);
          EXPECT_EQ(e.y, 200);
        }
      }
    }
    map_->Teardown();
  }
}

// 46 is the last level on which the order sets deliverAll; on 47 the same warrior order leaves it
// off.
TEST_F(BonusTest, SpecialWorkersGoHomeAfterABonusOnTheEarlierLevels) {
  for (int level : {46, 47}) {
    SCOPED_TRACE(level);
    GetPlayerProfile().Current().level = level;
    cBonus* sack = LoadSack("workerType=Warrior\n");
    ASSERT_TRUE(sack->RequestOperation(true));
    EXPECT_EQ(sack->operation.deliverAll, level <= 46);
    EXPECT_EQ(sack->operation.returnAnimation, 3) << "Food is carried in a bag";
    map_->Teardown();
  }
}

TEST_F(BonusTest, HintsAndResourcesForTheOrder) {
  cBonus* sack = LoadSack("Person_Get_Resource_Time_Ore=4\n");
  ResourceAmounts gain, spend, willGet;
  EXPECT_TRUE(sack->HasResourcesForOperation(gain, spend, willGet));
  EXPECT_EQ(gain, (ResourceAmounts{{0, 7, 0, 0}}));
  EXPECT_EQ(spend, (ResourceAmounts{{0, 0, 4, 0}}));
  EXPECT_EQ(willGet, ResourceAmounts{});
  // The third key starts as a non-null text, so the null check below proves that GetHintKeys
  // really writes it.
  const char *a = nullptr, *b = nullptr, *c = "x";
  sack->GetHintKeys(a, b, c);
  EXPECT_STREQ(a, "#OBJECT_HINT_GET");
  EXPECT_STREQ(b, "#OBJECT_HINT_SPEND");
  EXPECT_EQ(c, nullptr);
  // Ore drops to 3, one less than the 4 the work costs.
  store->amounts = {{0, 20, 3, 20}};
  EXPECT_FALSE(sack->HasResourcesForOperation(gain, spend, willGet));
  EXPECT_EQ(sack->As<IModelBonus>()->GetBonusKind(), kResourceFood);
}

// Checks the binary record byte for byte and the text file as a whole, by loading each one and
// saving it again.
TEST_F(BonusTest, TheMapFilesRoundTripWhole) {
  cBonus* sack = LoadSack("lifeTime=2500\nisSmoothAppear=1\nsoundKey=sack_sounds\nname=#SACK\n");
  BinWriter first;
  sack->SaveBinary(first);
  // A kind no rule knows (a damaged map.bin) is kept as read.
  std::vector<uint8_t> bytes = first.Bytes();
  // The bonus's own fields as they should end the record: kind, amount, life time, smooth flag and
  // sound key. The kind is deliberately 9 and not that of Food, so the comparison skips its first
  // 4 bytes, and the copy after it writes the 9 into the record.
  const std::vector<uint8_t> tail = [&] {
    BinWriter w;
    w.WriteInt(9);
    w.WriteInt(7);
    w.WriteInt(2500);
    w.WriteInt(1);
    w.WriteString("sack_sounds");
    return w.Bytes();
  }();
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin() + 4, tail.end(), bytes.end() - (tail.size() - 4)));
  std::copy(tail.begin(), tail.begin() + 4, bytes.end() - tail.size());

  // The type and subtype strings stand first in the record and are read here, because LoadBinary
  // continues after them.
  const auto reload = [](const std::vector<uint8_t>& record, bool* ok) {
    BinReader reader;
    reader.Assign(record.data(), record.size());
    Map::ObjectPtr object = Map::MakeMapObject<cBonus>(nullptr);
    object->SetType(reader.ReadString());
    object->SetSubType(reader.ReadString());
    *ok = object->LoadBinary(reader);
    return object;
  };
  bool ok = false;
  Map::ObjectPtr odd = reload(bytes, &ok);
  ASSERT_TRUE(ok);
  auto* oddBonus = static_cast<cBonus*>(odd.get());
  // The raw 9 is kept for saving, while the rules see it as no resource, which also makes the
  // bonus harvestable.
  EXPECT_EQ(oddBonus->GetStoredKind(), 9);
  EXPECT_EQ(oddBonus->GetResourceKind(), kResourceNone);
  EXPECT_TRUE(oddBonus->IsHarvestable());
  BinWriter again;
  oddBonus->SaveBinary(again);
  EXPECT_TRUE(again.Bytes() == bytes);
  // Cut anywhere inside the bonus's own fields, the record does not load.
  for (size_t cut : {size_t{1}, size_t{5}, size_t{14}}) {
    const std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - cut);
    reload(shortened, &ok);
    EXPECT_FALSE(ok) << cut;
  }

  sack->SaveToIni("saved.ini");
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  const std::string saved = testing_support::ReadFile("saved.ini");
  // The childScript key was never in the loaded section; the save writes it from the bonus's own
  // value.
  for (const char* line : {"resource=Food", "resourceValue=7", "lifeTime=2500", "isSmoothAppear=1",
                           "childScript=data/bonus/icons.ini", "soundKey=sack_sounds"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  // Made without the factory, so the tag, type and subtype have to be set by hand before the
  // second save can match the first.
  Map::ObjectPtr copy = Map::MakeMapObject<cBonus>(nullptr);
  copy->SetTag("Sack");
  copy->SetType("bonus");
  copy->SetSubType("food");
  ASSERT_TRUE(copy->LoadFromIni("saved.ini", "Sack"));
  copy->SaveToIni("again.ini");
  ASSERT_GT(SaveIniIfLoaded("again.ini"), 0u);
  EXPECT_EQ(testing_support::ReadFile("again.ini"), saved);
}

}  // namespace
