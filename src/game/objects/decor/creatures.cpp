/*
 * Runs two small creatures whose looks are sequenced by timers set to the length of the animation
 * being played. A gopher goes from popping to waiting by itself, needs a click to go on to its hit
 * look, and then hands the turn to another gopher of the map. Bats wait for an event carrying
 * their target's tag, then pass through a short delay and one flight, after which Update asks for
 * their removal.
 */
#include "game/objects/decor/creatures.h"

#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "game/rules/random.h"

namespace Map {

namespace {

constexpr char kBatsChildScript[] = "data/bonus/icons.ini";

}  // namespace

// ---------------------------------------------------------------------------
// Gopher

cGopher::cGopher() {
  SetFlag(kFlagClickable, true);
}

bool cGopher::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  isFlipX_ = GetIniInt(file, section, "flipX", 0) != 0;
  scale = GetIniFloat(file, section, "scale", 0.0f);
  // A missing key reads as 0, which would shrink the gopher to nothing, so 0 stands for normal
  // size.
  if (scale == 0.0f) scale = 1.0f;
  isActive = GetIniInt(file, section, "isActive", 0) != 0;
  return true;
}

bool cGopher::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  isFlipX_ = reader.ReadInt() != 0;
  scale = reader.ReadFloat();
  if (scale == 0.0f) scale = 1.0f;
  isActive = reader.ReadInt() != 0;
  return reader.Ok();
}

// LoadBinary reads these fields in the same order, so both must change together. The pop timer and
// the current look are not among them.
void cGopher::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteInt(isFlipX_ ? 1 : 0);
  writer.WriteFloat(scale);
  writer.WriteInt(isActive ? 1 : 0);
}

void cGopher::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "flipX", isFlipX_ ? 1 : 0, false);
  SetIniFloat(file, GetTagName(), "scale", scale, false);
  SetIniInt(file, GetTagName(), "isActive", isActive ? 1 : 0, false);
}

// The look is rebuilt from isActive alone: a gopher saved while waiting pops out anew, and one
// saved during its hit look starts in the hole without waking another.
void cGopher::AfterLoad() {
  if (isActive) {
    PopOut();
  } else {
    SetCurrentAnimation(kInHole, false);
  }
  GetAnimation(currentAnimation_).SetTime(0);
}

// The gopher counts as active from the first frame of the pop, so it can be hit before it is fully
// out.
void cGopher::PopOut() {
  isActive = true;
  SetCurrentAnimation(kPopping, false);
  popTimer.StartPeriod(GetAnimation(kPopping).GetPeriod());
}

bool cGopher::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  // One timer serves both the pop and the hit; the current slot tells which has ended. An expiry
  // in another look changes nothing.
  if (popTimer.Update(dt)) {
    if (currentAnimation_ == kPopping) {
      SetCurrentAnimation(kWaiting, false);
    } else if (currentAnimation_ == kHit) {
      SetCurrentAnimation(kInHole, false);
      WakeAnother();
    }
  }
  return completed;
}

void cGopher::WakeAnother() {
  cMap* map = GetMap();
  if (!map) return;
  // Each one found goes in front of those before it: the draw's index
  // counts from the last gopher of the map.
  std::vector<int32_t> others;
  const NameId gopher = GetNameId("gopher");
  for (int32_t i = 0; i < map->Count(); ++i) {
    const cObject* object = map->ObjectAt(i);
    if (object == this || object->IsDeleted() || object->GetType() != gopher) continue;
    others.insert(others.begin(), object->GetId());
  }
  // Leaves before the draw, so a lone gopher takes no number from the logged stream and simply
  // stays in its hole.
  if (others.empty()) return;
  const int index = Random::get(static_cast<int>(others.size()));
  if (index < 0 || static_cast<size_t>(index) >= others.size()) return;
  if (auto* next = dynamic_cast<cGopher*>(map->FindById(others[static_cast<size_t>(index)])))
    next->PopOut();
}

bool cGopher::Update(int32_t) {
  return false;
}

void cGopher::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  // The gopher's own scale replaces the context's instead of multiplying it, in a copy because the
  // context is const.
  MapDrawContext scaled = context;
  scaled.scaleX = scale;
  scaled.scaleY = scale;
  // The object's mirror is lent to the look by the shared draw.
  DrawAnimation(scaled, GetAnimation(currentAnimation_), GetAnimationDelta(currentAnimation_));
}

// Restarting the timer replaces what was left of a pop, so a hit in mid-pop still plays for its
// full length. Clearing isActive makes further clicks do nothing until the next PopOut.
bool cGopher::RequestOperation(bool) {
  if (!isActive) return false;
  SetCurrentAnimation(kHit, false);
  popTimer.StartPeriod(GetAnimation(kHit).GetPeriod());
  isActive = false;
  return false;
}

bool cGopher::IsHighlighted() {
  return HasFlag(kFlagSelected | kFlagBlinking) && GetParent() != nullptr;
}

// ---------------------------------------------------------------------------
// Bats

cBats::cBats() {
  SetFlag(kFlagClickable, false);
}

void cBats::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  if (event.id != kEventActionCompleted && event.id != kEventSourceHarvested &&
      event.id != kEventCreatureDrivenAway)
    return;
  // Bats with no target never start. Another matching event during the delay starts the delay
  // again.
  if (target.Empty() || event.tag != GetNameId(target.c_str())) return;
  startTimer.StartPeriod(kStartDelayMs);
}

bool cBats::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  target.Set(GetIniString(file, section, "target", ""));
  return true;
}

bool cBats::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  target.Set(reader.ReadString());
  return reader.Ok();
}

void cBats::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteString(target.c_str());
}

void cBats::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "target", target.c_str(), false);
  SetIniString(file, GetTagName(), "childScript", kBatsChildScript, true);
}

// The flight timer is started and then advanced in the same call, so the step that ends the delay
// already counts towards the flight. When the flight ends the base step is skipped and true is
// returned at once.
bool cBats::Update(int32_t dt) {
  if (startTimer.Update(dt)) {
    flying = true;
    SetCurrentAnimation(0, false);
    GetAnimation(0).SetTime(0);
    flightTimer.StartPeriod(GetAnimation(0).GetPeriod());
  }
  if (flightTimer.Update(dt)) return true;
  return cObject::Update(dt);
}

void cBats::Draw(const MapDrawContext& context) {
  if (flying) cObject::Draw(context);
}

// These are the three ids OnEvent lets through; a new trigger has to be added in both places.
void cBats::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventCreatureDrivenAway, this);
  events.Subscribe(kEventSourceHarvested, this);
  events.Subscribe(kEventActionCompleted, this);
}

}  // namespace Map
