// The resource store: clamping to the level's maxima, the events of every
// change in their order, spending that never goes below 0, and the developer
// flag that makes resources plentiful.
#include "game/rules/resource_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "rules_fixture.h"

namespace {

using rules_fixture::EventJournal;

// Changes a ResourceStore step by step and checks the amounts left and the events sent, in their
// order. SetUp gives small maxima (20 workers, 30 food, 40 ore, 50 gold) and then subscribes a
// journal to the store's events. The base SetUp has to run first, because it destroys the event
// manager and any subscription with it. Tests that look at one step alone clear the journal's
// events before it.
class ResourceStoreTest : public rules_fixture::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    store.SetLevelMax({{20, 30, 40, 50}});
    journal.emplace(std::initializer_list<int>{kEventIncomeChanged, kEventStoreChanged,
                                               kEventResourcesAdded, kEventResourcesSpent,
                                               kEventAllResourcesFull, kEventResourceFull});
  }
  ResourceStore store;
  // Optional, so that it can be made in SetUp. A plain member would subscribe before the base
  // SetUp destroys the event manager and would then hear nothing.
  std::optional<EventJournal> journal;  // on the bus the fixture makes
};

TEST_F(ResourceStoreTest, AddClampsToTheMaximumAndReportsTheAmountGiven) {
  store.amounts[kResourceFood] = 25;
  // 25 + 10 = 35 is cut to 30. Event 116 names the kind that is full, then 75 reports the changed
  // store and 76 the addition.
  store.Add(kResourceFood, 10, true, 7, 8);
  EXPECT_EQ(store.amounts[kResourceFood], 30);
  ASSERT_EQ(journal->Ids(), (std::vector<int>{116, 75, 76}));
  EXPECT_EQ(journal->events[0].kind, kResourceFood);
  const GameEvent& added = journal->events[2];
  EXPECT_EQ(added.kind, kResourceFood);
  EXPECT_EQ(added.amount, 10);  // not clamped
  EXPECT_EQ(added.x, 7);
  EXPECT_EQ(added.y, 8);
  // value1 carries the gathered flag: 1 for true here, 0 for the refund below.
  EXPECT_EQ(added.value1, 1);

  // A refund is not gathered; a negative amount may leave a negative amount.
  store.Add(kResourceGold, -3, false, 0, 0);
  EXPECT_EQ(store.amounts[kResourceGold], -3);
  EXPECT_EQ(journal->events.back().value1, 0);
}

TEST_F(ResourceStoreTest, FullGoodsAreReportedAfterEveryAddition) {
  store.amounts[kResourceOre] = 40;
  // The check for full goods looks at all goods, not just the kind added. Gold is at 1 of 50, yet
  // ore at 40 of 40 is reported.
  store.Add(kResourceGold, 1, false, 0, 0);  // Ore was full before
  EXPECT_EQ(journal->Ids(), (std::vector<int>{116, 75, 76}));
  EXPECT_EQ(journal->events[0].kind, kResourceOre);

  journal->events.clear();
  store.amounts[kResourceFood] = 30;
  store.Add(kResourceGold, 60, false, 0, 0);
  // Gold reaches 1 + 60, cut to 50, so all three goods are full. Each is named in kind order, and
  // a single 115 follows for all of them together.
  ASSERT_EQ(journal->Ids(), (std::vector<int>{116, 116, 116, 115, 75, 76}));
  EXPECT_EQ(journal->events[0].kind, kResourceFood);
  EXPECT_EQ(journal->events[1].kind, kResourceOre);
  EXPECT_EQ(journal->events[2].kind, kResourceGold);
  EXPECT_EQ(journal->events[3].value1, 0);

  // Workers fill up without speaking of goods.
  journal->events.clear();
  // The goods are still full here, so adding workers must skip the full check altogether, not just
  // find nothing to report.
  store.Add(kResourceWorker, 100, true, 0, 0);
  EXPECT_EQ(store.amounts[kResourceWorker], 20);
  EXPECT_EQ(journal->Ids(), (std::vector<int>{75, 76}));
}

TEST_F(ResourceStoreTest, ExtraCapacityRaisesGoodsButNotWorkers) {
  EXPECT_EQ(store.GetMax(kResourceFood), 30);
  store.SetExtraCapacity(20);
  store.SetExtraCapacity(20);  // set, not added
  EXPECT_EQ(store.GetMax(kResourceFood), 50);
  EXPECT_EQ(store.GetMax(kResourceGold), 70);
  EXPECT_EQ(store.GetMax(kResourceWorker), 20);
  EXPECT_EQ(store.GetMax(kResourceNone), 20);
  // Each kind is cut to its own maximum: 100 workers to 20, 100 food to 30 + 20 = 50. The entry of
  // -5 is passed over, whereas a single Add would apply a negative amount.
  store.AddAll({{100, 100, 0, -5}}, 0, 0);
  EXPECT_EQ(store.amounts, (ResourceAmounts{{20, 50, 0, 0}}));

  store.ClearLevelMax();
  // -1 stands for no limit, and the extra capacity of 20 is not added to it. The next Add
  // therefore reaches 50 + 1000 = 1050 and reports nothing as full.
  EXPECT_EQ(store.GetMax(kResourceFood), -1);
  journal->events.clear();
  store.Add(kResourceFood, 1000, false, 0, 0);
  EXPECT_EQ(store.amounts[kResourceFood], 1050);
  EXPECT_EQ(journal->Ids(), (std::vector<int>{75, 76}));
}

TEST_F(ResourceStoreTest, SpendingSendsTwoEventsPerKindAndFloorsAtZero) {
  store.amounts = {{1, 3, 9, 9}};
  // Kinds that cost 0 send no events, so only food and gold give a pair. Food goes from 3 to 0,
  // not to -2, and gold from 9 to 7.
  store.SpendAll({{0, 5, 0, 2}});
  EXPECT_EQ(store.amounts, (ResourceAmounts{{1, 0, 9, 7}}));
  ASSERT_EQ(journal->Ids(), (std::vector<int>{75, 77, 75, 77}));
  EXPECT_EQ(journal->events[1].kind, kResourceFood);
  EXPECT_EQ(journal->events[1].amount, 5);  // the cost, not what was there
  EXPECT_EQ(journal->events[1].value1, 1);
  EXPECT_EQ(journal->events[3].kind, kResourceGold);
  EXPECT_EQ(journal->events[3].amount, 2);

  journal->events.clear();
  store.Subtract(kResourceWorker, 4);
  EXPECT_EQ(store.amounts[kResourceWorker], 0);
  EXPECT_EQ(journal->Ids(), (std::vector<int>{75, 77}));
}

TEST_F(ResourceStoreTest, IncomeAndBadKindsTouchNothingElse) {
  store.AddIncome(kResourceOre, 3);
  store.AddIncome(kResourceOre, -1);
  EXPECT_EQ(store.income[kResourceOre], 2);
  ASSERT_EQ(journal->Ids(), (std::vector<int>{74, 74}));
  EXPECT_EQ(journal->events[0].kind, kResourceOre);
  // The income event names the kind but carries no amount; a listener has to read the income from
  // the store.
  EXPECT_EQ(journal->events[0].amount, 0);

  // Kinds outside the four real ones, kResourceNone among them, change no amount.
  store.Add(9, 5, false, 0, 0);
  store.Add(-1, 5, false, 0, 0);
  store.Subtract(kResourceNone, 5);
  EXPECT_EQ(store.amounts, ResourceAmounts{});
  EXPECT_EQ(store.amounts[kResourceNone], 0);
}

// Maxima, incomes and amounts from data files may be anything: sums stop at
// the ends of the int range instead of wrapping round to the other sign.
TEST_F(ResourceStoreTest, HugeValuesSaturate) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  store.SetLevelMax({{kMax, kMax, kMax, 10}});
  store.extraCapacity = 100;
  // kMax + 100 stays at kMax. Wrapped round, it would be a negative maximum.
  EXPECT_EQ(store.GetMax(kResourceFood), kMax);
  store.Add(kResourceFood, kMax - 5, false, 0, 0);
  store.Add(kResourceFood, kMax, false, 0, 0);
  EXPECT_EQ(store.amounts[kResourceFood], kMax);
  // With the maxima gone, only the int range itself limits the amounts that follow.
  store.ClearLevelMax();
  store.Add(kResourceOre, kMin, false, 0, 0);
  store.Add(kResourceOre, -10, false, 0, 0);
  EXPECT_EQ(store.amounts[kResourceOre], kMin);
  store.amounts[kResourceGold] = 5;
  // Taking away the smallest int is an addition of 2147483648, which does not fit in an int, so
  // the result stops at kMax.
  store.Subtract(kResourceGold, kMin);
  EXPECT_EQ(store.amounts[kResourceGold], kMax);
  store.AddIncome(kResourceFood, kMax);
  store.AddIncome(kResourceFood, kMax);
  EXPECT_EQ(store.income[kResourceFood], kMax);
  store.AddIncome(kResourceOre, kMin);
  store.AddIncome(kResourceOre, kMin);
  EXPECT_EQ(store.income[kResourceOre], kMin);
}

TEST_F(ResourceStoreTest, LevelStartGivesGoodsAndClosesHarvests) {
  // Workers are not handed out here, so the 7 is ignored, and 99 gold is cut to 50. A 0 in the
  // second list closes the harvest of that good: ore is closed, while the worker slot stays 1 in
  // spite of its 0.
  store.FillAtLevelStart({{7, 10, 0, 99}}, {{0, 1, 0, 1}});
  EXPECT_EQ(store.amounts, (ResourceAmounts{{0, 10, 0, 50}}));
  EXPECT_EQ(std::vector<int>(store.harvestEnabled, store.harvestEnabled + 4),
            (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(ResourceStoreTest, ManyResourcesFillTheStoreAndMakeWorkFree) {
  // The flag has to be set before the store is filled, because FillAtLevelStart acts on it.
  SetDeveloperFlag(Game_Many_Resources, 1);
  store.SetLevelMax({{20, 300, 1000, 2000}});
  store.FillAtLevelStart({{0, 1, 1, 1}}, {});
  // The starting amounts of 1 give way to 500 of each good or its maximum if lower, which is 300
  // for food. The empty harvest list closes nothing while the flag is on.
  EXPECT_EQ(store.amounts, (ResourceAmounts{{0, 300, 500, 500}}));
  EXPECT_EQ(store.harvestEnabled[kResourceOre], 1);

  journal->events.clear();
  // With the flag on, spending neither lowers an amount nor sends an event.
  store.SpendAll({{1, 1, 1, 1}});
  store.Subtract(kResourceFood, 1);
  EXPECT_TRUE(journal->events.empty());
  EXPECT_EQ(store.amounts, (ResourceAmounts{{0, 300, 500, 500}}));

  store.SetExtraCapacity(5);
  // Raising the capacity fills up again: ore and gold go from 500 to 1000, below their new maxima
  // of 1005 and 2005, and food stops at 300 + 5.
  EXPECT_EQ(store.amounts, (ResourceAmounts{{0, 305, 1000, 1000}}));
}

TEST_F(ResourceStoreTest, EventsAreDroppedWithoutABus) {
  // From here on there is no event manager. The amounts must still change, 5 - 1 = 4, and the
  // journal's destructor copes with the missing manager.
  DestroyGameEventManager();
  store.Add(kResourceFood, 5, true, 0, 0);
  store.SpendAll({{0, 1, 0, 0}});
  EXPECT_EQ(store.amounts[kResourceFood], 4);
}

TEST_F(ResourceStoreTest, TheLevelStoreIsOneGlobal) {
  EXPECT_EQ(GetResourceStore(), nullptr);
  ResourceStore* first = CreateResourceStore();
  first->amounts[kResourceFood] = 3;
  // Creating again puts a new, empty store in place of the first, with no maxima set. The test
  // does not use the first pointer after this.
  ResourceStore* second = CreateResourceStore();
  EXPECT_EQ(GetResourceStore(), second);
  EXPECT_EQ(second->amounts[kResourceFood], 0);
  EXPECT_EQ(second->GetMax(kResourceFood), -1);
  DestroyResourceStore();
  EXPECT_EQ(GetResourceStore(), nullptr);
}

}  // namespace
