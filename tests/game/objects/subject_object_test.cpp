// Worked-on objects: the order's checks in their order with their events,
// Normal against Multiclick, the signs and the refusal-sound window.
#include "game/objects/subject_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "rules_fixture.h"

namespace {

using Map::cSubjectObject;
using Sign = cSubjectObject::Sign;

struct FakeWorkers : Game::IPersonOperationWorkers {
  int all = 1, free = 1;
  bool reachable = true;
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return 5; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool freeOnly) override { return freeOnly ? free : all; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return reachable; }
};

// A subject whose availability and resources the test sets, and which starts
// its work when the base lets the order proceed.
struct Subject : cSubjectObject {
  bool available = true;
  bool hasResources = true;
  int unavailableCalls = 0;
  bool IsOperationAvailable() override { return available; }
  void OnOperationUnavailable() override { ++unavailableCalls; }
  bool HasResourcesForOperation(ResourceAmounts&, ResourceAmounts&, ResourceAmounts&) override {
    return hasResources;
  }
  int EvaluateOrder(bool byPlayer) override {
    const int base = cSubjectObject::EvaluateOrder(byPlayer);
    return base == 2 && StartOperation(kOperationRepair) ? 0 : base;
  }
};

class SubjectObjectTest : public rules_fixture::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    journal.emplace(std::initializer_list<int>{kEventWorkOrdered, kEventNoPath,
                                               kEventNoResourcesForWork, kEventWorkerTypeMissing});
    CreateResourceStore()->amounts = {{0, 10, 10, 10}};
    Game::SetPersonOperationWorkers(&workers);
    GetPlayerProfile().mode = kGameModeNormal;
    subject.operationTimes.times[kOperationRepair] = 1000;
  }
  void TearDown() override {
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    journal.reset();
    RulesTest::TearDown();
  }

  std::optional<rules_fixture::EventJournal> journal;
  FakeWorkers workers;
  Subject subject;
};

TEST_F(SubjectObjectTest, OrderChecksRunInOrderAndTheFirstFailureRefuses) {
  struct Case {
    const char* name;
    void (*breakIt)(FakeWorkers&, Subject&);
    std::vector<int> events;
  };
  const Case cases[] = {
      {"workers",
       [](FakeWorkers& w, Subject& s) { w.all = 0, w.reachable = false, s.available = false; },
       {kEventWorkOrdered, kEventWorkerTypeMissing}},
      {"path",
       [](FakeWorkers& w, Subject& s) { w.reachable = false, s.hasResources = false; },
       {kEventWorkOrdered, kEventNoPath}},
      {"available",
       [](FakeWorkers&, Subject& s) { s.available = false, s.hasResources = false; },
       {kEventWorkOrdered}},
      {"resources",
       [](FakeWorkers&, Subject& s) { s.hasResources = false; },
       {kEventWorkOrdered, kEventNoResourcesForWork}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Subject fresh;
    FakeWorkers freshWorkers;
    Game::SetPersonOperationWorkers(&freshWorkers);
    c.breakIt(freshWorkers, fresh);
    journal->events.clear();
    EXPECT_FALSE(fresh.RequestOperation(true));
    EXPECT_EQ(journal->Ids(), c.events);
    EXPECT_EQ(fresh.refusalCount, 1);
    EXPECT_EQ(fresh.unavailableCalls, std::string(c.name) == "available" ? 1 : 0);
    EXPECT_EQ(fresh.operation.state, Game::PersonOperation::kIdle);
  }
  Game::SetPersonOperationWorkers(&workers);
}

TEST_F(SubjectObjectTest, AcceptedOrderPaysStartsTheYesSignAndResetsRefusals) {
  subject.operationTimes.costs[kOperationRepair] = {{0, 4, 0, 0}};
  subject.refusalCount = 3;
  ASSERT_TRUE(subject.RequestOperation(true));
  EXPECT_EQ(subject.operation.state, Game::PersonOperation::kRequested);
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood], 6);
  EXPECT_EQ(subject.refusalCount, 0);
  EXPECT_TRUE(subject.lastSignYes);
  EXPECT_FALSE(subject.hintShown);
  // Planned: a second order is refused silently.
  journal->events.clear();
  EXPECT_FALSE(subject.RequestOperation(true));
  EXPECT_TRUE(journal->events.empty());
  // A finished object ignores orders without a word.
  cSubjectObject done;
  done.SetFinished(true);
  EXPECT_FALSE(done.RequestOperation(true));
  EXPECT_TRUE(journal->events.empty());
  EXPECT_EQ(done.refusalCount, 0);
}

TEST_F(SubjectObjectTest, NormalModeWaitsForAFreeWorkerMulticlickQueues) {
  workers.free = 0;
  EXPECT_FALSE(subject.RequestOperation(true));
  EXPECT_EQ(subject.refusalCount, 1);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNoAnimated);

  GetPlayerProfile().mode = kGameModeMulticlick;
  Subject other;
  EXPECT_TRUE(other.RequestOperation(true));
  EXPECT_EQ(other.operation.state, Game::PersonOperation::kRequested);
}

TEST_F(SubjectObjectTest, RefusalSoundsAreLimitedToTwoPerWindow) {
  workers.free = 0;
  for (int i = 0; i < 3; ++i) subject.RequestOperation(true);
  EXPECT_EQ(subject.refusalCount, 3);
  EXPECT_EQ(subject.refusalSoundCount, 2);
  for (int i = 0; i < 60 && subject.refusalSoundCount != 0; ++i) subject.Update(25);
  EXPECT_EQ(subject.refusalSoundCount, 0);
  subject.RequestOperation(true);
  EXPECT_EQ(subject.refusalSoundCount, 1);
}

TEST_F(SubjectObjectTest, SignStateMachine) {
  for (Core::cAnimation* sign : {&subject.yesSign, &subject.noSign}) {
    sign->SetFlag(Core::cAnimation::isLoop, false);
    sign->Timer().period = 200;
  }
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNone);
  subject.RestartSign(true);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kYesAnimated);
  for (int i = 0; i < 10; ++i) subject.Update(25);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kYesHeld);  // held until a worker comes
  subject.OnOrderRefused();
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNoAnimated);
  for (int i = 0; i < 8; ++i) subject.Update(25);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNoHeld);
  for (int i = 0; i < 16; ++i) subject.Update(25);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNone);
  subject.SetForbiddenSign(true);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kForbidden);
  subject.CancelOperation();
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNone);
}

TEST_F(SubjectObjectTest, FastOperationsEventsHalveLaterWork) {
  GameEvent fast(kEventActivateFastOperationsBonus);
  subject.OnEvent(fast);
  ASSERT_TRUE(subject.StartOperation(kOperationRepair));
  EXPECT_EQ(subject.operation.requestedTime, 500);
  subject.OnEvent(GameEvent(kEventFastOperationsBonusEnded));
  EXPECT_EQ(subject.operationTimes.speedFactor, 1.0f);
}

}  // namespace
