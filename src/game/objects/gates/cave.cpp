/*
 * Clears a cave's entrance with two objects that are linked by an event alone. A player's order
 * starts a repair on the block; the worker's arrival turns kBlocking into kClearing and starts the
 * fade, and the end of the operation sends kEventActionCompleted and deletes the block. A cover
 * whose blockname matches the event's tag then starts its own timer, fades and deletes itself.
 */
#include "game/objects/gates/cave.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/gates/gates_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr int kWorkAnimClearing = 10;
constexpr char kCoverSoundKey[] = "cavecover";

}  // namespace

// ---------------------------------------------------------------------------
// The block

bool cCaveBlock::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  blockSounds.Load(kObstacleSoundsFile, GetTypeName());
  return true;
}

bool cCaveBlock::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  blockSounds.Load(kObstacleSoundsFile, GetTypeName());
  return true;
}

void cCaveBlock::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  gates::WriteChildScript(file, GetTagName(), gates::kObstacleIconsIni);
}

const char* cCaveBlock::GetChildScriptFile() {
  return gates::kObstacleIconsIni;
}

bool cCaveBlock::OnSelect(int32_t argument) {
  return IsBlocking() && cSubjectObject::OnSelect(argument);
}

// Fills only the cost. A block that is being cleared or is gone answers true and leaves the cost
// untouched, so the price matters only before the work starts.
bool cCaveBlock::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                          ResourceAmounts&) {
  return !IsBlocking() || GetOperationCost(kOperationRepair, cost, true);
}

void cCaveBlock::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

// The base's reason comes first; the repair hint is given only while the operation is kWorking.
const char* cCaveBlock::GetCantStartHint() {
  if (const char* hint = cSubjectObject::GetCantStartHint()) return hint;
  return operation.state == Game::PersonOperation::kWorking ? "#OBJECT_HINT_REPAIR" : nullptr;
}

// Acts only on the base's answer 2 to a player; other answers pass through. 1 means that the
// repair cannot be paid, 0 that it has been started.
int cCaveBlock::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(2, kWorkAnimClearing, 2);
  StartOperation(kOperationRepair);
  return 0;
}

// The clearing begins here and not with the order. If the base refuses the worker, blockState and
// the fade are left alone.
bool cCaveBlock::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  blockState = kClearing;
  const int32_t time = WorkTime(kOperationRepair);
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = started.otherId = GetId();
  started.value1 = time;
  SendGameEvent(started);
  gates::SpawnRepairDust(*this, time);
  // Seven steps of 36 take off 252, so the alpha nears 0 as the work ends: 7000 ms of work give a
  // step every 1000 ms, from 255 to 219, 183 and so on down to 3.
  fadeTimer.StartPeriod(time / 7);
  fadeStep = kFadeStep;
  blockSounds.Play(0, GetIntPosition().x, time, operationTimes.speedFactor);
  return true;
}

// The alpha has to be reset here, because AssignWorker does not set it and a new clearing would go
// on from the faded value.
void cCaveBlock::OnOrderTakenBack() {
  if (blockState != kClearing) return;
  blockState = kBlocking;
  fadeTimer.Stop();
  fadeAlpha = 255;
}

bool cCaveBlock::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  // The timer measures one seventh at a time and is restarted for the next. The floor of 0 catches
  // a further step after the alpha has come down to 3.
  if (fadeTimer.Update(dt) && blockState == kClearing) {
    fadeAlpha = std::max(0, fadeAlpha - fadeStep);
    fadeTimer.Restart();
  }
  blockSounds.Update(dt);
  return IsDeleted();
}

// kCleared is set before the event goes out, so a listener that asks already finds the block not
// blocking; Delete follows only after the event.
bool cCaveBlock::OnOperationDone() {
  OnDeselect(0);
  SetFlag(kFlagSelected, false);
  blockState = kCleared;
  SendObjectEvent(GameEvent(kEventActionCompleted));
  Delete();
  return cSubjectObject::OnOperationDone();
}

void cCaveBlock::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (blockState != kCleared) {
    MapDrawContext own = context;
    if (blockState == kClearing) own.alpha = std::clamp(fadeAlpha, 0, 255);
    DrawAnimation(own, GetAnimation(0), GetAnimationDelta(0));
  }
  if (effects[0]) effects[0]->Draw();
  DrawSigns({ClampedSum(TruncToInt(x_), context.dx), ClampedSum(TruncToInt(y_), context.dy)});
}

// ---------------------------------------------------------------------------
// The cover

cCaveCover::cCaveCover() {
  SetFlag(kFlagClickable, true);
}

bool cCaveCover::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  blockname.Set(GetIniString(file, section, "blockname", ""));
  coverSounds.Load(kObstacleSoundsFile, kCoverSoundKey);
  return true;
}

// The name follows the base record, as SaveBinary writes it. The reader is checked before the
// sounds are loaded, so a record cut short fails first.
bool cCaveCover::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  blockname.Set(reader.ReadString());
  if (!reader.Ok()) return false;
  coverSounds.Load(kObstacleSoundsFile, kCoverSoundKey);
  return true;
}

void cCaveCover::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "blockname", blockname.c_str(), false);
}

void cCaveCover::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteString(blockname.c_str());
}

void cCaveCover::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventActionCompleted, this);
}

// The timer must also read as finished before its first period, or the fade could not start.
void cCaveCover::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  // Once: a second event would make the fading cover whole again.
  if (event.id != kEventActionCompleted || !coverTimer.IsFinished() ||
      event.tag != GetNameId(blockname.c_str()))
    return;
  coverTimer.StartPeriod(kCoverFadeMs);
  coverSounds.Play(0, GetIntPosition().x, 0, 1.0f);
}

bool cCaveCover::Update(int32_t dt) {
  cObject::Update(dt);
  if (coverTimer.Update(dt) && !IsDeleted()) Delete();
  return IsDeleted();
}

void cCaveCover::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext own = context;
  own.alpha = FadeOutAlpha(coverTimer);
  DrawAnimation(own, GetAnimation(0), GetAnimationDelta(0));
}

}  // namespace Map
