/*
 * Takes structures off the map with a timed fade. An event starts it: a wall reacts to its one
 * removing event, while the dome counts hits until none are left. StartFade then sets the shared
 * timer, drawing reads the timer for its alpha, and the shared Update deletes the structure when
 * the period ends. Subscribing in RegisterInModel has to come first, or the events do not arrive.
 */
#include "game/objects/level/brothers/brother_walls.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"

namespace Map {

// ---------------------------------------------------------------------------
// What the walls and the dome share

void cFadingStructure::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  if (*GetTagName()) SetIniString(file, GetTagName(), "childScript", kStructureChildScript, false);
}

void cFadingStructure::StartFade() {
  fadeTimer.StartPeriod(kStructureFadeMs);
}

bool cFadingStructure::Update(int32_t dt) {
  if (fadeTimer.Update(dt)) {
    Delete();
    return true;
  }
  return cSubjectObject::Update(dt);
}

void cFadingStructure::DrawStill(const MapDrawContext& context, int32_t alpha) {
  // Works on a copy, so the caller's context keeps its offsets and alpha. The alpha passed in
  // replaces the context's own and is held to 0..255.
  MapDrawContext still = context;
  still.dx = still.dy = 0;
  still.alpha = std::clamp(alpha, 0, 255);
  DrawAnimation(still, GetAnimation(GetCurrentAnimation()),
                GetAnimationDelta(GetCurrentAnimation()));
}

// ---------------------------------------------------------------------------
// The walls

cBrotherWall::cBrotherWall() {
  SetFlag(kFlagClickable, true);
}

void cBrotherWall::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  // The event id comes from the derived class, so this one subscription serves both kinds of wall.
  events.Subscribe(RemovingEvent(), this);
}

void cBrotherWall::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != RemovingEvent()) return;
  StartFade();
  // The effect goes one layer above the wall, with the sum clamped so that the highest layer
  // cannot overflow.
  SpawnMapEffect(RemovingEffect(), ClampedSum(layer_, 1), RemovingEffectMs(), GetIntPosition());
  removing = true;
}

void cBrotherWall::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = third = nullptr;
}

void cBrotherWall::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (!removing) {
    cSubjectObject::Draw(context);
    return;
  }
  DrawStill(context, FadeOutAlpha(fadeTimer));
}

int cStoneWall::RemovingEvent() const {
  return kEventStoneBrotherCast;
}

int cSnowWall::RemovingEvent() const {
  return kEventAirBrotherCast;
}

// ---------------------------------------------------------------------------
// The dome

cDome::cDome() {
  SetFlag(kFlagClickable, false);
}

bool cDome::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  sounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

bool cDome::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  sounds.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cDome::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventIceStoneThawed, this);
}

void cDome::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventIceStoneThawed) return;
  // Counting from 6, the first five hits leave at least 1 and return; the sixth leaves 0 and goes
  // on to break the dome.
  hitsLeft = ClampedSum(hitsLeft, -1);
  if (hitsLeft >= 1) return;
  sounds.Play(0, GetIntPosition().x, 0, 1.0f);
  StopEffect(0);
  StartFade();
  broken = true;
  SendObjectEvent(GameEvent(kEventDomeChanged));
}

void cDome::AfterLoad() {
  cSubjectObject::AfterLoad();
  effects[0].reset(new FxManager::cSimplePyro("DomeLight"));
  PlaceEffect(0);
}

bool cDome::Update(int32_t dt) {
  sounds.Update(dt);
  return cFadingStructure::Update(dt);
}

int32_t cDome::Alpha() const {
  if (!broken) return kAlpha;
  const float progress = std::clamp(fadeTimer.GetProgress(), 0.0f, 1.0f);
  // The alpha falls in a straight line from 128: a quarter through the fade it is 128 - 32 = 96,
  // halfway 64.
  return fadeTimer.IsFinished() ? 0 : TruncToInt(kAlpha - kAlpha * progress);
}

void cDome::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  DrawStill(context, Alpha());
  // Checked because the light is created only in AfterLoad.
  if (effects[0]) effects[0]->Draw();
}

}  // namespace Map
