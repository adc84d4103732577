/*
 * Keeps a spot on the map supplied with a bonus. AfterLoad makes the first one, the harvest event
 * frees the spot and starts the respawn timer, and Update or the activation event makes the next
 * one, with sparkles showing how far the wait has come. The state that ties this together is
 * currentBonusId, where -1 means the spot is free: each path that makes a bonus tests it first, so
 * two never lie here at once. A place marked isOnce deletes itself after its first chance to make
 * a bonus.
 */
#include "game/objects/bonuses/bonus_place.h"

#include <algorithm>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/bonuses/bonus.h"
#include "game/objects/bonuses/spawn_bonus.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kSparkleEffect[] = "ResourceRespawn";
constexpr char kRespawnEffect[] = "BonusRespawn";
constexpr uint32_t kDebugGreen = 0xFF00FF00u;
constexpr int32_t kDebugHalfSize = 10;

}  // namespace

int cBonusPlace::GetResourceKind() const {
  return resourceKind >= kResourceWorker && resourceKind <= kResourceNone ? resourceKind
                                                                          : kResourceNone;
}

const FxManager::cSimplePyro* cBonusPlace::GetSparkle(int i) const {
  return i >= 0 && i < kSparkleCount ? sparkles[i].get() : nullptr;
}

// ---------------------------------------------------------------------------
// Map files

void cBonusPlace::MakeSparkles() {
  // The sparkles get their position once, here, so the place's own position must already have been
  // loaded.
  const IntPair at = GetIntPosition();
  for (OwnedEffect& sparkle : sparkles) {
    sparkle.reset(new FxManager::cSimplePyro(kSparkleEffect));
    sparkle->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  }
}

bool cBonusPlace::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  ResourceValue resource;
  resource.ReadIni(file, section);
  resourceKind = resource.kind;
  resourceValue = resource.amount;
  scoreBonus.Set(GetIniString(file, section, "scoreBonus", ""));
  period = GetIniInt(file, section, "period", 0);
  isOnce = GetIniInt(file, section, "isOnce", 0) != 0;
  MakeSparkles();
  respawnTimer.StartPeriod(period);
  return true;
}

bool cBonusPlace::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  resourceKind = reader.ReadInt();
  resourceValue = reader.ReadInt();
  scoreBonus.Set(reader.ReadString());
  period = reader.ReadInt();
  isOnce = reader.ReadInt() != 0;
  // A record cut short is refused before the effects are made and the timer is started.
  if (!reader.Ok()) return false;
  MakeSparkles();
  respawnTimer.StartPeriod(period);
  return true;
}

void cBonusPlace::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "resource", ResourceNames::GetName(resourceKind), false);
  SetIniInt(file, section, "resourceValue", resourceValue, false);
  SetIniString(file, section, "scoreBonus", scoreBonus.c_str(), false);
  SetIniString(file, section, "childScript", kBonusChildScript, false);
  SetIniString(file, section, "subType", "bonusPlace", false);
  SetIniInt(file, section, "period", period, false);
  SetIniInt(file, section, "isOnce", isOnce ? 1 : 0, false);
}

void cBonusPlace::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  // These fields must stay in the order in which LoadBinary reads them.
  writer.WriteInt(resourceKind);
  writer.WriteInt(resourceValue);
  writer.WriteString(scoreBonus.c_str());
  writer.WriteInt(period);
  writer.WriteInt(isOnce ? 1 : 0);
}

const char* cBonusPlace::GetChildScriptFile() {
  return kBonusChildScript;
}

// ---------------------------------------------------------------------------
// The bonus

int32_t cBonusPlace::MakeResourceBonus(bool duringLoad) {
  // The hint belongs to an empty place, so it is put away as the bonus appears, even if the player
  // has it open.
  if (cObject* hint = FindHintChild()) hint->SetHidden(true);
  cMap* map = GetMap();
  const IntPair at = GetIntPosition();
  ObjectPtr owned;
  std::vector<ObjectPtr> others;
  // The result points at the bonus that owned holds, while others receives the further objects
  // that come with it.
  cBonus* bonus = MakeBonusObjects(ResourceNames::GetName(GetResourceKind()), at, owned, others);
  // 0 is not the -1 of a free spot, so a bonus that could not be made is not tried again at the
  // next period.
  if (!bonus) return 0;
  bonus->SetResourceValue(resourceValue);
  // The bonus takes over the place's support points and fog area, so the settings made on the
  // place apply to whatever lies on it.
  for (int32_t i = 0; i < kSupportPoints; ++i) bonus->SetSupportOffset(i, GetSupportOffset(i));
  CopyFogArea(this, bonus);
  std::vector<cObject*> made{bonus};
  const int32_t id = map->AddObject(std::move(owned));
  for (ObjectPtr& other : others) {
    // The plain pointer is noted before the move, because ownership passes to the map with the
    // next line.
    made.push_back(other.get());
    map->AddObject(std::move(other));
  }
  // During loading the objects are only added to the map: they get no AfterLoad call here, and
  // neither the respawn effect nor the event is sent.
  if (duringLoad) return id;
  // AfterLoad runs only once the whole group is in the map, not after each single addition.
  for (cObject* object : made) object->AfterLoad();
  bonus->PlaceEffect(0);
  SpawnMapEffect(kRespawnEffect, GetLayer() + 1, -1, at);
  GameEvent respawned(kEventBonusPlaceBonus);
  respawned.x = at.x;
  respawned.y = at.y;
  SendGameEvent(respawned);
  return id;
}

void cBonusPlace::MakeBonus(bool duringLoad) {
  // A resource takes precedence over a score bonus. With neither set nothing is made and the spot
  // stays free.
  if (GetResourceKind() != kResourceNone) {
    currentBonusId = MakeResourceBonus(duringLoad);
  } else if (!scoreBonus.Empty()) {
    currentBonusId = SpawnBonus(scoreBonus.c_str(), GetIntPosition(), this, !duringLoad);
  }
}

void cBonusPlace::StopSparkles() {
  for (OwnedEffect& sparkle : sparkles)
    if (sparkle) sparkle->Stop(false);
}

void cBonusPlace::AfterLoad() {
  if (currentBonusId == -1) MakeBonus(true);
  // The bonus is an object of its own on the map, so it stays behind when the place goes.
  if (isOnce) Delete();
}

void cBonusPlace::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventActivateRespawnBonus, this);
}

void cBonusPlace::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id == kEventSourceHarvested) {
    // Harvests of other objects arrive here too, so the id must match the bonus this place made. A
    // free spot has nothing to match.
    if (isOnce || currentBonusId == -1 || event.objectId != currentBonusId) return;
    currentBonusId = -1;
    // The wait counts from the harvest, however long the bonus had been lying there.
    respawnTimer.StartPeriod(period);
    GameEvent gave(kEventBonusPlaceGave);
    // The tag tells listeners which place gave the resource; kind and amount are passed on from
    // the harvest.
    gave.tag = GetTag();
    gave.kind = event.kind;
    gave.amount = event.amount;
    SendGameEvent(gave);
  } else if (event.id == kEventActivateRespawnBonus) {
    StopSparkles();
    // An activation while the bonus still lies here makes no second one, but it does end the
    // sparkles and the timer.
    if (currentBonusId == -1) MakeBonus(false);
    // The bonus is already here, so the wait that was running must not end later on its own.
    respawnTimer.Stop();
    if (isOnce) Delete();
  }
}

bool cBonusPlace::Update(int32_t dt) {
  if (respawnTimer.Update(dt)) {
    StopSparkles();
    // The timer also runs from loading, when the first bonus may still be lying here; in that case
    // its end makes nothing.
    if (currentBonusId == -1) MakeBonus(false);
    if (isOnce) Delete();
  } else if (!respawnTimer.IsFinished() && currentBonusId == -1 &&
             GetResourceKind() != kResourceNone) {
    // The sparkles light up one after the other, one each fifth of the
    // period; a period from a map that is not above 0 keeps to the first.
    int index = 0;
    // With five sparkles, 5000 of 10000 ms gives 0.5 * 5 = 2.5 and so index 2. A full period would
    // give 5, which the clamp brings back to 4.
    if (period > 0)
      index = static_cast<int>(static_cast<float>(respawnTimer.current) /
                               static_cast<float>(period) * static_cast<float>(kSparkleCount));
    index = std::clamp(index, 0, kSparkleCount - 1);
    // A sparkle is started only when it has finished; starting it on every update would keep
    // throwing it back to its beginning.
    if (sparkles[index] && sparkles[index]->IsFinished(true)) sparkles[index]->Start();
  }
  // All sparkles are updated, not just the current one, so an earlier one can play on after the
  // index has moved ahead.
  for (OwnedEffect& sparkle : sparkles)
    if (sparkle) sparkle->Update(static_cast<float>(dt));
  cSubjectObject::Update(dt);
  return IsDeleted();
}

// ---------------------------------------------------------------------------
// Screen and hints

void cBonusPlace::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  for (OwnedEffect& sparkle : sparkles)
    if (sparkle) sparkle->Draw();
  // The sparkles are already drawn by now, so what the base class draws lies over them.
  cObject::Draw(context);
}

void cBonusPlace::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !IsDeveloperFlagSet(Game_Map_Show_Bonus_Place)) return;
  const int32_t x = ClampedSum(RoundToInt(GetX()), context.dx);
  const int32_t y = ClampedSum(RoundToInt(GetY()), context.dy);
  grFillRect(ClampedSum(x, -kDebugHalfSize), ClampedSum(y, -kDebugHalfSize),
             ClampedSum(x, kDebugHalfSize), ClampedSum(y, kDebugHalfSize), kDebugGreen);
}

bool cBonusPlace::OnSelect(int32_t) {
  // The hint opens only while the spot is free; with a bonus lying here a selection changes
  // nothing.
  if (currentBonusId == -1)
    if (cObject* hint = FindHintChild()) hint->SetHidden(false);
  return true;
}

void cBonusPlace::OnDeselect(int32_t) {
  // Hiding doesn't depend on the spot's state, because a bonus may have come or gone since the
  // selection.
  if (cObject* hint = FindHintChild()) hint->SetHidden(true);
}

void cBonusPlace::GetProgress(int32_t& shown, float& fraction, int32_t& extra) {
  shown = 1;
  fraction = respawnTimer.GetProgress();
  extra = 0;
}

bool cBonusPlace::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts&,
                                           ResourceAmounts& willGet) {
  const int kind = GetResourceKind();
  // The resource is announced as one to come, not as a gain, since the place itself is not
  // harvested. This matches the single hint key that GetHintKeys sets.
  if (kind != kResourceNone) willGet[kind] = resourceValue;
  return true;
}

void cBonusPlace::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = spend = nullptr;
  third = "#OBJECT_HINT_WILLGET";
}

}  // namespace Map
