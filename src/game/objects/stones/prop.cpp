/*
 * An obstacle is built up in one piece of work, moving from broken through building to built, and
 * only a withdrawn order takes it back. AssignWorker starts the cross-fade, Update steps it, and
 * OnOperationDone hands over to Complete, which starts the glow. Both phases share fadeTimer,
 * fadeStep and fadeAlpha, so stage decides how these are read: while building, fadeStep is an
 * amount taken off the broken look; once built, it is a signed swing added to the glow. Code that
 * changes stage must therefore set up the timer and both values for the new phase.
 */
#include "game/objects/stones/prop.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/stones/stones_common.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

using stones::kBuildAnimation;

namespace {

constexpr char kPropSoundKey[] = "prop";
// The glow swings between a bright band and a dim one.
constexpr int32_t kGlowSwitch = 200;

}  // namespace

void cProp::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "childScript", stones::kIconsFile, false);
}

const char* cProp::GetChildScriptFile() {
  return stones::kIconsFile;
}

void cProp::AfterLoad() {
  propSounds.Load(kObstacleSoundsFile, kPropSoundKey);
  stage = kBroken;
  operationKind = kOperationRepair;
  currentAnimation_ = 0;
  cSubjectObject::AfterLoad();
}

int cProp::EvaluateOrder(bool byPlayer) {
  return stones::StartStoneOrder(*this, cSubjectObject::EvaluateOrder(byPlayer), byPlayer,
                                 operationKind, kBuildAnimation);
}

bool cProp::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  if (stage != kBroken) return true;
  return GetOperationCost(operationKind, cost, false);
}

void cProp::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cProp::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  const int32_t time = stones::WorkTime(*this, operationKind);
  stones::SendWorkStarted(*this, time, 0);
  const IntPair at = GetIntPosition();
  SpawnMapEffect("RepairDust_big", ClampedSum(layer_, 1), time, at);
  propSounds.Play(0, at.x, time, 1.0f);
  if (stage == kBroken) {
    stage = kBuilding;
    // Seven periods of 36 take the broken look from 255 down to 3, so it is all but gone as the
    // work time runs out. Work of 7000 ms gives a step each 1000 ms.
    fadeTimer.StartPeriod(time / stones::kFadeSteps);
    fadeAlpha = 255;
    fadeStep = stones::kFadeStep;
  }
  return true;
}

void cProp::OnOrderTakenBack() {
  if (stage != kBuilding) return;
  stage = kBroken;
  fadeTimer.Stop();
  fadeAlpha = 255;
}

bool cProp::OnOperationDone() {
  OnDeselect(0);
  // The stage check lets Complete run once per build, so event 27 is not posted again if an end of
  // work arrives in another stage.
  if (stage == kBuilding) Complete();
  return cSubjectObject::OnOperationDone();
}

void cProp::Complete() {
  stage = kBuilt;
  currentAnimation_ = 1;
  SetFinished(true);
  SetObstacle(false);
  fadeTimer.StartPeriod(stones::FlickerPeriod());
  // The glow starts from nothing: with a draw of 230 for fadeStep, GlowAlpha climbs from 0 towards
  // 230 during the first period.
  fadeAlpha = 0;
  fadeStep = Random::getPeriod(200, 255);
  SendObjectEvent(GameEvent(kEventActionCompleted));
}

void cProp::Flicker() {
  // The swing just finished is added before the next one is computed, because fadeStep is a
  // distance from the alpha reached. From 100, a draw of 250 gives a step of 150; the next call
  // lands on 250, which is above 200, so a draw of 180 gives -70.
  fadeAlpha = stones::ClampAlpha(int64_t{fadeAlpha} + fadeStep);
  fadeTimer.StartPeriod(stones::FlickerPeriod());
  if (fadeAlpha <= kGlowSwitch) {
    fadeStep = Random::getPeriod(245, 255) - fadeAlpha;
  } else {
    fadeStep = Random::getPeriod(164, 199) - fadeAlpha;
  }
}

bool cProp::Update(int32_t dt) {
  propSounds.Update(dt);
  // The end of the work can complete the prop inside this call. The timer below then already runs
  // the flicker period, and the stage is tested only after it.
  cSubjectObject::Update(dt);
  if (fadeTimer.Update(dt)) {
    if (stage == kBuilding) {
      fadeAlpha = stones::ClampAlpha(int64_t{fadeAlpha} - fadeStep);
      fadeTimer.Restart();
    } else if (stage == kBuilt) {
      Flicker();
    }
  }
  return IsDeleted();
}

int32_t cProp::GlowAlpha() const {
  // A timer without a period counts as no progress, leaving the plain fadeAlpha. Otherwise part of
  // the swing is added: 180 with a step of 70, halfway through, draws at 215.
  const float progress = fadeTimer.period == 0 ? 0.0f : fadeTimer.GetProgress();
  return stones::ClampAlpha(int64_t{TruncToInt(static_cast<float>(fadeStep) * progress)} +
                            fadeAlpha);
}

void cProp::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const int32_t slot = currentAnimation_;
  MapDrawContext own = context;
  switch (stage) {
    case kBroken:
      DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
      break;
    case kBuilt:
      DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
      own.alpha = GlowAlpha();
      DrawAnimation(own, GetAnimation(slot + 1), GetAnimationDelta(slot + 1));
      break;
    default:
      // While building, slot is still 0, so slot + 1 is the built look. The two alphas add up to
      // 255: after two steps they are 183 and 72.
      own.alpha = stones::ClampAlpha(fadeAlpha);
      DrawAnimation(own, GetAnimation(slot), GetAnimationDelta(slot));
      own.alpha = 255 - own.alpha;
      DrawAnimation(own, GetAnimation(slot + 1), GetAnimationDelta(slot + 1));
      break;
  }
  const IntPair at = GetIntPosition();
  DrawSigns({ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy)});
}

}  // namespace Map
