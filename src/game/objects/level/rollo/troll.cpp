/*
 * Runs two kinds of object through timed states: trolls that block a path until workers feed them,
 * and a smoke cloud that clears once feeding has been reported twice. For a troll, EvaluateOrder
 * starts the operation, AssignWorker opens the way on arrival, and Update reports the end of the
 * work with kEventTrollFed. The cloud subscribes to that event and counts it. In both, AfterLoad
 * starts the first period and Update changes state when the running period ends.
 */
#include "game/objects/level/rollo/troll.h"

#include <algorithm>

#include "game/map/map_math.h"
#include "game/objects/level/rollo/rollo_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

namespace {

constexpr int kCarryFood = 3;
constexpr int kStay = 1;
constexpr int kFeed = 16;

// The product is taken in 64 bits and clamped, so a long period cannot overflow and a negative one
// gives 0: 500 ms times 8 loops is 4000, while 1000000000 times 6 stops at INT32_MAX.
int32_t Loops(int32_t period, int32_t loops) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{period} * loops, 0, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------
// A troll

cTroll::cTroll() {
  SetFlag(kFlagClickable, true);
  timer.Stop();
}

// Both loaders call this after the base load has succeeded, since the subType name comes from the
// loaded record.
void cTroll::LoadOwn() {
  // The record has no sound key of its own: the subType names the set.
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  effects[0].reset(new FxManager::cSimplePyro(kSmoke));
}

bool cTroll::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  LoadOwn();
  return true;
}

bool cTroll::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  LoadOwn();
  return true;
}

void cTroll::SaveToIni(const char* file) {
  rollo::SaveWithIcons(*this, file, rollo::kObstacleIcons);
}

const char* cTroll::GetChildScriptFile() {
  return rollo::kObstacleIcons;
}

void cTroll::StartIdle() {
  const int32_t loops = Random::getPeriod(0, 4) + 6;
  timer.StartPeriod(Loops(GetAnimation(GetCurrentAnimation()).GetPeriod(), loops));
}

void cTroll::AfterLoad() {
  cSubjectObject::AfterLoad();
  StartIdle();
  PlaceEffect(0);
}

bool cTroll::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cTroll::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = rollo::SpendKey(operationTimes, kOperationRepair);
}

// The base answer stands unless it is 2 for a player's order. That case becomes 0 when the
// operation starts, and 1 when it cannot be paid for or fails to start.
int cTroll::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kCarryFood, kFeed, kStay);
  operation.deliverAll = false;
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cTroll::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // Fed from the first arrival on: the way is open at once.
  SetFinished(true);
  SetObstacle(false);
  state = kEating;
  SetCurrentAnimation(kEating, false);
  // Replaces whatever is left of the idle or gesture period, so the next expiry in Update leads to
  // kFed.
  timer.StartPeriod(GetAnimation(kEating).GetPeriod());
  soundSet.Play(0, GetIntPosition().x, 0, 1.0f);
  StopEffect(0);
  return true;
}

bool cTroll::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  // Sent when the work ends, not when a worker arrives, so the cloud counts a troll later than its
  // path opens.
  if (operation.state == Game::PersonOperation::kStopped)
    SendObjectEvent(GameEvent(kEventTrollFed));
  if (timer.Update(dt)) {
    switch (state) {
      case kIdle:
        state = kGesture;
        SetCurrentAnimation(kGesture, false);
        timer.StartPeriod(GetAnimation(kGesture).GetPeriod());
        break;
      case kGesture:
        state = kIdle;
        SetCurrentAnimation(kIdle, false);
        StartIdle();
        break;
      case kEating:
        // No period is started here, so the timer brings no further change and the fed look stays.
        state = kFed;
        SetCurrentAnimation(kFed, false);
        break;
      default:
        break;
    }
  }
  return IsDeleted();
}

void cTroll::Draw(const MapDrawContext& context) {
  if (context.target) cSubjectObject::Draw(context);
}

// ---------------------------------------------------------------------------
// The troll cloud

cTrollCloud::cTrollCloud() {
  SetFlag(kFlagClickable, true);
  timer.Stop();
}

bool cTrollCloud::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  smoke.reset(new FxManager::cSimplePyro(kSmoke));
  return true;
}

bool cTrollCloud::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  smoke.reset(new FxManager::cSimplePyro(kSmoke));
  return true;
}

void cTrollCloud::PlaceSmoke() {
  // SetPosition may come before a load has made the smoke, hence the check; AfterLoad places it
  // again before starting it.
  if (smoke) smoke->SetPosition(x_, y_);
}

void cTrollCloud::SetPosition(float x, float y) {
  cObject::SetPosition(x, y);
  PlaceSmoke();
}

void cTrollCloud::AfterLoad() {
  cObject::AfterLoad();
  timer.StartPeriod(kUnseenMs);
  PlaceSmoke();
  if (smoke) smoke->Start();
}

void cTrollCloud::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventTrollFed, this);
}

void cTrollCloud::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  if (event.id != kEventTrollFed) return;
  ++fedTrolls;
  // Events are counted, not trolls: the second clears the cloud whatever
  // it is doing, a third changes nothing.
  if (fedTrolls != 2) return;
  // Read before the timer and the state change, because CloudAlpha depends on both. At 800 ms of
  // the 2000 ms thickening, progress is 0.4 and the alpha 102; halfway through the clearing it is
  // then 51.
  clearingFrom = CloudAlpha(255);
  if (smoke) smoke->Stop(false);
  // Takes the timer over from a cloud still waiting or thickening, which then never becomes full
  // and never sends kEventTrollCloudGone.
  timer.StartPeriod(kFadeOutMs);
  state = kClearing;
}

bool cTrollCloud::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  if (smoke) smoke->Update(static_cast<float>(dt));
  return completed;
}

bool cTrollCloud::Update(int32_t dt) {
  cObject::Update(dt);
  if (!timer.Update(dt)) return false;
  switch (state) {
    case kWaiting:
      state = kThickening;
      timer.StartPeriod(kFadeInMs);
      break;
    case kThickening:
      // Being full has no period of its own: the cloud stays until OnEvent starts the clearing.
      state = kFull;
      SendGameEvent(GameEvent(kEventTrollCloudGone));
      break;
    case kClearing:
      Delete();
      break;
    default:
      break;
  }
  return false;
}

int32_t cTrollCloud::CloudAlpha(int32_t contextAlpha) const {
  const float progress = std::clamp(timer.GetProgress(), 0.0f, 1.0f);
  switch (state) {
    case kThickening:
      return RoundToInt(progress * 255.0f);
    case kFull:
      return contextAlpha;
    case kClearing:
      return RoundToInt((1.0f - progress) * static_cast<float>(clearingFrom));
    default:
      return 0;
  }
}

void cTrollCloud::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (state != kWaiting) {
    // The cloud hangs over the sky: the map's shake does not move it.
    MapDrawContext own = context;
    own.dx = own.dy = 0;
    own.alpha = CloudAlpha(context.alpha);
    DrawAnimation(own, GetAnimation(GetCurrentAnimation()),
                  GetAnimationDelta(GetCurrentAnimation()));
  }
  if (smoke) smoke->Draw();
}

}  // namespace Map
