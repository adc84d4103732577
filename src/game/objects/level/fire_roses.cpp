#include "game/objects/level/fire_roses.h"

#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/objects/level/level_objects_common.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using level_objects::kRosesGoods;
using level_objects::kWalk;
using level_objects::kWalkWithBag;

namespace {

constexpr char kCollecting[] = "ResourceCollecting";
constexpr char kSpell[] = "ExorcistSpell";
constexpr int kSoundFire = 0;
// The gatherers' walk, work and return looks.
constexpr int kGather = 8;

}  // namespace

// ---------------------------------------------------------------------------
// The fire roses

bool cFireRoses::QueueExtinguish(int32_t workerId) {
  if (!cFire::QueueExtinguish(workerId)) return false;
  // The worker stays by the bush for its roses.
  operation.keepWorkers = true;
  return true;
}

bool cFireRoses::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  const IntPair at = GetIntPosition();
  if (!rosesPhase) {
    fireSounds.Play(kSoundFire, at.x, 0, 1.0f);
    StopEffect(0);
  } else {
    SpawnMapEffect(kCollecting, ClampedSum(GetLayer(), 1), WorkTime(kOperationGetResource), at);
    operation.SetWorkersCarryEffect(static_cast<int>(GetNameId(kRosesGoods)));
  }
  return true;
}

void cFireRoses::OnExtinguished() {
  rosesTimer.StartPeriod(kRosesDelayMs);
  rosesPhase = true;
  // Out, the bush takes no more orders: its roses are gathered without one
  // (and a click must not take that gathering back). It lets go of the
  // pointer, as a picked rose bush does.
  SetFlag(kFlagClickable, false);
}

bool cFireRoses::Update(int32_t dt) {
  fireSounds.Update(dt);
  if (!rosesPhase && operation.state == Game::PersonOperation::kKept) {
    SetCurrentAnimation(kAnimAfterFire, false);
    SetObstacle(false);
    SetFinished(true);
    SendObjectEvent(GameEvent(kEventActionCompleted));
    ReportPutOut();
    OnExtinguished();
  }
  if (rosesTimer.Update(dt)) {
    SetCurrentAnimation(kAnimRoses, false);
    operation.ReleaseWorkers(0, 0);
    operation.state = Game::PersonOperation::kIdle;
    operationTimes.times[kOperationGetResource] = kGatheringMs;
    operation.deliverAll = true;
    operation.keepWorkers = false;
    operation.holdWorkers = false;
    operation.SetAnimationKinds(kWalk, kGather, kWalkWithBag);
    // Gathered without the player's order, and queued, as soon as the store
    // can pay it: tried again each step until then.
    RequestOwnOperation(kOperationGetResource, false);
  }
  // Rain fades out a bush the workers left standing.
  if (putOutTimer.Update(dt)) return true;
  return cSubjectObject::Update(dt);
}

void cFireRoses::Draw(const MapDrawContext& context) {
  cFire::Draw(context);
  if (!context.target) return;
  DrawSigns({ClampedSum(RoundToInt(x_), context.dx, boundX_),
             ClampedSum(RoundToInt(y_), context.dy, boundY_)});
}

// ---------------------------------------------------------------------------
// The fire torch

bool cFireTorch::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  StopEffect(0);
  const IntPair at = GetIntPosition();
  fireSounds.Play(kSoundFire, at.x, 0, 1.0f);
  SpawnMapEffect(kSpell, ClampedSum(GetLayer(), 1), -1, at);
  return true;
}

void cFireTorch::OnExtinguished() {
  SendObjectEvent(GameEvent(kEventFireTorchChanged));
}

}  // namespace Map
