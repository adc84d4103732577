// The fire roses and the fire torch: put out with the well's water they stay
// on the map; the roses report their action once, show their roses 1000 ms
// later and set up their own gathering without an order; the torch reports
// event 204; rain fades both away.
#include "game/objects/level/fire_roses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/objects/fire/fire_fixture.h"
#include "game/rules/game_event_ids.h"

namespace {

using Map::cFireRoses;
using Map::cFireTorch;

// Both put out in 1000 ms for 3 Food; the roses' gathering is free.
const std::string kFireRosesLevelIni =
    std::string(fire_test::kLevelIni) +
    "[Roses]\ntype=fireroses\nsubType=roses\nx=300\ny=400\nanim0=walk\nanim1=glow\nanim2=walk\n"
    "isObstacle=1\nobstacleXS=4\nobstacleYS=4\nPerson_Repair_Time=1000\n"
    "Person_Repair_Time_Food=3\nPerson_Get_Resource_Time=5000\n"
    "[Torch]\ntype=firetorch\nsubType=torch\nx=350\ny=400\nanim0=walk\nanim1=glow\n"
    "Person_Repair_Time=1000\nPerson_Repair_Time_Food=3\n";

// Every test starts from the same ground: a map file with the [Roses] and [Torch] sections and a
// well already repaired, so that water can be drawn. A test loads its object by section name,
// drives it with PutOut and the stepping helpers, then reads the outcome from the journal, queue,
// effects and store.
class FireRosesTest : public fire_test::FireTest {
 protected:
  void SetUp() override {
    FireTest::SetUp();
    journal.reset();
    // The event ids the tests below look up through Events and Count; a test that reads another
    // event needs its id added here.
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventFireWorkStarted,
                                               kEventFirePutOut, kEventFireTorchChanged,
                                               kEventObjectDeleted});
    // Written before the first Load, because the well and most of the tests' objects are loaded by
    // section name alone.
    Write("map.ini", kFireRosesLevelIni);
    well = Load<Map::cWell>("", "Well");
    ASSERT_NE(well, nullptr);
    Repair(*well);
  }
  // Ordered, the water drawn and brought: the put-out runs.
  void PutOut(Map::cFire& fire) {
    // A failed ASSERT_TRUE leaves only PutOut, not the calling test. The order matters: the well
    // must hold the request before water is drawn, and the water must be drawn before it is
    // brought.
    ASSERT_TRUE(OrderFire(fire));
    Step(25);  // the well takes the request
    DrawWater(*well);
    BringWater(fire);
  }
  size_t Count(int id, int32_t objectId) const {
    // Kept in one local so that begin() and end() belong to the same vector.
    const std::vector<GameEvent> all = Events(id);
    return static_cast<size_t>(std::count_if(
        all.begin(), all.end(), [&](const GameEvent& e) { return e.objectId == objectId; }));
  }
  bool Queued(int32_t id) const {
    return std::find(queue.ids.begin(), queue.ids.end(), id) != queue.ids.end();
  }

  Map::cWell* well = nullptr;
};

TEST_F(FireRosesTest, PutOutTheRosesBloomAndAreGatheredUnaskedReportingTheirActionOnce) {
  cFireRoses* roses = Load<cFireRoses>("", "Roses");
  ASSERT_NE(roses, nullptr);
  PutOut(*roses);
  // Noted while the operation still lists its worker; the index is needed again after the fire is
  // out.
  const int32_t worker = roses->operation.workers.At(0);
  ASSERT_GE(StepUntil([&] { return roses->rosesPhase; }, 3000), 0);
  EXPECT_EQ(roses->GetCurrentAnimation(), cFireRoses::kAnimAfterFire);
  EXPECT_FALSE(roses->HasFlag(Map::kFlagObstacle));
  EXPECT_EQ(Count(kEventActionCompleted, roses->GetId()), 1u);
  EXPECT_EQ(Count(kEventFirePutOut, roses->GetId()), 1u);
  EXPECT_FALSE(workers.people[worker].sentHome) << "the worker waits by the bush";

  // Drops what the put-out order queued, so an id found later can only come from the roses
  // themselves.
  queue.ids.clear();
  const int32_t bloomed =
      StepUntil([&] { return roses->GetCurrentAnimation() == cFireRoses::kAnimRoses; }, 2000);
  // The count starts at the step where rosesPhase was first seen, hence the tolerance: with a
  // delay of 1000 ms, 950 to 1050 pass. A timeout's negative result fails here too.
  EXPECT_NEAR(bloomed, cFireRoses::kRosesDelayMs, 50);
  EXPECT_TRUE(Queued(roses->GetId())) << "gathered without the player's order";
  EXPECT_EQ(roses->operation.kind, kOperationGetResource);
  EXPECT_EQ(roses->operation.requestedTime, cFireRoses::kGatheringMs);

  effects.clear();
  roses->CallWorkers();
  Arrive(*roses);
  ASSERT_EQ(EffectNames(), std::vector<std::string>{"ResourceCollecting"});
  EXPECT_EQ(effects[0].durationMs, cFireRoses::kGatheringMs);
  ASSERT_GE(StepUntil([&] { return roses->operation.state == 0; }, 1000), 0);
  // Time enough for a late removal or a second action report to show in the two checks below.
  Step(5000);
  EXPECT_EQ(map_->FindById(roses->GetId()), roses) << "workers leave the bush standing";
  EXPECT_EQ(Count(kEventActionCompleted, roses->GetId()), 1u);
}

// The roses' own gathering costs what the store cannot pay when they bloom:
// it is set up as soon as the store can, not never.
TEST_F(FireRosesTest, AGatheringTheStoreCannotPayYetIsSetUpOnceItCan) {
  cFireRoses* roses =
      Load<cFireRoses>(kFireRosesLevelIni +
                           "[Costly]\ntype=fireroses\nsubType=roses\n"
                           "x=300\ny=450\nPerson_Repair_Time=1000\nPerson_Repair_Time_Food=3\n"
                           "Person_Get_Resource_Time=5000\nPerson_Get_Resource_Time_Gold=5\n",
                       "Costly");
  ASSERT_NE(roses, nullptr);
  PutOut(*roses);
  ASSERT_GE(StepUntil([&] { return roses->rosesPhase; }, 3000), 0);
  // Emptied only after the put-out, which costs Food, so just the gathering's 5 Gold is out of
  // reach at the bloom.
  store->amounts[kResourceGold] = 0;
  queue.ids.clear();
  ASSERT_GE(StepUntil([&] { return roses->GetCurrentAnimation() == cFireRoses::kAnimRoses; }, 2000),
            0);
  Step(500);
  EXPECT_FALSE(Queued(roses->GetId()));
  EXPECT_EQ(roses->operation.state, Game::PersonOperation::kIdle);
  // The operation is idle while the gathering waits for Gold, yet an order is still refused.
  EXPECT_FALSE(roses->RequestOperation(true)) << "no order in its place";

  store->amounts[kResourceGold] = 10;
  Step(25);
  EXPECT_TRUE(Queued(roses->GetId()));
  EXPECT_EQ(roses->operation.kind, kOperationGetResource);
  // 10 - 5 = 5: the price is taken once, when the gathering is set up, before any worker arrives.
  EXPECT_EQ(store->amounts[kResourceGold], 5);
}

TEST_F(FireRosesTest, TheTorchPutOutBySpellReportsItAndStays) {
  cFireTorch* torch = Load<cFireTorch>("", "Torch");
  ASSERT_NE(torch, nullptr);
  effects.clear();
  PutOut(*torch);
  ASSERT_EQ(EffectNames(), std::vector<std::string>{"ExorcistSpell"});
  EXPECT_EQ(effects[0].durationMs, -1);
  // Waiting for a non-empty list also makes the [0] below valid.
  ASSERT_GE(StepUntil([&] { return !Events(kEventFireTorchChanged).empty(); }, 3000), 0);
  EXPECT_EQ(Events(kEventFireTorchChanged)[0].objectId, torch->GetId());
  EXPECT_EQ(Count(kEventActionCompleted, torch->GetId()), 1u);
  EXPECT_EQ(Count(kEventFirePutOut, torch->GetId()), 1u);
  Step(5000);
  EXPECT_EQ(map_->FindById(torch->GetId()), torch);
}

TEST_F(FireRosesTest, RainFadesBothAway) {
  // Ids are kept instead of pointers, since both objects leave the map and are looked up
  // afterwards.
  const int32_t roses = Load<cFireRoses>("", "Roses")->GetId();
  const int32_t torch = Load<cFireTorch>("", "Torch")->GetId();
  Rain();
  ASSERT_GE(StepUntil([&] { return !map_->FindById(roses) && !map_->FindById(torch); }, 3000), 0);
  // Fading in the rain does not count as being put out: the torch sends no change event and the
  // roses complete no action.
  EXPECT_TRUE(Events(kEventFireTorchChanged).empty());
  EXPECT_EQ(Count(kEventActionCompleted, roses), 0u);
}

}  // namespace
