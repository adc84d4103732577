#pragma once
// Map::cStoneAndSpring (type "evilstone"): a stone over a spring that the
// workers break in one piece of work (operation kind 2). While they work the
// stone (slot 1) fades out over the spring (slot 0); when the work ends the
// stone is gone: event 27, the obstacle freed, the spring's particle effect
// ("effname", first effect slot) started, and after a delay the fog around
// it revealed. A stone of subType "evilstone" carries the "EvilStone" effect
// (second slot) until a worker arrives, and waits 2300 ms before the reveal;
// any other subType has no such effect and reveals after 1 ms.
//
// The stone and the spring are both drawn from their own slots, without
// selecting animations in the draw: the stone's slot is the current one
// while it stands (and the spring's slot steps beside it), the spring's once
// it is gone. Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cStoneAndSpring : public cSubjectObject {
 public:
  // The worked-on object's record or keys, then "isBroken" and "effname";
  // the sounds (under the subType) and the spring's effect.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The worked-on object's link; the stone standing; the "EvilStone" effect
  // and the reveal delay by subType.
  void AfterLoad() override;
  // The stone's fade, the spring's slot, then the worked-on object's step.
  bool Animate(int32_t dt) override;
  // The worked-on object's step, the removal at the end of the work, the
  // reveal, the sounds.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // Not once the stone is gone.
  bool OnSelect(int32_t argument) override;

  int EvaluateOrder(bool byPlayer) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  // The worked-on object's reason; while the work runs, the repair hint.
  const char* GetCantStartHint() override;
  bool IsWorkerOperation() override { return isBroken; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // Event 50 (the subType in its type field), "EvilStone" stopped, the
  // dust, the fade, the sound.
  bool AssignWorker(int32_t workerId) override;
  // The work taken back: the stone stands whole, its own effect again.
  void OnOrderTakenBack() override;

  virtual bool IsBroken() { return isBroken; }

  bool isBroken = true;  // the stone still stands
  cPeriodTimer fadeTimer;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;  // of the stone
  int32_t revealDelay = 1;
  cPeriodTimer revealTimer;
  ObjectSoundSet stoneSounds;
  std::string effname;

 private:
  // The sounds and the spring's effect, after either loader.
  void LoadOwn();
  // The stone gone: event 27, the sound, the obstacle freed, the reveal
  // timed, the spring started, no more clicks.
  void Remove();
};

}  // namespace Map
