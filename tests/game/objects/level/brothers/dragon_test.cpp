// The dragon: orders wait under the dome and after it with their hints; the
// rain wakes it, and a late dome event never puts it back to sleep; it is
// beaten only when a worker stands at every support point, 104 first and
// 210 580 ms later, each once; without a worker or barn of its type no
// order is taken.
#include "game/objects/level/brothers/dragon.h"

#include "brothers_fixture.h"

namespace brothers_test {
namespace {

using DragonTest = BrothersTest;

std::string Dragon(int supports) {
  std::string keys = "supportsAmount=" + std::to_string(supports) +
                     "\nsupportX=-50\nsupportY=60\nsupport1X=0\nsupport1Y=80\n"
                     "support2X=50\nsupport2Y=60\nPerson_Repair_Time=1000\n"
                     "Person_Repair_Time_Gold=3\n";
  return Section("Dragon", "dragon", keys);
}

TEST_F(DragonTest, OrdersWaitUntilTheDomeHasFallenAndTheRainHasComeInThatOrderOnly) {
  LoadMap(Dragon(1));
  auto* dragon = Tagged<Map::cDragon>("Dragon");
  ASSERT_NE(dragon, nullptr);
  const struct {
    int event;  // 0: none
    int state;
    const char* hint;
  } steps[] = {{0, Map::cDragon::kUnderDome, "#DRAGON_HINT_UNDER_THE_DOME"},
               {kEventDomeChanged, Map::cDragon::kDomeBroken, "#DRAGON_HINT_NORMAL"},
               {kEventWaterBrotherCast, Map::cDragon::kAwake, nullptr},
               // The dome repeats its event on every extra hit.
               {kEventDomeChanged, Map::cDragon::kAwake, nullptr}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.event);
    if (step.event) SendGameEvent(GameEvent(step.event));
    EXPECT_EQ(dragon->state, step.state);
    EXPECT_STREQ(dragon->GetWaitingHint(), step.hint);
    if (step.state < Map::cDragon::kAwake) {
      // Refused with the sign where it was clicked.
      const int32_t refusals = dragon->refusalCount;
      EXPECT_FALSE(Order(*dragon));
      EXPECT_EQ(dragon->refusalCount, refusals + 1);
      EXPECT_EQ(dragon->operation.state, Game::PersonOperation::kIdle);
      EXPECT_EQ(store_->amounts[kResourceGold], 50);
    }
  }
  EXPECT_TRUE(dragon->HasFlag(Map::kFlagClickable));
  // Woken, it shows its waking look half a second later and holds it.
  EXPECT_EQ(MsUntil([&] { return dragon->GetCurrentAnimation() == Map::cDragon::kWaking; }), 500);
  StepMs(2000);
  EXPECT_EQ(dragon->GetCurrentAnimation(), Map::cDragon::kWaking);
  EXPECT_TRUE(Order(*dragon));
  EXPECT_EQ(store_->amounts[kResourceGold], 47);
}

TEST_F(DragonTest, ItIsBeatenOnlyAtTheLastSupportPointsArrival) {
  for (int supports = 1; supports <= 3; ++supports) {
    SCOPED_TRACE(supports);
    StartLevel();
    workers.homeId = AddPlain("building", "barn", 100, 600)->GetId();
    LoadMap(Dragon(supports));
    auto* dragon = Tagged<Map::cDragon>("Dragon");
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->workersNeeded, supports);
    SendGameEvent(GameEvent(kEventDomeChanged));
    SendGameEvent(GameEvent(kEventWaterBrotherCast));
    ASSERT_TRUE(Order(*dragon));
    ASSERT_EQ(dragon->operation.workers.Count(), supports);
    const std::vector<int32_t> ids(dragon->operation.workers.begin(),
                                   dragon->operation.workers.end());
    rules_fixture::EventJournal journal({kEventCreatureDrivenAway, kEventDragonDefeated});
    for (int32_t id : ids) {
      EXPECT_NE(dragon->state, Map::cDragon::kBeaten);
      dragon->AssignWorker(id);
      StepMs(100);
    }
    EXPECT_EQ(dragon->state, Map::cDragon::kBeaten);
    ASSERT_EQ(journal.Ids(), std::vector<int>{kEventCreatureDrivenAway});
    EXPECT_EQ(journal.events[0].value1, 1);
    EXPECT_EQ(journal.events[0].tag, dragon->GetTag());
    // 580 ms after the last arrival, at the step that reaches it.
    EXPECT_EQ(MsUntil([&] { return journal.events.size() == 2; }), 600 - 100);
    EXPECT_EQ(journal.events[1].id, kEventDragonDefeated);
    EXPECT_EQ(journal.events[1].objectId, dragon->GetId());
    EXPECT_EQ(dragon->GetCurrentAnimation(), Map::cDragon::kBeatenLook);
    EXPECT_EQ(SpawnedEffects(), std::vector<std::string>{"DragonDead"});
    StepMs(3000);
    EXPECT_EQ(journal.events.size(), 2u);
    EXPECT_TRUE(dragon->finished);
    EXPECT_FALSE(dragon->RequestOperation(true));
    EXPECT_FALSE(dragon->IsDeleted());
  }
}

TEST_F(DragonTest, WithoutABarnForItsWorkersTheOrderIsRefusedWithTheNoPathHint) {
  workers.homeId = -1;
  LoadMap(Dragon(2));
  auto* dragon = Tagged<Map::cDragon>("Dragon");
  ASSERT_NE(dragon, nullptr);
  SendGameEvent(GameEvent(kEventDomeChanged));
  SendGameEvent(GameEvent(kEventWaterBrotherCast));
  EXPECT_FALSE(dragon->HasPathForWorkers(true, false));
  rules_fixture::EventJournal journal({kEventNoPath});
  EXPECT_FALSE(Order(*dragon));
  EXPECT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(dragon->operation.state, Game::PersonOperation::kIdle);
  EXPECT_EQ(store_->amounts[kResourceGold], 50);
}

}  // namespace
}  // namespace brothers_test
