/*
 * Adds a hidden waiting time and a fall to a broken road piece. Events either start the drop delay
 * or drop it at once, and Update then handles the end of each period; one timer serves both the
 * delay and the fall, and fallState tells which has run out. After landing, the presence of a
 * bonus id decides between a repairable piece and one that no longer blocks the road.
 */
#include "game/objects/ways/falling_stalactite.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

void cFallingStalactite::OnEvent(const GameEvent& event) {
  cBrokenPathPatch::OnEvent(event);
  // Each cause drops a waiting stalactite once. Without a "DeletingBonus"
  // only the drums drop it: every untagged object's removal (each flying
  // message that fades) would match an empty name.
  if (fallState != kWaiting) return;
  switch (event.id) {
    case kEventObjectDeleted:
    case kEventSourceHarvested:
      // The state stays kWaiting during the delay, so the drums can still drop it at once; Fall
      // then reuses the timer for the fall itself.
      if (deletingBonusId != 0 && event.tag == deletingBonusId) fallTimer.StartPeriod(kDropDelayMs);
      break;
    case kEventDrummerBurns:
      if (event.tag == GetTag()) {
        Fall();
        PlaySound("StalactiteLava");
      }
      break;
    default:
      break;
  }
}

void cFallingStalactite::RegisterInModel(GameEventManager& events) {
  cBrokenPathPatch::RegisterInModel(events);
  events.Subscribe(kEventSourceHarvested, this);
  events.Subscribe(kEventDrummerBurns, this);
  events.Subscribe(kEventObjectDeleted, this);
}

void cFallingStalactite::SetDeletingBonus(const char* name) {
  if (!name || !*name) return;
  deletingBonus.Set(name);
  // An id of 0 stands for no bonus, in OnEvent as well as at the landing.
  deletingBonusId = GetNameId(deletingBonus.c_str());
}

bool cFallingStalactite::LoadFromIni(const char* file, const char* section) {
  if (!cBrokenPathPatch::LoadFromIni(file, section)) return false;
  SetDeletingBonus(GetIniString(file, section, "DeletingBonus", ""));
  return true;
}

bool cFallingStalactite::LoadBinary(BinReader& reader) {
  if (!cBrokenPathPatch::LoadBinary(reader)) return false;
  // The name follows the piece's own record, in the order SaveBinary writes it.
  SetDeletingBonus(reader.ReadString());
  return reader.Ok();
}

void cFallingStalactite::SaveBinary(BinWriter& writer) {
  cBrokenPathPatch::SaveBinary(writer);
  writer.WriteString(deletingBonus.c_str());
}

void cFallingStalactite::SaveToIni(const char* file) {
  cBrokenPathPatch::SaveToIni(file);
  if (file && *file && *GetTagName())
    SetIniString(file, GetTagName(), "DeletingBonus", deletingBonus.c_str(), false);
}

void cFallingStalactite::AfterLoad() {
  cBrokenPathPatch::AfterLoad();
  // Set after the base's step, so these two values hold whatever that step did to the flags.
  SetFlag(kFlagHidden, true);
  SetFlag(kFlagClickable, false);
}

void cFallingStalactite::Fall() {
  SetFlag(kFlagHidden, false);
  // The animation must be chosen before its period is read below, since the period comes from the
  // current one and sets the length of the fall.
  SetCurrentAnimation(0, false);
  fallState = kFalling;
  fallTimer.StartPeriod(GetAnimation(currentAnimation_).GetPeriod());
  if (cMap* map = GetMap()) map->StartShake(true, true);
}

bool cFallingStalactite::Update(int32_t dt) {
  if (fallTimer.Update(dt)) {
    if (fallState == kWaiting) {
      Fall();
      PlaySound("StalactiteRoad");
    } else if (fallState == kFalling) {
      // With a bonus id it becomes clickable, so that the player can order the repair; without one
      // it stops being an obstacle and needs no work.
      if (deletingBonusId != 0) {
        SetFlag(kFlagClickable, true);
        fallState = kOnRoad;
      } else {
        SetObstacle(false);
        fallState = kAside;
      }
      if (cMap* map = GetMap()) map->StartShake(true, true);
    }
  }
  return cBrokenPathPatch::Update(dt);
}

bool cFallingStalactite::AssignWorker(int32_t workerId) {
  const bool assigned = cBrokenPathPatch::AssignWorker(workerId);
  fallState = kRepairing;
  return assigned;
}

void cFallingStalactite::OnOrderTakenBack() {
  cBrokenPathPatch::OnOrderTakenBack();
  // Only a repair in progress goes back to lying on the road; another state is left alone.
  if (fallState == kRepairing) fallState = kOnRoad;
}

}  // namespace Map
