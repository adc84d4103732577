/*
 * Leads a block of ice through the seven IceState values, which double as animation slots.
 * EvaluateOrder starts the work the state asks for, AssignWorker starts phaseTimer, and Update
 * answers its end with Break or, for the heart, with the next heartPhase. Animate runs
 * shimmerTimer, which has two jobs: it times the glints while the ice waits for work, and it ends
 * the looks between two waiting states.
 */
#include "game/objects/level/captives/winter_ice.h"

#include "engine/anim/bezier.h"
#include "engine/anim/fx/bezier_pyro.h"
#include "engine/core/files/ini_cache.h"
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

constexpr int kGiveHeart = 15;

}  // namespace

// The slots are fixed by their users: AfterLoad places 0 and Break stops it, while LaunchHeart
// needs a cBezierPyro in 1. Both loaders come here once the base class has loaded.
void cWinterIce::MakeEffects() {
  effects[0].reset(new FxManager::cSimplePyro("IceSparkles"));
  effects[1].reset(new FxManager::cBezierPyro("HeartInBag"));
}

bool cWinterIce::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  MakeEffects();
  return true;
}

bool cWinterIce::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  MakeEffects();
  return true;
}

void cWinterIce::SaveToIni(const char* file) {
  // The tag names the section to write, so an object without one cannot be saved.
  if (!file || !*file || !*GetTagName()) return;
  SetIniString(file, GetTagName(), "childScript", captives::kObstacleIcons, false);
  cSubjectObject::SaveToIni(file);
}

const char* cWinterIce::GetChildScriptFile() {
  return captives::kObstacleIcons;
}

void cWinterIce::AfterLoad() {
  // The first pause is 1 to 4 seconds, a wider range than the later ones from StartShimmerPause.
  shimmerTimer.StartPeriod(1000 + Random::getPeriod(0, 3000));
  PlaceEffect(0);
  cSubjectObject::AfterLoad();
}

bool cWinterIce::IsWorkerOperation() {
  // The looks between these states take no order, and neither does kFree, where no work is left.
  return iceState == kIntact || iceState == kCracked || iceState == kBroken;
}

bool cWinterIce::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                          ResourceAmounts&) {
  return captives::OperationCost(*this, WantedKind(), cost);
}

void cWinterIce::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  // The spend line is shown just when the wanted work has a cost above zero; a null key leaves it
  // out.
  spend = operationTimes.GetCost(WantedKind()).CountPositive() > 0 ? "#OBJECT_HINT_SPEND" : nullptr;
}

void cWinterIce::CallWorkers() {
  cSubjectObject::CallWorkers();
  if (iceState == kBroken) operation.SetWorkersCarryEffect(static_cast<int>(GetNameId("heart")));
}

int cWinterIce::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (iceState == kIntact || iceState == kCracked) {
    if (!CanAffordOperation(kOperationRepair)) return 1;
    operation.SetAnimationKinds(kWalk, kAxe, kStay);
    if (!StartOperation(kOperationRepair)) return 1;
  } else if (iceState == kBroken) {
    operation.SetAnimationKinds(kWalkWithBag, kGiveHeart, kStay);
    // The heart is announced only for an operation that really started.
    if (!StartOperation(kOperationGetResource)) return 1;
    GameEvent reacts(kEventWinterIceReacts);
    reacts.objectId = GetId();
    SendGameEvent(reacts);
  } else {
    return answer;
  }
  // Reached once an operation has started; the failures above return earlier and leave the glints
  // going. The timer then rests until Break starts it for the next look.
  shimmerOn = false;
  shimmerTimer.Stop();
  return 0;
}

bool cWinterIce::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // heartPhase stays 0 through both blows, which makes Update call Break directly. Setting it to 1
  // here opens the heart's chain instead.
  if (iceState == kBroken) {
    phaseTimer.StartPeriod(kHeartDelayMs);
    heartPhase = 1;
  } else {
    phaseTimer.StartPeriod(kBlowDelayMs);
  }
  return true;
}

void cWinterIce::EnterState(int32_t next) {
  iceState = next;
  // The state is passed as the slot number, so a new state in the enum needs an animation at the
  // same index.
  SetCurrentAnimation(next, false);
}

void cWinterIce::StartShimmerPause() {
  shimmerOn = false;
  // A draw of 400 gives a pause of 2400 ms.
  shimmerTimer.StartPeriod(2000 + Random::getPeriod(0, 1000));
}

void cWinterIce::Break() {
  switch (iceState) {
    case kIntact:
    case kCracked: {
      // Noted before EnterState changes iceState. The period read after that call is therefore the
      // one of the new look, kFirstBlow or kSecondBlow.
      const bool first = iceState == kIntact;
      captives::SpawnOver(*this, first ? "IceExplode1" : "IceExplode2");
      EnterState(first ? kFirstBlow : kSecondBlow);
      shimmerTimer.StartPeriod(GetAnimation(iceState).GetPeriod());
      PlaySound("IceExplode");
      break;
    }
    case kBroken: {
      StopEffect(0);
      captives::SpawnOver(*this, "SunShine", captives::kSunShineLayer);
      RevealFogArea(captives::kFogRevealMs, captives::kFogRevealDelayMs);
      EnterState(kSpellBreaking);
      // shimmerTimer now measures one play of the spell's look, after which Animate moves on to
      // kFree.
      shimmerTimer.StartPeriod(GetAnimation(kSpellBreaking).GetPeriod());
      GameEvent broke(kEventWinterIceBroke);
      broke.objectId = GetId();
      SendGameEvent(broke);
      PlaySound("WinterUncharmed");
      break;
    }
    default:
      break;
  }
}

void cWinterIce::LaunchHeart() {
  auto* heart = dynamic_cast<FxManager::cBezierPyro*>(effects[1].get());
  // Without the right effect no heart flies, but Update still runs the later phases, so the
  // captive is freed all the same.
  if (!heart) return;
  const IntPair at = GetIntPosition();
  const IntPair offset = GetSupportOffset(0);
  BezierRecord path[2];
  path[0].x = static_cast<float>(ClampedSum(at.x, offset.x));
  path[0].y = static_cast<float>(ClampedSum(at.y, offset.y));
  // The control point is half the offset, then kHeartArc less in y. With the ice at (400, 300) and
  // an offset of (80, 40), the heart starts at (480, 340), bends towards (440, 270) and ends at
  // (400, 300).
  path[1].controlX = static_cast<float>(ClampedSum(at.x, offset.x / 2));
  path[1].controlY = static_cast<float>(ClampedSum(at.y, offset.y / 2, -kHeartArc));
  path[1].x = static_cast<float>(at.x);
  path[1].y = static_cast<float>(at.y);
  heart->SetPath(path, 2);
  // The same constant times phase 2 in Update, so the captive appears as the heart lands.
  heart->SetDuration(kHeartFlightMs);
  PlaceEffect(1);
}

bool cWinterIce::Update(int32_t dt) {
  // Counted from AssignWorker, the heart starts at 1400 ms, the captive appears at 1400 + 2000 =
  // 3400 ms and the spell breaks at 3400 + 1900 = 5300 ms.
  if (phaseTimer.Update(dt)) {
    switch (heartPhase) {
      case 0:
        Break();
        break;
      case 1:
        LaunchHeart();
        heartPhase = 2;
        phaseTimer.StartPeriod(kHeartFlightMs);
        PlaySound("HeartFly");
        break;
      case 2:
        heartPhase = 3;
        phaseTimer.StartPeriod(kGirlAppearMs);
        captives::SpawnOver(*this, "IceGirlAppear", captives::kSunShineLayer);
        break;
      case 3:
        // Phase 4 falls to the default branch, so the chain cannot run again. The ice is still
        // kBroken here, which makes Break take its spell branch.
        heartPhase = 4;
        Break();
        break;
      default:
        break;
    }
  }
  return cSubjectObject::Update(dt);
}

bool cWinterIce::Animate(int32_t dt) {
  const bool completed = cSubjectObject::Animate(dt);
  if (!shimmerTimer.Update(dt)) return completed;
  switch (iceState) {
    case kIntact:
    case kCracked:
    case kBroken:
      // A glint lasts one play of the current look, restarted from its beginning; the next end of
      // the timer turns it off and draws a new pause.
      if (shimmerOn) {
        StartShimmerPause();
      } else {
        shimmerOn = true;
        Core::cAnimation& look = GetAnimation(GetCurrentAnimation());
        shimmerTimer.StartPeriod(look.GetPeriod());
        look.Timer().Restart();
      }
      break;
    case kFirstBlow:
    case kSecondBlow:
      // The next work may be ordered now.
      finished = false;
      // The waiting state follows its transition directly in the enum: 1 leads to 2 and 3 to 4.
      EnterState(iceState + 1);
      StartShimmerPause();
      break;
    case kSpellBreaking:
      EnterState(kFree);
      StartShimmerPause();
      break;
    default:
      break;
  }
  return completed;
}

}  // namespace Map
