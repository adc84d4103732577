/*
 * Carries one order of work on an object from payment to the release of its workers. Request pays
 * and books it, the assign methods send workers, OnWorkerArrived starts the work once enough have
 * come, and Update runs the timers and calls Stop at the end. Cancel and Abandon are the early
 * ways out. Workers are held as ids and looked up through one shared interface at each use, so a
 * worker no longer found is passed over. The owner must keep calling Update, which also moves the
 * state on after arrival and after the stop.
 */
#include "game/rules/person_operation.h"

#include <cmath>
#include <cstdint>

#include "game/rules/resource_store.h"

namespace Game {

namespace {

IPersonOperationWorkers* g_workers = nullptr;

constexpr int32_t kHoldIdleMs = 1500;
constexpr int32_t kDefaultRequestMs = 2000;

// Null also when no interface is installed, so callers test one result for both cases.
IOperationWorker* Find(int32_t id) {
  return g_workers ? g_workers->FindPerson(id) : nullptr;
}

}  // namespace

void SetPersonOperationWorkers(IPersonOperationWorkers* workers) {
  // Just the pointer is kept, so the object must outlive its use here. With null, lookups find
  // nobody and the assign methods put the order back to idle.
  g_workers = workers;
}

IPersonOperationWorkers* GetPersonOperationWorkers() {
  return g_workers;
}

// Forgets the workers without sending them anywhere and pays nothing back; letting go of an order
// in progress is the work of Cancel and Abandon.
void PersonOperation::Reset() {
  subjectLink = nullptr;
  subject = nullptr;
  presetWorker = -1;
  state = kIdle;
  workTimer = cPeriodTimer{};
  periodTimer = cPeriodTimer{};
  workers.Clear();
  deliverAll = keepWorkers = holdWorkers = waitStill = false;
  workersNeeded = 1;
  arrived = 0;
  kind = kOperationNone;
  requestedTime = 0;
  periodsDone = periodCount = 0;
  facing = 8;
  workPointX = workPointY = -1;
  walkAnimation = workAnimation = returnAnimation = 0;
  cost = ResourceAmounts{};
  waitTime = 3000;
  stopHeld = false;
}

bool PersonOperation::Request(int32_t presetWorkerId, int operationKind, int32_t timeMs,
                              const ResourceAmounts& operationCost) {
  // Refusing a second order until the first is idle keeps the stored cost equal to what was spent,
  // which Cancel relies on for its refund.
  if (state != kIdle) return false;
  presetWorker = presetWorkerId;
  kind = operationKind;
  cost = operationCost;
  // This time counts just while there is no subject; once a target is assigned, GetWorkTime reads
  // the target's table instead.
  requestedTime = timeMs < 1 ? kDefaultRequestMs : timeMs;
  state = kRequested;
  stopHeld = false;
  // Each order counts its own arrivals: its work starts only once all its
  // workers are there.
  arrived = 0;
  // Payment comes at the request, before any worker is chosen. An order with no positive amount
  // leaves the store alone.
  if (ResourceStore* store = GetResourceStore(); store && cost.CountPositive() > 0)
    store->SpendAll(cost);
  return true;
}

bool PersonOperation::AssignNearestWorker(IOperationTarget* target, int personTypeNameId,
                                          bool takeFromBarn, int needed, int supportIndex) {
  if (!target) return false;
  workersNeeded = needed;
  if (!g_workers) {
    state = kIdle;
    return false;
  }
  const int32_t targetId = target->GetTargetId();
  // The worker handed on by another object may have been taken by another
  // order while this one waited: then any free worker comes.
  if (presetWorker != -1) {
    const IOperationWorker* preset = g_workers->FindPerson(presetWorker);
    // An id that finds nobody is kept here, and SendWorker decides about it below.
    if (preset && !preset->IsFree()) presetWorker = -1;
  }
  if (presetWorker != -1) {
    if (g_workers->SendWorker(presetWorker, targetId, walkAnimation, -1, 0))
      AddWorker(presetWorker);
  } else {
    // Several workers of one operation walk to different support points.
    if (supportIndex < 0) supportIndex = needed == 1 ? -1 : workers.Count();
    const int32_t id = g_workers->ChooseWorker(targetId, personTypeNameId, walkAnimation,
                                               takeFromBarn, supportIndex);
    if (id != -1) AddWorker(id);
  }
  // Reached even if no worker could be sent, so true means that the order is open, not that
  // somebody is on the way. One call adds at most one worker; an order needing more takes further
  // calls.
  state = kAssigned;
  subject = target;
  return true;
}

// Unlike AssignNearestWorker, this neither checks that the preset worker is free nor falls back on
// another one.
bool PersonOperation::AssignWorker(IOperationTarget* target) {
  if (presetWorker == -1 || !target) return false;
  workersNeeded = 1;
  if (!g_workers) {
    state = kIdle;
    return false;
  }
  if (g_workers->SendWorker(presetWorker, target->GetTargetId(), walkAnimation, -1, 0))
    AddWorker(presetWorker);
  state = kAssigned;
  subject = target;
  return true;
}

// A table time of 6000 at factor 2 gives 3000 ms. OnWorkerArrived reads this once when the work
// starts, so a later change of the factor does not alter a running work timer.
int32_t PersonOperation::GetWorkTime() const {
  if (!subject) return requestedTime;
  const OperationTimes& table = subject->GetOperationTimes();
  // A time near the int range from a map file, once a float, may lie past it.
  const float time = static_cast<float>(table.GetTime(kind)) / table.speedFactor;
  // The negated test also catches a quotient that is not a number, as from 0 divided by 0, and
  // gives 0 for it.
  if (!(time < 2147483648.0f)) return time > 0.0f ? INT32_MAX : 0;
  return time > -2147483648.0f ? static_cast<int32_t>(time) : INT32_MIN;
}

void PersonOperation::StartWorkerWork(int32_t timeMs, int32_t workerId, int workFacing, int x,
                                      int y) {
  IOperationWorker* worker = Find(workerId);
  if (!worker) return;
  // If either coordinate is -1 there is no work point, and the worker works where it stands.
  if (x != -1 && y != -1) worker->SetPosition(static_cast<float>(x), static_cast<float>(y));
  worker->SetAnimationKind(workAnimation);
  worker->StartWork(timeMs, workFacing);
}

bool PersonOperation::OnWorkerArrived(int32_t workerId) {
  if (state != kAssigned || !HasWorker(workerId)) return false;
  ++arrived;
  // With two needed, the first arrival is told to stop and wait, and the second starts the work of
  // both. The state then leaves kAssigned, so later arrivals are refused and the count cannot run
  // past the number needed.
  if (arrived == workersNeeded) {
    const int32_t time = GetWorkTime();
    workTimer.StartPeriod(time);
    // The division drops the remainder, so the periods never add up to more than the whole time:
    // 10000 ms in 3 periods gives 3333 each, 9999 together.
    if (periodCount > 1) periodTimer.StartPeriod(time / periodCount);
    for (int32_t id : workers) StartWorkerWork(time, id, facing, workPointX, workPointY);
    state = kArrived;
    return true;
  }
  if (IOperationWorker* worker = Find(workerId)) worker->StopWork(waitStill);
  return true;
}

bool PersonOperation::Update(int32_t dt) {
  // The arrival state lasts until this call, so the owner can notice it. The work timer already
  // advances in this same update.
  if (state == kArrived) state = kWorking;
  if (state == kStopped && stopHeld) {
    stopHeld = false;
  } else if (state == kStopped) {
    if (keepWorkers) {
      state = kKept;
      for (int32_t id : workers)
        if (IOperationWorker* worker = Find(id)) worker->SetAnimationKind(1);
    } else {
      state = kIdle;
    }
    facing = 8;
    arrived = 0;
  }
  // The end of a period pauses the work timer and returns before that timer is advanced.
  // ResumeWork lifts the pause. The linked subject is told the period counted from 0 and the first
  // worker's id.
  if (periodTimer.Update(dt)) {
    ++periodsDone;
    workTimer.SetFlags(cPeriodTimer::kPaused, true);
    if (subjectLink) return subjectLink->ResumeWork(periodsDone - 1, workers.At(0));
    return false;
  }
  const bool ended = workTimer.Update(dt);
  // The state is tested so that a timer ending outside kWorking does not stop the order and
  // release its workers.
  if (ended && state == kWorking) Stop(0, 0);
  return ended;
}

void PersonOperation::Stop(int offsetX, int offsetY) {
  workTimer.SetFlags(cPeriodTimer::kFinished, true);
  if (workers.Empty()) {
    state = kStopped;
    return;
  }
  // Holding wins over keeping: held workers idle for a while and stay listed. With keepWorkers
  // alone they are left untouched here, and the next Update moves the order to kKept.
  if (holdWorkers) {
    for (int32_t id : workers)
      if (IOperationWorker* worker = Find(id)) worker->StartIdle(kHoldIdleMs);
  } else if (!keepWorkers) {
    ReleaseWorkers(offsetX, offsetY);
  }
  state = kStopped;
}

void PersonOperation::EndNow() {
  Stop(0, 0);
  // Makes the next Update leave kStopped in place once, so a stop made just before that Update can
  // still be seen after it.
  stopHeld = true;
}

void PersonOperation::ReleaseWorkers(int offsetX, int offsetY) {
  for (int32_t id : workers) {
    IOperationWorker* worker = Find(id);
    if (!worker) continue;
    float x = 0, y = 0;
    worker->GetPosition(x, y);
    // The fraction is dropped before the offset is added: x = 10.7 with an offset of 5 gives 15.
    worker->SetPosition(std::trunc(x) + static_cast<float>(offsetX),
                        std::trunc(y) + static_cast<float>(offsetY));
    // Workers with goods, or all of them under deliverAll, go home; the others return to normal
    // speed and wait on the spot. Cargo must therefore be set or emptied before this runs.
    const bool carries = worker->GetCargoKind() != kResourceNone && worker->GetCargoAmount() > 0;
    if (carries || deliverAll) {
      g_workers->SendHome(id, returnAnimation, 0);
    } else {
      worker->SetSpeedFactor(1.0f);
      worker->StartWaiting(waitTime);
    }
  }
  // Cleared after the loop, which walks this same list; a later release then finds nobody to let
  // go twice.
  ClearWorkers();
}

void PersonOperation::ReleaseAndReset() {
  ReleaseWorkers(0, 0);
  state = kIdle;
}

void PersonOperation::EmptyHands() {
  for (int32_t id : workers) {
    if (IOperationWorker* worker = Find(id)) {
      worker->SetCargo(kResourceNone, 0);
      worker->SetCarriedGoods(0);
    }
  }
}

void PersonOperation::Cancel() {
  // The work is over: what it did stands and nothing is paid back, but the
  // workers it kept go as at its end. The record stays where it is, so that
  // its owner goes on as after its work.
  if (state == kStopped || state == kKept) {
    if (!workers.Empty()) ReleaseWorkers(0, 0);
    return;
  }
  // An operation cancelled in the step its last worker arrived (state 4) has
  // not worked yet: it is refunded and lets its workers go like a running one.
  const bool paidAndOpen =
      state == kRequested || state == kAssigned || state == kArrived || state == kWorking;
  // The whole cost comes back however far the work had got. The state ends as kIdle below, so a
  // second Cancel refunds nothing.
  if (paidAndOpen)
    if (ResourceStore* store = GetResourceStore()) store->AddAll(cost, 0, 0);
  if (!workers.Empty()) {
    if (state == kAssigned || state == kArrived || state == kWorking) {
      // Nothing of the work goes home with them.
      EmptyHands();
      for (int32_t id : workers) {
        if (IOperationWorker* worker = Find(id)) {
          worker->SetSpeedFactor(1.0f);
          worker->StartWaiting(waitTime);
        }
      }
    }
    workTimer.SetFlags(cPeriodTimer::kFinished, true);
    ClearWorkers();
  }
  arrived = 0;
  state = kIdle;
  stopHeld = false;
}

// Before the work starts this is a plain Cancel with its refund. From arrival on nothing is paid
// back, and tookEffect decides whether the workers keep their cargo, which ReleaseWorkers would
// then send home with them.
void PersonOperation::Abandon(bool tookEffect) {
  if (state == kRequested || state == kAssigned) {
    Cancel();
    return;
  }
  if (state == kIdle) return;
  // Work cut short gives its workers nothing to carry home, unless what it
  // gives them was theirs from the start.
  if ((state == kArrived || state == kWorking) && !tookEffect) EmptyHands();
  workTimer.SetFlags(cPeriodTimer::kFinished, true);
  periodTimer.Stop();
  arrived = 0;
  stopHeld = false;
  ReleaseAndReset();
}

void PersonOperation::ResumeWork() {
  // While periods remain, the first worker alone is set to work again, for the length of one
  // period. After the last one just the pause is lifted, and the work timer runs out what is left.
  if (periodsDone < periodCount) {
    periodTimer.Restart();
    StartWorkerWork(periodTimer.period, workers.At(0), facing, workPointX, workPointY);
  }
  workTimer.SetFlags(cPeriodTimer::kPaused, false);
}

void PersonOperation::SetAnimationKinds(int walk, int work, int back) {
  walkAnimation = walk;
  workAnimation = work;
  returnAnimation = back;
}

void PersonOperation::SetWorkersCarryEffect(int nameId) {
  for (int32_t id : workers)
    if (IOperationWorker* worker = Find(id)) worker->SetCarriedGoods(nameId);
}

// A kind other than kResourceNone with an amount above 0 makes ReleaseWorkers send the worker home
// instead of leaving it to wait.
void PersonOperation::SetWorkersCargo(int resourceKind, int amount) {
  for (int32_t id : workers)
    if (IOperationWorker* worker = Find(id)) worker->SetCargo(resourceKind, amount);
}

}  // namespace Game
