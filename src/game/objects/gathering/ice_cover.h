#pragma once
// Objects under ice that workers break open, then wait beside, until what
// was inside comes out (2400 ms after the work):
// - the ice mask (type "mask"): a heart is freed by a spell (event 193),
//   the workers go, and the mask fades away over 1000 ms and is gone;
// - the ice roses (type "roses_bush"; subType "ice_roses_bush" or
//   "stone_roses_bush" chooses how the cover bursts): the workers go, and
//   the bush sets up its own gathering (the repair's time; collecting takes
//   200 ms), first in the operations queue; its gatherers carry the roses
//   home, where they count for the castle (event 191), and the bush shows
//   itself picked (event 87).
// Breaking costs what the gathering (kind 1) costs. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map {

class cIceCover : public cSubjectObject {
 public:
  static constexpr int32_t kBreakMs = 350;
  static constexpr int32_t kReleaseMs = 2400;
  // What was inside has been taken: the cover fades away this long, then
  // goes.
  static constexpr int32_t kFadeMs = 1000;

  // The worked-on object's record or keys; then the sounds and the two
  // effects (PlaceEffect 0).
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // The worked-on object's keys, the child icons and the sound section.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  // Faded while the object fades away.
  void Draw(const MapDrawContext& context) override;
  // The worked-on object's link, then the first animation.
  void AfterLoad() override;
  bool IsWorkerOperation() override { return frozen; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The ice breaks as its breakers arrive.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  bool frozen = true;
  ObjectSoundSet soundSet;
  cPeriodTimer fadeTimer;
  bool fading = false;
  cPeriodTimer releaseTimer;
  cPeriodTimer breakTimer;

 protected:
  // The section of data/obstacles/sounds.ini.
  virtual const char* SoundKey() const = 0;
  // The two effects; the second may differ with the map file's form.
  virtual const char* EffectName(int slot, bool fromBinary) const = 0;
  // The effect of the bursting cover, or null.
  virtual const char* BurstEffect() const = 0;
  // A worker arrived after the cover broke.
  virtual void OnGathererArrived() {}
  // The workers have waited long enough: what was inside comes out.
  virtual void Release() = 0;
  // The step in which work ended after the cover broke.
  virtual void OnGatheringDone() {}
  // Finished and no longer clickable; effect 1 stops and the cover fades
  // out over kFadeMs, at whose end the update deletes it.
  void FadeAway();

 private:
  void LoadOwn(bool fromBinary);
  // The cover bursts: the broken look, no longer an obstacle, the sparkles
  // off, the sound and the class's burst effect.
  void Burst();
};

class cIceMask : public cIceCover {
 public:
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;

 protected:
  const char* SoundKey() const override { return "Mask"; }
  const char* EffectName(int slot, bool fromBinary) const override;
  const char* BurstEffect() const override { return "IceHeart_blow"; }
  void Release() override;
};

class cIceRoses : public cIceCover {
 public:
  // The collecting effect of the gathering lasts this long.
  static constexpr int32_t kCollectMs = 200;

  // The breaking's cost while frozen; the gathering is free.
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;

 protected:
  const char* SoundKey() const override { return "Roses"; }
  const char* EffectName(int slot, bool) const override;
  const char* BurstEffect() const override;
  void OnGathererArrived() override;
  void Release() override;
  void OnGatheringDone() override;
};

}  // namespace Map
