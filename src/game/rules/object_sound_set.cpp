/*
 * Plays the timed sounds of a map object from ten slots, each with a life timer, a first-sound
 * timer and a repeat timer. Load fills the slots from an ini section, Play sets a slot's timers,
 * and Update advances them and sends due sounds to PlaySoundAt. Position and volume belong to the
 * whole set, not to a slot.
 */
#include "game/rules/object_sound_set.h"

#include <cmath>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "game/rules/game_sounds.h"

namespace {

// Taken off once per Update whatever its dt, so a full volume fades out in about a hundred
// updates.
constexpr float kFadeStep = 0.01f;

// Float to ms for values from data files: outside the int range (or not a
// number) gives the nearest end (0), never undefined behaviour.
int32_t ToMs(float value) {
  if (!(value == value)) return 0;
  // The bound is the largest float below 2^31, so whatever passes both range tests fits the cast.
  if (value >= 2147483520.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Nearest integer, halves to even (the default rounding mode).
int32_t RoundMs(float value) {
  return ToMs(std::nearbyint(value));
}

// The slot of an index above 9 (or below 0): it has no sound, so it never
// changes.
ObjectSoundSlot gNoSlot;

}  // namespace

void ObjectSoundSet::Load(const char* file, const char* sectionKey) {
  if (!file || !*file || !sectionKey || !*sectionKey || !FileExists(file)) return;
  key.Clear();
  key.AppendFormat("%s", sectionKey);
  for (int i = 0; i < kSlotCount; ++i) {
    ObjectSoundSlot& slot = slots[i];
    LabelBuffer name;
    name.AppendFormat("sound%d", i);
    const char* sound = GetIniString(file, sectionKey, name.c_str(), "");
    // An empty text keeps the sound the slot already had, while the values below fall back to 0 or
    // false.
    if (*sound) {
      slot.sound.Clear();
      // Going through "%s" keeps a percent sign in the file's text from being read as a format.
      slot.sound.AppendFormat("%s", sound);
    }
    name.Clear();
    name.AppendFormat("phase%d", i);
    slot.phase = GetIniFloat(file, sectionKey, name.c_str(), 0.0f);
    name.Clear();
    name.AppendFormat("period%d", i);
    slot.period = GetIniFloat(file, sectionKey, name.c_str(), 0.0f);
    name.Clear();
    name.AppendFormat("isCycle%d", i);
    slot.isCycle = GetIniInt(file, sectionKey, name.c_str(), 0) != 0;
    name.Clear();
    name.AppendFormat("isRepeat%d", i);
    slot.isRepeat = GetIniInt(file, sectionKey, name.c_str(), 0) != 0;
    name.Clear();
    name.AppendFormat("absoluteTime%d", i);
    slot.absoluteTime = GetIniInt(file, sectionKey, name.c_str(), 0) != 0;
  }
}

void ObjectSoundSet::Play(int n, int32_t atX, int32_t duration, float speed) {
  if (speed == 0.0f) speed = 1.0f;
  // An index out of range gets the shared empty slot, which the next test turns away because it
  // has no sound.
  ObjectSoundSlot& slot = n >= 0 && n < kSlotCount ? slots[n] : gNoSlot;
  if (!slot.sound.text[0]) return;
  // The position is shared, so slots still running from an earlier Play pan to the new place too.
  x = atX;
  const float d = static_cast<float>(duration);
  if (duration != 0) {
    slot.life.StartPeriod(duration);
    // For a duration of 2000, phase 0.25 sounds after 500 ms. With absoluteTime, phase 300 at
    // speed 2 sounds after 150 ms.
    slot.first.StartPeriod(slot.absoluteTime ? ToMs(slot.phase / speed) : RoundMs(d * slot.phase));
  } else {
    const int32_t firstMs = RoundMs(slot.phase * 1000.0f);
    slot.first.StartPeriod(firstMs);
    // Compared before adding, so the extra second cannot overflow. Phase 0.5 gives a first sound
    // at 500 ms and a life of 1500 ms.
    slot.life.StartPeriod(firstMs > INT32_MAX - 1000 ? INT32_MAX : firstMs + 1000);
  }
  slot.repeat.SetPeriod(slot.absoluteTime ? ToMs(slot.period / speed) : RoundMs(d * slot.period));
}

void ObjectSoundSet::Update(int32_t dt) {
  if (fade) volume = volume - kFadeStep < 0.0f ? 0.0f : volume - kFadeStep;
  for (ObjectSoundSlot& slot : slots) {
    if (slot.life.IsFinished()) continue;
    // Life advances first, so at its end the other two timers are stopped before they are advanced
    // in this step.
    if (slot.life.Update(dt)) {
      slot.first.Stop();
      slot.repeat.Stop();
    }
    if (slot.repeat.Update(dt)) {
      slot.repeat.Restart();
      Sound(slot);
    }
    // Handled after the repeat timer, so a repeat period started by the first sound begins
    // counting in the next update, not in this one.
    if (slot.first.Update(dt)) {
      if (slot.isRepeat) slot.repeat.Restart();
      Sound(slot);
    }
  }
}

void ObjectSoundSet::Sound(const ObjectSoundSlot& slot) const {
  PlaySoundAt(slot.sound.c_str(), x, volume);
}

void ObjectSoundSet::ResetSlot(int n) {
  if (n >= 0 && n < kSlotCount) slots[n] = ObjectSoundSlot();
}

const ObjectSoundSlot* ObjectSoundSet::Slot(int n) const {
  return n >= 0 && n < kSlotCount ? &slots[n] : nullptr;
}

bool ObjectSoundSet::IsActive() const {
  for (const ObjectSoundSlot& slot : slots)
    if (!slot.life.IsFinished()) return true;
  return false;
}
