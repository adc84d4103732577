/*
 * Runs the search of covered masks and the figure that answers its results. AssignWorker counts an
 * opening, settles through two level-wide values whether this mask is the special one, and starts
 * the blow timer; Update then removes the cover, holds the worker and sends either the delivered
 * or the empty event. unfacedMask must be settled before the cover goes, since it selects the
 * look, the holding time and the event. cUnfaced listens for the delivered event along with the
 * hydra and torch events, and replies with counted events and its spell.
 */
#include "game/objects/level/rollo/stone_masks.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/level/rollo/rollo_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

using rollo::kStay;
using rollo::kWalk;

namespace {

constexpr int kAxe = 9;
constexpr char kBlowEffect[] = "StoneBlow";

}  // namespace

// ---------------------------------------------------------------------------
// A stone mask

cStoneMask::cStoneMask() {
  SetFlag(kFlagClickable, true);
  animTimer.Stop();
  releaseTimer.Stop();
  blowTimer.Stop();
}

bool cStoneMask::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  return true;
}

bool cStoneMask::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  return true;
}

void cStoneMask::SaveToIni(const char* file) {
  // Checked here as well as in SaveWithIcons, because the soundKey line is written by this method
  // itself.
  if (!file || !*file || !*GetTagName()) return;
  rollo::SaveWithIcons(*this, file, rollo::kBonusIcons);
  SetIniString(file, GetTagName(), "soundKey", kSoundKey, false);
}

const char* cStoneMask::GetChildScriptFile() {
  return rollo::kBonusIcons;
}

void cStoneMask::AfterLoad() {
  if (cMap* map = GetMap()) {
    // Each mask writes the same zeros as it loads, so their loading order does not matter, as long
    // as none has been opened yet.
    map->SetLevelValue(kOpenedCount, 0);
    map->SetLevelValue(kChosen, 0);
  }
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(kAnimCovered, false);
}

bool cStoneMask::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                          ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, false);
}

void cStoneMask::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = rollo::SpendKey(operationTimes, kOperationGetResource);
  third = nullptr;
}

int cStoneMask::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  operation.SetAnimationKinds(kWalk, kAxe, kStay);
  // The worker stays at the mask until it has shown what was behind it.
  operation.keepWorkers = true;
  // Overwrites the loaded time for this operation, and must do so before StartOperation so that
  // the work begins with 1000 ms.
  operationTimes.times[kOperationGetResource] = kWorkMs;
  return StartOperation(kOperationGetResource) ? 0 : 1;
}

bool cStoneMask::AssignWorker(int32_t workerId) {
  // Once the cover is off, a worker is handled by the base class alone: the opening is not counted
  // again and no timer restarts.
  if (!covered) return cSubjectObject::AssignWorker(workerId);
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  if (cMap* map = GetMap()) {
    const int32_t opened = ClampedSum(map->GetLevelValue(kOpenedCount), 1);
    map->SetLevelValue(kOpenedCount, opened);
    // The count already includes this mask. A draw of 86 at the fourth opening stores 0, so the
    // fifth is chosen without a draw; a draw of 87 stores 1, and the fifth stays an ordinary mask.
    // Openings one to three and from the sixth on leave unfacedMask false.
    if (opened == 4) {
      const bool chosen = Random::get(100) > kDrawAbove;
      map->SetLevelValue(kChosen, chosen ? 1 : 0);
      unfacedMask = chosen;
    } else if (opened == 5 && map->GetLevelValue(kChosen) == 0) {
      map->SetLevelValue(kChosen, 1);
      unfacedMask = true;
    }
  }
  blowTimer.StartPeriod(kBlowMs);
  soundSet.Play(0, GetIntPosition().x, WorkTime(kOperationGetResource), 1.0f);
  return true;
}

bool cStoneMask::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  const IntPair at = GetIntPosition();
  // Normally the cover blows here, 350 ms into the work, while covered is still true; that flag
  // falls only when the operation has stopped.
  if (blowTimer.Update(dt) && covered) BlowCover();
  if (operation.state == Game::PersonOperation::kStopped && covered) {
    // The work taken back before the cover blew off ends as done: it blows
    // off now, or it would stand for good over an opened mask.
    if (!blowTimer.IsFinished()) {
      // Stopped first, so the timer cannot run out later and blow the same cover off twice.
      blowTimer.Stop();
      BlowCover();
    }
    // Clearing the flag makes this block run only once, and IsWorkerOperation answers false from
    // now on.
    covered = false;
    releaseTimer.StartPeriod(unfacedMask ? kUnfacedReleaseMs : kReleaseMs);
  }
  // The hold counts from the end of the work, not from the blow. The worker is let go and the
  // operation set back to idle before the result is announced.
  if (releaseTimer.Update(dt) && operation.state == Game::PersonOperation::kKept) {
    operation.ReleaseWorkers(0, 0);
    operation.state = Game::PersonOperation::kIdle;
    if (unfacedMask) {
      SpawnMapEffect(cUnfaced::kSpell, ClampedSum(GetLayer(), 1), 0, at);
      SendObjectEvent(GameEvent(kEventMaskDelivered));
    } else {
      SendObjectEvent(GameEvent(kEventSearchedEmpty));
    }
    SetFinished(true);
    SetFlag(kFlagClickable, false);
    animTimer.SetFlags(cPeriodTimer::kHold, true);
    animTimer.StartPeriod(kOpenedHoldMs);
    // For the Unfaced's mask this replaces the look BlowCover chose; an ordinary mask already
    // shows this slot.
    SetCurrentAnimation(kAnimUncovered, false);
  }
  if (animTimer.Update(dt)) SetCurrentAnimation(kAnimUncovered, false);
  return IsDeleted();
}

void cStoneMask::BlowCover() {
  const IntPair at = GetIntPosition();
  SetCurrentAnimation(unfacedMask ? kAnimUnfacedMask : kAnimUncovered, false);
  SetObstacle(false);
  soundSet.Play(1, at.x, 0, 1.0f);
  SpawnMapEffect(kBlowEffect, ClampedSum(GetLayer(), 1), 0, at);
}

// ---------------------------------------------------------------------------
// The Unfaced

cUnfaced::cUnfaced() {
  SetFlag(kFlagClickable, true);
  animTimer.Stop();
}

bool cUnfaced::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  SetCurrentAnimation(kAnimWaiting, false);
  return true;
}

bool cUnfaced::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  SetCurrentAnimation(kAnimWaiting, false);
  return true;
}

void cUnfaced::SaveToIni(const char* file) {
  rollo::SaveWithIcons(*this, file, rollo::kBonusIcons);
}

const char* cUnfaced::GetChildScriptFile() {
  return rollo::kBonusIcons;
}

void cUnfaced::AfterLoad() {
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(kAnimWaiting, false);
}

void cUnfaced::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  // These are the three sources OnEvent counts: the masks on this map, the defeated hydras and the
  // fire torches.
  for (int id : {kEventMaskDelivered, kEventHydraDefeated, kEventFireTorchChanged})
    events.Subscribe(id, this);
}

bool cUnfaced::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cUnfaced::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

void cUnfaced::Report(int eventId) {
  // The tasks and the scoring read the Unfaced's identity, not an object.
  SendCountedEvent(eventId);
}

// The spell look runs for one of its periods, after which Update changes to the look that follows
// it. Another spell cast meanwhile starts the look's timer afresh.
void cUnfaced::CastSpell() {
  SetCurrentAnimation(kAnimSpell, false);
  animTimer.StartPeriod(GetAnimation(kAnimSpell).GetPeriod());
  const IntPair at = GetIntPosition();
  SpawnMapEffect(kSpell, ClampedSum(GetLayer(), 1), 0, at);
  soundSet.Play(0, at.x, 0, 1.0f);
}

void cUnfaced::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  switch (event.id) {
    case kEventMaskDelivered:
      masksFound = ClampedSum(masksFound, 1);
      Report(kEventSoulFreed);
      CastSpell();
      break;
    case kEventHydraDefeated:
      hydraCount = ClampedSum(hydraCount, 1);
      // The count is raised before the test, so the third hydra gives 3 and passes. Nothing resets
      // it, so each later hydra passes as well.
      if (hydraCount < kHydrasNeeded) break;
      Report(kEventUnfacedThanks);
      Report(kEventSoulFreed);
      CastSpell();
      break;
    case kEventFireTorchChanged:
      torchCount = ClampedSum(torchCount, 1);
      // With four needed, the third torch event stops here at 3 and the fourth goes through, as
      // does each one after it.
      if (torchCount < kTorchesNeeded) break;
      Report(kEventSoulFreed);
      Report(kEventUnfacedCasts);
      CastSpell();
      break;
    default:
      break;
  }
}

bool cUnfaced::Update(int32_t dt) {
  soundSet.Update(dt);
  // The look after the spell stays until the next spell; the waiting look is set only while
  // loading.
  if (animTimer.Update(dt)) SetCurrentAnimation(kAnimAfterSpell, false);
  return cSubjectObject::Update(dt);
}

}  // namespace Map
