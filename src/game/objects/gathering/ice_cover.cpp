/*
 * Runs work in two phases told apart by `frozen`. In the first, AssignWorker starts the break
 * timer, Burst changes the look, and the end of the operation clears `frozen` and starts the wait
 * for Release. The mask's Release fades it out until Update deletes it. The roses' Release
 * requests a second operation, which passes through the same AssignWorker and Update but reaches
 * OnGathererArrived and OnGatheringDone instead.
 */
#include "game/objects/gathering/ice_cover.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr NameId kIceRosesBush = NameIdOf("ice_roses_bush");
constexpr NameId kStoneRosesBush = NameIdOf("stone_roses_bush");

}  // namespace

// ---------------------------------------------------------------------------
// The cover

void cIceCover::LoadOwn(bool fromBinary) {
  // SoundKey and EffectName are virtual and pure in this class, so this work belongs in the load,
  // not in the base constructor, where the derived versions can't be reached yet.
  soundSet.Load(kObstacleSoundsFile, SoundKey());
  for (int slot = 0; slot < 2; ++slot)
    effects[slot].reset(new FxManager::cSimplePyro(EffectName(slot, fromBinary)));
  PlaceEffect(0);
}

bool cIceCover::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  LoadOwn(false);
  return true;
}

bool cIceCover::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  LoadOwn(true);
  return true;
}

void cIceCover::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  gathering::WriteChildScript(file, GetTagName());
  SetIniString(file, GetTagName(), "soundKey", SoundKey(), false);
}

const char* cIceCover::GetChildScriptFile() {
  return gathering::kIconsIni;
}

void cIceCover::AfterLoad() {
  cSubjectObject::AfterLoad();
  SetCurrentAnimation(0, false);
}

void cIceCover::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gathering::GetAndSpendHintKeys(operationTimes, gain, spend, third);
}

int cIceCover::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  // Unlike a base answer of 2, which is passed on for orders not by the player, an unaffordable
  // breaking answers 1.
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  // The breakers stay by the object until what was inside comes out.
  operation.SetAnimationKinds(2, 10, 1);
  operation.keepWorkers = true;
  StartOperation(kOperationGetResource);
  return 0;
}

bool cIceCover::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  if (frozen) {
    // The arrival only starts the delay; the cover stays whole until Burst. The working sound is
    // given the full work time, which is separate from these 350 ms.
    breakTimer.StartPeriod(kBreakMs);
    PlaceEffect(1);
    soundSet.Play(0, GetIntPosition().x, gathering::WorkTime(operationTimes, operation.kind), 1.0f);
  } else {
    OnGathererArrived();
  }
  return true;
}

bool cIceCover::Update(int32_t dt) {
  if (fading && fadeTimer.Update(dt)) Delete();
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  // The timer advances in either phase, but `frozen` keeps a period that ends after the first
  // phase from bursting the cover again.
  if (breakTimer.Update(dt) && frozen) Burst();
  // Workers taken away meanwhile leave the record idle: what was inside
  // comes out all the same.
  if (releaseTimer.Update(dt) && (operation.state == Game::PersonOperation::kKept ||
                                  operation.state == Game::PersonOperation::kIdle))
    Release();
  if (operation.state == Game::PersonOperation::kStopped) {
    if (frozen) {
      // The breaking taken back before the cover burst ends as done: it
      // bursts now, or the cover would stand for good over a finished work.
      if (!breakTimer.IsFinished()) {
        // Work that stops 200 ms into the 350 ms comes here and bursts at once instead of waiting
        // for the other 150.
        breakTimer.Stop();
        Burst();
      }
      // From here on arrivals and stops belong to the second phase. The release timer was already
      // updated above, so its 2400 ms begin to run with the next step.
      frozen = false;
      releaseTimer.StartPeriod(kReleaseMs);
    } else {
      OnGatheringDone();
    }
  }
  return IsDeleted();
}

// Burst leaves `frozen` set; Update clears it when the work stops. Until then the object looks
// broken but still counts as being in its first phase.
void cIceCover::Burst() {
  SetCurrentAnimation(1, false);
  SetObstacle(false);
  StopEffect(0);
  soundSet.Play(1, GetIntPosition().x, 0, 1.0f);
  if (const char* burst = BurstEffect())
    SpawnMapEffect(burst, ClampedSum(GetLayer(), 1), -1, GetIntPosition());
}

void cIceCover::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext own = context;
  // A quarter of the way through the fade, 0.75 * 255 = 191.25 rounds to an alpha of 191.
  if (fading) own.alpha = RoundToInt((1.0f - fadeTimer.GetProgress()) * 255.0f);
  cSubjectObject::Draw(own);
}

void cIceCover::FadeAway() {
  // Update advances the fade timer only while this flag is set, so without it the object would
  // never be deleted by the fade.
  fading = true;
  SetFinished(true);
  SetFlag(kFlagClickable, false);
  fadeTimer.SetFlags(cPeriodTimer::kHold, true);
  fadeTimer.StartPeriod(kFadeMs);
  StopEffect(1);
}

// ---------------------------------------------------------------------------
// The mask

const char* cIceMask::EffectName(int slot, bool fromBinary) const {
  // Slot 0 is placed at load and stopped by the burst; slot 1 is placed when a breaker arrives.
  // Only slot 1 depends on the form of the map file.
  if (slot == 0) return "IceHeart";
  return fromBinary ? "Heart" : "Mask";
}

bool cIceMask::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, true);
}

void cIceMask::Release() {
  SpawnMapEffect("UnfacedSpell", ClampedSum(GetLayer(), 1), -1, GetIntPosition());
  // The breakers were kept by keepWorkers, so they have to be let go here before the record is set
  // to idle.
  operation.ReleaseWorkers(0, 0);
  operation.state = Game::PersonOperation::kIdle;
  GameEvent freed(kEventMaskDelivered);
  SendObjectEvent(freed);
  FadeAway();
}

// ---------------------------------------------------------------------------
// The roses

const char* cIceRoses::EffectName(int slot, bool) const {
  return slot == 0 ? "SnowSparkles" : "RoseBush";
}

const char* cIceRoses::BurstEffect() const {
  if (GetSubType() == kIceRosesBush) return "IceHeart_blow";
  if (GetSubType() == kStoneRosesBush) return "StoneBlow";
  return nullptr;
}

bool cIceRoses::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  // Once the cover is open the test short-circuits: the answer is true and `cost` is left
  // untouched.
  return !frozen || GetOperationCost(kOperationGetResource, cost, true);
}

void cIceRoses::OnGathererArrived() {
  // Release has set this time to 200 ms by now, so a speed factor of 2 shows the effect for 100
  // ms.
  gathering::SpawnCollecting(*this, gathering::WorkTime(operationTimes, kOperationGetResource));
  operation.SetWorkersCarryEffect(static_cast<int>(GetNameId(gathering::kRosesGoods)));
}

void cIceRoses::Release() {
  operation.ReleaseWorkers(0, 0);
  operation.state = Game::PersonOperation::kIdle;
  operationTimes.times[kOperationGetResource] = kCollectMs;
  // The gatherers walk home with the roses, which are no resource.
  operation.deliverAll = true;
  // The flag is left from the breaking; still set, it would apply to the gatherers too, who have
  // to leave with the roses.
  operation.keepWorkers = false;
  operation.SetAnimationKinds(2, 8, 3);
  RequestOwnOperation(kOperationRepair, true);
}

void cIceRoses::OnGatheringDone() {
  SendObjectEvent(GameEvent(kEventHeartPicked));
  // The bush changes to its picked look and stays on the map; unlike the mask it does not call
  // FadeAway.
  SetCurrentAnimation(2, false);
  SetFinished(true);
  SetFlag(kFlagClickable, false);
  StopEffect(1);
}

}  // namespace Map
