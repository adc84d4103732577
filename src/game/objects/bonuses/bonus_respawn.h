#pragma once
// Map::cBonusRespawn (type "bonusrespawn"): a sphere a worker harvests.
// Harvesting fills the level's bonus charge at once (event 214); the sphere
// then grows back over its "growingPeriod", drawn frame by frame, shines
// for a second and is ready again.
//
//   state  0 ready -> 1 harvested (the worker works) -> 2 growing
//          (growingPeriod) -> 3 regrown (1000 ms) -> 0 ready
//
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cBonusRespawn : public cSubjectObject {
 public:
  enum State : int32_t { kReady = 0, kHarvested = 1, kGrowing = 2, kRegrown = 3 };
  static constexpr int32_t kRegrownMs = 1000;

  cBonusRespawn() = default;

  // --- cObject / cSubjectObject operations ---
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // 4 (busy) in every state but ready.
  int32_t GetOperationState() override;
  bool Update(int32_t dt) override;
  // While growing, the frame of the growth so far.
  void Draw(const MapDrawContext& context) override;
  // Its sounds and animation 0; the worked-on object's own link step is not
  // run.
  void AfterLoad() override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // Shown while growing.
  void GetProgress(int32_t& shown, float& fraction, int32_t& extra) override;
  bool IsWorkerOperation() override { return state == kReady; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& spend,
                                ResourceAmounts& willGet) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override { return "#BONUS_RESPAWN_HINT"; }
  bool AssignWorker(int32_t workerId) override;
  // The harvest taken back: the sphere is ready again.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;

  int32_t GetState() const { return state; }
  int32_t GetGrowingPeriod() const { return growingPeriod; }
  const cPeriodTimer& GetStateTimer() const { return stateTimer; }
  // The frame the growing sphere shows now (0 for a growing period of 0).
  int32_t GetGrowthFrame();

 private:
  int32_t state = kReady;
  cPeriodTimer stateTimer;
  int32_t growingPeriod = 10000;
  ObjectSoundSet soundSet;
};

}  // namespace Map
