/*
 * Takes a house from frozen through thawing to thawed, and from there through repairing to
 * repaired. The two jobs get their workers differently: the thaw is passed to the fire brother,
 * who sends a torch-bearer, while the repair is an ordinary player's order. AssignWorker enters a
 * working state when the worker arrives, and Update leaves it when the operation stops. During
 * both works Draw blends two neighbouring looks by fadeAlpha.
 */
#include "game/objects/level/brothers/ice_house.h"

#include <algorithm>

#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/objects/together/ice_figures.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr int kMove = 2;
constexpr int kBuild = 7;
constexpr int32_t kCrossFadeSteps = 7;

}  // namespace

void cIceHouse::AfterLoad() {
  cIndirectSubjectObject::AfterLoad();
  SetCurrentAnimation(kFrozenLook, false);
  // With its timer stopped, the frozen look stands still.
  GetAnimation(kFrozenLook).Timer().Stop();
}

bool cIceHouse::IsActorReady() {
  IIceThawer* brother = FindFireBrother();
  return brother && brother->IsReadyForJob();
}

void cIceHouse::OnStartedByActor() {
  if (IIceThawer* brother = FindFireBrother()) brother->TakeJob(GetId());
}

const char* cIceHouse::GetWaitingHint() {
  return IsActorReady() ? nullptr : kNoPathToFireBrother;
}

bool cIceHouse::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  // The price depends on the state: the thaw is charged as a repair, the later repair as
  // kOperationGetResource.
  if (state == kFrozen) return GetOperationCost(kOperationRepair, cost, true);
  if (state == kThawed) return GetOperationCost(kOperationGetResource, cost, true);
  return false;
}

int cIceHouse::EvaluateOrder(bool byPlayer) {
  // The call goes straight to cSubjectObject, passing over the direct base, because both kinds of
  // order are handled here.
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (state == kFrozen) {
    if (!CanAffordOperation(kOperationRepair) || !IsActorReady()) return 2;
    // Marked finished while it waits for the torch, so it takes no further order; OnFinished opens
    // it again for the repair.
    SetFinished(true);
    OnStartedByActor();
    RestartSign(true);
    SendObjectEvent(GameEvent(kEventFireWorkStarted));
    // The brother's torch-bearer starts the thaw, not this order.
    return 2;
  }
  if (state == kThawed && CanAffordOperation(kOperationGetResource)) {
    // The same operation object served the thaw, so settings left from it are cleared before the
    // repair starts.
    operation.keepWorkers = operation.holdWorkers = false;
    operation.SetAnimationKinds(kMove, kBuild, kMove);
    return StartOperation(kOperationGetResource) ? 0 : 1;
  }
  return 2;
}

void cIceHouse::StartCrossFade(int32_t workMs) {
  // A work of 7000 ms gives a fade step every 1000 ms; the division drops any remainder.
  fadeTimer.StartPeriod(workMs / kCrossFadeSteps);
  fadeAlpha = 255;
  fadeStep = kFadeStep;
}

bool cIceHouse::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  StopEffect(0);
  if (state == kThawed) {
    const int32_t work = WorkTime(kOperationGetResource);
    SpawnMapEffect("RepairDust_big", ClampedSum(layer_, 1), work, GetIntPosition());
    StartCrossFade(work);
    state = kRepairing;
    SetFinished(true);
    objectSounds.Play(1, GetIntPosition().x, work, 1.0f);
  } else if (state == kFrozen) {
    // The arriving worker is the torch-bearer, so the fade runs over the thaw's work time.
    StartCrossFade(WorkTime(kOperationRepair));
    state = kThawing;
  }
  return true;
}

void cIceHouse::OnFinished() {
  SetCurrentAnimation(kThawedLook, false);
  unfreezeTimer.StartPeriod(GetAnimation(kThawedLook).GetPeriod());
  SpawnMapEffect("Unice_Big", ClampedSum(layer_, 1), -1, GetIntPosition());
  state = kThawed;
  // Thawed, it takes the repair order.
  finished = false;
  objectSounds.Play(0, GetIntPosition().x, 0, 1.0f);
}

bool cIceHouse::Update(int32_t dt) {
  objectSounds.Update(dt);
  if (unfreezeTimer.Update(dt)) SetCurrentAnimation(kThawedLook, false);
  // Read once, and the branches exclude each other, so one stopped operation ends one work only.
  const bool stopped = operation.state == Game::PersonOperation::kStopped;
  if (state == kRepairing && stopped) {
    SetCurrentAnimation(kRepairedLook, false);
    state = kRepaired;
    SetFinished(true);
    SendObjectEvent(GameEvent(kEventActionCompleted));
    SetFlag(kFlagClickable, false);
  } else if (state == kThawing && stopped) {
    SetCurrentAnimation(kThawedLook, false);
    SetObstacle(false);
    SetFinished(true);
    SendObjectEvent(GameEvent(kEventFirePutOut));
    OnFinished();
  }
  // Tested after the changes above, so the fade no longer advances in the update that ends the
  // work.
  if ((state == kThawing || state == kRepairing) && fadeTimer.Update(dt)) {
    fadeAlpha = std::clamp(fadeAlpha - fadeStep, 0, 255);
    fadeTimer.Restart();
  }
  return cSubjectObject::Update(dt);
}

void cIceHouse::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (state != kThawing && state != kRepairing) {
    cIndirectSubjectObject::Draw(context);
    return;
  }
  MapDrawContext still = context;
  still.dx = still.dy = 0;
  const int32_t current = GetCurrentAnimation();
  // The look to fade in is the next slot, so the looks must lie in the order they follow each
  // other; the index is capped at 20.
  const int32_t next = std::min(current + 1, 20);
  still.alpha = std::clamp(fadeAlpha, 0, 255);
  DrawAnimation(still, GetAnimation(current), GetAnimationDelta(current));
  // The two alphas add up to 255: at a fadeAlpha of 155, the next look is drawn with 100.
  still.alpha = 255 - still.alpha;
  DrawAnimation(still, GetAnimation(next), GetAnimationDelta(next));
}

}  // namespace Map
