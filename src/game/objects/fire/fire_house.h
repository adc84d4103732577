#pragma once
// The burning house (type "firehouse"): a fire that stays. Put out by the
// well's worker or by rain, it stands burnt (state 1) and takes a repair
// order (kind 1) like any object, showing the dust and cross-fading from
// the burnt look to the repaired one; repaired (state 3) it reports its
// action (27). It never sends events 202 and 203 and is never removed.
// Main thread only.
#include <cstdint>

#include "game/objects/fire/fire.h"

namespace Map {

class cFireHouse : public cFire {
 public:
  enum HouseState : int32_t { kBurning = 0, kBurnt = 1, kRepaired = 3 };
  static constexpr int kAnimRepaired = 2;
  static constexpr int32_t kFadeStep = 36;

  // Rain turns a burning house burnt (the fire's own rain does not run).
  void OnEvent(const GameEvent& event) override;
  bool Update(int32_t dt) override;
  // While the repair runs, the repaired look under the burnt one as it
  // fades.
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool AssignWorker(int32_t workerId) override;
  // The repair's cross-fade stops with the order taken back.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;
  const char* GetEffectName() override { return "FireHouse"; }
  bool WantsWater() const override { return houseState == kBurning && !IsDeleted(); }

  int32_t houseState = kBurning;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;
};

}  // namespace Map
