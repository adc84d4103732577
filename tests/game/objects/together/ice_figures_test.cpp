// The ice man and the ice stone: handed to the fire brother only when he is
// there and ready, the brother's work through the queue, the thaw, the
// stone's blow by the workers and its two cross-fades, and the ice man's
// idle pauses drawn from the logged stream.
#include "game/objects/together/ice_figures.h"

#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "together_fixture.h"

namespace together_test {
namespace {

// Builds the map section for one figure. The two costs differ on purpose: Food 2 belongs to the
// repair work and Ore 3 to the stone's later blow, so the store shows which of the two was paid.
std::string Figure(const char* tag, const char* type) {
  return std::string("[") + tag + "]\ntype=" + type + "\nsubType=" + type +
         "\nx=400\ny=300\nlayer=2\nboundXS=30\nboundYS=40\nanim0=walk\nanim1=walk\nanim2=glow\n"
         "Person_Repair_Time=1500\nPerson_Repair_Time_Food=2\n"
         "Person_Get_Resource_Time_Ore=3\n";
}

using IceFigureTest = TogetherTest;

// The figures are loaded before any brother exists and are never reloaded, so their answers have
// to follow the brother's present state and not what was found at load time.
TEST_F(IceFigureTest, AFigureIsHandedOnlyToAReadyFireBrother) {
  LoadMap(Figure("Man", "iceman") + Figure("Stone", "icestone"));
  for (const char* tag : {"Man", "Stone"}) {
    SCOPED_TRACE(tag);
    auto* figure = Tagged<Map::cIceFigure>(tag);
    ASSERT_NE(figure, nullptr);
    EXPECT_STREQ(figure->GetWaitingHint(), "#NO_PATH_TO_FIRE_BROTHER");
    EXPECT_FALSE(figure->IsWorkerOperation());
    EXPECT_FALSE(figure->RequestOperation(true));
    // A refused order must leave the figure unfinished, since the same two figures are ordered
    // again below.
    EXPECT_FALSE(figure->finished);
  }
  FireBrother* brother = AddFireBrother();
  // Being on the map is not enough: a brother who is not ready gets no job.
  brother->ready = false;
  EXPECT_FALSE(Tagged<Map::cIceFigure>("Man")->RequestOperation(true));
  EXPECT_TRUE(brother->jobs.empty());

  brother->ready = true;
  rules_fixture::EventJournal journal({kEventFireWorkStarted});
  for (const char* tag : {"Man", "Stone"}) {
    auto* figure = Tagged<Map::cIceFigure>(tag);
    EXPECT_EQ(figure->GetWaitingHint(), nullptr);
    EXPECT_TRUE(figure->IsWorkerOperation());
    // The brother queues the work: the player's order starts nothing.
    EXPECT_FALSE(figure->RequestOperation(true));
    // The false result above does not mean a refusal here. The figure is marked finished once
    // handed over, while its operation stays idle until StartQueuedOperation.
    EXPECT_TRUE(figure->finished);
    EXPECT_EQ(figure->operation.state, Game::PersonOperation::kIdle);
  }
  EXPECT_EQ(brother->jobs,
            (std::vector<int32_t>{Tagged("Man")->GetId(), Tagged("Stone")->GetId()}));
  // Only the ice man announces the brother's work.
  EXPECT_EQ(journal.events.size(), 1u);
  // Handing over takes no food, though both sections carry a repair cost of 2.
  EXPECT_EQ(store_->amounts[kResourceFood], 50);
}

// The brother's work runs in a fixed order: the order hands the figure over, StartQueuedOperation
// puts it in the queue, CallWorkers calls him and AssignWorker reports his arrival.
TEST_F(IceFigureTest, TheIceManThawsAfterTheBrothersWorkAndStaysAlive) {
  FireBrother* brother = AddFireBrother();
  LoadMap(Figure("Man", "iceman"));
  auto* man = Tagged<Map::cIceMan>("Man");
  ASSERT_NE(man, nullptr);
  man->RequestOperation(true);
  man->StartQueuedOperation(brother->GetId());
  // The ice man is queued at the front; the stone, in its own test below, goes to the back.
  EXPECT_EQ(queue.calls, std::vector<std::string>{"front " + std::to_string(man->GetId())});
  man->CallWorkers();
  rules_fixture::EventJournal journal({kEventActionCompleted, kEventFirePutOut});
  man->AssignWorker(brother->GetId());
  // 100 steps of 25 ms give 2500 ms, enough for the 1500 ms of Person_Repair_Time.
  ASSERT_TRUE(StepUntil([&] { return man->thawed; }, 100));
  EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventActionCompleted, kEventFirePutOut}));
  EXPECT_EQ(man->GetCurrentAnimation(), Map::cIceMan::kThawing);
  EXPECT_EQ(SpawnedEffects(), std::vector<std::string>{"Unice"});

  ASSERT_TRUE(StepUntil([&] { return man->GetCurrentAnimation() == Map::cIceMan::kAlive; }, 40));
  EXPECT_TRUE(man->GetAnimation(Map::cIceMan::kAlive).HasFlag(Core::cAnimation::isLoop));
  // Twice the longest idle pause of 10000 ms, so a pause still running after the thaw would have
  // run out by now.
  StepMs(20000);
  EXPECT_EQ(man->GetCurrentAnimation(), Map::cIceMan::kAlive);
  EXPECT_FALSE(man->IsDeleted());
}

TEST_F(IceFigureTest, TheIceMansIdlePausesComeFromTheLoggedStream) {
  // The expected pauses are drawn first, then the same seed is set again so that the figure draws
  // the same two values. The seed must be set before LoadMap, which already draws the first pause;
  // another draw from this stream in between would shift the second.
  Random::Init(4242);
  const int first = Random::getPeriod(5000, 10000);
  const int second = Random::getPeriod(5000, 10000);
  Random::Init(4242);
  LoadMap(Figure("Man", "iceman"));
  auto* man = Tagged<Map::cIceMan>("Man");
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->idleTimer.period, first);
  EXPECT_TRUE(man->GetAnimation(Map::cIceMan::kFrozen).IsFinished());
  const int32_t start = Random::GetStepTime();
  // A changed period is the sign that the pause ran out and the next was drawn. 500 steps cover
  // 12500 ms, more than the longest pause.
  ASSERT_TRUE(StepUntil([&] { return man->idleTimer.period != first; }, 500));
  EXPECT_EQ(man->idleTimer.period, second);
  // The pause ends on the first step that reaches it: one of 7010 ms would end at 7025, 15 ms
  // late.
  EXPECT_LT(Random::GetStepTime() - start - first, 25);
  // The idle look plays once from its start and stays on its end.
  EXPECT_FALSE(man->GetAnimation(Map::cIceMan::kFrozen).IsFinished());
  EXPECT_TRUE(man->GetAnimation(Map::cIceMan::kFrozen).HasFlag(Core::cAnimation::StickOnEnd));
}

// The stone needs two works in turn, the brother's thaw and then the workers' blow, and only the
// second one completes the action.
TEST_F(IceFigureTest, TheStoneIsThawedByTheBrotherThenBrokenByTheWorkers) {
  FireBrother* brother = AddFireBrother();
  LoadMap(Figure("Stone", "icestone"));
  auto* stone = Tagged<Map::cIceStone>("Stone");
  ASSERT_NE(stone, nullptr);
  const std::string queued = "back " + std::to_string(stone->GetId());
  stone->RequestOperation(true);
  ASSERT_EQ(brother->jobs.size(), 1u);
  stone->StartQueuedOperation(brother->GetId());
  EXPECT_EQ(queue.calls, std::vector<std::string>{queued});
  stone->CallWorkers();
  stone->AssignWorker(brother->GetId());

  // Each look change cross-fades the old look out over 500 ms.
  std::vector<std::pair<int32_t, int32_t>> fades;  // (slot, ms)
  int32_t fadeStart = 0;
  int32_t lastFade = -1;
  rules_fixture::EventJournal journal({kEventActionCompleted, kEventIceStoneThawed});
  // Notes a fade when fadeAnimation leaves -1 and stores its slot and length when it returns to
  // -1. Both loops below must call it, because a fade may still be running when the first loop
  // stops.
  const auto watch = [&] {
    if (stone->fadeAnimation != lastFade) {
      if (stone->fadeAnimation >= 0)
        fadeStart = Random::GetStepTime();
      else
        fades.push_back({lastFade, Random::GetStepTime() - fadeStart});
      lastFade = stone->fadeAnimation;
    }
  };
  ASSERT_TRUE(StepUntil(
      [&] {
        watch();
        return stone->stoneState == Map::cIceStone::kAwaitingBlow;
      },
      200));
  EXPECT_EQ(SpawnedEffects(), std::vector<std::string>{"Unice"});
  EXPECT_EQ(stone->GetCurrentAnimation(), Map::cIceStone::kThawedLook);
  // The workers' blow is the stone's own work of kind 1, paid and queued.
  EXPECT_EQ(queue.calls, (std::vector<std::string>{queued, queued}));
  EXPECT_EQ(stone->operation.kind, kOperationGetResource);
  // 50 less the Ore 3 of the section, taken without a new order from the player.
  EXPECT_EQ(store_->amounts[kResourceOre], 47);
  // Unlike the ice man, the stone sends no completion event after the brother's work.
  EXPECT_TRUE(journal.events.empty());

  // StartQueuedOperation is not called again: the stone has already started and queued this work
  // itself.
  stone->CallWorkers();
  ArriveAll(*stone);
  ASSERT_TRUE(StepUntil(
      [&] {
        watch();
        return !journal.events.empty();
      },
      200));
  EXPECT_EQ(SpawnedEffects(), (std::vector<std::string>{"Unice", "TotemExplosionSnow"}));
  EXPECT_EQ(fades, (std::vector<std::pair<int32_t, int32_t>>{{0, 500}, {1, 500}}));
  EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventActionCompleted, kEventIceStoneThawed}));
  EXPECT_EQ(journal.events[1].objectId, stone->GetId());
  EXPECT_EQ(stone->stoneState, Map::cIceStone::kBroken);
  EXPECT_EQ(stone->GetCurrentAnimation(), Map::cIceStone::kBrokenLook);
  EXPECT_EQ(stone->operation.state, Game::PersonOperation::kIdle);
  EXPECT_TRUE(stone->operation.workers.Empty());
  // The brother is still on the map, yet a broken stone offers no more work.
  EXPECT_FALSE(stone->IsWorkerOperation());
  // Longer than the 1500 ms work, to show that nothing completes a second time.
  StepMs(2000);
  EXPECT_EQ(journal.events.size(), 2u);
  EXPECT_FALSE(stone->IsDeleted());
}

}  // namespace
}  // namespace together_test
