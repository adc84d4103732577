// What a take-back and the win leave behind, over every map object class
// the factory registers that takes the player's orders (the order rules'
// scenes): a work taken back at any step of it ends fully refunded or fully
// done, and the win leaves an order at any stage of it done or paid back,
// on a level with an exit and on one without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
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
      bool asBefore = SameSight(taken, before, alone.restless);
      bool asWhole = SameSight(taken, whole, after.restless);
      // A look the object shows once as it comes to rest is seen played
      // out.
      if (!asBefore && !asWhole) {
        taken = PlayedOut(id, 3 * kStillSteps);
        asBefore = SameSight(taken, before, alone.restless);
        asWhole = SameSight(taken, whole, after.restless);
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

// The level is won while an order of the object is under way, at each of
// its stages: waiting in the queue, its worker setting out from the barn,
// walking to it, at work (and at work on a level with an exit, whose
// closing scene walks everybody to it). Its work takes 20 s, longer than
// the closing scene. The level's own rules meet it: at the tasks' end the
// model takes back what is not in effect and the closing scene brings the
// workers out; 5 s later the result is counted, and from then on only the
// map's idle pass runs. However far the order had come, once the level
// rests the object and the store (which the resources score reads) are
// either as the level leaves them without the order (paid back) or as it
// leaves them won as soon as the order's work was over (done; work the
// object would set up for itself afterwards is none of the order's), never
// in between; the order holds none of its workers, and the result counted
// the store a person sees. Under the sanitizers every fourth class.
TEST_F(OrderRulesTest, TheWinLeavesEveryOrderDoneOrPaidBack) {
  enum Stage { kQueued, kLeavingTheBarn, kWalking, kWorking, kStageCount };
  static const char* const kStageNames[] = {"queued", "leaving the barn", "walking", "working"};
  // The closing scene's moves and a look played once come to rest in this.
  constexpr int kRestSteps = 3000 / kStepMs;
  constexpr int kSettleSpan = 2000 / kStepMs;
  workMs_ = 20000;
  const bool sanitized = testing_support::kSanitizedBuild;
  const auto working = [&](int32_t id) { return Live(id) && Working(*Live(id)); };
  int met[2][kStageCount] = {}, index = 0;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    if (sanitized && index++ % 4 != 0) continue;
    SCOPED_TRACE(row->className);
    for (const Rules rules : {Rules::kPlayed, Rules::kPlayedWithExit}) {
      const bool withExit = rules == Rules::kPlayedWithExit;
      SCOPED_TRACE(withExit ? "with an exit" : "without an exit");
      // The level won with the object left alone, and as soon as the
      // order's whole work is over. A look that moves by itself in play, or
      // once the level is over, is compared without its look.
      Map::cSubjectObject* object = StartScene(*row, Crew::kForTheWork, rules);
      if (!object) break;
      const bool restless = Settle(object->GetId(), 3 * kSettleSpan).restless;
      ASSERT_TRUE(WinAndRest(kRestSteps));
      const bool restlessAlone = restless || Settle(object->GetId(), kSettleSpan).restless;
      const Outcome before = OutcomeOf(object->GetId());
      object = StartScene(*row, Crew::kForTheWork, rules);
      const int32_t wholeId = object->GetId();
      if (!Click(*object)) break;
      if (!StepLevelUntil([&] { return !Live(wholeId) || working(wholeId); }, kStageSteps)) break;
      EXPECT_TRUE(StepLevelUntil([&] { return !working(wholeId); }, 2 * workMs_ / kStepMs))
          << "the work never ends";
      ASSERT_TRUE(WinAndRest(kRestSteps));
      const bool restlessAfter = restless || Settle(wholeId, kSettleSpan).restless;
      const Outcome whole = OutcomeOf(wholeId);

      for (int stage = withExit ? kWorking : kQueued; stage < kStageCount; ++stage) {
        SCOPED_TRACE(kStageNames[stage]);
        object = StartScene(*row, Crew::kForTheWork, rules);
        const int32_t id = object->GetId();
        ASSERT_TRUE(Click(*object));
        const IntPair door = barn_->GetSupportPoint(0);
        const auto setOut = [&](const Map::cSubjectObject& live, bool atTheDoor) {
          if (!Walking(live) || live.operation.arrived != 0) return false;
          for (int32_t worker : Hands(live)) {
            const Map::cPerson* person = Person(worker);
            if (!person) return false;
            const IntPair at = person->GetIntPosition();
            const bool there = std::abs(at.x - door.x) + std::abs(at.y - door.y) < 16;
            if (there != atTheDoor) return false;
          }
          return true;
        };
        const auto reached = [&] {
          const Map::cSubjectObject* live = Live(id);
          if (!live) return false;
          switch (stage) {
            case kQueued:
              return Queued(*Live(id));
            case kLeavingTheBarn:
              return setOut(*live, true);
            case kWalking:
              return setOut(*live, false);
            default:
              return Working(*live);
          }
        };
        StepLevelUntil([&] { return !Live(id) || reached(); }, kStageSteps);
        if (!reached()) continue;
        ++met[withExit][stage];
        const std::vector<int32_t> hands = Hands(*Live(id));
        ASSERT_TRUE(WinAndRest(kRestSteps));
        // An object the end of play cut short at work keeps its own step:
        // a look of its that moves by itself goes on moving.
        const bool moving = Settle(id, kSettleSpan).restless;
        // What the work does may run on by its own timers for the rest of
        // the work's time. The effects of the scenes the level's rules play
        // are bound to their particles at other moments in each; once the
        // level is over no object takes an order, and a look that plays
        // now and then by itself stands at whatever frame the end of play
        // found it: what shows of the object is compared without its
        // effects, its finished mark and the frame of the same look.
        const auto compare = [&](const Outcome& seen, bool& paidBack, bool& done) {
          Outcome asBefore = seen, asWhole = seen;
          for (auto [as, reference] :
               {std::pair{&asBefore, &before}, std::pair{&asWhole, &whole}}) {
            as->TakeEffectsOf(*reference);
            as->finished = reference->finished;
            if (as->animation == reference->animation) as->TakeLookOf(*reference);
          }
          paidBack = SameSight(asBefore, before, restlessAlone || moving);
          done = SameSight(asWhole, whole, restlessAfter || moving);
        };
        Outcome seen = OutcomeOf(id);
        bool paidBack = false, done = false;
        compare(seen, paidBack, done);
        if (!paidBack && !done) {
          for (int i = 0; i < workMs_ / kStepMs; ++i) StepLevel();
          seen = PlayedOut(id, 3 * kStillSteps);
          compare(seen, paidBack, done);
        }
        if (!paidBack && !done)
          ADD_FAILURE() << "neither paid back nor done:\n  won without the order "
                        << Describe(before) << "\n  won after the whole work " << Describe(whole)
                        << "\n  won with the order " << Describe(seen);
        for (int kind = 0; kind < kResourceKindCount; ++kind)
          EXPECT_EQ(model_->result.storeAtEnd[kind], store_->amounts[kind])
              << "the result did not count the store a person sees, kind " << kind;
        if (const Map::cSubjectObject* live = Live(id)) {
          EXPECT_FALSE(queue_->IsQueued(id));
          for (int32_t worker : hands)
            EXPECT_FALSE(live->operation.HasWorker(worker)) << "the order keeps a worker";
        }
      }
    }
  }
  for (int stage = 0; stage < kStageCount; ++stage)
    EXPECT_GT(met[0][stage], 0) << "no class met at the win " << kStageNames[stage];
  EXPECT_GT(met[1][kWorking], 0) << "no class met at work at the win on a level with an exit";
  std::printf(
      "At the win, %d queued, %d leaving the barn, %d walked to and %d worked on; %d "
      "worked on where an exit is.\n",
      met[0][kQueued], met[0][kLeavingTheBarn], met[0][kWalking], met[0][kWorking],
      met[1][kWorking]);
}

// Every task is done on a level with an exit while an order waits in the
// queue, every person in the barn: the order's price comes back at once
// and the map takes no more clicks; the workers come out of the barn and
// stand; 3.5 s after the tasks every person walks to the exit; the level
// is won 5 s after the tasks.
TEST_F(OrderRulesTest, TheTasksDoneBringTheWorkersOutThenToTheExitThenTheWin) {
  const ObjectTypeRow* row = RowOfClass("Map::cOreGenerator");
  ASSERT_NE(row, nullptr);
  Map::cSubjectObject* object = StartScene(*row, Crew::kEveryKind, Rules::kPlayedWithExit);
  ASSERT_NE(object, nullptr);
  const std::string held = Held();
  ASSERT_TRUE(Click(*object));
  ASSERT_TRUE(queue_->IsQueued(object->GetId()));
  ASSERT_NE(Held(), held);
  const int32_t exit = Tagged("Exit1")->GetId();
  const auto walkingToTheExit = [&] {
    int walking = 0;
    for (int32_t id : workers_->Persons())
      walking += Person(id)->state == Map::kPersonWalking && Person(id)->targetId == exit;
    return walking;
  };

  Game::UserAction win;
  win.kind = Game::kActionCheatWin;
  model_->ApplyAction(win);
  EXPECT_EQ(Held(), held) << "the waiting order is not paid back";
  EXPECT_FALSE(model_->AcceptsInput());
  int workers = 0;
  for (int32_t id : workers_->Persons()) {
    const Map::cPerson* person = Person(id);
    if (person->kind != Map::kPersonWorker) continue;
    ++workers;
    EXPECT_TRUE(!person->IsHidden() && person->state == Map::kPersonWalking)
        << "worker " << id << " stays in the barn";
  }
  EXPECT_EQ(workers, 4);

  for (int32_t ms = kStepMs; ms < Game::cAllTaskCompletedController::kExitWalkDelayMs;
       ms += kStepMs) {
    StepLevel();
    ASSERT_EQ(walkingToTheExit(), 0) << ms << " ms after the tasks";
  }
  StepLevel();
  EXPECT_EQ(walkingToTheExit(), static_cast<int>(workers_->Persons().Count()));
  int32_t ms = Game::cAllTaskCompletedController::kExitWalkDelayMs;
  while (model_->state != Game::kLevelOver &&
         ms < 2 * Game::cAllTaskCompletedController::kDefaultEndDelayMs) {
    StepLevel();
    ms += kStepMs;
  }
  EXPECT_EQ(ms, Game::cAllTaskCompletedController::kDefaultEndDelayMs)
      << "the win came late or never";
  EXPECT_EQ(model_->result.won, 1);
}

}  // namespace order_rules
