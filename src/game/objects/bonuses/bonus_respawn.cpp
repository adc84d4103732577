/*
 * Carries a harvestable object through its state cycle. EvaluateOrder starts the operation,
 * AssignWorker begins the harvest when a counted worker arrives, and Update makes the later steps,
 * first on the operation's end and then on the end of stateTimer's period. That one timer serves
 * both the growing and the regrown period, so the step between them starts it anew. The state is
 * neither saved nor loaded, so a freshly made object begins ready.
 */
#include "game/objects/bonuses/bonus_respawn.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/level_services.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/bonuses/bonus.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kSoundKey[] = "BonusSphere";
constexpr char kUsedEffect[] = "BonusRespawnUse";
constexpr int32_t kAnimReady = 0;
constexpr int32_t kAnimGrowing = 1;
constexpr int32_t kAnimShine = 2;
constexpr int32_t kFrameCountBits = 0x7F;

}  // namespace

bool cBonusRespawn::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  growingPeriod = GetIniInt(file, section, "growingPeriod", 0);
  return true;
}

bool cBonusRespawn::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The value sits right after the base's record; the order must match SaveBinary.
  growingPeriod = reader.ReadInt();
  return reader.Ok();
}

void cBonusRespawn::SaveToIni(const char* file) {
  // The tag name is the section to write to, so without one nothing is written, not even the
  // base's keys.
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "growingPeriod", growingPeriod, false);
  SetIniString(file, GetTagName(), "childScript", kBonusChildScript, false);
}

void cBonusRespawn::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(growingPeriod);
}

const char* cBonusRespawn::GetChildScriptFile() {
  return kBonusChildScript;
}

void cBonusRespawn::AfterLoad() {
  soundSet.Load(kObstacleSoundsFile, kSoundKey);
  SetCurrentAnimation(kAnimReady, false);
}

int32_t cBonusRespawn::GetOperationState() {
  return state == kReady ? cSubjectObject::GetOperationState() : 4;
}

void cBonusRespawn::GetProgress(int32_t& shown, float& fraction, int32_t& extra) {
  shown = state == kGrowing ? 1 : 0;
  fraction = stateTimer.GetProgress();
  extra = 0;
}

bool cBonusRespawn::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& spend,
                                             ResourceAmounts&) {
  // Only the cost is filled in; gain and the expected amounts stay as the caller passed them.
  return GetOperationCost(kOperationGetResource, spend, true);
}

void cBonusRespawn::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = third = nullptr;
}

int cBonusRespawn::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  // A base result of 2 is what lets a player's order go on; other results pass through, and 0 from
  // here means the operation has started.
  if (result != 2 || !byPlayer || state != kReady) return result;
  // Not affordable: neither started nor refused.
  if (!CanAffordOperation(kOperationGetResource)) return 2;
  operation.SetAnimationKinds(2, 8, 2);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cBonusRespawn::AssignWorker(int32_t workerId) {
  // Only a worker the operation counted in starts the harvest: a stray
  // arrival must not leave the sphere waiting for work that never runs.
  if (cSubjectObject::AssignWorker(workerId) && state == kReady) {
    // The harvest plays the shine backwards. Regrowth uses the same animation forwards, so each
    // use has to set the flag its own way.
    GetAnimation(kAnimShine).SetFlag(Core::cAnimation::isReverse, true);
    SetCurrentAnimation(kAnimShine, false);
    state = kHarvested;
    soundSet.Play(0, GetIntPosition().x, 0, 1.0f);
  }
  return true;
}

void cBonusRespawn::OnOrderTakenBack() {
  if (state != kHarvested) return;
  state = kReady;
  GetAnimation(kAnimShine).SetFlag(Core::cAnimation::isReverse, false);
  SetCurrentAnimation(kAnimReady, false);
}

bool cBonusRespawn::Update(int32_t dt) {
  soundSet.Update(dt);
  // Leaving kHarvested here makes the reward happen once per harvest, even if the operation stays
  // stopped. A stop that comes about inside the base's Update below is seen on the next call.
  if (state == kHarvested && operation.state == Game::PersonOperation::kStopped) {
    SpawnMapEffect(kUsedEffect, GetLayer() + 2, -1, {RoundToInt(GetX()), RoundToInt(GetY())});
    state = kGrowing;
    SetCurrentAnimation(kAnimGrowing, false);
    stateTimer.StartPeriod(growingPeriod);
    if (IBonusCharge* charge = GetLevelServices().bonusCharge) charge->FillCharge();
    GameEvent used(kEventBonusRespawnUsed);
    used.value1 = 1;
    SendObjectEvent(used);
  }
  // A period started just above already receives this call's dt. With a growingPeriod of 10000 the
  // sphere grows for 10000 ms, shines for 1000 ms and only then takes orders again.
  if (stateTimer.Update(dt)) {
    if (state == kGrowing) {
      state = kRegrown;
      stateTimer.StartPeriod(kRegrownMs);
      GetAnimation(kAnimShine).SetFlag(Core::cAnimation::isReverse, false);
      SetCurrentAnimation(kAnimShine, false);
      soundSet.Play(1, GetIntPosition().x, 0, 1.0f);
    } else if (state == kRegrown) {
      state = kReady;
      SetCurrentAnimation(kAnimReady, false);
    }
  }
  return cSubjectObject::Update(dt);
}

int32_t cBonusRespawn::GetGrowthFrame() {
  // A growing period of 0 (a map without the key) shows the first frame.
  if (growingPeriod <= 0) return 0;
  const Core::cAnimation& growing = GetAnimation(currentAnimation_);
  // Only the low seven bits count as frames, so there are at most 127.
  const int32_t frames = growing.GetFrameCount() & kFrameCountBits;
  // The frame follows elapsed time: with 20 frames and a period of 10000, a timer at 2500 gives
  // frame 5.
  return TruncToInt(static_cast<float>(frames) * static_cast<float>(stateTimer.current) /
                    static_cast<float>(growingPeriod));
}

void cBonusRespawn::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (state != kGrowing) {
    cSubjectObject::Draw(context);
    return;
  }
  const IntPair at = GetIntPosition();
  // The frame comes from stateTimer, not from the animation's own running, so the growth fits
  // growingPeriod whatever the animation's speed.
  GetAnimation(currentAnimation_)
      .DrawFrame({ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy)}, GetGrowthFrame());
}

}  // namespace Map
