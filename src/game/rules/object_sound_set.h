#pragma once
// The sounds of a map object that makes noise while it works or acts: up to
// ten timed slots read from a sounds ini file (data/obstacles/sounds.ini,
// data/buildings/sounds.ini, data/person/sounds.ini, ...) under the object's
// key. The object starts a slot when an action begins, often with the work
// time as duration, and advances the set in its update; a started slot
// sounds once after its phase and, with isRepeat, again every period until
// its life ends. A plain value, copied with its owner. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/rules/text_buffers.h"

struct ObjectSoundSlot {
  LineBuffer sound;    // empty: the slot does nothing
  cPeriodTimer life;   // how long the slot stays active
  float phase = 0.0f;  // delay of the first sound (see ObjectSoundSet::Play)
  cPeriodTimer first;
  float period = 0.0f;  // interval of the repeated sounds
  cPeriodTimer repeat;
  bool isCycle = false;  // read and kept; nothing depends on it
  bool isRepeat = false;
  bool absoluteTime = false;  // phase and period in ms instead of fractions
};

class ObjectSoundSet {
 public:
  static constexpr int kSlotCount = 10;

  // The slots of the section `key` of the file: for i = 0..9 "sound" + i,
  // "phase" + i, "period" + i (floats), "isCycle" + i, "isRepeat" + i,
  // "absoluteTime" + i (ints, non-zero true). Nothing for a null or empty
  // file or key, or a file that does not exist; a missing key leaves its
  // field as it was.
  void Load(const char* file, const char* key);

  // Starts slot n (nothing above 9 or for a slot without a sound) at the
  // screen x, for `duration` ms at `speed` (0 counts as 1):
  //   duration d > 0: the slot lives d ms; the first sound comes after
  //     phase / speed ms with absoluteTime, else after d x phase ms;
  //   d = 0: the first sound comes after phase seconds and the slot lives
  //     one second longer than that;
  //   the repeat interval is period / speed ms with absoluteTime, else
  //   d x period ms (0 when d is 0: every update once repeating).
  // Values rounded to the nearest ms (halves to even) or truncated (the
  // speed divisions). The repeat timer is not restarted here.
  void Play(int slot, int32_t x, int32_t duration, float speed);

  // One step of dt ms: with fade the volume drops by 0.01 (not below 0);
  // then for every slot whose life runs: the life advances (its end stops
  // the other two timers), the repeat timer advances (a completed period
  // restarts it and sounds), the first timer advances (its end restarts the
  // repeat timer with isRepeat, and sounds). A sound goes out at the set's
  // volume and the pan of its x, or without a pan for kNoSoundPosition.
  void Update(int32_t dt);

  // The slot back to its constructed state (no sound, timers stopped).
  void ResetSlot(int slot);
  // The slot, or null above 9.
  const ObjectSoundSlot* Slot(int slot) const;
  // Any slot's life runs.
  bool IsActive() const;

  float volume = 1.0f;
  bool fade = false;  // the owner lets its sounds die away
  LineBuffer key;
  int32_t x = 0;  // screen x of the pan; kNoSoundPosition for none
  ObjectSoundSlot slots[kSlotCount];

 private:
  void Sound(const ObjectSoundSlot& slot) const;
};
