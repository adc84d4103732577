#pragma once
// Ice figures only the fire brother thaws: the player's order hands the
// figure to the brother (an IIceThawer found on the map by type), who then
// works on it through the operations queue. The ice man comes back to life
// and stays; the ice stone is thawed, then broken by the workers with a
// blow, and stays broken. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/indirect_subject_object.h"

struct IIceThawer;

namespace Map {

inline constexpr char kNoPathToFireBrother[] = "#NO_PATH_TO_FIRE_BROTHER";
// The frozen ice man's pause between two plays of its idle look.
inline constexpr int32_t kIceManIdleMinMs = 5000;
inline constexpr int32_t kIceManIdleMaxMs = 10000;
// Each stage of the ice stone: the thaw, the cross-fades, the blow, the
// steps between.
inline constexpr int32_t kIceStoneStepMs = 500;
inline constexpr int32_t kIceStoneWorkMs = 1000;

// The first object of type and subType "firebrother" as a thawer; null when
// there is none (or it does not thaw).
IIceThawer* FindFireBrother();

// The ice figures' shared part: the thawer as the actor.
class cIceFigure : public cIndirectSubjectObject {
 public:
  const char* GetEffectName() override { return ""; }
  bool IsActorReady() override;
  void OnStartedByActor() override;
  void PrepareOperation() override { operation.SetAnimationKinds(26, 27, 2); }
  const char* GetWaitingHint() override { return IsActorReady() ? nullptr : kNoPathToFireBrother; }
};

class cIceMan : public cIceFigure {
 public:
  enum Look : int32_t { kFrozen = 0, kThawing = 1, kAlive = 2 };

  // The first look shown still; the first idle pause drawn.
  void AfterLoad() override;
  // The idle look now and then while frozen; after the thaw, alive.
  bool Update(int32_t dt) override;
  // The thaw: its look, "Unice" over the figure and the sound.
  void OnFinished() override;

  bool thawed = false;
  cPeriodTimer idleTimer;
  cPeriodTimer thawTimer;
};

class cIceStone : public cIceFigure {
 public:
  enum Look : int32_t { kFrozenLook = 0, kThawedLook = 1, kBrokenLook = 2 };
  enum State : int32_t { kFrozen = 0, kThawed = 1, kAwaitingBlow = 2, kBroken = 3 };

  bool Update(int32_t dt) override;
  // The current look, then the previous one fading out over it.
  void Draw(const MapDrawContext& context) override;
  // The first look shown still; the light over it when the level has a
  // dome.
  void AfterLoad() override;
  bool IsWorkerOperation() override { return IsActorReady() && stoneState != kBroken; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool AssignWorker(int32_t workerId) override;
  int EvaluateOrder(bool byPlayer) override;
  void OnFinished() override {}
  // The brother's work of 1000 ms, free, queued at the back.
  void StartQueuedOperation(int32_t workerId) override;

  cPeriodTimer stepTimer;
  int32_t stoneState = kFrozen;
  cPeriodTimer thawTimer;
  cPeriodTimer fadeTimer;
  cPeriodTimer breakTimer;
  int32_t fadeAnimation = -1;  // the slot fading out over the current; -1 none

 private:
  // A new look, the old one fading out over it.
  void CrossFadeTo(int32_t look);
};

}  // namespace Map
