// Indirect worked-on objects: the order only hands the work to a ready actor
// that can be paid for; the actor's free repair goes to the front of the
// queue; completion clears the obstacle and announces the end.
#include "game/objects/indirect_subject_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "rules_fixture.h"

namespace {

// The tests drive one object, Ice, whose actor is ready when a flag says so and whose callbacks
// only count. Work reaches it in two ways: a player's order is passed on to the actor, while
// StartQueuedOperation queues the object's own repair, after which CallWorkers and AssignWorker
// must follow in that order. The fixture installs the queue, the workers and the store as globals
// around each test.
struct Ice : Map::cIndirectSubjectObject {
  bool ready = false;
  int started = 0, finishedCalls = 0;
  bool IsActorReady() override { return ready; }
  void OnStartedByActor() override { ++started; }
  void OnFinished() override { ++finishedCalls; }
};

// It only records ids and calls nobody, so a test has to call the workers itself.
struct Queue : Map::IOperationsQueueFront {
  std::vector<int32_t> ids;
  void InsertFront(int32_t id) override { ids.insert(ids.begin(), id); }
  void InsertBack(int32_t id, bool) override { ids.push_back(id); }
};

// Every place is reachable and every send succeeds, but no person is found or chosen; the tests
// pass worker ids in by hand.
struct AllFree : Game::IPersonOperationWorkers {
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return -1; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 1; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

class IndirectSubjectObjectTest : public rules_fixture::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // The journal is optional so that it can be built after the base set-up and destroyed before
    // the base tear-down. It notes these three events only.
    journal.emplace(
        std::initializer_list<int>{kEventFireWorkStarted, kEventActionCompleted, kEventFirePutOut});
    CreateResourceStore()->amounts = {{0, 10, 10, 10}};
    Game::SetPersonOperationWorkers(&workers);
    Map::SetOperationsQueueFront(&queue);
    GetPlayerProfile().mode = kGameModeNormal;
    // The repair costs 5 of the 10 food in the store and takes 100 ms, which is four steps of 25.
    ice.operationTimes.costs[kOperationRepair] = {{0, 5, 0, 0}};
    ice.operationTimes.times[kOperationRepair] = 100;
    ice.SetId(7);
  }
  void TearDown() override {
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    Map::SetOperationsQueueFront(nullptr);
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    journal.reset();
    RulesTest::TearDown();
  }
  std::optional<rules_fixture::EventJournal> journal;
  AllFree workers;
  Queue queue;
  Ice ice;
};

TEST_F(IndirectSubjectObjectTest, OrderHandsTheWorkToAReadyActorThatCanBePaid) {
  // Without its actor the order is refused with the sign; the hint says why.
  EXPECT_FALSE(ice.RequestOperation(true));
  EXPECT_TRUE(journal->events.empty());
  EXPECT_STREQ(ice.GetWaitingHint(), "#REPAIR_THE_WELL");
  EXPECT_FALSE(ice.finished);
  EXPECT_EQ(ice.refusalCount, 1);
  EXPECT_EQ(ice.GetSignToDraw(), Map::cSubjectObject::Sign::kNoAnimated);

  ice.ready = true;
  // The actor is ready now, so the 4 food against a cost of 5 is the only reason left to refuse.
  GetResourceStore()->amounts[kResourceFood] = 4;  // cannot pay the repair
  EXPECT_FALSE(ice.RequestOperation(true));
  EXPECT_EQ(ice.started, 0);
  EXPECT_EQ(ice.refusalCount, 2);

  GetResourceStore()->amounts[kResourceFood] = 10;
  // The call returns false on success too, because the object takes no work itself. The event and
  // the `started` count are what tell a hand-over from a refusal.
  EXPECT_FALSE(ice.RequestOperation(true));
  EXPECT_EQ(journal->Ids(), (std::vector<int>{kEventFireWorkStarted}));
  EXPECT_EQ(ice.started, 1);
  // The object counts as finished from the hand-over, so it is not waiting for work of its own.
  EXPECT_TRUE(ice.finished);
  EXPECT_EQ(ice.operation.state, Game::PersonOperation::kIdle);  // nothing paid
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood], 10);
}

TEST_F(IndirectSubjectObjectTest, ActorStartsFreeWorkFirstInQueueAndCompletionAnnounces) {
  // The flag is set first so that its clearing on completion can be seen.
  ice.SetFlag(Map::kFlagObstacle, true);
  ice.StartQueuedOperation(3);
  EXPECT_EQ(queue.ids, (std::vector<int32_t>{7}));
  EXPECT_EQ(ice.operation.state, Game::PersonOperation::kRequested);
  EXPECT_EQ(ice.operation.workAnimation, 25);
  // The store keeps its 10 food: work started by the actor skips the repair cost that a player's
  // order is checked against.
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood], 10);

  ice.CallWorkers();
  ASSERT_TRUE(ice.AssignWorker(3));
  // The limit of 20 steps, 500 ms, keeps a repair that never ends from hanging the test.
  for (int i = 0; i < 20 && ice.finishedCalls == 0; ++i) ice.Update(25);
  EXPECT_EQ(ice.finishedCalls, 1);
  EXPECT_FALSE(ice.IsObstacle());
  // Completion is announced before the fire is put out. No start event appears, since that one
  // belongs to the player's order.
  EXPECT_EQ(journal->Ids(), (std::vector<int>{kEventActionCompleted, kEventFirePutOut}));
}

TEST_F(IndirectSubjectObjectTest, EffectPlaysFromTheLinkUntilTheFirstWorkerComes) {
  // The fractions show that the effect is placed on whole pixels: 30.7 becomes 30 and 40.2 becomes
  // 40.
  ice.SetPosition(30.7f, 40.2f);
  ice.SetAnimation(nullptr, 0);
  // Starting from animation 1 makes the return to 0 in AfterLoad visible.
  ice.SetCurrentAnimation(1, false);
  ice.AfterLoad();
  EXPECT_EQ(ice.GetCurrentAnimation(), 0);
  ASSERT_TRUE(ice.effects[0]);
  EXPECT_FALSE(ice.effects[1]);
  EXPECT_STREQ(ice.effects[0]->GetName(), "MapFire");
  EXPECT_EQ(ice.effects[0]->GetState(), FxManager::cSimplePyro::kRunning);
  EXPECT_EQ(ice.effects[0]->GetPosition().x, 30.0f);
  EXPECT_EQ(ice.effects[0]->GetPosition().y, 40.0f);

  // An id of -1 is accepted with true, yet it must not stop the effect.
  EXPECT_TRUE(ice.AssignWorker(-1));  // not a worker: the effect stays
  EXPECT_EQ(ice.effects[0]->GetState(), FxManager::cSimplePyro::kRunning);
  ice.StartQueuedOperation(3);
  ice.CallWorkers();
  EXPECT_TRUE(ice.AssignWorker(3));
  EXPECT_EQ(ice.effects[0]->GetState(), FxManager::cSimplePyro::kStopping);
  ice.Animate(25);  // the particles die out with the object's steps
  // Effects count in seconds, so the single 25 ms step gives 0.025.
  EXPECT_EQ(ice.effects[0]->GetElapsed(), 0.025f);
}

TEST_F(IndirectSubjectObjectTest, HintsFollowTheActorAndTheRepairCost) {
  EXPECT_FALSE(ice.IsWorkerOperation());
  ice.ready = true;
  EXPECT_TRUE(ice.IsWorkerOperation());
  EXPECT_EQ(ice.GetWaitingHint(), nullptr);
  const char *gain = "x", *spend = "x", *third = "x";
  ice.GetHintKeys(gain, spend, third);
  EXPECT_STREQ(gain, "#OBJECT_HINT_GET");
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
  EXPECT_EQ(third, nullptr);
  ResourceAmounts a, cost, b;
  EXPECT_TRUE(ice.HasResourcesForOperation(a, cost, b));
  EXPECT_EQ(cost, (ResourceAmounts{{0, 5, 0, 0}}));
  GetResourceStore()->amounts[kResourceFood] = 1;
  EXPECT_FALSE(ice.HasResourcesForOperation(a, cost, b));
  // The cost is filled in even when the store cannot pay it, so a hint can still show the price.
  EXPECT_EQ(cost, (ResourceAmounts{{0, 5, 0, 0}}));
}

}  // namespace
