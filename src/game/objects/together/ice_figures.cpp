/*
 * Turns a player's order on a frozen figure into a job for the fire brother and plays the thaw
 * that follows. The ice man needs one step: OnFinished starts his thaw and Update swaps in the
 * living look. The ice stone runs a small state machine in Update: EvaluateOrder hands its id to
 * the brother, StartQueuedOperation queues the work, AssignWorker starts the timers, and Update
 * moves from frozen to thawed, awaiting the blow and broken. The looks run on timers of their own
 * beside those states.
 */
#include "game/objects/together/ice_figures.h"

#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

namespace {

constexpr char kThawEffect[] = "Unice";
constexpr char kBlowEffect[] = "TotemExplosionSnow";
constexpr char kStoneLightEffect[] = "IceStoneLight";

// Shows the slot still on its first frame.
void ShowStill(cObject& object, int32_t slot) {
  // Selecting the slot comes first; stopping its timer then holds the picture.
  object.SetCurrentAnimation(slot, false);
  object.GetAnimation(slot).Timer().Stop();
}

}  // namespace

// Gives null without a map, without a brother, or when the object found is no IIceThawer, so
// callers need a single null test. The lookup runs on each call and no pointer is kept.
IIceThawer* FindFireBrother() {
  cMap* map = GetMap();
  cObject* brother = map ? map->FindByType("firebrother", "firebrother") : nullptr;
  return brother ? brother->As<IIceThawer>() : nullptr;
}

bool cIceFigure::IsActorReady() {
  IIceThawer* brother = FindFireBrother();
  return brother && brother->IsReadyForJob();
}

void cIceFigure::OnStartedByActor() {
  if (IIceThawer* brother = FindFireBrother()) brother->TakeJob(GetId());
}

// ---------------------------------------------------------------------------
// The ice man

void cIceMan::AfterLoad() {
  cIndirectSubjectObject::AfterLoad();
  ShowStill(*this, kFrozen);
  idleTimer.StartPeriod(Random::getPeriod(kIceManIdleMinMs, kIceManIdleMaxMs));
}

bool cIceMan::Update(int32_t dt) {
  if (thawTimer.Update(dt)) {
    // thawTimer was given exactly the thawing look's period, so the living look takes over as that
    // look ends.
    GetAnimation(kAlive).SetFlag(Core::cAnimation::isLoop, true);
    SetCurrentAnimation(kAlive, false);
  }
  // The thawed test comes first, so the idle timer stands still from the thaw on and cannot put
  // the frozen look back.
  if (!thawed && idleTimer.Update(dt)) {
    idleTimer.StartPeriod(Random::getPeriod(kIceManIdleMinMs, kIceManIdleMaxMs));
    Core::cAnimation& idle = GetAnimation(kFrozen);
    // Without the loop flag and with StickOnEnd the idle look plays once and holds its last frame
    // until the next draw of 5 to 10 seconds.
    idle.SetFlag(Core::cAnimation::isLoop, false);
    idle.SetFlag(Core::cAnimation::StickOnEnd, true);
    SetCurrentAnimation(kFrozen, false);
  }
  return cIndirectSubjectObject::Update(dt);
}

void cIceMan::OnFinished() {
  // The pause is lifted on the look still current, so this must come before the switch to
  // kThawing.
  GetAnimation(currentAnimation_).Timer().SetFlags(cPeriodTimer::kPaused, false);
  SetCurrentAnimation(kThawing, false);
  thawTimer.StartPeriod(GetAnimation(kThawing).GetPeriod());
  SpawnMapEffect(kThawEffect, ClampedSum(layer_, 1), -1, GetIntPosition());
  thawed = true;
  objectSounds.Play(0, GetIntPosition().x, 0, 1.0f);
}

// ---------------------------------------------------------------------------
// The ice stone

void cIceStone::AfterLoad() {
  cIndirectSubjectObject::AfterLoad();
  ShowStill(*this, kFrozenLook);
  cMap* map = GetMap();
  if (map && map->FindByType("dome", "dome")) {
    effects[0].reset(new FxManager::cSimplePyro(kStoneLightEffect));
    PlaceEffect(0);
  }
}

void cIceStone::CrossFadeTo(int32_t look) {
  fadeAnimation = currentAnimation_;
  SetCurrentAnimation(look, false);
  fadeTimer.StartPeriod(kIceStoneStepMs);
}

// Looks and states advance separately: thawTimer and breakTimer change the picture, while
// stepTimer and operation.state move stoneState. stepTimer counts only in kThawed and kBroken, so
// the step started at the blow waits until the operation has stopped.
bool cIceStone::Update(int32_t dt) {
  objectSounds.Update(dt);
  if (fadeTimer.Update(dt)) fadeAnimation = -1;
  if (thawTimer.Update(dt)) {
    SpawnMapEffect(kThawEffect, ClampedSum(layer_, 1), -1, GetIntPosition());
    SetCurrentAnimation(kThawedLook, false);
    // The new look is already current, so the old slot is named outright as the one to fade out.
    fadeAnimation = kFrozenLook;
    fadeTimer.StartPeriod(kIceStoneStepMs);
  }
  if (breakTimer.Update(dt)) {
    SpawnMapEffect(kBlowEffect, ClampedSum(layer_, 2), -1, {RoundToInt(x_), RoundToInt(y_)});
    SetCurrentAnimation(kBrokenLook, false);
    fadeAnimation = kThawedLook;
    fadeTimer.StartPeriod(kIceStoneStepMs);
  }
  if (stoneState == kBroken && stepTimer.Update(dt)) {
    SendObjectEvent(GameEvent(kEventActionCompleted));
    SendObjectEvent(GameEvent(kEventIceStoneThawed));
    operation.ReleaseWorkers(0, 0);
    operation.state = Game::PersonOperation::kIdle;
  }
  if (stoneState == kAwaitingBlow && operation.state == Game::PersonOperation::kStopped)
    stoneState = kBroken;
  // The brother's work has ended with him still held; after one more step of 500 ms he is released
  // below.
  if (stoneState == kFrozen && operation.state == Game::PersonOperation::kKept) {
    stepTimer.StartPeriod(kIceStoneStepMs);
    stoneState = kThawed;
  }
  if (stoneState == kThawed && stepTimer.Update(dt)) {
    // The brother is done; the workers' blow is the stone's own work.
    SetCurrentAnimation(kThawedLook, false);
    stoneState = kAwaitingBlow;
    operation.ReleaseWorkers(0, 0);
    // The finished job is cleared to idle before the stone requests its own operation for the
    // blow.
    operation.state = Game::PersonOperation::kIdle;
    operationTimes.times[kOperationGetResource] = kIceStoneWorkMs;
    operation.keepWorkers = true;
    operation.SetAnimationKinds(2, 9, 2);
    RequestOwnOperation(kOperationGetResource, false);
    StopEffect(0);
  }
  return cSubjectObject::Update(dt);
}

void cIceStone::Draw(const MapDrawContext& context) {
  cIndirectSubjectObject::Draw(context);
  if (!context.target || fadeAnimation < 0) return;
  MapDrawContext fading = context;
  // Opacity falls from 255 to 0 over the fade: 125 ms into 500 the progress is 0.25 and alpha is
  // 191.
  fading.alpha = TruncToInt((1.0f - fadeTimer.GetProgress()) * 255.0f);
  DrawAnimation(fading, GetAnimation(fadeAnimation), GetAnimationDelta(fadeAnimation));
}

bool cIceStone::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  // Work can be ordered only in the two waiting states; both show the repair cost, also for the
  // blow.
  if (stoneState != kFrozen && stoneState != kAwaitingBlow) return false;
  return GetOperationCost(kOperationRepair, cost, true);
}

// The same arrival means two things: in kFrozen it starts the thaw, in kAwaitingBlow the break. In
// other states it only stops the light.
bool cIceStone::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  StopEffect(0);
  const int32_t x = GetIntPosition().x;
  if (stoneState == kAwaitingBlow) {
    // Real duration of the blow: 1000 ms at a speedFactor of 2 gives 500.
    const int32_t blow =
        TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationGetResource)) /
                   operationTimes.speedFactor);
    objectSounds.Play(1, x, blow, 1.0f);
    stepTimer.StartPeriod(kIceStoneStepMs);
    breakTimer.StartPeriod(kIceStoneStepMs);
  } else if (stoneState == kFrozen) {
    thawTimer.StartPeriod(kIceStoneStepMs);
    objectSounds.Play(0, x, 0, 1.0f);
  }
  return true;
}

int cIceStone::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a player's affordable order on a frozen stone goes to the brother; the rest keep the base
  // class's answer.
  if (!byPlayer || answer != 2 || stoneState != kFrozen || !CanAffordOperation(kOperationRepair))
    return answer;
  // Refused with the sign where it was clicked while no fire brother can
  // bring a torch.
  if (!IsActorReady()) return 1;
  SetFinished(true);
  OnStartedByActor();
  RestartSign(true);
  operation.keepWorkers = true;
  return answer;
}

void cIceStone::StartQueuedOperation(int32_t workerId) {
  operationTimes.times[kOperationRepair] = kIceStoneWorkMs;
  operation.keepWorkers = true;
  // The animation kinds are set before the request that uses them.
  PrepareOperation();
  const auto time = TruncToInt(static_cast<float>(kIceStoneWorkMs) / operationTimes.speedFactor);
  // The amounts are empty, so this request carries no cost of its own.
  operation.Request(workerId, kOperationRepair, time, ResourceAmounts{});
  if (IOperationsQueueFront* queue = GetOperationsQueueFront(); queue && GetId() != -1)
    queue->InsertBack(GetId(), false);
}

}  // namespace Map
