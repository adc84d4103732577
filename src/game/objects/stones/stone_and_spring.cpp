/*
 * A stone fades away over a spring while it is worked on, and is then removed for good.
 * AssignWorker starts the fade, Animate steps it and Draw blends the two slots by fadeAlpha. The
 * removal isn't tied to an end-of-work call: Update watches the operation's state and calls Remove
 * once it reads stopped. Remove starts the reveal timer, and a later run-out of that timer in
 * Update clears the fog. Despite its name, isBroken is true while the stone stands, and it gates
 * selecting, the removal and the way of drawing.
 */
#include "game/objects/stones/stone_and_spring.h"

#include <cstring>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/stones/stones_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using stones::kFogRevealDelayMs;
using stones::kFogRevealMs;

namespace {

constexpr char kEvilSubType[] = "evilstone";
constexpr char kEvilEffect[] = "EvilStone";
constexpr int32_t kEvilRevealDelayMs = 2300;

}  // namespace

// ---------------------------------------------------------------------------
// Files

void cStoneAndSpring::LoadOwn() {
  // Both loaders call this last, because the effect is built from effname at once and needs the
  // text already read.
  stoneSounds.Load(kObstacleSoundsFile, GetSubTypeName());
  effects[0].reset(new FxManager::cSimplePyro(effname.c_str()));
}

bool cStoneAndSpring::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  isBroken = GetIniInt(file, section, "isBroken", 0) != 0;
  effname = GetIniString(file, section, "effname", "");
  LoadOwn();
  return true;
}

bool cStoneAndSpring::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The order matches SaveBinary: the flag, then effname. A record that ends early returns false
  // before sounds or effect are loaded.
  isBroken = reader.ReadInt() != 0;
  effname = reader.ReadString();
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cStoneAndSpring::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(isBroken ? 1 : 0);
  writer.WriteString(effname.c_str());
}

void cStoneAndSpring::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "isBroken", isBroken ? 1 : 0, false);
  SetIniString(file, section, "childScript", stones::kIconsFile, false);
  SetIniString(file, section, "effname", effname.c_str(), false);
}

const char* cStoneAndSpring::GetChildScriptFile() {
  return stones::kIconsFile;
}

void cStoneAndSpring::AfterLoad() {
  cSubjectObject::AfterLoad();
  // This overrides whatever value the file held, so after loading the stone stands, with its own
  // slot 1 current.
  isBroken = true;
  currentAnimation_ = 1;
  if (std::strcmp(GetSubTypeName(), kEvilSubType) == 0) {
    effects[1].reset(new FxManager::cSimplePyro(kEvilEffect));
    PlaceEffect(1);
    revealDelay = kEvilRevealDelayMs;
  } else {
    revealDelay = 1;
  }
}

// ---------------------------------------------------------------------------
// Orders and work

bool cStoneAndSpring::OnSelect(int32_t argument) {
  // Once the stone is gone the base class isn't asked at all, so none of its selecting takes
  // place.
  return isBroken && cSubjectObject::OnSelect(argument);
}

int cStoneAndSpring::EvaluateOrder(bool byPlayer) {
  return stones::StartStoneOrder(*this, cSubjectObject::EvaluateOrder(byPlayer), byPlayer,
                                 kOperationRepair, personVisibleState);
}

bool cStoneAndSpring::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                               ResourceAmounts&) {
  if (!isBroken) return true;
  return GetOperationCost(kOperationRepair, cost, false);
}

const char* cStoneAndSpring::GetCantStartHint() {
  const char* key = cSubjectObject::GetCantStartHint();
  // A reason from the base class wins. Null and empty text both count as no reason, and only then
  // does running work supply the repair hint.
  if ((!key || !*key) && operation.state == Game::PersonOperation::kWorking)
    return "#OBJECT_HINT_REPAIR";
  return key;
}

void cStoneAndSpring::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cStoneAndSpring::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  const int32_t time = stones::WorkTime(*this, kOperationRepair);
  stones::SendWorkStarted(*this, time, GetSubType());
  StopEffect(1);
  const IntPair at = GetIntPosition();
  SpawnMapEffect("RepairDust_small", ClampedSum(layer_, 1), time, at);
  // The period is a seventh of the work time, so the fade is spread over the whole work; 3500 ms
  // gives a step every 500 ms.
  fadeTimer.StartPeriod(time / stones::kFadeSteps);
  fadeStep = stones::kFadeStep;
  stoneSounds.Play(0, at.x, time, 1.0f);
  return true;
}

void cStoneAndSpring::OnOrderTakenBack() {
  // With the stone already gone there is nothing to restore, and placing its effect again would
  // bring it back over the spring.
  if (!isBroken) return;
  fadeTimer.Stop();
  fadeAlpha = 255;
  PlaceEffect(1);
}

void cStoneAndSpring::Remove() {
  // The event is sent while isBroken is still true and the obstacle is still set; both change
  // further down.
  SendObjectEvent(GameEvent(kEventActionCompleted));
  stoneSounds.Play(2, GetIntPosition().x, 0, 1.0f);
  if (IsObstacle()) SetObstacle(false);
  // revealDelay was chosen in AfterLoad by subtype, so that must have run before the stone can be
  // removed.
  revealTimer.StartPeriod(revealDelay);
  PlaceEffect(0);
  fadeTimer.Stop();
  SetFlag(kFlagClickable, false);
  fadeAlpha = 255;
  isBroken = false;
  SetFinished(true);
  // With isBroken false, Draw leaves everything to the base class, which is why the spring's slot
  // has to become the current one here.
  SetCurrentAnimation(0, false);
}

// ---------------------------------------------------------------------------
// Steps

bool cStoneAndSpring::Animate(int32_t dt) {
  if (fadeTimer.Update(dt)) {
    // Each period takes 36 off the stone: 255, 219, 183, 147, 111 and so on, down to 3 after the
    // seventh. The sum is widened to 64 bits so that it can't overflow before the clamp.
    fadeAlpha = stones::ClampAlpha(int64_t{fadeAlpha} - fadeStep);
    fadeTimer.Restart();
  }
  // The spring shows through the fading stone, so it runs beside it.
  if (isBroken && currentAnimation_ != 0) GetAnimation(0).Update(dt);
  return cSubjectObject::Animate(dt);
}

bool cStoneAndSpring::Update(int32_t dt) {
  // The base step comes first, so work that it stops is seen on the next line in the same call.
  // Remove clears isBroken, which keeps it from running again. The reveal timer it starts then
  // already counts this step's dt.
  cSubjectObject::Update(dt);
  if (isBroken && operation.state == Game::PersonOperation::kStopped) Remove();
  if (revealTimer.Update(dt)) RevealFogArea(kFogRevealMs, kFogRevealDelayMs);
  stoneSounds.Update(dt);
  return IsDeleted();
}

void cStoneAndSpring::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (!isBroken) {
    cSubjectObject::Draw(context);
    return;
  }
  MapDrawContext own = context;
  // The spring is drawn first and the stone over it, with alphas that add up to 255: at a
  // fadeAlpha of 111 the spring gets 144. These replace the alpha the caller passed in.
  own.alpha = 255 - stones::ClampAlpha(fadeAlpha);
  DrawAnimation(own, GetAnimation(0), GetAnimationDelta(0));
  own.alpha = stones::ClampAlpha(fadeAlpha);
  cSubjectObject::Draw(own);
}

}  // namespace Map
