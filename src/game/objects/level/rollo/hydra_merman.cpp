/*
 * Turns worker operations on two map objects into game events. For both, EvaluateOrder lets the
 * base class judge the order first, then checks the price and starts the operation, and
 * AssignWorker reacts once the base has counted a worker. The hydra then runs a one-shot timer,
 * whose expiry in Update starts the sinking look and sends the defeat event. The merman instead
 * waits for OnOperationDone to set done, which steers his hints and orders and the look chosen on
 * loading.
 */
#include "game/objects/level/rollo/hydra_merman.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/objects/level/rollo/rollo_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using rollo::kStay;
using rollo::kWalk;

namespace {

constexpr int kExorcise = 8;

}  // namespace

// ---------------------------------------------------------------------------
// The hydra

cHydra::cHydra() {
  SetFlag(kFlagClickable, true);
  timer.Stop();
}

bool cHydra::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  return true;
}

bool cHydra::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  return true;
}

void cHydra::SaveToIni(const char* file) {
  // The same guard as in SaveWithIcons is needed here, because the soundKey line below is written
  // outside it and would otherwise go out without a file or section name.
  if (!file || !*file || !*GetTagName()) return;
  rollo::SaveWithIcons(*this, file, rollo::kBonusIcons);
  SetIniString(file, GetTagName(), "soundKey", kSoundKey, false);
}

const char* cHydra::GetChildScriptFile() {
  return rollo::kBonusIcons;
}

void cHydra::AfterLoad() {
  cSubjectObject::AfterLoad();
  // Its idle look starts from the beginning.
  GetAnimation(kAnimIdle).SetTime(0);
}

bool cHydra::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, false);
}

void cHydra::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = rollo::SpendKey(operationTimes, kOperationGetResource);
  third = nullptr;
}

int cHydra::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only an answer of 2 to a player's order goes on to the price and the start; the base's other
  // answers pass through unchanged. From here on, 0 means the operation has started and 1 that it
  // was not affordable or did not start.
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  operation.SetAnimationKinds(kWalk, kExorcise, kWalk);
  return StartOperation(kOperationGetResource) ? 0 : 1;
}

bool cHydra::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  SetFinished(true);
  // The constructor leaves this timer stopped, so the sinking in Update can only follow a worker
  // the base class has counted.
  timer.StartPeriod(kSinkDelayMs);
  const IntPair at = GetIntPosition();
  SpawnMapEffect(kSpell, ClampedSum(GetLayer(), 1), 0, at);
  soundSet.Play(0, at.x, 0, 1.0f);
  return true;
}

bool cHydra::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  if (timer.Update(dt)) {
    Core::cAnimation& sinking = GetAnimation(kAnimSinking);
    // Both flags are set before the slot becomes current, so the sinking plays once and rests on
    // its last frame instead of starting over.
    sinking.SetFlag(Core::cAnimation::StickOnEnd, true);
    sinking.SetFlag(Core::cAnimation::isLoop, false);
    SetCurrentAnimation(kAnimSinking, false);
    SendObjectEvent(GameEvent(kEventHydraDefeated));
  }
  soundSet.Update(dt);
  return IsDeleted();
}

// ---------------------------------------------------------------------------
// The merman

cMerman::cMerman() {
  SetFlag(kFlagClickable, true);
  if (rollo::CurrentLevel() == rollo::kMermanDoneLevel) done = 1;
}

void cMerman::ShowDoneFlag() {
  SetCurrentAnimation(done != 0 ? kAnimDone : kAnimOpen, false);
}

bool cMerman::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  ShowDoneFlag();
  return true;
}

bool cMerman::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  ShowDoneFlag();
  return true;
}

void cMerman::SaveToIni(const char* file) {
  rollo::SaveWithIcons(*this, file, rollo::kObstacleIcons);
}

const char* cMerman::GetChildScriptFile() {
  return rollo::kObstacleIcons;
}

void cMerman::AfterLoad() {
  cSubjectObject::AfterLoad();
  if (rollo::CurrentLevel() != rollo::kMermanDoneLevel) return;
  if (cPathFinder* finder = GetPathFinder()) finder->AddWaitingObject(GetId());
}

bool cMerman::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  // A finished merman needs no resources; cost is left as the caller passed it.
  if (done != 0) return true;
  return GetOperationCost(kOperationRepair, cost, false);
}

void cMerman::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

int cMerman::EvaluateOrder(bool byPlayer) {
  // A finished merman answers 2 before the base class is asked, and no operation is started on
  // this path.
  if (done == 1) return 2;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer || done != 0) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kWalk, kStay, kWalk);
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cMerman::AssignWorker(int32_t workerId) {
  const bool counted = cSubjectObject::AssignWorker(workerId);
  // On the level where he is done from the start, no dialog is sent.
  if (counted && rollo::CurrentLevel() != rollo::kMermanDoneLevel) {
    GameEvent dialog(kEventOpenDialog);
    dialog.value1 = kQuestDialog;
    SendGameEvent(dialog);
  }
  return counted;
}

bool cMerman::OnOperationDone() {
  cSubjectObject::OnOperationDone();
  // Set before the event goes out, so whoever looks at him in response already finds him done.
  done = 1;
  SendCountedEvent(kEventMermanActs);
  return true;
}

}  // namespace Map
