#pragma once
// Map::cStoneMan (type "stoneman"): a statue the workers smash with axes in
// one piece of work (operation kind 2). It stands frozen on the first frame
// of slot 0; 580 ms after a worker arrives (each arrival starts the wait
// again) it breaks: event 27, slot 0 plays its break from the start, and
// when that has run its period the broken statue (slot 1) shows. The
// workers finish their work as usual. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cStoneMan : public cSubjectObject {
 public:
  enum State : int32_t { kStanding = 0, kBroken = 1 };
  static constexpr int32_t kBreakDelayMs = 580;

  // The worked-on object's record or keys, then "flipX".
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The worked-on object's link, the sounds, slot 0 selected and held on
  // its first frame.
  void AfterLoad() override;
  // The break and the broken look when their timers end, the sounds, then
  // the worked-on object's step.
  bool Update(int32_t dt) override;

  // Only while standing.
  int EvaluateOrder(bool byPlayer) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // The sound, and the break 580 ms later.
  bool AssignWorker(int32_t workerId) override;
  // Taken back before he broke, he stands.
  void OnOrderTakenBack() override { breakTimer.Stop(); }
  // Once he has broken.
  bool WorkHasTakenEffect() override { return state == kBroken; }

  cPeriodTimer afterBreakTimer;
  cPeriodTimer breakTimer;
  int32_t state = kStanding;
  ObjectSoundSet stoneManSounds;

 private:
  void Break();
};

}  // namespace Map
