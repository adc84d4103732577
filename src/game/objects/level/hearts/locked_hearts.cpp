/*
 * Runs three heart holders through two operations each, an opening and a taking. EvaluateOrder
 * sets up the operation and starts it, AssignWorker starts the timers and looks once a worker is
 * there, and Update polls the timers and the operation's state to move on. Between the two
 * operations the held workers are released, the state is set to idle and the holder requests the
 * second operation itself, in that order, because one operation object serves both. The caves also
 * share a count and a key flag through the map's level values.
 */
#include "game/objects/level/hearts/locked_hearts.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/objects/level/hearts/hearts_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

using hearts::Progress;

// ---------------------------------------------------------------------------
// The cave

cCaveWithKey::cCaveWithKey() {
  // Made in the constructor so that it exists on both load paths by the time LoadOwn places it.
  effects[1].reset(new FxManager::cSimplePyro("GateGlow"));
}

void cCaveWithKey::LoadOwn() {
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  PlaceGlow();
}

void cCaveWithKey::PlaceGlow() {
  const IntPair at = flashPoint.x != 0 && flashPoint.y != 0 ? flashPoint : GetIntPosition();
  if (effects[1]) effects[1]->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
}

bool cCaveWithKey::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  flashPoint = {GetIniInt(file, section, "flashX", 0), GetIniInt(file, section, "flashY", 0)};
  openingEffect.Set(GetIniString(file, section, "effect", ""));
  LoadOwn();
  return true;
}

// The reads follow the order in which SaveBinary writes: x, y, then the effect name. One Ok()
// check after them all stops a short record before its sounds are loaded.
bool cCaveWithKey::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  flashPoint.x = reader.ReadInt();
  flashPoint.y = reader.ReadInt();
  openingEffect.Set(reader.ReadString());
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cCaveWithKey::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(flashPoint.x);
  writer.WriteInt(flashPoint.y);
  writer.WriteString(openingEffect.c_str());
}

void cCaveWithKey::SaveToIni(const char* file) {
  // The same test in the base only ends the base's own call, so it is repeated here to keep the
  // keys below from being written without a file or section.
  if (!file || !*file || !*GetTagName()) return;
  cHeartHolder::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "flashX", flashPoint.x, false);
  SetIniInt(file, section, "flashY", flashPoint.y, false);
  SetIniString(file, section, "effect", openingEffect.c_str(), false);
}

void cCaveWithKey::AfterLoad() {
  // Every cave that loads repeats this reset, which does no harm as long as no cave of the level
  // has opened yet.
  if (cMap* map = GetMap()) {
    map->SetLevelValue(kOpenedCount, 0);
    map->SetLevelValue(kKeyChosen, 0);
  }
  cSubjectObject::AfterLoad();
}

void cCaveWithKey::OnEditorKey(IntPair point, int32_t key) {
  cSubjectObject::OnEditorKey(point, key);
  if (key != '1' || !effects[1]) return;
  flashPoint = point;
  PlaceGlow();
  effects[1]->Start();
}

void cCaveWithKey::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  hearts::GetAndSpendHintKeys(operationTimes, kOperationRepair, gain, spend, third);
}

int cCaveWithKey::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a base answer of 2 to a player's order goes on to start work; other answers pass through
  // unchanged. Past this point 0 means that the operation started and 1 that it did not.
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(2, 10, 1);
  // The opener waits inside until the cave has decided about the key.
  operation.keepWorkers = true;
  operation.deliverAll = false;
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cCaveWithKey::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // Only Open sets hasKey, so this branch belongs to the search, never to the opening. With a work
  // time of 2000 ms the glow starts after 1200 ms; work shorter than 800 ms gives a wait of 0
  // instead of a negative one.
  if (hasKey) {
    operation.SetWorkersCarryEffect(static_cast<int>(GetNameId(kKeyGoods)));
    flashTimer.StartPeriod(std::max(WorkTime(kOperationGetResource) - kGlowLeadMs, 0));
  }
  if (stage == 0) {
    openTimer.StartPeriod(kOpenMs);
    soundSet.Play(0, GetIntPosition().x, WorkTime(kOperationRepair), 1.0f);
  }
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = GetId();
  started.otherId = GetId();
  // The stage picks the kind whose duration is announced: the opening at stage 0, the search
  // afterwards.
  started.value1 = WorkTime(stage == 0 ? kOperationRepair : kOperationGetResource);
  SendGameEvent(started);
  return true;
}

void cCaveWithKey::Open() {
  // Raised first, so that Update does not call Open again and CostKind already names the search
  // when it is requested below.
  stage = 1;
  SetSupportOffset(0, GetSupportOffset(1));
  if (cMap* map = GetMap()) {
    const int32_t opened = ClampedSum(map->GetLevelValue(kOpenedCount), 1);
    map->SetLevelValue(kOpenedCount, opened);
    // With a draw of 87 the second cave gets the key and sets the flag, so the third one's test
    // fails. With a draw of 86 the flag stays 0 and the third cave takes the key.
    if (opened == 2 && Random::get(100) > kKeyDrawAbove) hasKey = true;
    if (opened == 3 && map->GetLevelValue(kKeyChosen) == 0) hasKey = true;
    if (hasKey) map->SetLevelValue(kKeyChosen, 1);
  }
  operation.ReleaseWorkers(0, 0);
  operation.state = Game::PersonOperation::kIdle;
  SetObstacle(false);
  // Set only after the key is decided, since both the animation kinds and the delivery depend on
  // hasKey.
  operation.SetAnimationKinds(2, 0, hasKey ? 3 : 1);
  operation.deliverAll = hasKey;
  operation.keepWorkers = false;
  RequestOwnOperation(kOperationGetResource, true);
}

bool cCaveWithKey::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  const IntPair at = GetIntPosition();
  // This timer only drives the look: at 4350 ms the effect and the fade start, and the fade's own
  // end switches to the open animation. The key is decided separately, when the opening work ends.
  if (openTimer.Update(dt)) {
    fadeTimer.StartPeriod(kFadeMs);
    if (!openingEffect.Empty())
      SpawnMapEffect(openingEffect.c_str(), ClampedSum(layer_, 1), -1, at);
    soundSet.Play(1, at.x, WorkTime(kOperationGetResource), 1.0f);
  }
  if (fadeTimer.Update(dt)) SetCurrentAnimation(1, false);
  if (flashTimer.Update(dt) && hasKey && effects[1]) effects[1]->Start();
  // The stage test keeps the opening from counting as a search, and `finished` keeps the result
  // event from being sent again on later updates.
  if (operation.state == Game::PersonOperation::kStopped && stage == 1 && !finished) {
    SendObjectEvent(GameEvent(hasKey ? kEventKeyFound : kEventSearchedEmpty));
    if (hasKey) soundSet.Play(2, at.x, 0, 1.0f);
    SetFinished(true);
    SetFlag(kFlagClickable, false);
  }
  if (operation.state == Game::PersonOperation::kKept && stage == 0) Open();
  return false;
}

void cCaveWithKey::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext own = context;
  // After 100 of 400 ms the progress is 0.25, and 191.25 is cut to an alpha of 191. Outside the
  // fade the caller's alpha is kept.
  if (!fadeTimer.IsFinished()) own.alpha = TruncToInt(255.0f * (1.0f - Progress(fadeTimer)));
  cSubjectObject::Draw(own);
}

// ---------------------------------------------------------------------------
// The chest

void cChestHeart::LoadOwn() {
  // soundKey names the section, so both loaders have to read it before they call this.
  soundSet.Load(kObstacleSoundsFile, soundKey.c_str());
}

bool cChestHeart::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  soundKey.Set(GetIniString(file, section, "soundKey", ""));
  LoadOwn();
  return true;
}

bool cChestHeart::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  soundKey.Set(reader.ReadString());
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cChestHeart::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteString(soundKey.c_str());
}

void cChestHeart::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cHeartHolder::SaveToIni(file);
  SetIniString(file, GetTagName(), "soundKey", soundKey.c_str(), false);
}

void cChestHeart::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventKeyCargoHome, this);
}

void cChestHeart::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // The event is not matched to a particular chest: one key brought home unlocks every chest
  // subscribed to it.
  if (event.id == kEventKeyCargoHome) unlocked = true;
}

void cChestHeart::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  hearts::GetAndSpendHintKeys(operationTimes, kOperationGetResource, gain, spend, third);
}

// The order of the tests decides which obstacle is named when several apply. A closed chest
// reports too few workers first, then a missing path, and a lack of free workers only if resources
// are not the problem. An open chest reports nothing but a missing path.
const char* cChestHeart::GetCantStartHint() {
  if (!hintShown) return nullptr;
  if (!closed) return HasPathForWorkers(true, false) ? nullptr : "#OBJECT_HINT_NOPATH";
  if (!HasEnoughWorkers(true)) return "#OBJECT_HINT_NOTENOUGHWORKERS";
  if (!HasPathForWorkers(true, false)) return "#OBJECT_HINT_NOPATH";
  if (!HasEnoughWorkers(false) && !LacksResources()) return "#OBJECT_HINT_NOFREEWORKER";
  return nullptr;
}

bool cChestHeart::StartOperation(int kind) {
  soundSet.Play(1, GetIntPosition().x, 0, 1.0f);
  return cSubjectObject::StartOperation(kind);
}

int cChestHeart::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  operation.deliverAll = false;
  // A visit to a locked chest runs as the repair kind, by which AssignWorker tells it from a real
  // opening. The taking's cost is not tested for it.
  if (!unlocked) {
    // Locked: the worker finds it so and goes.
    operation.SetAnimationKinds(2, 8, 1);
    operation.keepWorkers = false;
    return StartOperation(kOperationRepair) ? 0 : 1;
  }
  if (!CanAffordOperation(kOperationGetResource)) return 1;
  if (closed) {
    // The opener is held until the chest queues the taking.
    operation.SetAnimationKinds(2, 8, 1);
    operation.keepWorkers = true;
  } else {
    // Open already (its taking was called off): the worker takes the heart.
    operation.SetAnimationKinds(2, 8, 3);
    operation.keepWorkers = false;
    operation.deliverAll = true;
  }
  return StartOperation(kOperationGetResource) ? 0 : 1;
}

bool cChestHeart::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // Cleared for each new worker, so that the end of an opening or of a visit to the locked chest
  // is not taken for a heart carried off.
  heartGiven = false;
  if (operation.kind != kOperationGetResource) {
    SendGameEvent(GameEvent(kEventHeartChestOpened));
    return true;
  }
  const IntPair at = GetIntPosition();
  if (closed) {
    SetCurrentAnimation(1, false);
    SpawnMapEffect(hearts::kHeartEffect, ClampedSum(layer_, 1), kHeartGlowMs, at);
    // The timer serves twice: first for the opening animation, then for the wait of the open
    // chest. If the animation lasts 1000 ms, the chest counts as open at 1000 ms and the opener
    // can be released from 2200 ms on.
    openTimer.StartPeriod(GetAnimation(1).GetPeriod());
    PlaySound("ChestOpening");
  } else {
    gathering::SpawnCollecting(*this, WorkTime(kOperationGetResource));
    hearts::GiveHeart(*this);
    heartGiven = true;
  }
  return true;
}

bool cChestHeart::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  if (operation.state == Game::PersonOperation::kStopped && heartGiven && !fading) {
    heartGiven = false;
    SendObjectEvent(GameEvent(kEventHeartPicked));
    SetFlag(kFlagClickable, false);
    fading = true;
    fadeTimer.SetFlags(cPeriodTimer::kHold, true);
    fadeTimer.StartPeriod(kFadeMs);
  }
  // `closed` tells the two uses of the timer apart; without it the end of the wait would start
  // another wait.
  if (openTimer.Update(dt) && closed) {
    closed = false;
    SetCurrentAnimation(2, false);
    SetObstacle(false);
    soundSet.Play(0, GetIntPosition().x, WorkTime(kOperationGetResource), 1.0f);
    openTimer.StartPeriod(kOpenWaitMs);
  }
  // The opener is let go once the chest has stood open for its while and
  // the opening work is over, however long that work took against the
  // opening look; the taking is queued once.
  if (!closed && !takingQueued && openTimer.IsFinished() &&
      operation.state == Game::PersonOperation::kKept) {
    takingQueued = true;
    operation.ReleaseWorkers(0, 0);
    operation.state = Game::PersonOperation::kIdle;
    // Opening and taking share one kind, so the loaded duration is replaced here, after the
    // opening has used it.
    operationTimes.times[kOperationGetResource] = kTakeMs;
    operation.keepWorkers = false;
    operation.deliverAll = true;
    operation.SetAnimationKinds(2, 8, 3);
    RequestOwnOperation(kOperationGetResource, true);
  }
  if (fading && fadeTimer.Update(dt)) SetCurrentAnimation(3, false);
  return IsDeleted();
}

void cChestHeart::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (!fading) {
    cSubjectObject::Draw(context);
    return;
  }
  // The empty chest is drawn underneath first and the full one fades over it; after 50 of 200 ms
  // its alpha is 191.
  DrawAnimation(context, GetAnimation(3), GetAnimationDelta(3));
  MapDrawContext own = context;
  own.alpha = RoundToInt(255.0f * (1.0f - Progress(fadeTimer)));
  cSubjectObject::Draw(own);
}

// ---------------------------------------------------------------------------
// The ice heart

const char* cIceHeart::EffectName(int slot, bool) const {
  return slot == 0 ? "IceHeart" : hearts::kHeartEffect;
}

void cIceHeart::AfterLoad() {
  cIceCover::AfterLoad();
  SetCurrentAnimation(1, false);
}

void cIceHeart::RegisterInModel(GameEventManager& events) {
  cIceCover::RegisterInModel(events);
  events.Subscribe(kEventEvilSmokeCast, this);
}

void cIceHeart::OnEvent(const GameEvent& event) {
  cIceCover::OnEvent(event);
  // The event reaches every subscribed ice heart, and the tag picks the one that was hit.
  if (event.id != kEventEvilSmokeCast || event.tag != GetTag()) return;
  freezeTimer.StartPeriod(kFreezeMs);
  const IntPair at = GetIntPosition();
  SpawnMapEffect("HeartFreezing", ClampedSum(layer_, 1), -1, at);
  soundSet.Play(2, at.x, 0, 1.0f);
  // The frozen look becomes current at once; during the first freezing Draw blends it in over the
  // free heart.
  SetCurrentAnimation(0, false);
}

bool cIceHeart::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  return GetOperationCost(kOperationGetResource, cost, false);
}

void cIceHeart::OnGathererArrived() {
  gathering::SpawnCollecting(*this, WorkTime(kOperationGetResource));
  hearts::GiveHeart(*this);
}

// Ends the hold on the opener and requests the short taking. The kind stays the same, so its time
// has to be changed before the request.
void cIceHeart::Release() {
  operation.ReleaseWorkers(0, 0);
  operation.state = Game::PersonOperation::kIdle;
  operationTimes.times[kOperationGetResource] = kTakeMs;
  operation.deliverAll = true;
  operation.keepWorkers = false;
  operation.SetAnimationKinds(2, 8, 3);
  RequestOwnOperation(kOperationGetResource, workersNeeded > 1);
}

void cIceHeart::OnGatheringDone() {
  SendObjectEvent(GameEvent(kEventHeartPicked));
  FadeAway();
}

bool cIceHeart::Update(int32_t dt) {
  // The first freezing that runs to its end clears the flag, so later ones show the ice at full
  // strength immediately.
  if (freezeTimer.Update(dt)) freezeFade = false;
  return cIceCover::Update(dt);
}

void cIceHeart::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (fading || !freezeFade || freezeTimer.IsFinished()) {
    cIceCover::Draw(context);
    return;
  }
  // The first freezing: the ice closes over the free heart.
  DrawAnimation(context, GetAnimation(1), GetAnimationDelta(1));
  MapDrawContext own = context;
  // Here the alpha rises with the timer: after 250 of 1000 ms it is 63.75, rounded to 64.
  own.alpha = RoundToInt(255.0f * Progress(freezeTimer));
  cSubjectObject::Draw(own);
}

}  // namespace Map
