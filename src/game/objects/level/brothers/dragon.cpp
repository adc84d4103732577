/*
 * Drives the dragon through states that only ever rise: map events lift him to kDomeBroken or
 * kAwake, and the last arriving worker lifts him to kBeaten. A state change takes effect at once
 * for orders and hints, while the matching look follows when the timer ends in Update. That one
 * timer serves the idle cycle, the waking delay and the beaten delay, so starting a later phase
 * replaces the earlier wait. Player orders pass through EvaluateOrder, and arrivals are counted in
 * AssignWorker.
 */
#include "game/objects/level/brothers/dragon.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/level/brothers/brothers_common.h"
#include "game/objects/together/several_workers.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using brothers::kMove;

namespace {

constexpr char kSoundKey[] = "Dragon";
constexpr char kChildScript[] = "data/obstacles/icons.ini";
constexpr int kFight = 9;
constexpr int kSoundBeaten = 0;
constexpr int kSoundAwake = 1;

}  // namespace

cDragon::cDragon() {
  // Three is the starting number; AfterLoad fits it to the support points once the object is
  // loaded.
  workersNeeded = kMaxSupports;
  needsFreeWorkers = true;
  // The idle cycle starts at the first update.
  timer.StartPeriod(1);
}

bool cDragon::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  sounds.Load(kObstacleSoundsFile, kSoundKey);
  return true;
}

bool cDragon::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  sounds.Load(kObstacleSoundsFile, kSoundKey);
  return true;
}

void cDragon::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  if (*GetTagName()) SetIniString(file, GetTagName(), "childScript", kChildScript, false);
}

const char* cDragon::GetChildScriptFile() {
  return kChildScript;
}

void cDragon::AfterLoad() {
  cSubjectObject::AfterLoad();
  NeedWorkerPerSupport(*this);
}

void cDragon::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventDomeChanged, this);
  events.Subscribe(kEventWaterBrotherCast, this);
}

void cDragon::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // Both earlier states qualify, so rain wakes him even if no dome event came first, and a second
  // rain changes nothing.
  if (event.id == kEventWaterBrotherCast && state < kAwake) {
    timer.StartPeriod(kWakeDelayMs);
    SetFlag(kFlagClickable, true);
    state = kAwake;
    sounds.Play(kSoundAwake, GetIntPosition().x, 0, 1.0f);
  } else if (event.id == kEventDomeChanged && state == kUnderDome) {
    state = kDomeBroken;
  }
}

void cDragon::PlayOnceAndHold(int slot) {
  Core::cAnimation& look = GetAnimation(slot);
  look.SetFlag(Core::cAnimation::StickOnEnd, true);
  look.SetFlag(Core::cAnimation::isLoop, false);
  SetCurrentAnimation(slot, false);
}

bool cDragon::Update(int32_t dt) {
  sounds.Update(dt);
  if (timer.Update(dt)) {
    switch (state) {
      case kUnderDome:
      case kDomeBroken:
        // The two looks take turns: with a 2000 ms gesture, he gestures for 2 s, then idles for 15
        // s. The gesture's own period sets the wait, so it is not cut short.
        if (GetCurrentAnimation() == kIdle) {
          GetAnimation(kGesture).SetFlag(Core::cAnimation::StickOnEnd, false);
          SetCurrentAnimation(kGesture, false);
          timer.StartPeriod(GetAnimation(kGesture).GetPeriod());
        } else {
          SetCurrentAnimation(kIdle, false);
          timer.StartPeriod(kIdleMs);
        }
        break;
      case kAwake:
        // The timer is not started again here, so the waking look holds until the fighters arrive.
        PlayOnceAndHold(kWaking);
        break;
      // Only kBeaten gets here, kBeatenDelayMs after the last arrival.
      default: {
        PlayOnceAndHold(kBeatenLook);
        const IntPair at = GetIntPosition();
        SpawnMapEffect("DragonDead", ClampedSum(layer_, 1), 0, at);
        SendObjectEvent(GameEvent(kEventDragonDefeated));
        break;
      }
    }
  }
  return cSubjectObject::Update(dt);
}

void cDragon::CallWorkers() {
  CallEveryWorker(*this);
}

bool cDragon::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  // Asleep he reports no shortage and leaves cost untouched.
  if (state < kAwake) return true;
  return SeveralWorkersCost(*this, cost);
}

void cDragon::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  SeveralWorkersHintKeys(*this, gain, spend, third);
}

bool cDragon::HasPathForWorkers(bool fromHome, bool freeOnly) {
  return EverySupportReachable(*this, fromHome, freeOnly);
}

const char* cDragon::GetWaitingHint() {
  if (state == kUnderDome) return "#DRAGON_HINT_UNDER_THE_DOME";
  if (state == kDomeBroken) return "#DRAGON_HINT_NORMAL";
  return nullptr;
}

int cDragon::EvaluateOrder(bool byPlayer) {
  // Asleep under the dome, he takes no order: a player's is refused with the
  // sign where it was clicked, his waiting hint telling why.
  if (state < kAwake) return byPlayer ? 1 : 2;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // An answer of 2 means the order is possible. A mere query ends with it; a player's click goes
  // on and turns it into 0 when the work starts, or 1 when it can't.
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kMove, kFight, kMove);
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cDragon::AssignWorker(int32_t workerId) {
  const bool counted = cSubjectObject::AssignWorker(workerId);
  // With three workers needed, arrivals one and two only count; the third drives him off. The
  // kBeaten test keeps the sound and the counted event from coming twice.
  if (!counted || operation.arrived != workersNeeded || state == kBeaten) return counted;
  timer.StartPeriod(kBeatenDelayMs);
  state = kBeaten;
  SetFinished(true);
  sounds.Play(kSoundBeaten, GetIntPosition().x, 0, 1.0f);
  SendCountedEvent(kEventCreatureDrivenAway);
  return counted;
}

bool cDragon::OnOperationDone() {
  cSubjectObject::OnOperationDone();
  return true;
}

}  // namespace Map
