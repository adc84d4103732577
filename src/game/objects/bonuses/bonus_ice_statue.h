#pragma once
// Map::cBonusIceStatue (type "bonusicestatue"): a statue a worker breaks.
// One of the first statues broken in a level holds a surprise: the second
// worker assigned draws from the logged stream (a draw above 86 of 0..99
// gives it to that statue), else the third always gets it. A broken statue
// stays on the map: with the surprise it plays its animation 1 and then
// rests on 3 (event 192), without it on 2 (event 130).
//
// The assignment count and whether the surprise was given are the level's,
// shared by all statues; every statue's link resets them. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cBonusIceStatue : public cSubjectObject {
 public:
  // The draw of 0..99 above which the second assignment gets the surprise.
  static constexpr int kSurpriseDrawAbove = 86;

  cBonusIceStatue() = default;

  // --- cObject / cSubjectObject operations ---
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // Always false: a statue stays on the map.
  bool Update(int32_t dt) override;
  // Resets the level's count and starts the sparkles.
  void AfterLoad() override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& spend,
                                ResourceAmounts& willGet) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // Each arrival may draw its surprise.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  bool HasSurprise() const { return hasSurprise; }
  bool IsWorkedOn() const { return workedOn != 0; }
  // The level's shared values.
  static int32_t AssignmentCount() { return assignments_; }
  static bool SurpriseGiven() { return surpriseGiven_; }

 private:
  void LoadSoundsAndSparkles();

  ObjectSoundSet soundSet;
  int32_t workedOn = 0;
  cPeriodTimer statueTimer;
  bool hasSurprise = false;

  static inline int32_t assignments_ = 0;
  static inline bool surpriseGiven_ = false;
};

}  // namespace Map
