// Rose bushes picked once and carried home, and the merchant who takes the
// gathering's cost and gives his reward: once or again and again, his
// idling off the logged stream after its first pause.
#include <gtest/gtest.h>

#include "game/objects/gathering/money_changer.h"
#include "game/objects/gathering/simple_roses.h"
#include "game/rules/game_log.h"
#include "game/rules/random.h"
#include "gathering_fixture.h"
#include "support/test_support.h"

namespace {

using gathering_test::FakePerson;
using gathering_test::GatheringTest;
using Map::cMoneyChanger;
using Map::cSimpleRoses;

// Each test loads an object from ini text, lets Order spend the cost and call workers, and uses
// Arrive to start the work. StepUntil then advances the clock and returns the milliseconds taken,
// or -1 if the condition never came true. The store, journal, effects and workers belong to the
// fixture, so a test that loads twice must reset whatever it counts.
class RosesAndMerchantTest : public GatheringTest {
 protected:
  // `cost` is appended as raw keys of the same section, so each key needs its own line ending.
  cSimpleRoses* LoadRoses(const std::string& cost = "") {
    return Load<cSimpleRoses>(
        "[Roses1]\ntype=simpleroses\nsubType=red_roses\nx=200\ny=600\nlayer=1\nanim0=walk\n"
        "anim1=glow\nisObstacle=1\nobstacleXS=10\nobstacleYS=10\n"
        "Person_Get_Resource_Time=800\n" +
            cost,
        "Roses1");
  }
  // Idle loop "walk" (400 ms), gestures "glow" (200 ms).
  cMoneyChanger* LoadMerchant(const std::string& more) {
    // Every merchant here costs 4 food and takes 600 ms; `more` adds the reward keys.
    return Load<cMoneyChanger>(
        "[Merchant1]\ntype=moneyChanger\nsubType=merchant\nx=700\ny=500\nanim0=walk\n"
        "anim1=glow\nanim2=glow\nPerson_Get_Resource_Time=600\n"
        "Person_Get_Resource_Time_Food=4\n" +
            more,
        "Merchant1");
  }
  FakePerson& Worker(int32_t id) { return workers.people.at(id); }
};

TEST_F(RosesAndMerchantTest, TheRoseBushAsksToSpendOnlyWhenItCostsSomething) {
  const struct {
    const char* cost;
    bool spend;
  } cases[] = {
      {"", false},
      {"Person_Get_Resource_Time_Food=0\nPerson_Get_Resource_Time_Gold=0\n", false},
      {"Person_Get_Resource_Time_Ore=1\n", true},
      {"Person_Get_Resource_Time_Gold=-2\nPerson_Get_Resource_Time_Food=3\n", true},
  };
  // Zero amounts count as no cost. In the last case the negative gold does not cancel the 3 food,
  // so the spend hint still shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    // `third` starts non-null, so finding null afterwards proves the call wrote it.
    const char *gain = nullptr, *spend = nullptr, *third = "x";
    LoadRoses(c.cost)->GetHintKeys(gain, spend, third);
    EXPECT_STREQ(gain, "#OBJECT_HINT_GET");
    EXPECT_STREQ(spend, c.spend ? "#OBJECT_HINT_SPEND" : nullptr);
    EXPECT_EQ(third, nullptr);
  }
}

TEST_F(RosesAndMerchantTest, PickedRosesGoHomeInBagsAndLeaveTheWayFree) {
  cSimpleRoses* roses = LoadRoses("Person_Get_Resource_Time_Food=3\n");
  ASSERT_TRUE(Order(*roses));
  EXPECT_EQ(store->amounts[kResourceFood], 17);
  // The worker ids are read after the order, which is what fills the list.
  const int32_t picker = roses->operation.workers.At(0);
  Arrive(*roses);
  EXPECT_EQ(Worker(picker).goods, GetNameId("roses_bush"));
  // The wait equals Person_Get_Resource_Time, counted from the arrival and not from the order.
  EXPECT_EQ(StepUntil([&] { return !Events(kEventHeartPicked).empty(); }), 800);
  EXPECT_EQ(Events(kEventHeartPicked)[0].subType, GetNameId("red_roses"));
  EXPECT_TRUE(Worker(picker).sentHome);
  EXPECT_EQ(roses->GetCurrentAnimation(), 1);
  EXPECT_FALSE(roses->IsObstacle());
  EXPECT_TRUE(roses->finished);
  EXPECT_FALSE(roses->HasFlag(Map::kFlagClickable));
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].name, "ResourceCollecting");
  EXPECT_EQ(effects[0].layer, 2);
  EXPECT_EQ(effects[0].durationMs, 800);
  EXPECT_EQ(effects[0].point, (IntPair{200, 600}));
  // A second order fails because the bush is finished; 17 food would still pay its cost of 3.
  EXPECT_FALSE(Order(*roses));
}

TEST_F(RosesAndMerchantTest, TheMerchantTradesOnceOrAgainAndAgain) {
  for (int once : {1, 0}) {
    SCOPED_TRACE(once);
    // The second pass needs an empty map and journal: the exchange events are counted from one
    // again.
    map_->Teardown();
    journal->events.clear();
    // Eight food pays for exactly two exchanges of 4. When the one-time merchant refuses the
    // second, 4 food is left, so the refusal cannot come from an empty store.
    store->amounts = {{0, 8, 0, 0}};
    cMoneyChanger* merchant = LoadMerchant(
        "resource=gold\nresourceValue=5\nisOnlyOneExchange=" + std::to_string(once) + "\n");
    EXPECT_TRUE(merchant->TakesWorkersTogether());
    EXPECT_TRUE(merchant->IsTrader());
    ResourceAmounts gain, cost, hint;
    EXPECT_TRUE(merchant->HasResourcesForOperation(gain, cost, hint));
    EXPECT_EQ(gain, (ResourceAmounts{{0, 0, 0, 5}}));
    for (int exchange = 1; exchange <= 2; ++exchange) {
      SCOPED_TRACE(exchange);
      const bool taken = Order(*merchant);
      EXPECT_EQ(taken, exchange == 1 || !once);
      if (!taken) break;
      EXPECT_EQ(store->amounts[kResourceFood], 8 - 4 * exchange);
      const int32_t trader = merchant->operation.workers.At(0);
      Arrive(*merchant);
      // The reward is in the trader's hands on arrival, before the 600 ms of work have passed.
      EXPECT_EQ(Worker(trader).cargoKind, kResourceGold);
      EXPECT_EQ(Worker(trader).cargoAmount, 5);
      ASSERT_EQ(Events(kEventResourcesExchanged).size(), static_cast<size_t>(exchange));
      EXPECT_EQ(Events(kEventResourcesExchanged).back().x, 700);
      EXPECT_EQ(StepUntil([&] { return Worker(trader).sentHome; }), 600);
      // One more step runs after the trader is sent home, before the next order is placed.
      Step(25);
    }
    EXPECT_EQ(merchant->finished, once == 1);
  }
}

TEST_F(RosesAndMerchantTest, AMerchantWithoutARewardGivesNothing) {
  // A value without a `resource` key leaves the reward kind at none, so the 5 is never paid out.
  cMoneyChanger* merchant = LoadMerchant("resourceValue=5\n");
  EXPECT_EQ(merchant->reward.kind, kResourceNone);
  ResourceAmounts gain, cost, hint;
  // The missing reward does not block the trade: only the food cost has to be covered.
  EXPECT_TRUE(merchant->HasResourcesForOperation(gain, cost, hint));
  EXPECT_EQ(gain, ResourceAmounts{});
  ASSERT_TRUE(Order(*merchant));
  const int32_t trader = merchant->operation.workers.At(0);
  Arrive(*merchant);
  EXPECT_EQ(Worker(trader).cargoKind, kResourceNone);
  // The traders walk home all the same.
  EXPECT_NE(StepUntil([&] { return Worker(trader).sentHome; }), -1);
}

// Only the first idle pause is a draw of the logged stream; the later
// pauses and the gestures leave it and the game log alone.
TEST_F(RosesAndMerchantTest, OnlyTheFirstIdlePauseComesFromTheLoggedStream) {
  GameLogOpen("log.txt");
  GameLogEnable();
  Random::Init(11);
  const int32_t seeded = Random::LogicState();
  // This draw predicts the merchant's own: the same seed and range give the same loop count and
  // leave the same state behind.
  const int32_t expectedLoops = Random::get(cMoneyChanger::kPauseLoops);
  const int32_t firstDraw = Random::LogicState();
  // Seeding again rewinds the stream, so loading the merchant repeats the draw just made.
  Random::Init(11);
  // The log is flushed before each read so that the file holds everything written so far.
  GameLogFlush();
  const std::string before = testing_support::ReadFile("log.txt");

  cMoneyChanger* merchant = LoadMerchant("");
  // Matching the state after one draw shows that loading took one number from this stream and no
  // more.
  EXPECT_EQ(Random::LogicState(), firstDraw);
  EXPECT_NE(Random::LogicState(), seeded);
  // The pause lasts whole loops of the 400 ms idle animation: 3 loops would give 1200 ms.
  EXPECT_EQ(merchant->idleTimer.period, expectedLoops * 400);
  GameLogFlush();
  const std::string afterLoad = testing_support::ReadFile("log.txt");
  EXPECT_NE(afterLoad.find("[Random - get ]"), std::string::npos);

  const int32_t visual = Random::VisualState();
  bool gestured = false, backToIdle = false;
  // 400 steps of 25 ms cover ten seconds, enough for a pause, a gesture and the return to idle.
  for (int i = 0; i < 400; ++i) {
    Step(25);
    gestured = gestured || merchant->GetCurrentAnimation() != cMoneyChanger::kSlotIdle;
    // Idle counts only once a gesture has been seen; otherwise the opening pause would satisfy it.
    backToIdle = backToIdle || (gestured && merchant->GetCurrentAnimation() == 0);
  }
  EXPECT_TRUE(gestured);
  EXPECT_TRUE(backToIdle);
  // The later choices do draw random numbers, but from the visual stream, while the logic state
  // stays where loading left it.
  EXPECT_NE(Random::VisualState(), visual);
  EXPECT_EQ(Random::LogicState(), firstDraw);
  GameLogFlush();
  EXPECT_EQ(testing_support::ReadFile("log.txt"), afterLoad);
  // `before` already includes the test's own draw, so a difference means that loading added to the
  // log.
  EXPECT_NE(before, afterLoad);
}

TEST_F(RosesAndMerchantTest, AnIdlePauseOfNoLoopsEndsAtOnce) {
  cMoneyChanger* merchant = LoadMerchant("");
  // A period of zero replaces the drawn pause, so the very next step has to end it.
  merchant->idleTimer.StartPeriod(0);
  Step(25);
  const int gesture = merchant->GetCurrentAnimation();
  // Either gesture may be picked. Both slots hold the 200 ms "glow", so the period checked below
  // fits both.
  EXPECT_TRUE(gesture == cMoneyChanger::kSlotGestureA || gesture == cMoneyChanger::kSlotGestureB);
  // The gesture plays once: its own period.
  EXPECT_EQ(merchant->idleTimer.period, 200);
}

}  // namespace
