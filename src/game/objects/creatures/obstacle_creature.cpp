/*
 * Runs a bonus whose picture is an embedded simple creature. Loading fills the bonus part first,
 * then the creature, which takes the obstacle's id as its parent and so counts as embedded. Two
 * things keep it unseen, the startOnEffect flag and a running appearTimer, and Draw checks both.
 * OnEvent clears the flag through Appear, and Update notices the end of the delay. Animate copies
 * position and highlight to the creature before advancing it.
 */
#include "game/objects/creatures/obstacle_creature.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kAppearEffect[] = "WolvesAppear";
constexpr char kFireEffect[] = "FireElemental";
constexpr NameId kFireSubType = NameIdOf("fireelem");

}  // namespace

// ---------------------------------------------------------------------------
// Files

void cObstacleCreature::SetDeletingBonus(const char* name) {
  deletingBonus.Set(name);
  // An empty name gives id 0, which OnEvent takes as no trigger bonus.
  deletingBonusId = deletingBonus.Empty() ? 0 : GetNameId(deletingBonus.c_str());
}

bool cObstacleCreature::LoadFromIni(const char* file, const char* section) {
  if (!cBonus::LoadFromIni(file, section)) return false;
  periodBeforeAppear = GetIniInt(file, section, "periodBeforeAppear", 0);
  // The creature reads its keys from the bonus's own section. This load already picks an idle
  // spell, and AfterLoad picks another.
  creature.LoadFromIni(file, section);
  creature.SetParentId(GetId());
  startOnEffect = GetIniInt(file, section, "startOnEffect", 0) != 0;
  SetDeletingBonus(GetIniString(file, section, "DeletingBonus", ""));
  return true;
}

bool cObstacleCreature::LoadBinary(BinReader& reader) {
  if (!cBonus::LoadBinary(reader)) return false;
  periodBeforeAppear = reader.ReadInt();
  startOnEffect = reader.ReadInt() != 0;
  // The reads follow the order of SaveBinary exactly. The fields carry no keys, so a change to one
  // method needs the same change in the other.
  creature.LoadEmbeddedCreature(reader);
  creature.LoadAnimationsBinary(reader);
  creature.SetParentId(GetId());
  SetDeletingBonus(reader.ReadString());
  return reader.Ok();
}

void cObstacleCreature::SaveBinary(BinWriter& writer) {
  cBonus::SaveBinary(writer);
  writer.WriteInt(periodBeforeAppear);
  writer.WriteInt(startOnEffect ? 1 : 0);
  creature.WriteCreatureFields(writer);
  creature.SaveAnimationsBinary(writer);
  writer.WriteString(deletingBonus.c_str());
}

void cObstacleCreature::SaveToIni(const char* file) {
  const char* section = GetTagName();
  // Without a tag name there is no section to write to, so not even the bonus's keys are saved.
  if (!file || !*file || !*section) return;
  cBonus::SaveToIni(file);
  SetIniInt(file, section, "periodBeforeAppear", periodBeforeAppear, false);
  creature.WriteCreatureKeys(file, section);
  SetIniInt(file, section, "startOnEffect", startOnEffect ? 1 : 0, false);
  SetIniString(file, section, "DeletingBonus", deletingBonus.c_str(), false);
}

// ---------------------------------------------------------------------------
// Life

void cObstacleCreature::RegisterInModel(GameEventManager& events) {
  cBonus::RegisterInModel(events);
  events.Subscribe(kEventEvilSmokeCast, this);
  events.Subscribe(kEventSourceHarvested, this);
}

void cObstacleCreature::KeepCreatureInPlace() {
  const IntPair at = GetIntPosition();
  creature.SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  creature.TakeHighlightFrom(*this);
}

void cObstacleCreature::AfterLoad() {
  cBonus::AfterLoad();
  creature.SetParentId(GetId());
  KeepCreatureInPlace();
  creature.AfterLoad();
  // The delay counts from loading only for a creature that waits for no event. A waiting one gets
  // its delay, if any, in OnEvent.
  if (isSmoothAppear && !startOnEffect) ArriveAfter(periodBeforeAppear);
  SetHidden(startOnEffect);
  if (GetSubType() == kFireSubType) {
    effects[0].reset(new FxManager::cSimplePyro(kFireEffect));
    PlaceEffect(0);
  }
}

void cObstacleCreature::OnEvent(const GameEvent& event) {
  cBonus::OnEvent(event);
  // Appear clears the flag, so once one event has called the creature, later ones do nothing.
  if (!startOnEffect) return;
  // An untagged bonus must not call a creature that names none.
  if (event.id == kEventSourceHarvested && deletingBonusId != 0 && event.tag == deletingBonusId) {
    // Appear unhides the object and makes it an obstacle at once, but the timer started next keeps
    // Draw from showing it until the delay ends.
    Appear();
    ArriveAfter(kCreatureTriggerDelayMs);
    GameEvent appeared(kEventWolvesAppear);
    const IntPair at = GetIntPosition();
    appeared.x = at.x;
    appeared.y = at.y;
    SendGameEvent(appeared);
  } else if (event.id == kEventEvilSmokeCast && event.tag == GetTag()) {
    // The effect is spawned here because this path does not start appearTimer, and Update spawns
    // it only when that timer ends.
    SpawnMapEffect(kAppearEffect, ClampedSum(GetLayer(), 1), 0, GetIntPosition());
    appear.Start(kCreatureCalledFadeMs, 0.0f, 255.0f);
    appear.Restart();
    // GetCreatureAlpha returns this value while the fade runs, so a draw before the fade's first
    // update must find 0 here.
    appear.value = 0.0f;
    Appear();
  }
}

void cObstacleCreature::ArriveAfter(int32_t ms) {
  appearTimer.StartPeriod(ms);
  // If the delay leaves the timer finished at once, the creature stays clickable. Otherwise Update
  // makes it clickable again when the delay ends.
  if (!appearTimer.IsFinished()) SetFlag(kFlagClickable, false);
}

void cObstacleCreature::Appear() {
  startOnEffect = false;
  SetObstacle(true);
  SetHidden(false);
}

int cObstacleCreature::EvaluateOrder(bool byPlayer) {
  // Played before the base judges the order, so it sounds whatever the answer is.
  soundSet.Play(0, GetIntPosition().x, 0, 1.0f);
  return cBonus::EvaluateOrder(byPlayer);
}

bool cObstacleCreature::AssignWorker(int32_t workerId) {
  // Stops before the base decides, so the creature goes still even if the base turns the worker
  // down.
  creature.StopAction();
  return cBonus::AssignWorker(workerId);
}

bool cObstacleCreature::Update(int32_t dt) {
  creature.Update(dt);
  if (appearTimer.Update(dt)) {
    SetFlag(kFlagClickable, true);
    SpawnMapEffect(kAppearEffect, ClampedSum(GetLayer(), 1), 0, GetIntPosition());
    // A creature called by a pick-up comes silently.
    if (deletingBonus.Empty()) {
      const int32_t x = GetIntPosition().x;
      soundSet.Play(1, x, 0, 1.0f);
      soundSet.Play(2, x, 0, 1.0f);
    }
  }
  return cBonus::Update(dt);
}

bool cObstacleCreature::Animate(int32_t dt) {
  // Calls cSubjectObject's step directly, so a step of cBonus itself, if there is one, is not run.
  const bool completed = cSubjectObject::Animate(dt);
  // Must come before the creature's step, because a sound started in that step uses the creature's
  // point.
  KeepCreatureInPlace();
  creature.Animate(dt);
  return completed;
}

// ---------------------------------------------------------------------------
// Drawing

int32_t cObstacleCreature::GetCreatureAlpha() const {
  // The fade of a picked creature wins over its fade-in. At a removal progress of 0.25 the alpha
  // is 0.75 * 255 = 191.25, rounded to 191.
  if (isPicked && !removalTimer.IsFinished())
    return RoundToInt((1.0f - removalTimer.GetProgress()) * 255.0f);
  if (!appear.timer.IsFinished()) return RoundToInt(appear.value);
  return 255;
}

void cObstacleCreature::Draw(const MapDrawContext& context) {
  if (startOnEffect || !appearTimer.IsFinished() || !context.target) return;
  // A copy, so the creature's alpha does not reach whatever the caller draws next.
  MapDrawContext own = context;
  own.alpha = GetCreatureAlpha();
  const IntPair at = GetIntPosition();
  creature.DrawAs(own, at, GetScale(), IsFlipX());
  // The signs take a point with the context's offset already added, while DrawAs gets the map
  // point and the context.
  DrawSigns({ClampedSum(at.x, context.dx), ClampedSum(at.y, context.dy)});
  for (OwnedEffect& effect : effects)
    if (effect) effect->Draw();
}

}  // namespace Map
