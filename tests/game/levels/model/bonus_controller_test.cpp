/*
 * Drives the level's bonus controller with events and 25 ms steps, then reads back its charge, its
 * active flags and the events it sends. One shared charge pays for the bonuses: it stands at 20000
 * once the level runs, and the speed bonus takes 30000 of it. The time goes straight to the
 * controller, so the rest of the model takes no steps while a bonus runs out. Expected moments are
 * pinned from both sides, one step before and on the step itself.
 */
#include <gtest/gtest.h>

#include "game/levels/model/model_fixture.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace model_test {
namespace {

// The numbers by which the controller's queries and its active flags know a bonus.
constexpr int kSpeed = 1;
constexpr int kTimeStop = 3;
constexpr int kWorker = 0;

class BonusTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    BuildAndStart();
  }
  // Steps the bonus controller alone, in whole steps of 25 ms: a length of 60 would run three
  // steps, 75 ms.
  static void UpdateFor(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 25) bonus()->Update(25);
  }
  static int32_t Charge() { return bonus()->chargeTimer.current; }
};

TEST_F(BonusTest, ChargeFromTheLevelStartPaysForABonusThatThenRunsOut) {
  Journal journal({132, 136});
  UpdateFor(1000);
  EXPECT_EQ(Charge(), 0);  // nothing charges before the level runs
  Send(kEventLevelRunning);
  EXPECT_EQ(Charge(), 20000);
  // 20000 + 9975 = 29975 is one step short of the 30000 that the speed bonus costs.
  UpdateFor(9975);
  EXPECT_FALSE(bonus()->CanActivate(kSpeed));
  UpdateFor(25);
  EXPECT_TRUE(bonus()->CanActivate(kSpeed));

  Send(kEventActivateSpeedBonus);
  EXPECT_EQ(journal.Count(132), 1);
  EXPECT_EQ(Charge(), 0);
  EXPECT_EQ(bonus()->active[kSpeed], 1);
  EXPECT_FALSE(bonus()->CanActivate(kSpeed));
  UpdateFor(5000);
  EXPECT_FLOAT_EQ(bonus()->GetBonusTimeFraction(kSpeed), 0.5f);
  UpdateFor(4975);
  EXPECT_EQ(journal.Count(136), 0);
  UpdateFor(25);
  EXPECT_EQ(journal.Count(136), 1);
  EXPECT_EQ(bonus()->active[kSpeed], 0);
  // Another 30 s of charge since the activation.
  UpdateFor(19975);
  // The charge also grew while the bonus ran: 10000 from those ten seconds and 19975 since make
  // 29975, again one step short.
  EXPECT_FALSE(bonus()->CanActivate(kSpeed));
  UpdateFor(25);
  EXPECT_TRUE(bonus()->CanActivate(kSpeed));
  UpdateFor(60000);
  EXPECT_EQ(Charge(), 60000);  // held at the full charge
  EXPECT_EQ(journal.Count(136), 1);
}

TEST_F(BonusTest, SeidChargesSpeedTheChargingAndActivationsMayOverdraw) {
  Send(kEventLevelRunning);
  Send(kEventSeidActivated);
  Send(kEventSeidActivated);
  UpdateFor(1000);
  EXPECT_EQ(Charge(), 20000 + 40 * 41);  // 1.66 x 25 ms, truncated
  // An activation is carried out whatever the charge.
  Send(kEventActivateSpeedBonus);
  // The result is -8360, so the charge must be able to hold negative values; later steps pay the
  // debt back.
  EXPECT_EQ(Charge(), 21640 - 30000);
  UpdateFor(25);
  EXPECT_EQ(Charge(), 21640 - 30000 + 41);
  // A level start later does not restart a charge that runs.
  Send(kEventLevelRunning);
  EXPECT_EQ(Charge(), 21640 - 30000 + 41);
}

TEST_F(BonusTest, TimeStopWarnsBeforeItEndsCountingUnpausedTime) {
  Journal journal({141, 142});
  Send(kEventActivateTimeStopBonus);
  UpdateFor(5000);
  Send(kEventPause);
  UpdateFor(20000);
  EXPECT_TRUE(journal.events.empty());
  Send(kEventResume);
  // 5000 + 4375 = 9375 ms of unpaused time. The next step reaches 9400 and warns, 600 ms before
  // the end at 10000; the 20000 ms of the pause add nothing.
  UpdateFor(4375);
  EXPECT_TRUE(journal.events.empty());
  UpdateFor(25);
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].id, 142);
  UpdateFor(575);
  EXPECT_EQ(journal.events.size(), 1u);
  UpdateFor(25);
  ASSERT_EQ(journal.events.size(), 2u);
  EXPECT_EQ(journal.events[1].id, 141);
}

TEST_F(BonusTest, AGiftIsFiveToTenOfOneGoodDeliveredAtTheBarn) {
  Map::cObject* barn = AddObject("building", "barn");
  barn->SetPosition(400, 300);
  for (int32_t seed : {1, 2, 3, 4, 5}) {
    Random::Init(seed);
    Journal journal({106});
    // Taken anew for each seed, because the gifts of the earlier rounds stay in the store.
    const ResourceAmounts before = GetResourceStore()->amounts;
    Send(kEventActivateGiftBonus);
    ASSERT_EQ(journal.events.size(), 1u);
    const GameEvent& gift = journal.events[0];
    EXPECT_GE(gift.kind, kResourceFood);
    EXPECT_LE(gift.kind, kResourceGold);
    EXPECT_GE(gift.amount, 5);
    EXPECT_LE(gift.amount, 10);
    EXPECT_EQ(gift.x, 400);
    EXPECT_EQ(gift.y, 300);
    // Comparing the whole store also shows that no other good changed.
    ResourceAmounts expected = before;
    expected[gift.kind] += gift.amount;
    EXPECT_EQ(GetResourceStore()->amounts, expected);
  }
}

TEST_F(BonusTest, TheWorkerBonusTakesItsWorkerBackWhenOneIsFreeInTheBarn) {
  Send(kEventActivateWorkerBonus);
  Send(kEventActivateWorkerBonus);  // already active: no second worker
  EXPECT_EQ(notes_, std::vector<std::string>{"spawn at barn"});
  // Every worker busy at the end: the flag stays.
  UpdateFor(5000);
  EXPECT_EQ(bonus()->active[kWorker], 1);
  EXPECT_EQ(notes_.size(), 1u);
  GameEvent appeared(kEventPersonAppeared);
  // For this event objectId holds the name id of the person's type, not the number of an object on
  // the map.
  appeared.objectId = static_cast<int32_t>(NameIdOf("Warrior"));
  Send(appeared);
  EXPECT_EQ(bonus()->active[kWorker], 1);
  appeared.objectId = static_cast<int32_t>(NameIdOf("Worker"));
  Send(appeared);
  EXPECT_EQ(bonus()->active[kWorker], 0);
  EXPECT_EQ(notes_.back(), "remove worker");

  // A free Worker in the barn at the end goes at once.
  notes_.clear();
  workers()->freeInBarn = 1;
  Send(kEventActivateWorkerBonus);
  UpdateFor(5000);
  EXPECT_EQ(notes_, (std::vector<std::string>{"spawn at barn", "remove worker"}));
  EXPECT_EQ(bonus()->active[kWorker], 0);
}

TEST_F(BonusTest, ThreeMinutesWithoutABonusAreAnnounced) {
  Journal journal({133});
  Send(kEventLevelRunning);
  Send(kEventPause);  // the idle time counts on
  UpdateFor(179975);
  EXPECT_EQ(journal.Count(133), 0);
  UpdateFor(25);
  EXPECT_EQ(journal.Count(133), 1);
}

TEST_F(BonusTest, OfferedBonusesAndTheirCost) {
  EXPECT_TRUE(bonus()->IsOffered(kWorker));
  EXPECT_FALSE(bonus()->IsOffered(5));  // no WaitPeriod
  EXPECT_FALSE(bonus()->IsOffered(8));
  EXPECT_TRUE(bonus()->IsOffered(kTimeStop));
  GetPlayerProfile().mode = kGameModeNoTime;
  EXPECT_FALSE(bonus()->IsOffered(kTimeStop));
  // The level does not run yet, so the charge is 0; the 0.5 is the bonus's cost against the full
  // charge, 30000 of 60000.
  EXPECT_FLOAT_EQ(bonus()->GetChargeFraction(kSpeed), 0.5f);
  EXPECT_FLOAT_EQ(bonus()->GetBonusTimeFraction(kSpeed), 1.0f);
  bonus()->FillCharge();
  // CanActivate is true here in a mode where IsOffered is false: it answers for the charge, not
  // for the mode.
  EXPECT_TRUE(bonus()->CanActivate(kTimeStop));
}

}  // namespace
}  // namespace model_test
