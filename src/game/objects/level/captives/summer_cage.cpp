/*
 * Takes a cage through the states closed, freed, opening and open. Event 38 reaches OnEvent, which
 * picks the side for HitSide; the second side down makes EvaluateOrder willing to start the repair
 * operation. AssignWorker then starts openTimer, Update calls Open when it runs out, and
 * afterOpenTimer brings the final look. Update moves the timers and fades, while Draw just reads
 * them.
 */
#include "game/objects/level/captives/summer_cage.h"

#include "game/map/map_math.h"
#include "game/objects/level/captives/captives_common.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using captives::kAxe;
using captives::kStay;
using captives::kWalk;

cSummerCage::cSummerCage() {
  // Nothing to hack at while roots hold either side.
  SetFlag(kFlagClickable, false);
  // afterOpenTimer's end sets kOpen without looking at the state, so it must not run before Open
  // starts it.
  openTimer.Stop();
  afterOpenTimer.Stop();
  idleTimer.Stop();
}

void cSummerCage::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventEvilRootDestroyed, this);
}

void cSummerCage::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // With the cage at x 300, a totem at 200 gives 300 > 200, the left side; one at 300 or 340 gives
  // false, the right side.
  if (event.id == kEventEvilRootDestroyed) HitSide(x_ > static_cast<float>(event.x));
}

void cSummerCage::AfterLoad() {
  SetCurrentAnimation(kAnimIdle, false);
  // The pause is a whole number of plays, so the look changes at the end of a play: 3 repeats of
  // an 800 ms idle last 2400 ms.
  idleTimer.StartPeriod(captives::IdleRepeats() * GetAnimation(kAnimIdle).GetPeriod());
  cSubjectObject::AfterLoad();
}

void cSummerCage::HitSide(bool left) {
  bool& down = left ? leftDown : rightDown;
  // A fallen side stays fallen: another totem's fall must not replay it nor
  // offer the cage again.
  if (down) return;
  (left ? leftFade : rightFade).Run(kRootsFadeMs, 255.0f, 0.0f);
  // down refers to the side's own member, so it must be set before the test of both sides below,
  // or the second fall would not free the cage.
  down = true;
  captives::SpawnOver(*this, "CageHit");
  PlaySound("RootsFalling");
  if (leftDown && rightDown) {
    SetFlag(kFlagClickable, true);
    state = kFreed;
  }
}

void cSummerCage::Open() {
  // Open leaves kFreed at once, so a repeated call sends no second event 42.
  if (state != kFreed) return;
  PlaySound("CageOpening");
  captives::SpawnOver(*this, "SunShine", captives::kSunShineLayer);
  captives::SpawnOver(*this, "CageExplosion");
  RevealFogArea(captives::kFogRevealMs, captives::kFogRevealDelayMs);
  state = kOpening;
  // Open, it takes no further order and its icons go.
  SetFinished(true);
  // The period is that of the extra layer, not of the current slot, which may have another length.
  afterOpenTimer.StartPeriod(GetAnimation(kAnimOpeningLayer).GetPeriod());
  // Left running, the idle timer would make an idle slot current again in the middle of the
  // opening.
  idleTimer.Stop();
  SetCurrentAnimation(kAnimOpening, false);
  GetAnimation(kAnimOpeningLayer).Timer().Restart();
  GameEvent opened(kEventCageOpened);
  opened.objectId = GetId();
  SendGameEvent(opened);
}

bool cSummerCage::Animate(int32_t dt) {
  const bool completed = cSubjectObject::Animate(dt);
  if (state == kOpening) GetAnimation(kAnimOpeningLayer).Update(dt);
  return completed;
}

bool cSummerCage::Update(int32_t dt) {
  if (afterOpenTimer.Update(dt)) {
    state = kOpen;
    SetCurrentAnimation(kAnimOpen, false);
  }
  // idleVariant tells which look has just ended. Draw picks its slot by the same flag, so flag and
  // current animation must change together.
  if (idleTimer.Update(dt)) {
    if (idleVariant) {
      SetCurrentAnimation(kAnimIdle, false);
      idleTimer.StartPeriod(captives::IdleRepeats() * GetAnimation(kAnimIdle).GetPeriod());
      idleVariant = false;
    } else {
      SetCurrentAnimation(kAnimIdleVariant, false);
      idleTimer.StartPeriod(GetAnimation(kAnimIdleVariant).GetPeriod());
      idleVariant = true;
    }
  }
  leftFade.Advance(dt);
  rightFade.Advance(dt);
  // Stepped after afterOpenTimer, so an opening that starts here does not lose this tick's dt from
  // its period.
  if (openTimer.Update(dt)) Open();
  return cSubjectObject::Update(dt);
}

int cSummerCage::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // A base answer other than 2 is passed on unchanged. Past this line, 0 means the operation
  // started and 1 that it did not.
  if (answer != 2 || !byPlayer || state != kFreed) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kWalk, kAxe, kStay);
  // Accepted only when the operation really started.
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cSummerCage::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  openTimer.StartPeriod(kOpenDelayMs);
  return true;
}

void cSummerCage::DrawRoots(const MapDrawContext& context, int slot, bool down,
                            const captives::Fade& fade) {
  // Roots that are down are drawn just while their fade runs. The fade's alpha goes into a copy of
  // the context, since the other layers share the caller's.
  if (down && !fade.IsRunning()) return;
  MapDrawContext own = context;
  if (down) own.alpha = fade.Alpha();
  DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
}

void cSummerCage::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const auto draw = [&](int slot) {
    DrawAnimation(context, GetAnimation(slot), GetAnimationDelta(slot));
  };
  draw(kAnimGround);
  switch (state) {
    case kClosed:
    case kFreed:
      draw(kAnimCage);
      draw(idleVariant ? kAnimIdleVariant : kAnimIdle);
      break;
    case kOpening:
      draw(kAnimOpeningLayer);
      draw(kAnimOpening);
      break;
    default:
      draw(kAnimOpen);
      break;
  }
  // Drawn after the cage and the captive, so that the roots lie over both.
  DrawRoots(context, kAnimRightRoots, rightDown, rightFade);
  DrawRoots(context, kAnimLeftRoots, leftDown, leftFade);
  DrawSigns({ClampedSum(RoundToInt(x_), context.dx, boundX_),
             ClampedSum(RoundToInt(y_), context.dy, boundY_)});
}

}  // namespace Map
