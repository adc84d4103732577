/*
 * Keeps a map object hidden until another object's event, then lets it appear, block the way and
 * be cleared, with showState as the shared switch. OnEvent merely starts showTimer; Update makes
 * the state changes, after asking the crossing tracker and the operation's state. In between,
 * EvaluateOrder starts the player's clearing work and AssignWorker takes in the arriving worker.
 * Both loaders fill the text fields before LoadOwn, which builds the sounds and the effect from
 * them.
 */
#include "game/objects/gates/appear_obstacle.h"

#include "engine/core/files/ini_cache.h"
#include "game/objects/gates/gates_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

cAppearObstacle::cAppearObstacle() {
  SetFlag(kFlagClickable, false);
}

void* cAppearObstacle::FindInterface(NameId interfaceId) {
  // The cast matters: the caller gets a void*, so it must already point at the IPersonGate part,
  // not at the start of the object.
  if (interfaceId == IPersonGate::kInterface) return static_cast<IPersonGate*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

void cAppearObstacle::LoadOwn() {
  obstacleSounds.Load(kObstacleSoundsFile, soundKey.c_str());
  // With an empty name no effect is created here.
  if (!effectName.Empty()) effects[0].reset(new FxManager::cSimplePyro(effectName.c_str()));
}

bool cAppearObstacle::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  handlerName.Set(GetIniString(file, section, "handlerName", ""));
  effectName.Set(GetIniString(file, section, "effectName", ""));
  soundKey.Set(GetIniString(file, section, "soundKey", ""));
  LoadOwn();
  return true;
}

// Reads the three strings in the order SaveBinary writes them; a change to one needs the same
// change to the other. A failed read returns before LoadOwn, so no sounds or effect are built from
// broken names.
bool cAppearObstacle::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  handlerName.Set(reader.ReadString());
  effectName.Set(reader.ReadString());
  soundKey.Set(reader.ReadString());
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cAppearObstacle::SaveToIni(const char* file) {
  // The tag is the section name, so an object without one writes nothing.
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "handlerName", handlerName.c_str(), false);
  SetIniString(file, section, "effectName", effectName.c_str(), false);
  gates::WriteChildScript(file, section, gates::kBonusIconsIni);
  SetIniString(file, section, "soundKey", soundKey.c_str(), false);
}

void cAppearObstacle::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteString(handlerName.c_str());
  writer.WriteString(effectName.c_str());
  writer.WriteString(soundKey.c_str());
}

const char* cAppearObstacle::GetChildScriptFile() {
  return gates::kBonusIconsIni;
}

void cAppearObstacle::AfterLoad() {
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(0, false);
  SetObstacle(false);
}

void cAppearObstacle::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventCreatureDrivenAway, this);
  events.Subscribe(kEventActionCompleted, this);
  events.Subscribe(kEventSourceHarvested, this);
}

void cAppearObstacle::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // The two checks below cover different spans: during the 5000 ms delay the running showTimer
  // turns a repeated event away, and afterwards showState is no longer kNotShown.
  const bool handlerEvent = event.id == kEventActionCompleted ||
                            event.id == kEventSourceHarvested ||
                            event.id == kEventCreatureDrivenAway;
  // Only the first call counts: a later one would bring a standing or
  // cleared obstacle back to appearing.
  if (handlerEvent && showState == kNotShown && showTimer.IsFinished() &&
      event.tag == GetNameId(handlerName.c_str()))
    showTimer.StartPeriod(kShowDelayMs);
}

bool cAppearObstacle::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  obstacleSounds.Update(dt);
  // Tracked before the IsClear test below, so that the test sees this update's crossings.
  crossing.TrackReturning(*this);
  crossing.TrackOutgoing(*this);
  if (showTimer.Update(dt)) {
    showState = kAppearing;
    PlaceEffect(0);
  }
  // Not an else branch: with nobody crossing, the obstacle appears and stands within the same
  // update. Otherwise it stays in kAppearing, drawn but neither clickable nor blocking, until the
  // place is clear.
  if (showState == kAppearing && crossing.IsClear()) {
    showState = kStanding;
    SetCurrentAnimation(0, false);
    SetFlag(kFlagClickable, true);
    SetObstacle(true);
  }
  if (operation.state == Game::PersonOperation::kStopped) {
    StopEffect(0);
    showState = kFading;
    removeTimer.StartPeriod(kRemoveMs);
  }
  if (removeTimer.Update(dt)) return true;
  return IsDeleted();
}

void cAppearObstacle::Draw(const MapDrawContext& context) {
  if (!context.target || showState == kNotShown) return;
  if (showState != kFading) {
    cSubjectObject::Draw(context);
    return;
  }
  // The context is const, so the fade goes into a copy. The call to cObject::Draw passes over the
  // worked-on object's own drawing.
  MapDrawContext own = context;
  own.alpha = FadeOutAlpha(removeTimer);
  cObject::Draw(own);
}

bool cAppearObstacle::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                               ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, true);
}

void cAppearObstacle::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  // The spend line is shown only when some resource has a positive cost.
  spend = operationTimes.GetCost(kOperationGetResource).CountPositive() > 0 ? "#OBJECT_HINT_SPEND"
                                                                            : nullptr;
  third = nullptr;
}

// Goes further only when the base answers 2 to a player's order: 1 then means the cost cannot be
// paid, 0 that the work has started. Other answers pass through unchanged.
int cAppearObstacle::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  operation.deliverAll = true;
  operation.SetAnimationKinds(2, personVisibleState, 2);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cAppearObstacle::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  obstacleSounds.Play(0, GetIntPosition().x, WorkTime(kOperationGetResource), 1.0f);
  // Set on arrival, not at the end of the work; OnOrderTakenBack clears it again.
  SetFinished(true);
  return true;
}

}  // namespace Map
