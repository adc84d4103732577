#pragma once
// The ice house (type "icehouse"): a house frozen in ice, set free in two
// pieces of work. The player's first order hands it to the fire brother
// (event 202), whose torch-bearer then thaws it (work of kind 2) while the
// frozen look fades into the thawed one; the thaw ends with event 203 and
// the house offers its repair. The repair is the workers' own (kind 1), the
// thawed look fading into the repaired one under the dust; it ends with
// event 27, and the house is no longer clickable. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/indirect_subject_object.h"

namespace Map {

class cIceHouse : public cIndirectSubjectObject {
 public:
  enum State : int32_t { kFrozen = 0, kThawing = 1, kThawed = 2, kRepairing = 3, kRepaired = 4 };
  enum Look : int32_t { kFrozenLook = 0, kThawedLook = 1, kRepairedLook = 2 };
  // Each seventh of the work the old look loses this much alpha.
  static constexpr int32_t kFadeStep = 36;

  // The first look, still on its first frame.
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  // While thawing or repaired, the old look fades into the next.
  void Draw(const MapDrawContext& context) override;
  bool IsWorkerOperation() override { return IsActorReady() && state != kRepaired; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  const char* GetWaitingHint() override;
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;

  // --- the family's operations ---
  void OnFinished() override;
  const char* GetEffectName() override { return ""; }
  bool IsActorReady() override;
  void OnStartedByActor() override;
  void PrepareOperation() override { operation.SetAnimationKinds(26, 27, 2); }

  cPeriodTimer unfreezeTimer;
  cPeriodTimer fadeTimer;
  int32_t state = kFrozen;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;

 private:
  void StartCrossFade(int32_t workMs);
};

}  // namespace Map
