/*
 * Takes a bush from growing its berries to a single picking. Loading or the drums' event leads to
 * ready berries, a player's order starts the gathering, and the worker's arrival starts the fade.
 * One ramp serves both growing and picking; the flags appearing and harvesting tell Update which
 * of them has ended and so which state follows. The end of the operation is watched apart from the
 * ramp and takes the bush out of the way.
 */
#include "game/objects/gathering/berry.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

constexpr char kBerryEffect[] = "Berry";
constexpr float kOpaque = 255.0f;

}  // namespace

// A ramp not yet started has to read as finished, or Update would run it on a bush that is neither
// growing nor being picked.
cBerry::cBerry() {
  ramp.timer.flags = cPeriodTimer::kFinished;
}

void cBerry::LoadOwn() {
  soundSet.Load(kObstacleSoundsFile, soundKey.c_str());
  effects[0].reset(new FxManager::cSimplePyro(kBerryEffect));
}

bool cBerry::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundKey.Set(GetIniString(file, section, "soundKey", ""));
  bushAppear = GetIniInt(file, section, "bushAppear", 0) != 0;
  state = GetIniInt(file, section, "berriesAppear", 0) != 0 ? kNoBerries : kReady;
  LoadOwn();
  return true;
}

bool cBerry::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundKey.Set(reader.ReadString());
  bushAppear = reader.ReadInt() != 0;
  state = reader.ReadInt() != 0 ? kNoBerries : kReady;
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cBerry::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "bushAppear", bushAppear ? 1 : 0, false);
  SetIniInt(file, section, "berriesAppear", state == kNoBerries ? 1 : 0, false);
  gathering::WriteChildScript(file, section);
  SetIniString(file, section, "soundKey", soundKey.c_str(), false);
}

void cBerry::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteString(soundKey.c_str());
  writer.WriteInt(bushAppear ? 1 : 0);
  // Only kNoBerries is written as 1; a bush in another state is read back as kReady.
  writer.WriteInt(state == kNoBerries ? 1 : 0);
}

const char* cBerry::GetChildScriptFile() {
  return gathering::kIconsIni;
}

void cBerry::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventDrumsSounded, this);
}

void cBerry::AfterLoad() {
  cSubjectObject::AfterLoad();
  if (bushAppear) SetHidden(true);
  if (!bushAppear && state != kNoBerries) {
    PlaceEffect(0);
  } else {
    // Nothing to pick yet.
    SetFinished(true);
  }
}

// Works only from kNoBerries, so drums heard later neither restart the growth nor refill a picked
// bush. The bush stays finished, as AfterLoad left it, until Update sees the ramp end.
void cBerry::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventDrumsSounded || state != kNoBerries) return;
  // A bush that grows in with its berries was hidden until now.
  SetHidden(false);
  PlaceEffect(0);
  appearing = true;
  ramp.Start(kAppearMs, 0.0f, kOpaque);
  ramp.Restart();
  state = kAppearing;
}

bool cBerry::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, true);
}

void cBerry::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gathering::GetAndSpendHintKeys(operationTimes, gain, spend, third);
}

// Only the base's answer 2 to a player is taken further: 1 comes back if the gathering cannot be
// paid, 0 once it has started.
int cBerry::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  // The pickers walk home with their bags even though they carry no
  // resource.
  operation.deliverAll = true;
  operation.SetAnimationKinds(2, personVisibleState, 3);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cBerry::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  operation.SetWorkersCarryEffect(static_cast<int>(GetSubType()));
  const int32_t workTime = gathering::WorkTime(operationTimes, kOperationGetResource);
  // The fade lasts as long as the work: with 3000 ms of work the alpha needs 3000 ms from 255 to
  // 0.
  ramp.Start(workTime, kOpaque, 0.0f);
  ramp.Restart();
  harvesting = true;
  state = kHarvesting;
  soundSet.Play(0, GetIntPosition().x, workTime, 1.0f);
  StopEffect(0);
  return true;
}

// Clearing harvesting keeps a ramp's end from emptying the bush. The effect that AssignWorker
// stopped is placed again.
void cBerry::OnOrderTakenBack() {
  if (state != kHarvesting) return;
  state = kReady;
  harvesting = false;
  ramp.timer.Stop();
  ramp.value = kOpaque;
  PlaceEffect(0);
}

bool cBerry::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  if (operation.state == Game::PersonOperation::kStopped) {
    gathering::SpawnCollecting(*this, -1);
    SendObjectEvent(GameEvent(kEventBerriesPicked));
    SetFinished(true);
    SetObstacle(false);
  }
  // The end value is set by hand, so that growth finishes at exactly 255 and picking at exactly 0.
  if (!ramp.timer.IsFinished() && ramp.UpdateOnce(dt)) {
    ramp.value = ramp.end;
    if (appearing) {
      appearing = false;
      SetFinished(false);
      if (state == kAppearing) state = kReady;
    } else if (harvesting) {
      harvesting = false;
      state = kEmpty;
    }
  }
  return IsDeleted();
}

// The bush is drawn opaque whatever alpha the caller passes. The berries copy its context and so
// share its scale: with a growing bush and a ramp value of 51, the scale is 51 / 255 = 0.2 and the
// berries' alpha 51.
void cBerry::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext bush = context;
  bush.alpha = 255;
  if (appearing && bushAppear) {
    const float scale = ramp.value / kOpaque;
    bush.scaleX *= scale;
    bush.scaleY *= scale;
  }
  DrawAnimation(bush, GetAnimation(kSlotBush), GetAnimationDelta(kSlotBush));
  if (state == kNoBerries || state == kEmpty) return;
  MapDrawContext berries = bush;
  if (state == kAppearing || state == kHarvesting) berries.alpha = TruncToInt(ramp.value);
  cSubjectObject::Draw(berries);
}

}  // namespace Map
