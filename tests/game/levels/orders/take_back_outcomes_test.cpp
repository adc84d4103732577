// What a take-back and the win leave behind, over every map object class
// the factory registers that takes the player's orders (the order rules'
// scenes): a work taken back at any step of it ends fully refunded or fully
// done, and the win refunds a running work as a take-back would, no more,
// on a level with an exit and on one without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/levels/orders/order_rules_fixture.h"

namespace order_rules {

// A work taken back at any step, from the arrival of its workers to its
// last step, ends either refunded with the object as it was before the
// order, or done with the object as the whole work leaves it, what it does
// included: the same look, obstacle and path cells, finished mark, effects
// and store, once everything rests. How long the object's own timers run
// on once the level rests is learnt from the object left alone and from
// its whole work. Every step is taken (the program's whole run is the
// test's only run); under the sanitizers, every eighth step of every fourth
// class, a class's first one in turn.
TEST_F(OrderRulesTest, AWorkTakenBackAtAnyStepEndsFullyRefundedOrFullyDone) {
  constexpr int kSettleSpan = 6000 / kStepMs;
  const bool sanitized = testing_support::kSanitizedBuild;
  const int stride = sanitized ? 8 : 1;
  const auto working = [&](int32_t id) { return Live(id) && Working(*Live(id)); };
  int turn = 0, takenBack = 0, index = 0;
  std::string refunded, done, both, movingAlone, movingAfter;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    if (sanitized && index++ % 4 != 0) continue;
    SCOPED_TRACE(row->className);
    // Left alone.
    Map::cSubjectObject* object = StartScene(*row, Crew::kForTheWork);
    if (!object) continue;
    // An object that changes its look now and then by itself (an idle
    // variant after a random pause, a board that bobs), left alone or after
    // its work, is compared without its look with the object as it is then.
    const Settling alone = Settle(object->GetId(), kSettleSpan);
    const Outcome before = OutcomeOf(object->GetId());
    // Ordered and given its whole time.
    object = StartScene(*row, Crew::kForTheWork);
    const int32_t wholeId = object->GetId();
    if (!Click(*object)) continue;
    if (!StepLevelUntil([&] { return !Live(wholeId) || working(wholeId); }, kStageSteps) ||
        !Live(wholeId))
      continue;
    int workSteps = 0;
    while (working(wholeId) && workSteps < 3 * kStageSteps) {
      StepLevel();
      ++workSteps;
    }
    EXPECT_TRUE(Rest(wholeId, 0)) << "the work run whole never comes to rest";
    const Settling after = Settle(wholeId, kSettleSpan);
    const int settle = std::max(alone.steps, after.steps);
    const Outcome whole = OutcomeOf(wholeId);
    // A second order the object takes after its work (a burnt house's
    // repair, a thawed house's) is worked as any: the queue keeps it.
    if (Map::cSubjectObject* again = Live(wholeId); again && Click(*again)) {
      EXPECT_TRUE(StepLevelUntil([&] { return !Live(wholeId) || working(wholeId); }, kStageSteps))
          << "a second order taken is never worked; state " << StateOf(wholeId);
    }
    bool anyRefunded = false, anyDone = false;
    for (int k = turn++ % stride; k < workSteps; k += stride) {
      SCOPED_TRACE("taken back " + std::to_string(k) + " steps into the work");
      object = StartScene(*row, Crew::kForTheWork);
      const int32_t id = object->GetId();
      ASSERT_TRUE(Click(*object));
      ASSERT_TRUE(StepLevelUntil([&] { return working(id); }, kStageSteps));
      for (int i = 0; i < k && working(id); ++i) StepLevel();
      if (!working(id)) break;
      Live(id)->CancelOperation();
      ++takenBack;
      // What the work does may run on by its own timers for the rest of
      // the work's time.
      EXPECT_TRUE(Rest(id, workSteps - k + settle + 2)) << "never comes to rest";
      Outcome taken = OutcomeOf(id);
      const auto same = [&](const Outcome& a, Outcome b, bool lookChanges) {
        if (lookChanges) b.TakeLookOf(a);
        return a == b;
      };
      bool asBefore = same(taken, before, alone.restless);
      bool asWhole = same(taken, whole, after.restless);
      // A look the object shows once as it comes to rest is seen played
      // out.
      if (!asBefore && !asWhole) {
        taken = PlayedOut(id, 3 * kStillSteps);
        asBefore = same(taken, before, alone.restless);
        asWhole = same(taken, whole, after.restless);
      }
      anyRefunded |= asBefore;
      anyDone |= asWhole;
      if (!asBefore && !asWhole)
        ADD_FAILURE() << "neither refunded nor done:\n  before the order " << Describe(before)
                      << "\n  after the whole work " << Describe(whole) << "\n  taken back "
                      << Describe(taken);
    }
    if (alone.restless) movingAlone += std::string(" ") + row->className;
    if (after.restless) movingAfter += std::string(" ") + row->className;
    if (!anyRefunded && !anyDone) continue;
    std::string& list = anyRefunded && anyDone ? both : anyDone ? done : refunded;
    list += std::string(" ") + row->className;
  }
  std::printf(
      "%d works taken back.\nRefunded:%s\nDone:%s\nRefunded early in the work, done later:%s\n"
      "Compared without their looks, which move by themselves, left alone:%s\n"
      "and after the whole work:%s\n",
      takenBack, refunded.c_str(), done.c_str(), both.c_str(), movingAlone.c_str(),
      movingAfter.c_str());
}

// The level is won: the workers come out and, a moment later, walk to the
// exit (event 64 for each, as the workers controller sends them). A work
// its workers walk to or work on then ends as a take-back ends it: refunded
// unless it has taken effect, so that the store, which the resources score
// reads, holds what it would hold had the player taken the order back. The
// record lets its workers go their way to the exit, and the object takes no
// more orders.
TEST_F(OrderRulesTest, TheWinRefundsARunningWorkAsATakeBackDoesNoMore) {
  enum Stage { kWalking, kWorking };
  int refunded = 0, kept = 0;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    for (const Stage stage : {kWalking, kWorking}) {
      // Under the sanitizers the working stage only, where the classes
      // differ.
      if (testing_support::kSanitizedBuild && stage == kWalking) continue;
      SCOPED_TRACE(stage == kWalking ? "walking" : "working");
      Map::cSubjectObject* object = StartScene(*row, Crew::kForTheWork);
      const std::string held = Held();
      if (!object || !Click(*object)) break;
      const int32_t id = object->GetId();
      const auto reached = [&] {
        Map::cSubjectObject* live = Live(id);
        if (!live) return false;
        return stage == kWalking ? Walking(*live) && live->operation.arrived == 0 : Working(*live);
      };
      if (!StepLevelUntil([&] { return !Live(id) || reached(); }, kStageSteps) || !Live(id))
        continue;
      const bool tookEffect = stage == kWorking && Live(id)->WorkHasTakenEffect();
      const std::string paid = Held();
      const std::vector<int32_t> hands = Hands(*Live(id));
      workers_->SendAllWorkersOut();
      queue_->Clear();
      workers_->SendAllWorkersTo(barn_->GetId());
      EXPECT_EQ(Held(), tookEffect ? paid : held)
          << (tookEffect ? "a work that has taken effect is refunded" : "not refunded");
      (tookEffect ? kept : refunded) += 1;
      if (Map::cSubjectObject* live = Live(id)) {
        EXPECT_TRUE(live->finished);
        for (int32_t worker : hands) {
          EXPECT_FALSE(live->operation.HasWorker(worker)) << "the record keeps a worker";
          const Map::cPerson* person = Person(worker);
          EXPECT_TRUE(person && person->targetId == barn_->GetId())
              << "worker " << worker << " does not walk to the exit";
        }
      }
    }
  }
  std::printf("At the win, %d works refunded and %d that had taken effect kept paid.\n", refunded,
              kept);
}

// The level is won where no exit is: at the tasks' end the model takes
// back every order not yet worked on (waiting in the queue, or walked to)
// and the all-tasks controller brings the workers out; when the result is
// counted, work still under way is taken back too. Each as a take-back:
// refunded unless it has taken effect, so that the store the resources
// score reads holds what it would had the player taken the order back; the
// object is left orderable, out of the queue, holding no worker.
TEST_F(OrderRulesTest, TheWinTakesBackEveryOrderNotInEffect) {
  enum Stage { kQueued, kWalking, kWorking };
  static const char* const kStageNames[] = {"queued", "walking", "working"};
  int counted[3] = {0, 0, 0};
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    for (const Stage stage : {kQueued, kWalking, kWorking}) {
      // Under the sanitizers the queued stage only, which takes no steps.
      if (testing_support::kSanitizedBuild && stage != kQueued) continue;
      SCOPED_TRACE(kStageNames[stage]);
      Map::cSubjectObject* object = StartScene(*row, Crew::kForTheWork);
      const std::string held = Held();
      if (!object || !Click(*object)) break;
      const int32_t id = object->GetId();
      const auto reached = [&] {
        Map::cSubjectObject* live = Live(id);
        if (!live) return false;
        if (stage == kQueued) return Queued(*live);
        return stage == kWalking ? Walking(*live) && live->operation.arrived == 0 : Working(*live);
      };
      if (stage != kQueued) StepLevelUntil([&] { return !Live(id) || reached(); }, kStageSteps);
      if (!reached()) continue;
      const bool tookEffect = stage == kWorking && Live(id)->WorkHasTakenEffect();
      const std::string paid = Held();
      const std::vector<int32_t> hands = Hands(*Live(id));
      // The tasks' end, as the model and then the all-tasks controller meet
      // it.
      queue_->TakeBackAll();
      workers_->LetGoOfOrders(false);
      queue_->Clear();
      workers_->SendAllWorkersOut();
      // The result counted.
      if (stage == kWorking) {
        queue_->TakeBackAll();
        workers_->LetGoOfOrders(true);
      }
      EXPECT_EQ(Held(), tookEffect ? paid : held)
          << (tookEffect ? "a work that has taken effect is refunded" : "not refunded");
      ++counted[stage];
      Map::cSubjectObject* live = Live(id);
      if (!live) continue;
      EXPECT_FALSE(queue_->IsQueued(id));
      // A work that took effect ends as done, in the object's next step.
      if (tookEffect) continue;
      EXPECT_EQ(live->operation.state, PersonOperation::kIdle);
      for (int32_t worker : hands)
        EXPECT_FALSE(live->operation.HasWorker(worker)) << "the record keeps a worker";
    }
  }
  for (int stage = 0; stage < 3; ++stage) {
    if (testing_support::kSanitizedBuild && stage != kQueued) continue;
    EXPECT_GT(counted[stage], 0) << "no class met at the win " << kStageNames[stage];
  }
  std::printf("At the win, %d queued, %d walked to and %d worked on taken back.\n", counted[0],
              counted[1], counted[2]);
}

}  // namespace order_rules
