// Person operations: the state table with what each cancel refunds and whom
// it lets go, arrivals of several workers, the work time from the object's
// table and speed factor, and the ways a stopped operation ends.
#include "game/rules/person_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/rules/bin_stream.h"
#include "game/rules/operation_times.h"
#include "game/rules/resource_store.h"
#include "rules_fixture.h"

namespace {

using Game::PersonOperation;

struct FakeWorker : Game::IOperationWorker {
  float x = 10.7f, y = 20.2f;
  int animation = -1;
  int cargoKind = kResourceNone, cargoAmount = 0;
  float speed = 0.5f;
  std::vector<std::string> calls;

  void GetPosition(float& outX, float& outY) const override {
    outX = x;
    outY = y;
  }
  void SetPosition(float newX, float newY) override {
    x = newX;
    y = newY;
  }
  void SetAnimationKind(int kind) override { animation = kind; }
  void StartWork(int32_t ms, int facing) override {
    calls.push_back("work " + std::to_string(ms) + " " + std::to_string(facing));
  }
  void StopWork(bool still) override { calls.push_back(still ? "wait still" : "wait idle"); }
  void StartWaiting(int32_t ms) override { calls.push_back("waiting " + std::to_string(ms)); }
  void StartIdle(int32_t ms) override { calls.push_back("idle " + std::to_string(ms)); }
  void SetSpeedFactor(float factor) override { speed = factor; }
  int GetCargoKind() const override { return cargoKind; }
  int GetCargoAmount() const override { return cargoAmount; }
  void SetCargo(int kind, int amount) override {
    cargoKind = kind;
    cargoAmount = amount;
  }
  void SetCarriedGoods(int nameId) override { calls.push_back("goods " + std::to_string(nameId)); }
};

struct FakeWorkers : Game::IPersonOperationWorkers {
  std::map<int32_t, FakeWorker> persons;
  std::vector<int32_t> free;  // ChooseWorker hands these out in order
  std::vector<int> supportIndices;
  std::vector<int32_t> sentHome;

  Game::IOperationWorker* FindPerson(int32_t id) override {
    auto it = persons.find(id);
    return it == persons.end() ? nullptr : &it->second;
  }
  bool SendWorker(int32_t workerId, int32_t, int, int, int) override {
    return persons.count(workerId) != 0;
  }
  int32_t ChooseWorker(int32_t, int, int, bool, int supportIndex) override {
    supportIndices.push_back(supportIndex);
    if (free.empty()) return -1;
    const int32_t id = free.front();
    free.erase(free.begin());
    return id;
  }
  void SendHome(int32_t workerId, int, int) override { sentHome.push_back(workerId); }
  int CountPersons(uint32_t, bool) override { return static_cast<int>(persons.size()); }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

struct Target : Game::IOperationTarget {
  OperationTimes times;
  int32_t GetTargetId() const override { return 99; }
  const OperationTimes& GetOperationTimes() const override { return times; }
};

class PersonOperationTest : public rules_fixture::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    store = CreateResourceStore();
    store->amounts = {{0, 10, 10, 10}};
    workers.persons[1];
    workers.persons[2];
    workers.free = {1, 2};
    Game::SetPersonOperationWorkers(&workers);
    target.times.times[kOperationRepair] = 1000;
  }
  void TearDown() override {
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    RulesTest::TearDown();
  }

  // Drives a fresh operation into `state` (0 to 6) with one worker (id 1)
  // and a cost of 3 food, 2 ore.
  void DriveTo(int state) {
    if (state == 0) return;
    // Stopped and finished records keep their worker, so that Cancel shows
    // whether it lets it go.
    if (state == 6 || state == 1) op.keepWorkers = true;
    ASSERT_TRUE(op.Request(kOperationRepair, 0, kCost));
    if (state == 2) return;
    ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 1, -1));
    if (state == 3) return;
    ASSERT_TRUE(op.OnWorkerArrived(op.workers.At(0)));
    if (state == 4) return;
    op.Update(25);
    if (state == 5) return;
    op.Update(1000);  // the work timer ends: stopped
    if (state == 6) return;
    op.Update(25);
  }
  void StepUntilStopped() {
    for (int i = 0; i < 1000 && op.state != PersonOperation::kStopped; ++i) op.Update(25);
  }

  static constexpr ResourceAmounts kCost{{0, 3, 2, 0}};
  ResourceStore* store = nullptr;
  FakeWorkers workers;
  Target target;
  PersonOperation op;
};

TEST_F(PersonOperationTest, CancelRefundsAndReleasesByState) {
  struct Case {
    int state;
    int foodAfterCancel;
    bool workerLetGo;  // it gets speed 1 and waits
    int stateAfter;
  };
  // State 4 is the step in which the last worker arrived: no work done yet,
  // so it is refunded and releases like a running operation. A work over
  // (6, 1) is not paid back; the worker it kept goes, and the record stays
  // for its owner to go on from.
  const Case cases[] = {{0, 10, false, 0}, {1, 7, true, 1},  {2, 10, false, 0}, {3, 10, true, 0},
                        {4, 10, true, 0},  {5, 10, true, 0}, {6, 7, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    op.Reset();
    store->amounts = {{0, 10, 10, 10}};
    workers.persons[1] = FakeWorker{};
    workers.free = {1};
    DriveTo(c.state);
    ASSERT_EQ(op.state, c.state);
    EXPECT_EQ(op.workers.Count(), c.state == 1 || c.state >= 3 ? 1 : 0);
    op.Cancel();
    EXPECT_EQ(op.state, c.stateAfter);
    EXPECT_EQ(op.arrived, c.stateAfter == 0 ? 0 : op.arrived);
    EXPECT_EQ(store->amounts[kResourceFood], c.foodAfterCancel);
    EXPECT_TRUE(op.workers.Empty());
    EXPECT_TRUE(op.workTimer.IsFinished());
    EXPECT_EQ(workers.persons[1].speed == 1.0f, c.workerLetGo);
  }
}

TEST_F(PersonOperationTest, RequestPaysOnceAndOnlyWhenIdle) {
  EXPECT_TRUE(op.Request(kOperationRepair, 0, kCost));
  EXPECT_EQ(op.requestedTime, 2000);
  EXPECT_EQ(store->amounts, (ResourceAmounts{{0, 7, 8, 10}}));
  EXPECT_FALSE(op.Request(kOperationRepair, 500, kCost));
  EXPECT_EQ(store->amounts, (ResourceAmounts{{0, 7, 8, 10}}));
  // Kept workers block a new order until the owner lets the record go.
  op.Reset();
  DriveTo(1);
  EXPECT_FALSE(op.Request(kOperationRepair, 500, kCost));
  op.Cancel();
  EXPECT_FALSE(op.Request(kOperationRepair, 500, kCost));
  op.state = PersonOperation::kIdle;
  EXPECT_TRUE(op.Request(kOperationRepair, 500, kCost));
}

TEST_F(PersonOperationTest, TwoWorkersStartTogetherAtSeparateSupportPoints) {
  op.waitStill = true;
  op.facing = 3;
  op.SetAnimationKinds(2, 8, 3);
  ASSERT_TRUE(op.Request(kOperationRepair, 0, kCost));
  ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 2, -1));
  ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 2, -1));
  EXPECT_EQ(workers.supportIndices, (std::vector<int>{0, 1}));
  EXPECT_FALSE(op.OnWorkerArrived(7));  // not one of ours
  ASSERT_TRUE(op.OnWorkerArrived(1));
  EXPECT_EQ(op.state, PersonOperation::kAssigned);
  EXPECT_EQ(workers.persons[1].calls, (std::vector<std::string>{"wait still"}));
  // Time passing before the second arrival does not count as work.
  for (int i = 0; i < 100; ++i) op.Update(25);
  ASSERT_TRUE(op.OnWorkerArrived(2));
  EXPECT_EQ(op.state, PersonOperation::kArrived);
  for (int id : {1, 2}) {
    EXPECT_EQ(workers.persons[id].calls.back(), "work 1000 3");
    EXPECT_EQ(workers.persons[id].animation, 8);
  }
  int steps = 0;
  while (op.state != PersonOperation::kStopped && steps < 1000) {
    op.Update(25);
    ++steps;
  }
  EXPECT_EQ(steps, 40);
  // Released at the end, neither carrying anything.
  EXPECT_TRUE(op.workers.Empty());
}

TEST_F(PersonOperationTest, AnOrderGivenAgainCountsOnlyItsOwnArrivals) {
  // Taken back after one of two arrived, then given again: the second order
  // waits for both of its workers.
  ASSERT_TRUE(op.Request(kOperationRepair, 0, kCost));
  ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 2, -1));
  ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 2, -1));
  ASSERT_TRUE(op.OnWorkerArrived(1));
  op.Cancel();
  EXPECT_EQ(op.arrived, 0);
  workers.free = {1, 2};
  ASSERT_TRUE(op.Request(kOperationRepair, 0, kCost));
  ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 2, -1));
  ASSERT_TRUE(op.AssignNearestWorker(&target, 0, false, 2, -1));
  ASSERT_TRUE(op.OnWorkerArrived(2));
  EXPECT_EQ(op.state, PersonOperation::kAssigned);
  ASSERT_TRUE(op.OnWorkerArrived(1));
  EXPECT_EQ(op.state, PersonOperation::kArrived);

  // A record its owner set back to idle by hand counts from nothing too.
  op.state = PersonOperation::kIdle;
  op.arrived = 1;
  ASSERT_TRUE(op.Request(kOperationRepair, 0, kCost));
  EXPECT_EQ(op.arrived, 0);
}

TEST_F(PersonOperationTest, AbandonedWorkLeavesNothingInTheWorkersHands) {
  struct Case {
    int state;
    bool tookEffect;
    bool handsEmptied;
  };
  // Cut short (4, 5): nothing of the work goes home, unless what it gives
  // was given as it began. Done (6, 1): what it gave goes home with the
  // worker.
  for (const Case c : {Case{4, false, true}, Case{5, false, true}, Case{5, true, false},
                       Case{6, false, false}, Case{1, false, false}}) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    op.Reset();
    workers.persons[1] = FakeWorker{};
    workers.free = {1};
    workers.sentHome.clear();
    DriveTo(c.state);
    op.SetWorkersCargo(kResourceOre, 3);
    op.Abandon(c.tookEffect);
    EXPECT_EQ(op.state, PersonOperation::kIdle);
    EXPECT_EQ(op.arrived, 0);
    EXPECT_TRUE(op.workers.Empty());
    const FakeWorker& worker = workers.persons[1];
    EXPECT_EQ(worker.cargoKind, c.handsEmptied ? kResourceNone : kResourceOre);
    const bool goodsDropped =
        std::find(worker.calls.begin(), worker.calls.end(), "goods 0") != worker.calls.end();
    EXPECT_EQ(goodsDropped, c.handsEmptied);
    EXPECT_EQ(workers.sentHome.empty(), c.handsEmptied);
  }
}

TEST_F(PersonOperationTest, ReleasedWorkersWithCargoGoHomeOthersWaitAtWholePixels) {
  DriveTo(3);
  workers.persons[1].cargoKind = kResourceGold;
  workers.persons[1].cargoAmount = 2;
  op.Stop(5, -1);
  EXPECT_EQ(workers.sentHome, (std::vector<int32_t>{1}));
  EXPECT_FLOAT_EQ(workers.persons[1].x, 15.0f);
  EXPECT_FLOAT_EQ(workers.persons[1].y, 19.0f);

  op.Reset();
  workers.free = {2};
  DriveTo(3);
  op.waitTime = 700;
  op.Stop(0, 0);
  EXPECT_EQ(workers.persons[2].calls.back(), "waiting 700");
  EXPECT_EQ(op.state, PersonOperation::kStopped);
}

TEST_F(PersonOperationTest, HoldAndKeepDecideWhatStopDoesWithWorkers) {
  op.holdWorkers = true;
  op.keepWorkers = true;  // hold wins
  DriveTo(5);
  op.Stop(0, 0);
  EXPECT_EQ(workers.persons[1].calls.back(), "idle 1500");
  EXPECT_EQ(op.workers.Count(), 1);

  op.Reset();
  op.keepWorkers = true;
  workers.free = {2};
  DriveTo(5);
  StepUntilStopped();
  EXPECT_EQ(op.workers.Count(), 1);
  EXPECT_TRUE(workers.sentHome.empty());
  op.Update(25);
  EXPECT_EQ(op.state, PersonOperation::kKept);
  EXPECT_EQ(workers.persons[2].animation, 1);
  EXPECT_EQ(op.facing, 8);

  op.Reset();
  op.Stop(0, 0);  // nobody assigned
  EXPECT_EQ(op.state, PersonOperation::kStopped);
}

TEST_F(PersonOperationTest, WorkTimeIsReadAtTheLastArrival) {
  target.times.times[kOperationRepair] = 5000;
  DriveTo(3);
  target.times.speedFactor = 2.0f;  // the bonus started while walking
  ASSERT_TRUE(op.OnWorkerArrived(1));
  target.times.speedFactor = 1.0f;  // and ended during the work: no change
  EXPECT_EQ(op.workTimer.period, 2500);

  // A time of 0 ends on the first step after the arrival.
  op.Reset();
  target.times.times[kOperationRepair] = 0;
  workers.free = {2};
  DriveTo(4);
  EXPECT_TRUE(op.Update(25));
  EXPECT_EQ(op.state, PersonOperation::kStopped);

  // No subject: the requested time.
  op.Reset();
  op.presetWorker = -1;
  ASSERT_TRUE(op.Request(kOperationRepair, 0, {}));
  EXPECT_EQ(op.GetWorkTime(), 2000);

  // A time at the end of the int range stays in it.
  op.subject = &target;
  op.kind = kOperationRepair;
  target.times.times[kOperationRepair] = INT32_MAX;
  EXPECT_EQ(op.GetWorkTime(), INT32_MAX);
}

TEST_F(PersonOperationTest, WithoutAWorkersControllerAssigningFails) {
  Game::SetPersonOperationWorkers(nullptr);
  ASSERT_TRUE(op.Request(kOperationRepair, 0, kCost));
  EXPECT_FALSE(op.AssignNearestWorker(&target, 0, false, 1, -1));
  EXPECT_EQ(op.state, PersonOperation::kIdle);
  EXPECT_FALSE(op.AssignNearestWorker(nullptr, 0, false, 1, -1));
  op.presetWorker = 1;
  EXPECT_FALSE(op.AssignWorker(&target));

  // With one, a preset worker is sent, and a missing worker still leaves the
  // record waiting with a short list.
  Game::SetPersonOperationWorkers(&workers);
  op.Reset();
  ASSERT_TRUE(op.Request(2, kOperationRepair, 0, {}));
  EXPECT_TRUE(op.AssignWorker(&target));
  EXPECT_EQ(op.workers.At(0), 2);
  op.Reset();
  workers.free.clear();
  ASSERT_TRUE(op.Request(kOperationRepair, 0, {}));
  EXPECT_TRUE(op.AssignNearestWorker(&target, 0, false, 1, -1));
  EXPECT_EQ(op.state, PersonOperation::kAssigned);
  EXPECT_TRUE(op.workers.Empty());
}

TEST_F(PersonOperationTest, VanishedWorkersAreSkipped) {
  DriveTo(3);
  workers.persons.erase(1);
  op.SetWorkersCargo(kResourceOre, 3);
  op.SetWorkersCarryEffect(5);
  ASSERT_TRUE(op.OnWorkerArrived(1));
  op.Cancel();
  EXPECT_EQ(op.state, PersonOperation::kIdle);
}

using OperationTimesTest = rules_fixture::RulesTest;

TEST_F(OperationTimesTest, IniReadsMissingKeysAsZeroAndRoundTripsThroughBin) {
  Put("map.ini",
      "[obj]\nPerson_Repair_Time=1200\nPerson_Build_Time=9000\n"
      "Person_Build_Time_Gold=4\nPerson_Get_Resource_Time_Food=2\n");
  OperationTimes times;
  EXPECT_EQ(times.GetTime(kOperationBuild), 5000);
  times.ReadIni("map.ini", "obj");
  EXPECT_EQ(times.GetTime(kOperationRepair), 1200);
  EXPECT_EQ(times.GetTime(kOperationWarm), 0);
  EXPECT_EQ(times.GetCost(kOperationBuild), (ResourceAmounts{{0, 0, 0, 4}}));
  EXPECT_EQ(times.GetCost(kOperationGetResource), (ResourceAmounts{{0, 2, 0, 0}}));
  EXPECT_EQ(times.GetTime(8), 0);
  EXPECT_EQ(times.GetCost(-1), ResourceAmounts{});

  BinWriter writer;
  times.WriteBin(writer);
  ASSERT_EQ(writer.Bytes().size(), 29u * 4u);
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  OperationTimes back;
  back.ReadBin(reader);
  EXPECT_TRUE(reader.Ok());
  for (int kind = 0; kind < kOperationKindCount; ++kind) {
    EXPECT_EQ(back.GetTime(kind), times.GetTime(kind));
    EXPECT_EQ(back.GetCost(kind), times.GetCost(kind));
  }

  // A truncated record fails cleanly.
  BinReader shortReader;
  shortReader.Assign(writer.Bytes().data(), 10);
  OperationTimes truncated;
  truncated.ReadBin(shortReader);
  EXPECT_FALSE(shortReader.Ok());

  times.WriteIni("out.ini", "obj");
  OperationTimes reread;
  reread.ReadIni("out.ini", "obj");
  for (int kind = 0; kind < kOperationKindCount; ++kind) {
    EXPECT_EQ(reread.GetTime(kind), times.GetTime(kind));
    EXPECT_EQ(reread.GetCost(kind), times.GetCost(kind));
  }
}

}  // namespace
