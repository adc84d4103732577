/*
 * Runs two linked objects: a rock that crumbles after a worker's blow, and the deer whose chains
 * fall in answer. The rock's timer ends in an event; HitSide picks the chain, and AdvanceSide,
 * stepped from Update, takes it through falling and fading to gone. The second chain gone opens
 * the feeding order. From there AssignWorker, OnOperationDone and IdleEnded hand over through
 * idleTimer and the current animation, until Free reports the release.
 */
#include "game/objects/level/captives/autumn_chains.h"

#include "engine/anim/fx/simple_pyro.h"
#include "game/map/map_math.h"
#include "game/objects/level/captives/captives_common.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

using captives::kAxe;
using captives::kStay;
using captives::kWalk;
using captives::kWalkWithBag;

namespace {

constexpr int kGather = 8;

}  // namespace

// ---------------------------------------------------------------------------
// The rock

cAutumnRock::cAutumnRock() {
  // The timer rests until AssignWorker starts it, because Update takes a period ending in kWhole
  // as the blow.
  timer.Stop();
}

// Only a base answer of 2 to the player's own order starts work; other answers pass through
// unchanged. 0 means the work has started, 1 that it could not be paid for or started.
int cAutumnRock::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kWalk, kAxe, kStay);
  if (!StartOperation(kOperationRepair)) return 1;
  SetFinished(true);
  return 0;
}

bool cAutumnRock::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // A further arrival must not restart the timer once the rock crumbles, since the same timer then
  // measures the crumbling.
  if (state == kWhole) timer.StartPeriod(kBlowDelayMs);
  PlaySound("RockDestroy");
  return true;
}

// One timer serves both phases. With a crumbling animation of 900 ms the rock crumbles 580 ms
// after the worker's arrival and is rubble at about 1480 ms. In kRubble neither branch applies.
bool cAutumnRock::Update(int32_t dt) {
  if (timer.Update(dt)) {
    if (state == kWhole) {
      SetCurrentAnimation(kAnimCrumbling, false);
      state = kCrumbling;
      timer.StartPeriod(GetAnimation(kAnimCrumbling).GetPeriod());
      // Only the position: the chains tell the side by x alone.
      GameEvent moved(kEventAutumnRockMoved);
      const IntPair at = GetIntPosition();
      moved.x = at.x;
      moved.y = at.y;
      SendGameEvent(moved);
    } else if (state == kCrumbling) {
      SetCurrentAnimation(kAnimRubble, false);
      state = kRubble;
    }
  }
  return cSubjectObject::Update(dt);
}

// ---------------------------------------------------------------------------
// The chains

cAutumnChains::cAutumnChains() {
  // The deer takes no order while either chain holds.
  SetFlag(kFlagClickable, false);
  idleTimer.Stop();
}

void cAutumnChains::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventAutumnRockMoved, this);
}

void cAutumnChains::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // With the deer at x 300, a rock at 250 drops the left chain; a rock at exactly 300 fails the
  // strict test and drops the right one.
  if (event.id == kEventAutumnRockMoved) HitSide(x_ > static_cast<float>(event.x));
}

void cAutumnChains::AfterLoad() {
  SetCurrentAnimation(kAnimIdle, false);
  // An idle period of 800 ms and 3 repeats give a first pause of 2400 ms.
  idleTimer.StartPeriod(captives::IdleRepeats() * GetAnimation(kAnimIdle).GetPeriod());
  effects[0].reset(new FxManager::cSimplePyro("ChainsDeerEffect"));
  PlaceEffect(0);
  cSubjectObject::AfterLoad();
}

// The fade started here serves first as a clock for the fall: Draw ignores its value while the
// side is kFalling. AdvanceSide runs it again for the visible fade.
void cAutumnChains::HitSide(bool left) {
  int32_t& side = left ? leftState : rightState;
  // A chain that fell stays down: a later rock must not play its fall again.
  if (side != kChainOn) return;
  Core::cAnimation& falling = GetAnimation(left ? kAnimLeftFalling : kAnimRightFalling);
  const int32_t fall = falling.GetPeriod();
  side = kFalling;
  (left ? leftFade : rightFade).Run(fall, 255.0f, 0.0f);
  falling.Timer().Restart();
  SetCurrentAnimation(kAnimIdle, false);
  // The deer keeps its plain idle look until the fall is over and the drawn pause has passed: a
  // fall of 700 ms and two repeats of 500 ms give 1700 ms.
  idleTimer.StartPeriod(
      ClampedSum(fall, captives::IdleRepeats() * GetAnimation(kAnimIdle).GetPeriod()));
  idleVariant = false;
}

void cAutumnChains::CallWorkers() {
  cSubjectObject::CallWorkers();
  if (state == kUnchained) operation.SetWorkersCarryEffect(static_cast<int>(GetNameId("berry")));
}

int cAutumnChains::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // While a chain holds, or once the deer is fed, even an answer of 2 goes back without starting
  // anything.
  if (answer != 2 || !byPlayer || state != kUnchained) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kWalkWithBag, kGather, kStay);
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cAutumnChains::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  SetCurrentAnimation(kAnimEatingStarts, false);
  idleTimer.StartPeriod(GetAnimation(kAnimEatingStarts).GetPeriod());
  // Set at the arrival, not at the end of the meal, so that IsWorkerOperation and EvaluateOrder
  // stop offering the feeding at once.
  state = kFed;
  PlaySound("DeerEats");
  return true;
}

bool cAutumnChains::OnOperationDone() {
  SetCurrentAnimation(kAnimFed, false);
  // The end of this period is what leads IdleEnded to its kAnimFed case and so to Free.
  idleTimer.StartPeriod(GetAnimation(kAnimFed).GetPeriod());
  return true;
}

void cAutumnChains::Free() {
  captives::SpawnOver(*this, "SunShine", captives::kSunShineLayer);
  RevealFogArea(captives::kFogRevealMs, captives::kFogRevealDelayMs);
  state = kFed;
  SetFinished(true);
  GameEvent freed(kEventChainsBroken);
  freed.objectId = GetId();
  SendGameEvent(freed);
}

// The current animation, not the state, decides what follows. Eating and the free look start no
// new period: the first waits for OnOperationDone, the second is the last look.
void cAutumnChains::IdleEnded() {
  switch (GetCurrentAnimation()) {
    case kAnimEatingStarts:
      // The deer eats until the feeding is done.
      SetCurrentAnimation(kAnimEating, false);
      return;
    case kAnimFed:
      StopEffect(0);
      captives::SpawnOver(*this, "ChainsGirlAppear");
      SetCurrentAnimation(kAnimSpirit, false);
      idleTimer.StartPeriod(GetAnimation(kAnimSpirit).GetPeriod());
      PlaySound("AutumnUncharmed");
      Free();
      return;
    case kAnimSpirit:
      SetCurrentAnimation(kAnimFree, false);
      return;
    case kAnimEating:
    case kAnimFree:
      return;
    default:
      break;
  }
  int32_t period = 0;
  // Plain idle and its variant take turns. The variant plays once, the plain look for a drawn
  // number of periods: 500 ms with a draw of 3 lasts 1500 ms.
  if (idleVariant) {
    SetCurrentAnimation(kAnimIdle, false);
    period = GetAnimation(kAnimIdle).GetPeriod() * Random::getPeriod(1, 4);
    idleVariant = false;
  } else {
    SetCurrentAnimation(kAnimIdleVariant, false);
    // The right chain's two moving parts restart together with the variant, so that they swing in
    // step with the deer.
    if (rightState == kChainOn) {
      GetAnimation(kAnimRightMoving).Timer().Restart();
      GetAnimation(kAnimRightMoving2).Timer().Restart();
    }
    period = GetAnimation(kAnimIdleVariant).GetPeriod();
    idleVariant = true;
  }
  idleTimer.StartPeriod(period);
}

// Fade::Advance is true once per run, so each phase ends once. A fall of 700 ms and the fade of
// 2000 ms leave the side gone after about 2700 ms.
void cAutumnChains::AdvanceSide(int32_t& side, captives::Fade& fade, int32_t dt) {
  if (!fade.Advance(dt)) return;
  if (side == kFalling) {
    fade.Run(kChainFadeMs, 255.0f, 0.0f);
    side = kFading;
  } else if (side == kFading) {
    // Stored through the reference before the test below, which would otherwise miss the side that
    // has just gone. Either side may be the last.
    side = kGone;
    if (leftState == kGone && rightState == kGone) {
      SetFlag(kFlagClickable, true);
      state = kUnchained;
    }
  }
}

bool cAutumnChains::Update(int32_t dt) {
  if (idleTimer.Update(dt)) IdleEnded();
  AdvanceSide(leftState, leftFade, dt);
  AdvanceSide(rightState, rightFade, dt);
  return cSubjectObject::Update(dt);
}

bool cAutumnChains::Animate(int32_t dt) {
  const bool completed = cSubjectObject::Animate(dt);
  // The chains have slots of their own beside the current animation, so they are stepped here, and
  // only in the states in which Draw shows them moving.
  if (rightState == kChainOn && idleVariant) {
    GetAnimation(kAnimRightMoving).Update(dt);
    GetAnimation(kAnimRightMoving2).Update(dt);
  }
  if (rightState == kFalling) GetAnimation(kAnimRightFalling).Update(dt);
  if (leftState == kFalling) GetAnimation(kAnimLeftFalling).Update(dt);
  return completed;
}

void cAutumnChains::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const auto draw = [&](int slot, int32_t alpha) {
    // Each part gets its own copy of the context, so one part's alpha does not leak into the next.
    MapDrawContext own = context;
    own.alpha = alpha;
    DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
  };
  const int32_t full = context.alpha;
  const auto falling = [&](int32_t side, const captives::Fade& fade, int slot) {
    if (side == kFalling) draw(slot, full);
    if (side == kFading) draw(slot, fade.Alpha());
  };
  // Draw order sets the depth: falling chains lie behind the deer, the remaining chain parts in
  // front.
  falling(leftState, leftFade, kAnimLeftFalling);
  falling(rightState, rightFade, kAnimRightFalling);
  draw(GetCurrentAnimation(), full);
  switch (leftState) {
    case kChainOn:
      draw(kAnimLeftRest, full);
      draw(kAnimLeftRest2, full);
      break;
    case kFalling:
      // The falling slot replaces the first resting part; the second stays at full alpha during
      // the fall and then fades along with the fallen chain.
      draw(kAnimLeftRest2, full);
      break;
    case kFading:
      draw(kAnimLeftRest2, leftFade.Alpha());
      break;
    default:
      break;
  }
  switch (rightState) {
    case kChainOn:
      draw(idleVariant ? kAnimRightMoving : kAnimRightRest, full);
      draw(idleVariant ? kAnimRightMoving2 : kAnimRightRest2, full);
      break;
    case kFalling:
      draw(kAnimRightRest2, full);
      break;
    case kFading:
      draw(kAnimRightRest2, rightFade.Alpha());
      break;
    default:
      break;
  }
  DrawSigns({ClampedSum(RoundToInt(x_), context.dx, boundX_),
             ClampedSum(RoundToInt(y_), context.dy, boundY_)});
  for (OwnedEffect& effect : effects)
    if (effect) effect->Draw();
}

}  // namespace Map
