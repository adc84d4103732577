/*
 * Implements a pick-up from its map record to its removal. An order passes through EvaluateOrder,
 * which checks harvesting and cost and starts the operation; AssignWorker then loads the cargo and
 * shows the work effect, and Update calls FinishPickUp once the operation has stopped. The life
 * timer runs beside this and deletes a bonus nobody fetched, so calling workers pauses it and
 * taking the order back resumes it. The rules read the resource through GetResourceKind, while the
 * stored number is left as it was loaded.
 */
#include "game/objects/bonuses/bonus.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"

namespace Map {

namespace {

constexpr NameId kWorkerType = NameIdOf("Worker");
constexpr NameId kWarriorType = NameIdOf("Warrior");
constexpr NameId kExorcistType = NameIdOf("Exorcist");

// The worker animation kinds a pick-up works with.
constexpr int32_t kWorkCollect = 8;
constexpr int32_t kWorkDig = 10;
constexpr int32_t kWalkToWork = 2;

// Up to this level special workers ordered to a bonus go home after it,
// carrying or not.
constexpr int32_t kLastLevelSendingHelpersHome = 46;

// How the worker walks back: a new worker stands, goods are carried in a
// bag, nothing is carried as a plain walk.
int32_t ReturnAnimationFor(int kind) {
  switch (kind) {
    case kResourceWorker:
      return 1;
    case kResourceFood:
    case kResourceOre:
    case kResourceGold:
      return 3;
    default:
      return 2;
  }
}

}  // namespace

cBonus::cBonus() {
  SetFlag(kFlagClickable, true);
}

int cBonus::GetResourceKind() const {
  return resourceKind >= kResourceWorker && resourceKind <= kResourceNone ? resourceKind
                                                                          : kResourceNone;
}

bool cBonus::IsHarvestable() const {
  const int kind = GetResourceKind();
  // Returning here for none also keeps the index below within the real resource kinds, so a
  // damaged kind can't read past them.
  if (kind == kResourceNone) return true;
  const ResourceStore* store = GetResourceStore();
  return store && store->harvestEnabled[kind] > 0;
}

void* cBonus::FindInterface(NameId interfaceId) {
  if (interfaceId == IModelBonus::kInterface) return static_cast<IModelBonus*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

// ---------------------------------------------------------------------------
// Map files

bool cBonus::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  ResourceValue resource;
  resource.ReadIni(file, section);
  resourceKind = resource.kind;
  resourceValue = resource.amount;
  lifeTime = GetIniInt(file, section, "lifeTime", 0);
  isSmoothAppear = GetIniInt(file, section, "isSmoothAppear", 0) != 0;
  // The key is kept as text as well as used to load the sounds, because both save formats write it
  // back.
  soundKey.Set(GetIniString(file, section, "soundKey", ""));
  soundSet.Load(kObstacleSoundsFile, soundKey.c_str());
  return true;
}

bool cBonus::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The order of these reads has to match the writes in SaveBinary: kind, value, life time, smooth
  // flag, sound key. A change to one side shifts every later field.
  resourceKind = reader.ReadInt();
  resourceValue = reader.ReadInt();
  lifeTime = reader.ReadInt();
  isSmoothAppear = reader.ReadInt() != 0;
  soundKey.Set(reader.ReadString());
  // One check after the last read covers all the fields, and a record that ends early is refused
  // before its sounds are loaded.
  if (!reader.Ok()) return false;
  soundSet.Load(kObstacleSoundsFile, soundKey.c_str());
  return true;
}

void cBonus::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  // An out-of-range kind counts as none here, so the ini section gets no resource from this class;
  // SaveBinary writes the raw number instead.
  if (GetResourceKind() != kResourceNone)
    ResourceValue::WriteIni(file, section, resourceKind, resourceValue);
  SetIniInt(file, section, "lifeTime", lifeTime, false);
  SetIniInt(file, section, "isSmoothAppear", isSmoothAppear ? 1 : 0, false);
  SetIniString(file, section, "childScript", kBonusChildScript, false);
  SetIniString(file, section, "soundKey", soundKey.c_str(), false);
}

void cBonus::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(resourceKind);
  writer.WriteInt(resourceValue);
  writer.WriteInt(lifeTime);
  writer.WriteInt(isSmoothAppear ? 1 : 0);
  writer.WriteString(soundKey.c_str());
}

// ---------------------------------------------------------------------------
// Orders and work

int32_t cBonus::GetOperationState() {
  return IsHarvestable() ? cSubjectObject::GetOperationState() : 3;
}

bool cBonus::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& spend,
                                      ResourceAmounts&) {
  const int kind = GetResourceKind();
  if (kind != kResourceNone) gain[kind] = resourceValue;
  return GetOperationCost(kOperationGetResource, spend, true);
}

void cBonus::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  // The spend line of the hint is left out when picking up costs nothing.
  spend = operationTimes.GetCost(kOperationGetResource).CountPositive() > 0 ? "#OBJECT_HINT_SPEND"
                                                                            : nullptr;
  third = nullptr;
}

const char* cBonus::GetCantStartHint() {
  const char* key = cSubjectObject::GetCantStartHint();
  // A reason given by the base class wins. After it a forbidden harvest comes before work already
  // under way, and the base's empty or null key is returned when neither applies.
  if (key && *key) return key;
  if (hintShown && !IsHarvestable()) return "#OBJECT_HINT_CANT_HARVERST";
  if (operation.state == Game::PersonOperation::kWorking) return "#OBJECT_HINT_HARVEST";
  return key;
}

void cBonus::OnOperationUnavailable() {
  GameEvent unavailable(kEventBonusPicked);
  unavailable.kind = GetResourceKind();
  SendGameEvent(unavailable);
}

int cBonus::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a base result of 2 on a player's order goes on to start work. Every other result is
  // handed back as it came; below, 1 refuses the order and 0 means the operation was started here.
  if (result != 2 || !byPlayer) return result;
  if (!IsHarvestable() || !CanAffordOperation(kOperationGetResource)) return 1;
  const int32_t level = GetPlayerProfile().Current().level;
  // At level 46 an exorcist sent to a bonus still gets deliverAll, at level 47 no longer. Plain
  // workers and an unset type are left alone at every level.
  if (level <= kLastLevelSendingHelpersHome && workerType != 0 && workerType != kWorkerType)
    operation.deliverAll = true;
  // For a sack of food the way there uses kind 2 and the way back 3; a joining worker comes back
  // with 1.
  operation.SetAnimationKinds(kWalkToWork, personVisibleState,
                              ReturnAnimationFor(GetResourceKind()));
  StartOperation(kOperationGetResource);
  return 0;
}

void cBonus::CallWorkers() {
  cSubjectObject::CallWorkers();
  lifeTimer.SetFlags(cPeriodTimer::kPaused, true);
}

void cBonus::OnOrderTakenBack() {
  // A picked bonus keeps its life timer paused, since Update would otherwise delete it in the
  // middle of the fade-out. Without a life time the timer was never started, so there is nothing
  // to resume.
  if (!isPicked && lifeTime > 0) lifeTimer.SetFlags(cPeriodTimer::kPaused, false);
}

bool cBonus::AssignWorker(int32_t workerId) {
  // The base class decides first, so a refused worker gets neither cargo nor a work effect.
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  const int kind = GetResourceKind();
  if (kind != kResourceNone) operation.SetWorkersCargo(kind, resourceValue);
  StartWorkEffect();
  return true;
}

bool cBonus::WorkHasTakenEffect() {
  return workerType == kWarriorType || workerType == kExorcistType;
}

void cBonus::StartWorkEffect() {
  IntPair point = GetIntPosition();
  int32_t layer = GetLayer() + 1;
  int32_t duration = -1;
  const char* effect = nullptr;
  if (workerType == kWarriorType) {
    effect = "WarriorAttack";
    layer = GetLayer();
    GameEvent attack(kEventWarriorAttacked);
    attack.x = point.x;
    attack.y = point.y;
    SendGameEvent(attack);
    // The effect moves down by one unit only after the event is sent, so the event reports the
    // bonus's own position.
    point.y = ClampedSum(point.y, 1);
  } else if (workerType == kExorcistType) {
    effect = "ExorcistSpell";
    GameEvent spell(kEventExorcistCast);
    spell.x = point.x;
    spell.y = point.y;
    SendGameEvent(spell);
  } else if (workerType == 0 || workerType == kWorkerType) {
    const int32_t work = operation.workAnimation;
    // The work time shrinks with the speed factor: 1200 ms at factor 2 gives 600, above the limit
    // of 500, and collecting raises dust. 1000 ms at factor 2 gives exactly 500 and shows the
    // quick collecting effect. Digging raises dust whatever its time.
    const int32_t time =
        TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationGetResource)) /
                   operationTimes.speedFactor);
    if (work == kWorkDig || (work == kWorkCollect && time > kBonusQuickPickMs)) {
      effect = "ObstacleDust";
      duration = time;
      GameEvent dust(kEventProgressWorkStarted);
      dust.objectId = GetId();
      dust.otherId = GetId();
      dust.value1 = time;
      SendGameEvent(dust);
      soundSet.Play(0, point.x, time, operationTimes.speedFactor);
    } else if (work == kWorkCollect) {
      effect = "ResourceCollecting";
    }
  }
  SpawnMapEffect(effect, layer, duration, point);
}

// ---------------------------------------------------------------------------
// Life

void cBonus::AfterLoad() {
  cSubjectObject::AfterLoad();
  // The life time counts from here, not from the reading of the record, and a value of 0 or less
  // leaves the timer unstarted.
  if (lifeTime > 0) lifeTimer.StartPeriod(lifeTime);
  if (isSmoothAppear) {
    appear.Start(kBonusAppearMs, 0.0f, 255.0f);
    appear.Restart();
    // The ramp begins fully transparent; a quarter of the way, at 500 of 2000 ms, the alpha is
    // about 64.
    appear.value = 0.0f;
  }
  GetPlayerProfile();
}

int32_t cBonus::GetAppearAlpha() const {
  if (isPicked || !isSmoothAppear || appear.timer.IsFinished()) return 255;
  return RoundToInt(appear.value);
}

bool cBonus::OnPickedUp() {
  Delete();
  return true;
}

void cBonus::FinishPickUp() {
  // Collecting leaves the bonus on the map to fade, so it is marked picked and can't be clicked
  // again. Any other work kind hands its fate to OnPickedUp.
  if (operation.workAnimation == kWorkCollect) {
    isPicked = true;
    SetFinished(true);
    SetFlag(kFlagClickable, false);
    removalTimer.StartPeriod(kClearObstacleFadeMs);
  } else {
    // The object is still used below this call, so an override may mark it deleted but must not
    // free it.
    OnPickedUp();
  }
  if (IsObstacle()) SetObstacle(false);
  const int kind = GetResourceKind();
  // A bonus place listens for the harvest event to learn that its spot is free. A bonus without a
  // resource reports being cleared away instead.
  if (kind != kResourceNone) {
    GameEvent harvested(kEventSourceHarvested);
    harvested.kind = kind;
    harvested.amount = resourceValue;
    SendObjectEvent(harvested);
  } else {
    GameEvent cleared(kEventCreatureDrivenAway);
    cleared.value1 = removalCount;
    SendObjectEvent(cleared);
  }
}

bool cBonus::Update(int32_t dt) {
  cSubjectObject::Update(dt);
  soundSet.Update(dt);
  if (operation.state == Game::PersonOperation::kStopped) FinishPickUp();
  // An order still waiting for its workers gives its cost back as the bonus
  // leaves the map (EndWorkOnLeaving).
  if (lifeTimer.Update(dt)) Delete();
  if (!appear.timer.IsFinished()) {
    appear.value += static_cast<float>(dt) * appear.speed;
    // Adding float steps seldom lands exactly on the end value, so the last step sets full opacity
    // outright.
    if (appear.timer.Update(dt)) appear.value = 255.0f;
  }
  return IsDeleted();
}

void cBonus::Draw(const MapDrawContext& context) {
  // The context is shared with the caller, so the fade-in alpha goes into a copy. It replaces the
  // incoming alpha and is not multiplied with it.
  MapDrawContext own = context;
  if (!isPicked && isSmoothAppear && !appear.timer.IsFinished())
    own.alpha = RoundToInt(appear.value);
  cSubjectObject::Draw(own);
}

}  // namespace Map
