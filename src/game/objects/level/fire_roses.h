#pragma once
// Two fires of the level built on the well's fire:
// - the fire roses (type "fireroses"): a burning rose bush put out with the
//   well's water like any fire, except that its worker stays; once out
//   (events 27 and 203, passable) the bush shows its roses 1000 ms later
//   and sets up their gathering by itself (200 ms of work, no order needed,
//   tried again each step while the store cannot pay it), the gatherers
//   carrying the roses ("roses_bush") home;
// - the fire torch (type "firetorch"): put out with a spell ("ExorcistSpell"),
//   it reports event 204 once out.
// Put out by workers both stay on the map; rain fades them out as any fire.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/fire/fire.h"

namespace Map {

class cFireRoses : public cFire {
 public:
  static constexpr int kAnimAfterFire = 1;
  static constexpr int kAnimRoses = 2;
  static constexpr int32_t kRosesDelayMs = 1000;
  static constexpr int32_t kGatheringMs = 200;

  const char* GetEffectName() override { return "FireRoses"; }
  // As the fire's, and the worker is held when the put-out ends.
  bool QueueExtinguish(int32_t workerId) override;
  bool AssignWorker(int32_t workerId) override;
  void OnExtinguished() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  cPeriodTimer rosesTimer;
  bool rosesPhase = false;
};

class cFireTorch : public cFire {
 public:
  const char* GetEffectName() override { return "FireTorch"; }
  bool AssignWorker(int32_t workerId) override;
  // Event 204.
  void OnExtinguished() override;
};

}  // namespace Map
