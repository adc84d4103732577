#pragma once
// A food bush (type "FoodBush"): a worker picks its Food ("gatherValue") and
// carries it home; the bush then grows back over "growingPeriod" ms and its
// fruit fades in over 200 ms more, after which it can be picked again. Main
// thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"

namespace Map {

class cFoodBush : public cSubjectObject {
 public:
  enum State : int32_t {
    kReady = 0,
    kHarvested = 1,
    kGrowing = 2,
    kRegrown = 3,
  };
  static constexpr int32_t kRegrowFadeMs = 200;
  static constexpr int kSlotBush = 1;

  // The worked-on object's record or keys, then growingPeriod and
  // gatherValue.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // 4 (under way) unless the bush is ready.
  int32_t GetOperationState() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // Shown while the bush grows back.
  void GetProgress(int32_t& shown, float& fraction, int32_t& extra) override;
  bool IsWorkerOperation() override { return state == kReady || state == kGrowing; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The harvest taken back: the fruit hangs there again.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;

  int32_t state = kReady;
  cPeriodTimer stateTimer;
  int32_t growingPeriod = 10000;
  int32_t resourceKind = kResourceNone;
  int32_t gatherValue = 0;
};

}  // namespace Map
