/*
 * Drives the creature with one timer and one acting flag, which timed spells, clicks and orders
 * share. Animate flips the flag whenever the timer ends and picks the next slot and length.
 * OnSelect and RequestOperation start a slot early and set the flag themselves, so the next end of
 * the timer leads back to idle. The field readers and writers stand apart from the load and save
 * methods because an obstacle stores the same fields inside its own record.
 */
#include "game/objects/creatures/simple_creature.h"

#include <cstring>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/creature_sound_timer.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

namespace {

// The props whose first order counts for the achievements: the hammer for
// one (event 121), helmets, barrels and shields for the other (event 122).
constexpr char kHammerLook[] = "Hammer0";
// Compared whole and with letter case, so a variant of a look needs its own entry.
constexpr const char* kArmourLooks[] = {"Helmet0",  "Helmet0g", "barrel0",
                                        "barrel0g", "shield0",  "shield0g"};

// A missing scale key reads as 0, and a creature drawn at scale 0 would vanish, so 0 is taken as
// 1.
float ScaleOrOne(float scale) {
  return scale == 0.0f ? 1.0f : scale;
}

}  // namespace

cSimpleCreature::cSimpleCreature() {
  SetFlag(kFlagClickable, true);
}

// ---------------------------------------------------------------------------
// Files

void cSimpleCreature::ReadCreatureFields(BinReader& reader) {
  // The order must match WriteCreatureFields. Both the creature's own record and the obstacle's
  // record rely on it.
  idlePeriodMin = reader.ReadInt();
  idlePeriodMax = reader.ReadInt();
  actionPeriodMin = reader.ReadInt();
  actionPeriodMax = reader.ReadInt();
  isFlipX_ = reader.ReadInt() != 0;
  scale = ScaleOrOne(reader.ReadFloat());
}

bool cSimpleCreature::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  ReadCreatureFields(reader);
  sound.Set(reader.ReadString());
  return reader.Ok();
}

void cSimpleCreature::LoadEmbeddedCreature(BinReader& reader) {
  ReadCreatureFields(reader);
  // A maximum of 0 skips the draw here, whereas LoadFromIni and AfterLoad ask for a period
  // whatever the range is. Adding or removing a draw shifts the ones that follow it in the replay.
  if (idlePeriodMax > 0) actionTimer.StartPeriod(Random::getPeriod(idlePeriodMin, idlePeriodMax));
}

bool cSimpleCreature::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  const auto read = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  idlePeriodMin = read("idlePeriodMin");
  idlePeriodMax = read("idlePeriodMax");
  actionPeriodMin = read("actionPeriodMin");
  actionPeriodMax = read("actionPeriodMax");
  isFlipX_ = read("flipX") != 0;
  scale = ScaleOrOne(GetIniFloat(file, section, "scale", 0.0f));
  sound.Set(GetIniString(file, section, "sound", ""));
  actionTimer.StartPeriod(Random::getPeriod(idlePeriodMin, idlePeriodMax));
  return true;
}

void cSimpleCreature::WriteCreatureFields(BinWriter& writer) const {
  writer.WriteInt(idlePeriodMin);
  writer.WriteInt(idlePeriodMax);
  writer.WriteInt(actionPeriodMin);
  writer.WriteInt(actionPeriodMax);
  writer.WriteInt(isFlipX_ ? 1 : 0);
  writer.WriteFloat(scale);
}

void cSimpleCreature::WriteCreatureKeys(const char* file, const char* section) const {
  if (!file || !*file || !section || !*section) return;
  SetIniInt(file, section, "idlePeriodMin", idlePeriodMin, false);
  SetIniInt(file, section, "idlePeriodMax", idlePeriodMax, false);
  SetIniInt(file, section, "actionPeriodMin", actionPeriodMin, false);
  SetIniInt(file, section, "actionPeriodMax", actionPeriodMax, false);
  SetIniInt(file, section, "flipX", isFlipX_ ? 1 : 0, false);
  SetIniFloat(file, section, "scale", scale, false);
}

void cSimpleCreature::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  WriteCreatureFields(writer);
  writer.WriteString(sound.c_str());
}

void cSimpleCreature::SaveToIni(const char* file) {
  const char* section = GetTagName();
  if (!file || !*file || !*section) return;
  cObject::SaveToIni(file);
  WriteCreatureKeys(file, section);
  SetIniString(file, section, "sound", sound.c_str(), false);
}

// ---------------------------------------------------------------------------
// Life

void cSimpleCreature::AfterLoad() {
  // Replaces the spell picked while loading. The earlier draw still counts in the logged order, so
  // neither can be dropped as a duplicate.
  actionTimer.StartPeriod(Random::getPeriod(idlePeriodMin, idlePeriodMax));
  Core::cAnimation& animation = GetAnimation(currentAnimation_);
  // A random start keeps creatures that share an animation out of step with each other.
  animation.Timer().Start(Random::get(animation.GetPeriod(), true));
}

// Sets only the length of the spell, so the caller must start the timer afterwards and keep the
// acting flag right. A slot with a loop of 600 ms gives an action of 600 ms.
void cSimpleCreature::StartSpell(int32_t slot) {
  SetCurrentAnimation(slot, false);
  actionTimer.SetPeriod(GetAnimation(slot).GetPeriod());
}

void cSimpleCreature::StartIdleSpell() {
  // The idle slot may still be playing, as when the creature has no action slot, and is then left
  // alone.
  if (currentAnimation_ != kSlotIdle) SetCurrentAnimation(kSlotIdle, false);
  actionTimer.SetPeriod(Random::getPeriod(idlePeriodMin, idlePeriodMax));
}

bool cSimpleCreature::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  // The result tells whether the base animation completed, not whether a spell ended.
  if (!actionTimer.Update(dt)) return completed;
  // The flag flips even without an action slot, so such a creature can still make its sound while
  // its look stays the same.
  acting = !acting;
  if (acting) {
    // Without an action slot the look stays; the spell keeps its length.
    if (HasSlot(kSlotAction)) {
      int32_t slot = kSlotAction;
      // A draw below 50 keeps slot 1, and 50 or more takes slot 2. The draw is made only when slot
      // 2 has a sprite, so giving a creature a second action changes how many draws it uses.
      if (HasSlot(kSlotAction2) && Random::get(100) >= 50) slot = kSlotAction2;
      StartSpell(slot);
    }
  } else {
    StartIdleSpell();
  }
  actionTimer.Restart();
  // The sound timer does not belong to this creature, so it stays silent in an action that begins
  // while that timer still runs.
  if (acting && !sound.Empty() && CreatureSoundTimer().IsFinished()) PlaySound(sound.c_str());
  return completed;
}

bool cSimpleCreature::Update(int32_t) {
  return false;
}

void cSimpleCreature::StopAction() {
  acting = false;
  actionTimer.Stop();
  SetCurrentAnimation(kSlotIdle, false);
}

void cSimpleCreature::TakeHighlightFrom(const cObject& owner) {
  SetFlag(kFlagSelected, owner.HasFlag(kFlagSelected));
  SetFlag(kFlagBlinking, owner.HasFlag(kFlagBlinking));
}

// ---------------------------------------------------------------------------
// Clicks and orders

bool cSimpleCreature::OnSelect(int32_t) {
  // A click during an action is swallowed, so the action plays out instead of starting over.
  if (IsEmbedded() || acting || !HasSlot(kSlotAction)) return true;
  // The other way round from the timed action's draw.
  int32_t slot = kSlotAction;
  if (HasSlot(kSlotAction2) && Random::get(100) < 50) slot = kSlotAction2;
  StartSpell(slot);
  actionTimer.Restart();
  // Set by hand so that the next end of the timer flips it to false and starts an idle spell. Left
  // false, the flip would start a second action.
  acting = true;
  return true;
}

bool cSimpleCreature::RequestOperation(bool) {
  // The flag is set after the first order even if no event was sent. The savers do not write it,
  // so it lasts only as long as this object.
  if (!clicked) {
    const char* look = Core::GetAnimationManager()->GetName(GetAnimation(kSlotIdle).GetNameId());
    if (look && GetGameEventManager()) {
      if (std::strcmp(look, kHammerLook) == 0) {
        SendGameEvent(GameEvent(kEventCreatureClickedFirst));
      } else {
        for (const char* armour : kArmourLooks) {
          if (std::strcmp(look, armour) != 0) continue;
          SendGameEvent(GameEvent(kEventCreatureClickedSecond));
          break;
        }
      }
    }
    clicked = true;
  }
  const int32_t current = currentAnimation_;
  // A running reaction is not restarted by further orders, but a reaction does cut a timed action
  // short.
  if (!IsEmbedded() && current != kSlotReaction && current != kSlotReaction2 &&
      HasSlot(kSlotReaction)) {
    int32_t slot = kSlotReaction;
    if (HasSlot(kSlotReaction2) && Random::get(100) >= 50) slot = kSlotReaction2;
    StartSpell(slot);
    actionTimer.Start(0);
    // As after a click, this makes the next end of the timer lead back to idle.
    acting = true;
  }
  return false;
}

bool cSimpleCreature::IsHighlighted() {
  // A free-standing creature shows no highlight. For an embedded one the flags are those copied by
  // TakeHighlightFrom.
  return IsEmbedded() && HasFlag(kFlagSelected | kFlagBlinking);
}

// ---------------------------------------------------------------------------
// Drawing

void cSimpleCreature::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext own = context;
  // The creature's scale replaces the context's scale and is not multiplied with it. The copy
  // keeps the caller's context unchanged.
  own.scaleX = scale;
  own.scaleY = scale;
  cObject::Draw(own);
}

}  // namespace Map

namespace Map {

void cSimpleCreature::DrawAs(const MapDrawContext& context, IntPair at, float objectScale,
                             bool flip) {
  // Four fields are swapped for the owner's and put back after the draw. A return added in between
  // would leave the owner's values in the creature, and savers would then write the wrong
  // mirroring.
  const float x = x_, y = y_, ownScale = objectScale_;
  const bool ownFlip = isFlipX_;
  x_ = static_cast<float>(at.x);
  y_ = static_cast<float>(at.y);
  objectScale_ = objectScale;
  isFlipX_ = flip;
  Draw(context);
  x_ = x;
  y_ = y;
  objectScale_ = ownScale;
  isFlipX_ = ownFlip;
}

}  // namespace Map
