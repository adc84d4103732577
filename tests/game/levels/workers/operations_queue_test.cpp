// The operations queue: where entries go, the order of serving, the no-sign
// while no path leads to an object, the recall of a worker for objects that
// take their workers from the barn, and taking an order back.
#include "game/levels/workers/operations_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/levels/workers/workers_fixture.h"

namespace {

using Map::cPerson;
using workers_test::Subject;

class OperationsQueueTest : public workers_test::WorkersTest {
 protected:
  void SetUp() override {
    WorkersTest::SetUp();
    GetPlayerProfile().mode = kGameModeMulticlick;  // orders queue without a free worker
    store_->amounts = {{0, 10, 10, 10}};
  }

  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (int i = 0; i < queue_.Count(); ++i) ids.push_back(queue_.At(i).objectId);
    return ids;
  }
  // The map's step, then the queue's (the controller's own pass is left
  // out: workers that stand idle outside stay there).
  void StepQueue() {
    Step();
    queue_.Update();
  }

  Game::cOperationsQueue queue_;
};

TEST_F(OperationsQueueTest, FrontAndBackQueueing) {
  Subject* one = AddSubject(200, 200);
  Subject* two = AddSubject(300, 200, 2);
  Subject* urgent = AddSubject(400, 200);
  queue_.Enqueue(one->GetId(), false, false);
  queue_.Enqueue(two->GetId(), false, false);  // needs two workers: first
  EXPECT_EQ(Ids(), (std::vector<int32_t>{two->GetId(), one->GetId()}));
  queue_.InsertFront(urgent->GetId());
  queue_.Enqueue(one->GetId(), false, false);  // queued already
  queue_.Enqueue(-1, false, true);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{urgent->GetId(), two->GetId(), one->GetId()}));
  queue_.Enqueue(one->GetId(), false, true);
  EXPECT_EQ(queue_.Count(), 4);
  EXPECT_FALSE(queue_.Contains(-1));
  EXPECT_TRUE(queue_.Contains(one->GetId()));

  // A deleted object's first entry leaves.
  GameEvent deleted(kEventObjectDeleted);
  deleted.objectId = one->GetId();
  queue_.OnEvent(deleted);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{urgent->GetId(), two->GetId(), one->GetId()}));
  queue_.Clear();
  EXPECT_EQ(queue_.Count(), 0);

  // Past the thirty places in the queue itself.
  for (int i = 0; i < 40; ++i) queue_.Enqueue(1000 + i, false, false);
  EXPECT_EQ(queue_.Count(), 40);
  EXPECT_EQ(queue_.At(39).objectId, 1039);
}

TEST_F(OperationsQueueTest, ServedInQueueOrderAsWorkersBecomeFree) {
  cPerson* worker = SpawnOutside({600, 500});
  worker->state = Map::kPersonWorking;
  Subject* first = AddSubject(200, 200);
  Subject* second = AddSubject(300, 200);
  ASSERT_TRUE(queue_.ToggleOrder(first->GetId()));
  ASSERT_TRUE(queue_.ToggleOrder(second->GetId()));
  EXPECT_EQ(store_->amounts[kResourceFood], 10);  // repairs cost nothing here
  for (int i = 0; i < 3; ++i) StepQueue();
  EXPECT_EQ(queue_.Count(), 2);

  worker->state = Map::kPersonFree;
  StepQueue();
  EXPECT_EQ(Ids(), std::vector<int32_t>{second->GetId()});
  EXPECT_EQ(worker->targetId, first->GetId());
  EXPECT_EQ(first->operation.state, Game::PersonOperation::kAssigned);
  EXPECT_EQ(second->operation.state, Game::PersonOperation::kRequested);
}

// The player's order on an object that needs several workers goes before
// the orders waiting for one, given earlier or later; those keep their
// order behind it. Workers coming free, it takes the first (one a step,
// staying first until it has them all), the next order the second.
TEST_F(OperationsQueueTest, AnOrderNeedingSeveralWorkersGoesBeforeTheOrdersForOne) {
  cPerson* a = SpawnOutside({600, 500});
  cPerson* b = SpawnOutside({650, 500});
  a->state = b->state = Map::kPersonWorking;
  Subject* first = AddSubject(200, 200);
  Subject* second = AddSubject(300, 200);
  Subject* pair = AddSubject(400, 200, 2);
  Subject* last = AddSubject(500, 200);
  for (Subject* subject : {first, second, pair, last})
    ASSERT_TRUE(queue_.ToggleOrder(subject->GetId()));
  const std::vector<int32_t> order = {pair->GetId(), first->GetId(), second->GetId(),
                                      last->GetId()};
  EXPECT_EQ(Ids(), order);
  StepQueue();
  EXPECT_EQ(Ids(), order) << "served while every worker is busy";
  a->state = b->state = Map::kPersonFree;
  StepQueue();
  EXPECT_EQ(Ids(), (std::vector<int32_t>{pair->GetId(), second->GetId(), last->GetId()}));
  EXPECT_EQ(pair->operation.workers.Count(), 1);
  EXPECT_EQ(a->targetId, pair->GetId());
  EXPECT_EQ(b->targetId, first->GetId());
}

// An order that must wait does not hold up the ready ones behind it: with
// one worker free, an order that needs two free workers at once, one no
// path leads to, and one waiting for the worker it recalled home each stand
// first in the queue, and the order behind them is served by the worker
// left free.
TEST_F(OperationsQueueTest, AReadyOrderBehindOneThatMustWaitIsServed) {
  enum Wait { kTwoFreeWorkers, kNoPath, kRecalledWorker };
  for (Wait wait : {kTwoFreeWorkers, kNoPath, kRecalledWorker}) {
    SCOPED_TRACE(wait == kTwoFreeWorkers ? "two free workers at once"
                 : wait == kNoPath       ? "no path"
                                         : "its recalled worker");
    queue_.Clear();
    cPerson* free = SpawnOutside({600, 500});
    // The recall takes one of two free workers home; the other stays. Two
    // workers at once are there, one of them busy.
    cPerson* recalled = wait == kRecalledWorker ? SpawnOutside({300, 500}) : nullptr;
    cPerson* busy = wait == kTwoFreeWorkers ? SpawnOutside({650, 500}) : nullptr;
    if (busy) busy->state = Map::kPersonWorking;
    Subject* waiting = AddSubject(200, 200, wait == kTwoFreeWorkers ? 2 : 1);
    waiting->needsFreeWorkers = wait == kTwoFreeWorkers;
    waiting->together = wait == kRecalledWorker;
    if (wait == kNoPath) GetPathFinder()->MarkRect(1, 0, {150, 150}, {250, 250}, true);
    Subject* ready = AddSubject(700, 200);
    queue_.InsertFront(waiting->GetId());
    queue_.Enqueue(ready->GetId(), false, false);
    ASSERT_EQ(Ids(), (std::vector<int32_t>{waiting->GetId(), ready->GetId()}));
    // Taken while they could be served (the worker was free, the way open):
    // the waits came after.
    ASSERT_TRUE(waiting->RequestOperation(false));
    ASSERT_TRUE(ready->RequestOperation(false));
    StepQueue();
    EXPECT_EQ(Ids(), std::vector<int32_t>{waiting->GetId()}) << "the ready order is held up";
    EXPECT_EQ(ready->operation.state, Game::PersonOperation::kAssigned);
    EXPECT_EQ(recalled ? recalled->targetId : free->targetId, ready->GetId());
    if (recalled) {
      EXPECT_EQ(free->targetId, barn_->GetId());
    }
    if (wait == kNoPath) GetPathFinder()->MarkRect(1, 0, {150, 150}, {250, 250}, false);
    for (Map::cObject* object :
         {static_cast<Map::cObject*>(waiting), static_cast<Map::cObject*>(ready),
          static_cast<Map::cObject*>(free), static_cast<Map::cObject*>(recalled),
          static_cast<Map::cObject*>(busy)})
      if (object) map_->Remove(object->GetId());
  }
}

TEST_F(OperationsQueueTest, AnObjectWithSomeOfItsWorkersAsksAgain) {
  cPerson* a = SpawnOutside({600, 500});
  cPerson* b = SpawnOutside({650, 500});
  b->state = Map::kPersonWorking;
  Subject* pair = AddSubject(200, 200, 2);
  ASSERT_TRUE(queue_.ToggleOrder(pair->GetId()));
  StepQueue();
  EXPECT_EQ(queue_.Count(), 1);
  EXPECT_EQ(pair->operation.workers.Count(), 1);
  EXPECT_EQ(a->targetId, pair->GetId());
  b->state = Map::kPersonFree;
  StepQueue();
  EXPECT_EQ(queue_.Count(), 0);
  EXPECT_EQ(pair->operation.workers.Count(), 2);
}

TEST_F(OperationsQueueTest, NoSignWhileNoPathLeadsThere) {
  SpawnOutside({600, 500});
  Subject* subject = AddSubject(200, 200);
  ASSERT_TRUE(queue_.ToggleOrder(subject->GetId()));
  GetPathFinder()->MarkRect(1, 0, {150, 150}, {250, 250}, true);
  for (int i = 0; i < 3; ++i) {
    subject->SetForbiddenSign(false);
    StepQueue();
    EXPECT_TRUE(subject->forbiddenShown);  // shown again in every step
  }
  EXPECT_EQ(queue_.Count(), 1);
  GetPathFinder()->MarkRect(1, 0, {150, 150}, {250, 250}, false);
  StepQueue();
  EXPECT_FALSE(subject->forbiddenShown);
  EXPECT_EQ(queue_.Count(), 0);
}

TEST_F(OperationsQueueTest, WorkersTogetherFromTheBarnRecallOneWorkerOnly) {
  cPerson* first = SpawnOutside({300, 500});
  cPerson* second = SpawnOutside({700, 500});
  Subject* subject = AddSubject(200, 200);
  subject->together = true;
  ASSERT_TRUE(queue_.ToggleOrder(subject->GetId()));
  StepQueue();
  EXPECT_TRUE(queue_.At(0).recalled);
  EXPECT_EQ(first->state, Map::kPersonReturning);
  EXPECT_FALSE(first->reassignable);
  EXPECT_EQ(first->targetId, barn_->GetId());
  // While the recalled worker walks home, the free one outside is not
  // recalled as well.
  for (int i = 0; i < 5; ++i) StepQueue();
  EXPECT_EQ(second->state, Map::kPersonFree);
  EXPECT_EQ(queue_.Count(), 1);
  // Home (the barn takes it in), it is served from there.
  ASSERT_TRUE(StepLevelUntil([&] { return first->state == Map::kPersonFree; }));
  first->inHome = true;
  queue_.Update();
  EXPECT_EQ(queue_.Count(), 0);
  EXPECT_EQ(first->state, Map::kPersonWalking);
  EXPECT_EQ(first->targetId, subject->GetId());
}

TEST_F(OperationsQueueTest, TakingTheOrderBackRefunds) {
  SpawnOutside({600, 500})->state = Map::kPersonWorking;
  Subject* subject = AddSubject(200, 200);
  subject->operationTimes.costs[kOperationRepair] = {{0, 4, 0, 0}};
  ASSERT_TRUE(queue_.ToggleOrder(subject->GetId()));
  EXPECT_EQ(store_->amounts[kResourceFood], 6);
  EXPECT_FALSE(queue_.ToggleOrder(subject->GetId()));
  EXPECT_EQ(queue_.Count(), 0);
  EXPECT_EQ(store_->amounts[kResourceFood], 10);
  EXPECT_EQ(subject->operation.state, Game::PersonOperation::kIdle);
}

TEST_F(OperationsQueueTest, NothingWithoutTheWorkersController) {
  Subject* subject = AddSubject(200, 200);
  queue_.Enqueue(subject->GetId(), false, false);
  events_->RemoveObserver(workers_.get());
  workers_.reset();
  queue_.Update();
  EXPECT_EQ(queue_.Count(), 1);
  EXPECT_EQ(Game::GetLevelOperationsQueue(), &queue_);
}

}  // namespace
