// Worked-on objects: the order's checks in their order with their events,
// Normal against Multiclick, the signs and the refusal-sound window.
#include "game/objects/subject_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/rules/game_event_ids.h"
#include "game/rules/game_names.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/game_sounds.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "rules_fixture.h"

namespace {

using Map::cSubjectObject;
using Sign = cSubjectObject::Sign;

// Stands in for the game's workers with answers a test can set. The total and the free count are
// separate, which is what tells a missing worker from a busy one. Sending succeeds and choosing
// gives id 5, but FindPerson finds nobody.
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
  // Counts the calls, so a test can tell that the availability check was reached and failed, and
  // not that an earlier one refused.
  int unavailableCalls = 0;
  bool IsOperationAvailable() override { return available; }
  void OnOperationUnavailable() override { ++unavailableCalls; }
  bool HasResourcesForOperation(ResourceAmounts&, ResourceAmounts&, ResourceAmounts&) override {
    return hasResources;
  }
  // The base answers 2 when its checks let the order through. Only then is the repair started, and
  // 0 reports that it was; any other answer, or a start that fails, passes the base's value on.
  int EvaluateOrder(bool byPlayer) override {
    const int base = cSubjectObject::EvaluateOrder(byPlayer);
    return base == 2 && StartOperation(kOperationRepair) ? 0 : base;
  }
};

// Sets up what an order consults: the store, the workers, the player's mode and a journal of the
// four events an order can send here. The workers and the store are reached through globals, so
// TearDown has to take them back.
class SubjectObjectTest : public rules_fixture::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    journal.emplace(std::initializer_list<int>{kEventWorkOrdered, kEventNoPath,
                                               kEventNoResourcesForWork, kEventWorkerTypeMissing});
    // 10 of each resource except the first, against which the costs in the tests are chosen.
    CreateResourceStore()->amounts = {{0, 10, 10, 10}};
    Game::SetPersonOperationWorkers(&workers);
    // The profile outlives a test, and some tests switch it to Multiclick, so the mode is set each
    // time.
    GetPlayerProfile().mode = kGameModeNormal;
    subject.operationTimes.times[kOperationRepair] = 1000;
  }
  void TearDown() override {
    // The registered pointer leads to a member of this fixture and must not outlive it.
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    journal.reset();
    RulesTest::TearDown();
  }

  // Optional so that it can start after the base's SetUp and end before its TearDown.
  std::optional<rules_fixture::EventJournal> journal;
  FakeWorkers workers;
  Subject subject;
};

// Each case breaks the check it is named after and, except for the last, a later one too. Only the
// event of the earlier failure may then appear, which proves the order: workers, path,
// availability, resources.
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
    // Each case gets workers and a subject of its own, so neither broken settings nor refusals
    // carry over to the next.
    Game::SetPersonOperationWorkers(&freshWorkers);
    c.breakIt(freshWorkers, fresh);
    journal->events.clear();
    EXPECT_FALSE(fresh.RequestOperation(true));
    EXPECT_EQ(journal->Ids(), c.events);
    EXPECT_EQ(fresh.refusalCount, 1);
    // The "workers" case makes the object unavailable too, yet the count stays 0 there because the
    // order is refused before that check.
    EXPECT_EQ(fresh.unavailableCalls, std::string(c.name) == "available" ? 1 : 0);
    EXPECT_EQ(fresh.operation.state, Game::PersonOperation::kIdle);
  }
  // The workers of the last case went with the loop, so the fixture's are registered again.
  Game::SetPersonOperationWorkers(&workers);
}

TEST_F(SubjectObjectTest, AcceptedOrderPaysStartsTheYesSignAndResetsRefusals) {
  subject.operationTimes.costs[kOperationRepair] = {{0, 4, 0, 0}};
  // Starts above 0 so that the reset by an accepted order can be seen. The cost of 4 food leaves 6
  // of the 10.
  subject.refusalCount = 3;
  ASSERT_TRUE(subject.RequestOperation(true));
  EXPECT_EQ(subject.operation.state, Game::PersonOperation::kRequested);
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood], 6);
  EXPECT_EQ(subject.refusalCount, 0);
  EXPECT_TRUE(subject.lastSignYes);
  EXPECT_FALSE(subject.hintShown);
  // Planned: a second order is refused with the sign (its work is under
  // way), without an event; one not from the player is not refused.
  journal->events.clear();
  EXPECT_FALSE(subject.RequestOperation(true));
  EXPECT_TRUE(journal->events.empty());
  EXPECT_EQ(subject.refusalCount, 1);
  EXPECT_FALSE(subject.lastSignYes);
  EXPECT_FALSE(subject.RequestOperation(false));
  EXPECT_EQ(subject.refusalCount, 1);
  // A finished object ignores orders without a word.
  cSubjectObject done;
  // Finished is tested before anything is sent or counted, so not even kEventWorkOrdered goes out.
  done.SetFinished(true);
  EXPECT_FALSE(done.RequestOperation(true));
  EXPECT_TRUE(journal->events.empty());
  EXPECT_EQ(done.refusalCount, 0);
}

TEST_F(SubjectObjectTest, NormalModeWaitsForAFreeWorkerMulticlickQueues) {
  // One worker exists but none is free: Normal refuses such an order, Multiclick accepts it and
  // lets it wait.
  workers.free = 0;
  EXPECT_FALSE(subject.RequestOperation(true));
  EXPECT_EQ(subject.refusalCount, 1);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNoAnimated);

  GetPlayerProfile().mode = kGameModeMulticlick;
  // A new subject, since the first one already carries a refusal and its sign.
  Subject other;
  EXPECT_TRUE(other.RequestOperation(true));
  EXPECT_EQ(other.operation.state, Game::PersonOperation::kRequested);
}

TEST_F(SubjectObjectTest, RefusalSoundsAreLimitedToTwoPerWindow) {
  workers.free = 0;
  // The refusals are all counted, but the sounds stop at two within the window.
  for (int i = 0; i < 3; ++i) subject.RequestOperation(true);
  EXPECT_EQ(subject.refusalCount, 3);
  EXPECT_EQ(subject.refusalSoundCount, 2);
  // At most 60 steps of 25 ms, which is the 1500 ms of the window. The sound count then returns to
  // 0 and the next refusal counts from 1 again.
  for (int i = 0; i < 60 && subject.refusalSoundCount != 0; ++i) subject.Update(25);
  EXPECT_EQ(subject.refusalSoundCount, 0);
  subject.RequestOperation(true);
  EXPECT_EQ(subject.refusalSoundCount, 1);
}

TEST_F(SubjectObjectTest, RefusalSoundGoesOutAtMostTwicePerWindow) {
  // Has to be on disk before the load below, which is when the object reads its refusal sound.
  Put("data/obstacles/sounds.ini", "[CantDoOperation]\nsound0=refused\n");
  Put("map.ini", "[Well]\nx=700\ny=10\n");
  Subject well;
  ASSERT_TRUE(well.LoadFromIni("map.ini", "Well"));
  RecordingGameSoundOutput sounds;
  workers.free = 0;
  // One refusal per step: 70 steps reach into a second 1500 ms window.
  std::vector<int> stepsWithSound;
  for (int step = 0; step < 70; ++step) {
    well.RequestOperation(true);
    // Taken after the order and before the step, so only a sound that Update itself plays is
    // counted.
    const size_t before = sounds.played.size();
    well.Update(25);
    if (sounds.played.size() != before) stepsWithSound.push_back(step);
  }
  // The window opens with the first refusal and closes 1500 ms later.
  EXPECT_EQ(stepsWithSound, (std::vector<int>{0, 1, 60, 61}));
  ASSERT_FALSE(sounds.played.empty());
  EXPECT_EQ(sounds.played[0].name, "refused");
  EXPECT_TRUE(sounds.played[0].placed);
  EXPECT_EQ(sounds.played[0].volume, 1.0f);
  EXPECT_EQ(sounds.played[0].pan, GetSoundPan(700));
}

TEST_F(SubjectObjectTest, CantStartHintNamesWhatIsMissing) {
  // Marks the work as the workers', which brings the worker counts into the hint. The plain
  // Subject at the end goes without this.
  struct WorkerSubject : Subject {
    bool IsWorkerOperation() override { return true; }
  };
  struct Case {
    const char* name;
    NameId type;
    int all, free;
    bool reachable, resources;
    int mode;
    const char* hint;
  };
  // Some rows break two things to show which hint wins: a missing exorcist comes before the
  // blocked path, and missing resources silence the busy hint. In Multiclick an ordinary busy
  // worker gives no hint, since the order may wait, but a busy exorcist still does.
  const Case cases[] = {
      {"warrior hut", kNameWarrior, 0, 0, true, true, kGameModeNormal,
       "#OBJECT_HINT_YOUNEEDWARRIORHUT"},
      {"exorcist hut", kNameExorcist, 0, 0, false, true, kGameModeNormal,
       "#OBJECT_HINT_YOUNEEDEXORCISTHUT"},
      {"cracksman hut", kNameCracksman, 0, 0, true, true, kGameModeNormal,
       "#OBJECT_HINT_YOUNEEDCRACKSMANHUT"},
      {"workers", 0, 0, 0, true, true, kGameModeNormal, "#OBJECT_HINT_NOTENOUGHWORKERS"},
      {"path", kNameWarrior, 1, 1, false, true, kGameModeNormal, "#OBJECT_HINT_NOPATH"},
      {"free", kNameWarrior, 1, 1, true, true, kGameModeNormal, nullptr},
      {"resources", kNameWarrior, 1, 0, true, false, kGameModeNormal, nullptr},
      {"warrior busy", kNameWarrior, 1, 0, true, true, kGameModeNormal,
       "#OBJECT_HINT_WARRIORISBUSY"},
      {"exorcist busy", kNameExorcist, 1, 0, true, true, kGameModeMulticlick,
       "#OBJECT_HINT_EXORCISTISBUSY"},
      {"cracksman busy", kNameCracksman, 1, 0, true, true, kGameModeNormal,
       "#OBJECT_HINT_CRACKSMANISBUSY"},
      {"worker busy", 0, 1, 0, true, true, kGameModeNormal, "#OBJECT_HINT_NOFREEWORKER"},
      {"worker busy, multiclick", 0, 1, 0, true, true, kGameModeMulticlick, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, because ShowSign leaves the hint showing and the check before it expects
    // none.
    WorkerSubject subject;
    subject.workerType = c.type;
    subject.hasResources = c.resources;
    workers.all = c.all;
    workers.free = c.free;
    workers.reachable = c.reachable;
    GetPlayerProfile().mode = c.mode;
    EXPECT_EQ(subject.GetCantStartHint(), nullptr);  // only while the hint shows
    subject.ShowSign(true);
    const char* hint = subject.GetCantStartHint();
    // A null hint becomes a fixed text on both sides, so it matches only an expected null.
    EXPECT_STREQ(hint ? hint : "(null)", c.hint ? c.hint : "(null)");
  }
  // Work that is not the workers': only the path counts.
  Subject plain;
  plain.ShowSign(true);
  workers.all = 0;
  EXPECT_EQ(plain.GetCantStartHint(), nullptr);
  workers.reachable = false;
  EXPECT_STREQ(plain.GetCantStartHint(), "#OBJECT_HINT_NOPATH");
}

TEST_F(SubjectObjectTest, OperationCostIsTheWholeCostOrWhatIsMissing) {
  // The store holds 10 of each, so the 4 are covered and the 15 are 5 short. The return value
  // tells whether the whole cost can be paid; the flag only chooses between the full cost {0, 4,
  // 15, 0} and the missing part {0, 0, 5, 0}.
  subject.operationTimes.costs[kOperationBuild] = {{0, 4, 15, 0}};
  ResourceAmounts out{{9, 9, 9, 9}};
  EXPECT_FALSE(subject.GetOperationCost(kOperationBuild, out, true));
  EXPECT_EQ(out, (ResourceAmounts{{0, 4, 15, 0}}));
  EXPECT_FALSE(subject.GetOperationCost(kOperationBuild, out, false));
  EXPECT_EQ(out, (ResourceAmounts{{0, 0, 5, 0}}));
  subject.ShowSign(true);  // the hint shows what is missing
  EXPECT_FALSE(subject.GetOperationCost(kOperationBuild, out, true));
  EXPECT_EQ(out, (ResourceAmounts{{0, 0, 5, 0}}));
  // The repair has no cost here, so it counts as payable.
  EXPECT_TRUE(subject.GetOperationCost(kOperationRepair, out, true));
  DestroyResourceStore();
  // The nines show that without a store the call fails and leaves the output untouched.
  out = {{9, 9, 9, 9}};
  EXPECT_FALSE(subject.GetOperationCost(kOperationRepair, out, true));
  EXPECT_EQ(out, (ResourceAmounts{{9, 9, 9, 9}}));
  // Restored so that TearDown finds a store to destroy.
  CreateResourceStore();
}

TEST_F(SubjectObjectTest, SignStateMachine) {
  // Both signs play once for 200 ms, which is 8 steps of 25 ms, so each change below falls on a
  // known step.
  for (Core::cAnimation* sign : {&subject.yesSign, &subject.noSign}) {
    sign->SetFlag(Core::cAnimation::isLoop, false);
    sign->Timer().period = 200;
  }
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNone);
  subject.RestartSign(true);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kYesAnimated);
  // 250 ms, past the end of the 200 ms sign.
  for (int i = 0; i < 10; ++i) subject.Update(25);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kYesHeld);  // held until a worker comes
  subject.OnOrderRefused();
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNoAnimated);
  for (int i = 0; i < 8; ++i) subject.Update(25);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNoHeld);
  // Another 400 ms. Unlike the yes sign, the no sign is held only for a while and then goes.
  for (int i = 0; i < 16; ++i) subject.Update(25);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNone);
  subject.SetForbiddenSign(true);
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kForbidden);
  // Cancelling also clears the forbidden sign.
  subject.CancelOperation();
  EXPECT_EQ(subject.GetSignToDraw(), Sign::kNone);
}

TEST_F(SubjectObjectTest, FastOperationsEventsHalveLaterWork) {
  GameEvent fast(kEventActivateFastOperationsBonus);
  // The bonus must come before the start, because the time is worked out when the work is
  // requested: 1000 ms at half is 500.
  subject.OnEvent(fast);
  ASSERT_TRUE(subject.StartOperation(kOperationRepair));
  EXPECT_EQ(subject.operation.requestedTime, 500);
  subject.OnEvent(GameEvent(kEventFastOperationsBonusEnded));
  EXPECT_EQ(subject.operationTimes.speedFactor, 1.0f);
}

// Work an object sets up for itself joins the queue only once it is paid;
// until then it is tried again each step and the player cannot order the
// object.
TEST_F(SubjectObjectTest, OwnOperationIsQueuedOnlyOnceItCouldBeRequested) {
  // Records the order of the ids, so the tests see both whether an object was queued and at which
  // end.
  struct Queue : Map::IOperationsQueueFront {
    std::vector<int32_t> ids;
    void InsertFront(int32_t id) override { ids.insert(ids.begin(), id); }
    void InsertBack(int32_t id, bool) override { ids.push_back(id); }
  } queue;
  Map::SetOperationsQueueFront(&queue);
  subject.SetId(9);
  // 12 food against the 10 in the store, so the first attempt cannot be paid.
  subject.operationTimes.costs[kOperationRepair] = {{0, 12, 0, 0}};

  subject.RequestOwnOperation(kOperationRepair, true);
  EXPECT_TRUE(subject.IsOwnOperationPending());
  EXPECT_EQ(subject.operation.state, Game::PersonOperation::kIdle);
  EXPECT_TRUE(queue.ids.empty());
  subject.Update(25);
  EXPECT_TRUE(queue.ids.empty());
  // The player's order is refused while the object's own work is pending, and it must not start
  // that work by another way.
  EXPECT_FALSE(subject.RequestOperation(true));
  EXPECT_EQ(subject.operation.state, Game::PersonOperation::kIdle);

  // Exactly the cost, so the next step pays it all, leaves 0 and puts the id in the queue.
  GetResourceStore()->amounts[kResourceFood] = 12;
  subject.Update(25);
  EXPECT_FALSE(subject.IsOwnOperationPending());
  EXPECT_EQ(subject.operation.state, Game::PersonOperation::kRequested);
  EXPECT_EQ(subject.operation.kind, kOperationRepair);
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood], 0);
  EXPECT_EQ(queue.ids, std::vector<int32_t>{9});
  // A further step must not queue the object a second time.
  subject.Update(25);
  EXPECT_EQ(queue.ids, std::vector<int32_t>{9});

  // Paid at once: queued at once, here at the back.
  Subject other;
  other.SetId(4);
  // This work has no cost and goes through in the call itself, with no Update. Put in at the
  // front, the ids would read 4, 9.
  other.RequestOwnOperation(kOperationGetResource, false);
  EXPECT_EQ(queue.ids, (std::vector<int32_t>{9, 4}));
  // The queue is a local of this test, so the global pointer is cleared before it goes.
  Map::SetOperationsQueueFront(nullptr);
}

}  // namespace
