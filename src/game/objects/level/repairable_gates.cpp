/*
 * Runs the one-time repair of the gate wall, the doors and the fountain. An accepted order starts
 * the operation, AssignWorker moves the state from kBroken to kRepairing, and Update then advances
 * the look through fadeTimer. The wall reaches kRepaired when its fade ends, the doors when their
 * animation period ends, and the fountain only in OnOperationDone. An order taken back returns the
 * object to kBroken. The doors and the fountain reuse the wall's state, timer and order handling,
 * but each has its own Update and OnOperationDone.
 */
#include "game/objects/level/repairable_gates.h"

#include <algorithm>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/level/level_objects_common.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace Map {

using level_objects::kIconsIni;
using level_objects::kWalk;

namespace {

constexpr char kRepairDust[] = "RepairDust_big";
constexpr char kGateOpenSound[] = "GateOpen";
constexpr char kFountainEffect[] = "Fountain";

}  // namespace

// ---------------------------------------------------------------------------
// The gate wall

cGatewall::cGatewall() {
  SetFlag(kFlagClickable, true);
  // Keeps Update from seeing a period end before a repair has started the timer.
  fadeTimer.Stop();
}

bool cGatewall::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  // The sounds are looked up by subtype, so this follows the base load that reads the object's
  // keys.
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cGatewall::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cGatewall::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cGatewall::GetChildScriptFile() {
  return kIconsIni;
}

bool cGatewall::OnSelect(int32_t argument) {
  return state == kBroken && cSubjectObject::OnSelect(argument);
}

bool cGatewall::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  // Once the repair has begun this is true without touching cost; only a broken object has its
  // repair cost looked up.
  return state != kBroken || GetOperationCost(kOperationRepair, cost, false);
}

void cGatewall::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

const char* cGatewall::GetCantStartHint() {
  const char* hint = cSubjectObject::GetCantStartHint();
  // A reason given by the base class wins; the repair hint only fills in when there is none and a
  // worker is already at work.
  if (hint && *hint) return hint;
  return operation.state == Game::PersonOperation::kWorking ? "#OBJECT_HINT_REPAIR" : hint;
}

int cGatewall::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a player's order that the base class answers with 2 goes on to the cost check and the
  // start. Every other answer is passed through unchanged.
  if (answer != 2 || !byPlayer) return answer;
  const ResourceStore* store = GetResourceStore();
  if (!store || !ResourceAmountsCover(store->amounts, operationTimes.GetCost(kOperationRepair)))
    return 1;
  // WorkAnimation is virtual, so this one order path gives the doors their own working look.
  operation.SetAnimationKinds(kWalk, WorkAnimation(), kWalk);
  // Accepted only when the operation really started.
  return StartOperation(kOperationRepair) ? 0 : 1;
}

void cGatewall::StartCrossFade() {
  const int32_t time = WorkTime(kOperationRepair);
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = started.otherId = GetId();
  started.value1 = time;
  SendGameEvent(started);
  const IntPair at = GetIntPosition();
  SpawnMapEffect(kRepairDust, ClampedSum(GetLayer(), 1), time, at);
  // The first seven steps bring alpha from 255 down to 3 and the eighth ends the fade, so it lasts
  // about eight sevenths of the work time: with 7000 ms of work, a step falls every 1000 ms and
  // the fade ends near 8000 ms.
  fadeTimer.StartPeriod(time / 7);
  fadeStep = kFadeStep;
  soundSet.Play(0, at.x, time, 1.0f);
}

bool cGatewall::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  state = kRepairing;
  StartCrossFade();
  return true;
}

void cGatewall::OnOrderTakenBack() {
  // A wall that has fully faded in stays repaired; only a running fade is undone. Alpha goes back
  // to 255 here because StartCrossFade does not reset it.
  if (state != kRepairing) return;
  state = kBroken;
  fadeTimer.Stop();
  fadeAlpha = 255;
}

bool cGatewall::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  if (fadeTimer.Update(dt)) {
    if (state == kRepairing) {
      fadeAlpha -= fadeStep;
      if (fadeAlpha <= 0) {
        state = kRepaired;
        fadeTimer.SetPeriod(kGateOpenDelayMs);
        SendObjectEvent(GameEvent(kEventActionCompleted));
      }
      // Serves both cases: it starts the next fade step or, after the last one, the 3000 ms wait
      // before the gate opens, since the period was changed just above.
      fadeTimer.Restart();
    } else if (state == kRepaired) {
      // Once: the timer is not started again.
      GetAnimation(kAnimGate).SetFlag(Core::cAnimation::StickOnEnd, true);
      SetCurrentAnimation(kAnimGate, false);
      PlaySound(kGateOpenSound);
    }
  }
  soundSet.Update(dt);
  return IsDeleted();
}

bool cGatewall::OnOperationDone() {
  OnDeselect(0);
  return cSubjectObject::OnOperationDone();
}

int32_t cGatewall::BrokenAlpha() const {
  // Eight steps of 36 from 255 end at -33: never drawn as a wrapped byte.
  return std::clamp(fadeAlpha, 0, 255);
}

void cGatewall::DrawEffectAndSigns(const MapDrawContext& context) {
  if (effects[0]) effects[0]->Draw();
  DrawSigns({ClampedSum(TruncToInt(x_), context.dx), ClampedSum(TruncToInt(y_), context.dy)});
}

void cGatewall::DrawRepairLooks(const MapDrawContext& context, bool withGate) {
  if (!context.target) return;
  // Alpha is changed on a copy, so the caller's context keeps its own. The two looks always add up
  // to 255: after three steps the broken one is drawn at 147 and the repaired one at 108, with the
  // gate at 108 too.
  MapDrawContext own = context;
  switch (state) {
    case kBroken:
      DrawAnimation(own, GetAnimation(kAnimBroken), GetAnimationDelta(kAnimBroken));
      break;
    case kRepairing:
      own.alpha = BrokenAlpha();
      DrawAnimation(own, GetAnimation(kAnimBroken), GetAnimationDelta(kAnimBroken));
      own.alpha = 255 - BrokenAlpha();
      DrawAnimation(own, GetAnimation(kAnimRepaired), GetAnimationDelta(kAnimRepaired));
      if (withGate) DrawAnimation(own, GetAnimation(kAnimGate), GetAnimationDelta(kAnimGate));
      break;
    default:
      DrawAnimation(own, GetAnimation(kAnimRepaired), GetAnimationDelta(kAnimRepaired));
      if (withGate) DrawAnimation(own, GetAnimation(kAnimGate), GetAnimationDelta(kAnimGate));
      break;
  }
  DrawEffectAndSigns(context);
}

void cGatewall::Draw(const MapDrawContext& context) {
  DrawRepairLooks(context, true);
}

// ---------------------------------------------------------------------------
// The doors

void cDoors::AfterLoad() {
  SetCurrentAnimation(0, false);
  cSubjectObject::AfterLoad();
}

bool cDoors::AssignWorker(int32_t workerId) {
  // Calls the base class directly, passing over the wall's version, so the doors get no dust and
  // no cross-fade.
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = started.otherId = GetId();
  started.value1 = WorkTime(kOperationRepair);
  SendGameEvent(started);
  SetCurrentAnimation(1, false);
  state = kRepairing;
  // The timer runs for one period of the opening animation, not for the work time, so kRepaired
  // can come before the work is done.
  fadeTimer.StartPeriod(GetAnimation(1).GetPeriod());
  soundSet.Play(0, GetIntPosition().x, 0, 1.0f);
  return true;
}

void cDoors::OnOrderTakenBack() {
  // Unlike the wall, doors already in kRepaired are shut again too, because their look may finish
  // while the order can still be taken back.
  if (state == kBroken) return;
  state = kBroken;
  fadeTimer.Stop();
  SetCurrentAnimation(0, false);
}

bool cDoors::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  if (fadeTimer.Update(dt) && state == kRepairing) state = kRepaired;
  soundSet.Update(dt);
  return false;
}

bool cDoors::OnOperationDone() {
  OnDeselect(0);
  SendObjectEvent(GameEvent(kEventDoorsOpened));
  return cSubjectObject::OnOperationDone();
}

void cDoors::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  cObject::Draw(context);
  DrawEffectAndSigns(context);
}

// ---------------------------------------------------------------------------
// The fountain

cFountain::cFountain() {
  // The effect is created here but placed only when the repair is done; DrawEffectAndSigns draws
  // whatever slot 0 holds.
  effects[0].reset(new FxManager::cSimplePyro(kFountainEffect));
}

bool cFountain::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  // The fade has no end of its own: alpha may fall below zero while the work goes on, and
  // BrokenAlpha clamps it for drawing. Once OnOperationDone sets kRepaired, the timer is no longer
  // restarted.
  if (fadeTimer.Update(dt) && state == kRepairing) {
    fadeAlpha -= fadeStep;
    fadeTimer.Restart();
  }
  soundSet.Update(dt);
  return IsDeleted();
}

bool cFountain::OnOperationDone() {
  // The state changes before anything else, so drawing switches to the repaired look even if the
  // fade had steps left.
  state = kRepaired;
  PlaceEffect(0);
  OnDeselect(0);
  SendObjectEvent(GameEvent(kEventActionCompleted));
  RevealFogArea(2000, 50);
  return cSubjectObject::OnOperationDone();
}

void cFountain::Draw(const MapDrawContext& context) {
  DrawRepairLooks(context, false);
}

}  // namespace Map
