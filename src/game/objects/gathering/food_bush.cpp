/*
 * Moves a bush through a cycle of four states, with one timer measuring the picking, the regrowth
 * and the fade-in in turn. EvaluateOrder starts the work, AssignWorker turns kReady into
 * kHarvested, and Update does the rest: kGrowing once the operation has stopped, then kRegrown,
 * then kReady. Draw and GetProgress read the same timer, so each change of state must also set the
 * timer's direction and period.
 */
#include "game/objects/gathering/food_bush.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {
constexpr char kRegrowSound[] = "BerryGrow";
}

bool cFoodBush::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  // A section without the key gives 0, not the field's initial 10000.
  growingPeriod = GetIniInt(file, section, "growingPeriod", 0);
  gatherValue = GetIniInt(file, section, "gatherValue", 0);
  resourceKind = kResourceFood;
  return true;
}

bool cFoodBush::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The two reads follow the order of the writes in SaveBinary; changing one side alone would swap
  // the values.
  growingPeriod = reader.ReadInt();
  gatherValue = reader.ReadInt();
  resourceKind = kResourceFood;
  return reader.Ok();
}

void cFoodBush::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "growingPeriod", growingPeriod, false);
  SetIniInt(file, section, "gatherValue", gatherValue, false);
  gathering::WriteChildScript(file, section);
}

void cFoodBush::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(growingPeriod);
  writer.WriteInt(gatherValue);
}

const char* cFoodBush::GetChildScriptFile() {
  return gathering::kIconsIni;
}

int32_t cFoodBush::GetOperationState() {
  return state == kReady ? cSubjectObject::GetOperationState() : 4;
}

void cFoodBush::GetProgress(int32_t& shown, float& fraction, int32_t&) {
  // The fraction is written only while the bush grows; otherwise the caller's value stays as it
  // was.
  shown = state == kGrowing ? 1 : 0;
  if (shown) fraction = stateTimer.GetProgress();
}

bool cFoodBush::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  if (!GetOperationCost(kOperationGetResource, cost, true)) return false;
  gain[resourceKind] = gatherValue;
  return true;
}

void cFoodBush::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = third = nullptr;
}

int cFoodBush::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a base answer of 2 to a player's order can start work here. A bush that is not ready, or
  // a cost that can't be paid, hands that 2 back unchanged.
  if (answer != 2 || !byPlayer || state != kReady || !CanAffordOperation(kOperationGetResource))
    return answer;
  operation.SetAnimationKinds(2, 8, 3);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cFoodBush::AssignWorker(int32_t workerId) {
  // A worker the operation did not count (a stray arrival) changes nothing.
  if (!cSubjectObject::AssignWorker(workerId) || state != kReady) return true;
  operation.SetWorkersCargo(resourceKind, gatherValue);
  // Leaving kReady makes a later arrival stop at the test above, so it can't load cargo again or
  // restart the timer.
  state = kHarvested;
  stateTimer.SetFlags(cPeriodTimer::kCountDown, true);
  stateTimer.StartPeriod(gathering::WorkTime(operationTimes, kOperationGetResource));
  return true;
}

void cFoodBush::OnOrderTakenBack() {
  // Once the bush is growing the harvest counts as done, and taking the order back no longer
  // returns the fruit.
  if (state != kHarvested) return;
  state = kReady;
  stateTimer.SetFlags(cPeriodTimer::kCountDown, false);
  stateTimer.Stop();
}

bool cFoodBush::Update(int32_t dt) {
  // The harvest ends when the operation stops, not when the timer runs out: a period ending in
  // kHarvested matches neither branch below. The new growing period already receives this step's
  // dt.
  if (state == kHarvested && operation.state == Game::PersonOperation::kStopped) {
    StopEffect(0);
    state = kGrowing;
    stateTimer.SetFlags(cPeriodTimer::kCountDown, false);
    stateTimer.StartPeriod(growingPeriod);
    GameEvent harvested(kEventSourceHarvested);
    harvested.kind = resourceKind;
    harvested.amount = gatherValue;
    SendObjectEvent(harvested);
  }
  if (stateTimer.Update(dt)) {
    if (state == kGrowing) {
      state = kRegrown;
      stateTimer.SetFlags(cPeriodTimer::kCountDown, false);
      stateTimer.StartPeriod(kRegrowFadeMs);
      PlaySound(kRegrowSound);
    } else if (state == kRegrown) {
      state = kReady;
    }
  }
  return cSubjectObject::Update(dt);
}

void cFoodBush::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext bush = context;
  bush.alpha = 255;
  // The bush stands where the fruit's own offset puts it.
  DrawAnimation(bush, GetAnimation(kSlotBush), GetAnimationDelta(0));
  MapDrawContext fruit = bush;
  if (state == kGrowing) {
    fruit.alpha = 0;
  } else if (state == kHarvested || state == kRegrown) {
    // The progress is the fruit's opacity: 0.5 gives 127.5, truncated to 127. A ready bush skips
    // both branches and keeps 255.
    fruit.alpha = TruncToInt(stateTimer.GetProgress() * 255.0f);
  }
  cSubjectObject::Draw(fruit);
}

}  // namespace Map
