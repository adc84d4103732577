#include "game/objects/level/giant/giant.h"

#include <algorithm>
#include <cmath>

#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

// The walk spreads the entry offset over 220 logic steps.
constexpr float kWalkStepFraction = 0.0045454544f;

}  // namespace

cGiant_10lvl::cGiant_10lvl() {
  SetFlag(kFlagClickable, false);
  footstepTimer.Stop();
  stateTimer.Stop();
  hitTimer.Stop();
}

void cGiant_10lvl::AfterLoad() {
  cObject::AfterLoad();
  SetCurrentAnimation(kAnimWalkIn, false);
  state = kWalkingIn;
  struck = false;
  const IntPair entry = GetAnimationDelta(kAnimWalkIn);
  remainingX = static_cast<float>(entry.x);
  remainingY = static_cast<float>(entry.y);
  stepX = remainingX * kWalkStepFraction;
  stepY = remainingY * kWalkStepFraction;
  footstepTimer.StartPeriod(kFirstFootstepMs);
  firstStep = true;
  PlaySound("GiantArrive");
}

bool cGiant_10lvl::Animate(int32_t dt) {
  // The pause after the blow holds the strike's last picture.
  if (state == kPause) return false;
  return cObject::Animate(dt);
}

void cGiant_10lvl::ShowRemaining() {
  SetAnimationDelta(GetCurrentAnimation(), {RoundToInt(remainingX), RoundToInt(remainingY)});
}

void cGiant_10lvl::StartWalk(int slot) {
  SetCurrentAnimation(slot, false);
  footstepTimer.StartPeriod(kFirstFootstepMs);
  firstStep = true;
}

bool cGiant_10lvl::WalkedOff() const {
  // Along the axis he mostly walks on, in his own direction; an entry
  // offset of nothing gives no walk at all. (Measured on x alone, an entry
  // from the left would never end and shake the map all level.)
  if (std::fabs(stepX) >= std::fabs(stepY)) {
    if (stepX > 0.0f) return remainingX >= kWalkOffDistance;
    if (stepX < 0.0f) return remainingX <= -kWalkOffDistance;
    return true;
  }
  return stepY > 0.0f ? remainingY >= kWalkOffDistance : remainingY <= -kWalkOffDistance;
}

bool cGiant_10lvl::Update(int32_t dt) {
  switch (state) {
    case kWalkingIn:
      remainingX -= stepX;
      remainingY -= stepY;
      ShowRemaining();
      if (remainingX <= 0.0f) {
        state = kRaising;
        SetCurrentAnimation(kAnimRaise, false);
        stateTimer.StartPeriod(GetAnimation(kAnimRaise).GetPeriod());
        footstepTimer.Stop();
      }
      break;
    case kRaising:
      if (stateTimer.Update(dt)) {
        state = kStrikeStart;
        stateTimer.StartPeriod(kStrikeLeadMs);
        SetCurrentAnimation(kAnimStrike, false);
        hitTimer.StartPeriod(GetAnimation(kAnimStrike).GetFrameTime(kBlowFrame));
        GameEvent dialog(kEventOpenDialog);
        dialog.value1 = kQuestDialog;
        PostEvent(dialog);
      }
      break;
    case kStrikeStart:
      if (stateTimer.Update(dt)) {
        state = kStriking;
        stateTimer.StartPeriod(ClampedSum(GetAnimation(kAnimStrike).GetPeriod(), -kStrikeLeadMs));
        PlaySound("GiantHitBridge");
      }
      break;
    case kStriking:
      if (stateTimer.Update(dt)) {
        state = kPause;
        stateTimer.StartPeriod(kPauseMs);
        // A blow frame past the strike's end still breaks the bridge, as
        // the strike ends: the level cannot be won with the bridge whole.
        if (!struck) {
          struck = true;
          PostEvent(GameEvent(kEventGiantHitBridge));
        }
      } else if (hitTimer.Update(dt) && !struck) {
        struck = true;
        PostEvent(GameEvent(kEventGiantHitBridge));
      }
      break;
    case kPause:
      if (stateTimer.Update(dt)) {
        state = kWalkingAway;
        StartWalk(kAnimWalkAway);
      }
      break;
    case kWalkingAway:
      remainingX += stepX;
      remainingY += stepY;
      ShowRemaining();
      if (WalkedOff()) {
        state = kGone;
        Delete();
        footstepTimer.Stop();
      }
      break;
    default:
      break;
  }
  if (footstepTimer.Update(dt)) {
    if (cMap* map = GetMap()) map->StartShake(false, false);
    if (firstStep) {
      footstepTimer.SetPeriod(GetAnimation(GetCurrentAnimation()).GetPeriod() / 2);
      firstStep = false;
    }
    footstepTimer.Restart();
  }
  return cObject::Update(dt);
}

bool cTentacles::Update(int32_t dt) {
  cFog* fog = GetFog();
  if (fog && GetCurrentAnimation() == kAnimWaiting && !fog->IsPointFogged(GetIntPosition()))
    SetCurrentAnimation(kAnimLeaving, false);
  cObject::Update(dt);
  return false;
}

void cTentacles::Draw(const MapDrawContext& context) {
  if (GetCurrentAnimation() != kAnimLeaving) {
    cObject::Draw(context);
    return;
  }
  MapDrawContext faded = context;
  // A leaving animation that ends without holding its last frame would jump
  // back to the start: once it has ended the tentacles stay faded out.
  const cPeriodTimer& timer = GetAnimation(kAnimLeaving).Timer();
  const float progress = timer.IsFinished() ? 1.0f : std::clamp(timer.GetProgress(), 0.0f, 1.0f);
  faded.alpha = RoundToInt((1.0f - progress) * 255.0f);
  cObject::Draw(faded);
}

}  // namespace Map
