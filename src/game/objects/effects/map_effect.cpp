/*
 * Plays a named particle effect at a map object's place and decides when it is over. Loaded
 * records pass through AfterRecordLoaded, which makes the effect and starts it unless it waits for
 * its event; spawned ones are made by CreateEffect and started through StartEffect. Begin starts
 * the particles and the timeline together and StopEmission stops both. Animate advances the
 * timeline and Update reads it through IsIdle, so an effect needs both steps to run its course.
 * The smoke shares all this but posts an event when it goes idle instead of asking to be removed.
 */
#include "game/objects/effects/map_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kSpawnedIdPrefix[] = "eff";
constexpr char kQuillEffect[] = "Quill";
constexpr char kBerryEffect[] = "Berry";

// The number of the next spawned effect of the run.
int32_t gNextSpawnedNumber = 0;

// The name ID of "eff" and the next number whose ID no object can be
// confused with: ids -1 and 0 mean "none", and the map finds objects by id.
int32_t TakeSpawnedId() {
  const cMap* map = GetMap();
  for (;;) {
    const std::string name = kSpawnedIdPrefix + std::to_string(gNextSpawnedNumber++);
    const auto id = static_cast<int32_t>(GetNameId(name.c_str()));
    // Without a map only the two reserved values are refused. A refused number is already used up,
    // so the next turn tries a new one.
    if (id != -1 && id != 0 && !(map && map->FindById(id))) return id;
  }
}

}  // namespace

cEffect::cEffect() = default;

cEffect::cEffect(const cEffect& source)
    : cObject(source),
      duration_(source.duration_),
      startOnEffect_(source.startOnEffect_),
      deleteOutsideFog_(source.deleteOutsideFog_) {
  // MakeEffect rather than CreateEffect, so that copying takes no spawned id. The elapsed time is
  // not copied either: the copy has its whole duration before it.
  MakeEffect(source.effectName_.c_str());
  if (effect_ && !startOnEffect_ && source.IsEmitting()) Begin();
}

cEffect::~cEffect() = default;

void cEffect::ResetSpawnedIds() {
  gNextSpawnedNumber = 0;
}

void cEffect::MakeEffect(const char* name) {
  // The name may point into effectName_ itself, as it does from AfterRecordLoaded; std::string's
  // assignment allows that.
  effectName_ = name ? name : "";
  effect_.reset();
  if (effectName_.empty()) return;
  effect_ = std::make_unique<FxManager::cSimplePyro>(effectName_.c_str());
  const IntPair at = GetIntPosition();
  effect_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
}

void cEffect::CreateEffect(const char* name) {
  MakeEffect(name);
  if (id_ == -1) SetId(TakeSpawnedId());
}

void cEffect::Begin() {
  // Cleared even when there is no effect to start. Update, Delete and the savers take a set flag
  // to mean still waiting.
  startOnEffect_ = false;
  if (!effect_) return;
  effect_->Start();
  timeline_.Start();
}

void cEffect::StopEmission() {
  // Makes repeated calls harmless, which Update relies on: it calls this on every step after the
  // duration has passed, and the timeline must keep the first stop.
  if (!effect_ || !timeline_.IsRunning() || timeline_.IsStopped()) return;
  timeline_.Stop();
  effect_->Stop(false);
}

bool cEffect::IsIdle() const {
  return !effect_ || timeline_.IsOver(effect_.get());
}

bool cEffect::IsEmitting() const {
  return !IsIdle() && !timeline_.IsStopped();
}

void cEffect::SetDuration(int32_t ms) {
  // The elapsed time is kept: after 800 of 1000 ms, a new duration of 500 stops the emission on
  // the next Update.
  duration_ = ms;
}

void cEffect::StartEffect() {
  Begin();
}

void cEffect::AfterRecordLoaded() {
  if (effectName_.empty()) return;
  CreateEffect(effectName_.c_str());
  if (startOnEffect_) return;
  // A record carries no duration, so a loaded effect runs without a limit.
  duration_ = -1;
  Begin();
}

// ---------------------------------------------------------------------------
// Events

void cEffect::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  if (event.id == kEventFeatherPicked) {
    if (effectName_ == kQuillEffect) StopEmission();
  } else if (event.id == kEventBerriesPicked) {
    // The truncated position must equal the event's point exactly: an effect at (120.7, 64.2)
    // matches (120, 64).
    if (effectName_ == kBerryEffect && GetIntPosition() == IntPair{event.x, event.y})
      StopEmission();
  } else if (event.id == kEventEvilSmokeCast) {
    // Begin clears the wait, so the same event coming again neither restarts the effect nor
    // repeats the sound.
    if (event.tag != tag_ || !startOnEffect_) return;
    Begin();
    if (effectName_ != kFireEffect) PlaySound(kStartSound);
  }
}

void cEffect::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventEvilSmokeCast, this);
}

// ---------------------------------------------------------------------------
// Files

bool cEffect::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  startOnEffect_ = GetIniInt(file, section, "startOnEffect", 0) != 0;
  effectName_ = GetIniString(file, section, "effectname", "");
  deleteOutsideFog_ = GetIniInt(file, section, "DeleteOutsideFog", 0) != 0;
  // Comes last because it needs the name, the waiting flag and the position already read.
  AfterRecordLoaded();
  return true;
}

bool cEffect::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  effectName_ = reader.ReadString();
  deleteOutsideFog_ = reader.ReadInt() != 0;
  startOnEffect_ = reader.ReadInt() != 0;
  // Checked before anything is made, so a record cut short starts no effect.
  if (!reader.Ok()) return false;
  AfterRecordLoaded();
  return true;
}

void cEffect::SaveToIni(const char* file) {
  // The tag name serves as the section name, so an object without one is not written.
  if (!file || !*file || !*GetTagName()) return;
  const char* section = GetTagName();
  SetIniInt(file, section, "startOnEffect", startOnEffect_ ? 1 : 0, false);
  SetIniString(file, section, "effectname", effectName_.c_str(), false);
  SetIniInt(file, section, "DeleteOutsideFog", deleteOutsideFog_ ? 1 : 0, false);
  cObject::SaveToIni(file);
}

void cEffect::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  // The order must match LoadBinary. An effect that has begun is written as not waiting, so it
  // starts from the beginning when loaded.
  writer.WriteString(effectName_.c_str());
  writer.WriteInt(deleteOutsideFog_ ? 1 : 0);
  writer.WriteInt(startOnEffect_ ? 1 : 0);
}

ObjectPtr cEffect::Clone() const {
  ObjectPtr copy(new cEffect(*this));
  // Marks the copy as coming from plain new, unlike spawned effects, which are made in the level's
  // arena.
  copy->SetFlag(kFlagHeapOwned, true);
  return copy;
}

// ---------------------------------------------------------------------------
// Steps

void cEffect::Delete() {
  // An effect that never started has no particles to wait for.
  if (effect_ && !startOnEffect_) {
    // The deleted flag is not set here: the object goes when Update later returns true. The
    // smoke's Update needs this mark to let its own idle result through.
    deleting_ = true;
    StopEmission();
  } else {
    SetFlag(kFlagDeleted, true);
  }
}

void cEffect::SetPosition(float x, float y) {
  cObject::SetPosition(x, y);
  if (effect_) effect_->SetPosition(x, y);
}

bool cEffect::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  if (!effect_) return completed;
  effect_->Update(static_cast<float>(dt));
  timeline_.Advance(dt);
  // Over by the file's timing: whatever the kit's particles still do, the
  // effect shows no more.
  if (timeline_.IsRunning() && IsIdle() && !effect_->IsFinished(true)) effect_->Stop(true);
  return completed;
}

// Inputs: dt, the duration, the fog. State: the emission stops at the end
// of the duration or once the spot is clear of fog. Out: whether the effect
// is over (the map then removes it).
bool cEffect::Update(int32_t dt) {
  // IsIdle also holds for an object without an effect, so this early return is what keeps such an
  // object, or a waiting one, on the map.
  if (!effect_ || startOnEffect_) return false;
  if (duration_ > 0) {
    // Counting ends at the duration, so the sum does not grow on. With 100 ms and steps of 25, the
    // fourth call reaches 100 and stops the emission at once.
    if (elapsed_ < duration_) elapsed_ += dt;
    if (elapsed_ >= duration_) StopEmission();
  }
  // Once stopped, the effect no longer counts as emitting, so the dying sound plays a single time.
  if (deleteOutsideFog_ && IsEmitting()) {
    const cFog* fog = GetFog();
    if (fog && !fog->IsPointFogged(GetIntPosition())) {
      StopEmission();
      if (effectName_ != kFireEffect) PlaySound(kDyingSound);
    }
  }
  return IsIdle();
}

void cEffect::Draw(const MapDrawContext& context) {
  if (!context.target || !effect_) return;
  effect_->PlaceEmitters(context.dx, context.dy);
  effect_->Draw();
}

void* cEffect::FindInterface(NameId interfaceId) {
  if (interfaceId == IMapEffect::kInterface) return static_cast<IMapEffect*>(this);
  return cObject::FindInterface(interfaceId);
}

// ---------------------------------------------------------------------------
// The evil smoke

void cEvilSmoke::OnEvent(const GameEvent& event) {
  cEffect::OnEvent(event);
  // Does nothing to a smoke still waiting, whose timeline is not running; it can still be started
  // later.
  if (event.id == kEventAllTasksDone) StopEmission();
}

bool cEvilSmoke::Update(int32_t dt) {
  const bool idle = cEffect::Update(dt);
  // Deleted, it goes like any effect, without saying it has gone.
  if (deleting_) return idle;
  // A smoke that never started would count as idle below and be reported gone.
  if (!effect_ || startOnEffect_) return false;
  // Once per going idle: each report sends the workers on the closing walk
  // again.
  if (!IsIdle()) {
    // Running again after a report, the smoke may report once more.
    reported_ = false;
  } else if (!reported_) {
    reported_ = true;
    GameEvent gone(kEventEvilSmokeVanished);
    gone.tag = tag_;
    PostEvent(gone);
  }
  return false;
}

void cEvilSmoke::RegisterInModel(GameEventManager& events) {
  cEffect::RegisterInModel(events);
  events.Subscribe(kEventAllTasksDone, this);
}

ObjectPtr cEvilSmoke::Clone() const {
  // Without this override a cloned smoke would become a plain cEffect and lose its report.
  ObjectPtr copy(new cEvilSmoke(*this));
  copy->SetFlag(kFlagHeapOwned, true);
  return copy;
}

ObjectPtr MakeSpawnedMapEffect(const char* effectName) {
  ObjectPtr object = MakeMapObject<cEffect>(GetLevelArena());
  object->SetType(kMapEffectType);
  object->SetSubType(kMapEffectSubType);
  // The effect is made but not begun; the caller has to start it through StartEffect.
  static_cast<cEffect*>(object.get())->CreateEffect(effectName);
  return object;
}

}  // namespace Map
