/*
 * Keeps a burning house on the map through three states: burning, burnt and repaired. The well's
 * worker, seen in Update, or rain, seen in OnEvent, turns it burnt, and a second order then starts
 * the repair, whose end Update also handles. Nearly all overrides go past cFire to cSubjectObject,
 * because cFire's own steps end in fading out and removal. houseState decides which price, order
 * and picture apply, while fadeTimer and fadeAlpha drive the cross-fade.
 */
#include "game/objects/fire/fire_house.h"

#include <algorithm>

#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/fire/water_source.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kRepairDust[] = "RepairDust_big";
constexpr int kSoundRepair = 1;
constexpr int kWorkAnimRepair = 7;

}  // namespace

void cFireHouse::AfterLoad() {
  cFire::AfterLoad();
  houseState = kBurning;
}

void cFireHouse::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventDrumsSounded || houseState != kBurning) return;
  SetCurrentAnimation(kAnimBurnt, false);
  houseState = kBurnt;
  // HandToWell may have marked the house finished; cleared here, it can take the repair order.
  SetFinished(false);
  StopEffect(0);
}

bool cFireHouse::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                          ResourceAmounts&) {
  // The kinds read against their names: kOperationRepair is the put-out and kOperationGetResource
  // the repair of the burnt house.
  switch (houseState) {
    case kBurning:
      return GetOperationCost(kOperationRepair, cost, true);
    case kBurnt:
      return GetOperationCost(kOperationGetResource, cost, true);
    default:
      return false;
  }
}

int cFireHouse::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (houseState == kBurnt && CanAffordOperation(kOperationGetResource)) {
    operation.keepWorkers = false;
    operation.SetAnimationKinds(2, kWorkAnimRepair, 2);
    // The repair is started here directly and needs no well, unlike the put-out below.
    StartOperation(kOperationGetResource);
    return 0;
  }
  if (houseState == kBurning && CanAffordOperation(kOperationRepair)) {
    if (IWaterSource* source = FindWaterSource(); source && source->IsRepaired())
      HandToWell(*source);
    return 2;
  }
  return answer;
}

bool cFireHouse::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return true;
  StopEffect(0);
  // Water still on its way when rain came is no repair.
  if (houseState != kBurnt || operation.kind != kOperationGetResource) return true;
  const int32_t time = WorkTime(kOperationGetResource);
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = started.otherId = GetId();
  started.value1 = time;
  SendGameEvent(started);
  SpawnMapEffect(kRepairDust, ClampedSum(GetLayer(), 1), time, GetIntPosition());
  // Seven steps of 36 take the alpha from 255 down to 3 over the repair. With a time of 3500 ms
  // there is a step every 500 ms.
  fadeTimer.StartPeriod(time / 7);
  fadeAlpha = 255;
  fadeStep = kFadeStep;
  fireSounds.Play(kSoundRepair, GetIntPosition().x, time, 1.0f);
  return true;
}

void cFireHouse::OnOrderTakenBack() {
  cFire::OnOrderTakenBack();
  fadeTimer.Stop();
  // Full alpha again, so the burnt look is not left half faded when the repair is called off.
  fadeAlpha = 255;
}

bool cFireHouse::Update(int32_t dt) {
  // Kind and state must agree. If rain has already made the house burnt, a put-out that ends later
  // matches neither branch and changes nothing.
  if (operation.state == Game::PersonOperation::kStopped) {
    if (operation.kind == kOperationGetResource && houseState == kBurnt) {
      SetCurrentAnimation(kAnimRepaired, false);
      houseState = kRepaired;
      SetFinished(true);
      fadeTimer.Stop();
      SendObjectEvent(GameEvent(kEventActionCompleted));
    } else if (operation.kind == kOperationRepair && houseState == kBurning) {
      // The well's worker put it out.
      SetCurrentAnimation(kAnimBurnt, false);
      houseState = kBurnt;
      SetFinished(false);
    }
  }
  if (fadeTimer.Update(dt) && houseState == kBurnt) {
    fadeAlpha = std::max(0, fadeAlpha - fadeStep);
    // The timer covers a single step, so it is restarted after each one while the house is burnt.
    fadeTimer.Restart();
  }
  fireSounds.Update(dt);
  cSubjectObject::Update(dt);
  return IsDeleted();
}

void cFireHouse::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  // With no cross-fade running the plain drawing serves; goingOut is not set for a house, so cFire
  // draws it unfaded.
  if (houseState != kBurnt || fadeTimer.IsFinished()) {
    cFire::Draw(context);
    return;
  }
  // The repaired look is drawn first and opaque; the burnt one over it grows more transparent and
  // uncovers it.
  DrawAnimation(context, GetAnimation(kAnimRepaired), GetAnimationDelta(kAnimRepaired));
  MapDrawContext own = context;
  own.alpha = std::clamp(fadeAlpha, 0, 255);
  cSubjectObject::Draw(own);
}

}  // namespace Map
