/*
 * Burns as an obstacle until water or rain puts it out. A player's order passes from EvaluateOrder
 * to HandToWell, which queues a request at the well; QueueExtinguish later plans the work for the
 * worker with the water, and AssignWorker starts the fade when he arrives. Rain comes in through
 * OnEvent and starts the same fade directly. Update reports the finished work and ends the fire
 * when putOutTimer runs out. The flags finished, goingOut and waterOrdered tell these steps how
 * far the fire has come.
 */
#include "game/objects/fire/fire.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/objects/fire/fire_common.h"
#include "game/objects/fire/water_source.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using fire::kIconsIni;

namespace {

constexpr char kFireSoundKey[] = "Fire";
constexpr int kSoundPutOut = 0;
// The walk, work and return looks of the worker bringing water.
constexpr int kWalkWithWater = 23;
constexpr int kPourWater = 25;
constexpr int kWalkBack = 2;

}  // namespace

cObject* cFire::FindWell() {
  const cMap* map = GetMap();
  return map ? map->FindByType("well", "well") : nullptr;
}

IWaterSource* cFire::FindWaterSource() {
  cObject* well = FindWell();
  // An object of the well's type that does not answer as a water source counts as no well.
  return well ? well->As<IWaterSource>() : nullptr;
}

bool cFire::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  unlit = GetIniInt(file, section, "startOnEffect", 0) != 0;
  return true;
}

void cFire::AfterLoad() {
  SetCurrentAnimation(kAnimBurning, false);
  effects[0].reset(new FxManager::cSimplePyro(GetEffectName()));
  // Finished blocks orders that no well could serve; rain does not look at this flag and still
  // works.
  if (!FindWaterSource()) SetFinished(true);
  if (isFlipX_) effects[0]->MirrorX();
  fireSounds.Load(kObstacleSoundsFile, kFireSoundKey);
  // Must be read before the unlit branch clears the obstacle, since Light restores it from here.
  obstacleWhenLit = IsObstacle();
  if (unlit) {
    SetHidden(true);
    SetObstacle(false);
  } else {
    PlaceEffect(0);
  }
}

void cFire::Light() {
  unlit = false;
  SetHidden(false);
  if (obstacleWhenLit) SetObstacle(true);
  PlaceEffect(0);
}

void cFire::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventDrumsSounded, this);
  events.Subscribe(kEventEvilSmokeCast, this);
}

void cFire::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
  if (unlit) SetIniInt(file, GetTagName(), "startOnEffect", 1, false);
}

const char* cFire::GetChildScriptFile() {
  return kIconsIni;
}

int32_t cFire::GetOperationState() {
  const IWaterSource* source = FindWaterSource();
  if (source && !source->IsRepaired()) return 3;
  return cSubjectObject::GetOperationState();
}

// Fills in the cost alone; the gain and the hint amounts are left as the caller passed them.
bool cFire::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, true);
}

void cFire::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

const char* cFire::GetWaitingHint() {
  const IWaterSource* source = FindWaterSource();
  return source && !source->IsRepaired() ? "#REPAIR_THE_WELL" : nullptr;
}

void cFire::MarkBrokenWell(cObject& well) {
  if (const cMap* map = GetMap()) {
    cObject* marker = map->FindByType("icon", "objectHintMarker");
    if (auto* hint = marker ? marker->As<IObjectHintMarker>() : nullptr)
      hint->AddTarget(well.GetId(), false);
  }
  well.SetBlinking(true);
}

void cFire::HandToWell(IWaterSource& source) {
  // Finished keeps further orders away while the request waits at the well. OnOrderTakenBack
  // clears it again if the water is not poured.
  SetFinished(true);
  source.QueueWaterRequest(GetId());
  RestartSign(true);
}

int cFire::EvaluateOrder(bool byPlayer) {
  cObject* well = FindWell();
  IWaterSource* source = well ? well->As<IWaterSource>() : nullptr;
  // Done before the base judges the order, so that the broken well is pointed out even when the
  // base refuses.
  if (source && !source->IsRepaired()) MarkBrokenWell(*well);
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // From here on the order is the player's and accepted by the base; other answers pass through
  // unchanged.
  if (!byPlayer || answer != 2) return answer;
  // Without a working well or the water's price the order is refused where
  // it was clicked, as any refused order is (the broken well blinks too).
  if (!CanAffordOperation(kOperationRepair) || !source || !source->IsRepaired()) return 1;
  // The model queues nothing: the well serves the fire when it can.
  HandToWell(*source);
  SendObjectEvent(GameEvent(kEventFireWorkStarted));
  waterOrdered = true;
  return 2;
}

bool cFire::QueueExtinguish(int32_t workerId) {
  operation.keepWorkers = false;
  operation.SetAnimationKinds(kWalkWithWater, kPourWater, kWalkBack);
  // Queued only once planned: a queued object whose operation is not
  // planned would have the queue call a worker for nothing.
  if (!operation.Request(workerId, kOperationRepair, PutOutTime(), ResourceAmounts{})) return false;
  // An object with the id -1 cannot be queued, yet the planned operation still counts as success.
  if (IOperationsQueueFront* queue = GetOperationsQueueFront(); queue && GetId() != -1)
    queue->InsertBack(GetId(), false);
  return true;
}

void cFire::OnOrderTakenBack() {
  // A fire already going out stays finished, or it would take orders while it fades.
  if (!goingOut) finished = false;
}

void cFire::StartGoingOut() {
  StopEffect(0);
  goingOut = true;
  // With a work time of 2000 ms the fade lasts 2500 ms. A second call, such as rain during the
  // pouring, starts the period anew.
  putOutTimer.StartPeriod(ClampedSum(PutOutTime(), kFadeExtraMs));
}

void cFire::ReportPutOut() {
  // Work and rain can both reach this for one fire, so the flag lets the first report through and
  // drops later ones.
  if (putOutReported) return;
  putOutReported = true;
  SendObjectEvent(GameEvent(kEventFirePutOut));
}

bool cFire::AssignWorker(int32_t workerId) {
  // The fade and the sound wait for the base to accept the worker, but the answer is true in
  // either case.
  if (cSubjectObject::AssignWorker(workerId)) {
    StartGoingOut();
    fireSounds.Play(kSoundPutOut, GetIntPosition().x, 0, 1.0f);
  }
  return true;
}

void cFire::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // The event reaches every subscribed fire; the tag picks out the one meant, and a fire already
  // lit ignores it.
  if (event.id == kEventEvilSmokeCast && unlit && event.tag == GetTag()) Light();
  if (event.id != kEventDrumsSounded) return;
  SetCurrentAnimation(kAnimBurnt, false);
  SetObstacle(false);
  SetFinished(true);
  StartGoingOut();
  // Doors that counted the hand-over to the well must see the fire go.
  if (waterOrdered) ReportPutOut();
}

bool cFire::Animate(int32_t dt) {
  // Flames are born at the effect's position; the emitters' draw offset
  // stays the effect's own (placing them at the fire too drew the flames
  // at twice its coordinates).
  if (effects[0]) {
    const IntPair at = GetIntPosition();
    effects[0]->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  }
  return cSubjectObject::Animate(dt);
}

bool cFire::Update(int32_t dt) {
  fireSounds.Update(dt);
  // The action is reported before the put-out, and OnExtinguished runs last, when the look, the
  // obstacle and the finished flag are already settled.
  if (operation.state == Game::PersonOperation::kStopped) {
    SetCurrentAnimation(kAnimBurnt, false);
    SetObstacle(false);
    SetFinished(true);
    SendObjectEvent(GameEvent(kEventActionCompleted));
    ReportPutOut();
    OnExtinguished();
  }
  // The end of the fade returns true at once, without the base update.
  if (putOutTimer.Update(dt)) return true;
  return cSubjectObject::Update(dt);
}

void cFire::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (!goingOut) {
    cSubjectObject::Draw(context);
    return;
  }
  // The fade's alpha goes into a copy, so objects drawn later with the caller's context are not
  // faded too.
  MapDrawContext own = context;
  own.alpha = FadeOutAlpha(putOutTimer);
  cObject::Draw(own);
  if (effects[0]) effects[0]->Draw();
}

}  // namespace Map
