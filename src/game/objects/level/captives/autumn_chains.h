#pragma once
// The autumn captive: a deer held by two chains (type "AutumnChains"), each
// anchored in a rock (type "AutumnRock").
//
// A rock takes one order: a worker smashes it with the axe (kind 2); 580 ms
// after the blow it crumbles and sends event 44 with its position only, then
// lies as rubble. The chains hear every event 44 and drop the chain on the
// side of its x (left of the deer's x the left chain, at or right of it the
// right one): the chain falls for its animation's length and then fades out
// over 2000 ms. A chain already hit ignores later events. With both chains
// gone the deer is clickable and the workers feed it berries together
// (kind 2, "DeerEats"); once the feeding ends and the deer's fed look has
// played, the captive spirit shows up, sunshine breaks through, the fog
// area lifts and event 43 reports her free. The deer's idle pauses are
// draws from the logged stream. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/level/captives/captives_common.h"
#include "game/objects/subject_object.h"

namespace Map {

class cAutumnRock : public captives::cRepairSubject {
 public:
  enum State : int32_t { kWhole = 0, kCrumbling = 1, kRubble = 2 };
  static constexpr int kAnimRock = 0;
  static constexpr int kAnimCrumbling = 1;
  static constexpr int kAnimRubble = 2;
  static constexpr int32_t kBlowDelayMs = 580;

  cAutumnRock();

  bool IsWorkerOperation() override { return true; }
  // Taken once: the rock is finished from the order on...
  int EvaluateOrder(bool byPlayer) override;
  // ...until the order is taken back before the blow.
  void OnOrderTakenBack() override;
  bool AssignWorker(int32_t workerId) override;
  // The rock is blown as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }
  bool Update(int32_t dt) override;

  int32_t state = kWhole;
  cPeriodTimer timer;
};

class cAutumnChains : public captives::cRepairSubject {
 public:
  enum State : int32_t { kChained = 0, kUnchained = 1, kFed = 2 };
  // A side's chain.
  enum ChainState : int32_t { kChainOn = 0, kFalling = 1, kFading = 2, kGone = 3 };
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimIdleVariant = 1;
  static constexpr int kAnimEatingStarts = 2;
  static constexpr int kAnimEating = 3;
  static constexpr int kAnimFed = 4;
  static constexpr int kAnimSpirit = 5;
  static constexpr int kAnimFree = 6;
  static constexpr int kAnimRightMoving = 7;
  static constexpr int kAnimRightRest = 8;
  static constexpr int kAnimRightFalling = 9;
  static constexpr int kAnimLeftRest = 10;
  static constexpr int kAnimLeftFalling = 11;
  static constexpr int kAnimRightMoving2 = 12;
  static constexpr int kAnimRightRest2 = 13;
  static constexpr int kAnimLeftRest2 = 14;
  static constexpr int32_t kChainFadeMs = 2000;

  cAutumnChains();

  void RegisterInModel(GameEventManager& events) override;
  // The worked-on object's handling, then a rock's fall (event 44).
  void OnEvent(const GameEvent& event) override;
  // The first idle and its pause (logged), the deer's effect, then the
  // worked-on object's link.
  void AfterLoad() override;
  bool IsWorkerOperation() override { return state == kUnchained; }
  bool TakesWorkersTogether() override { return true; }
  // The feeders carry berries.
  void CallWorkers() override;
  int EvaluateOrder(bool byPlayer) override;
  // The deer starts eating.
  bool AssignWorker(int32_t workerId) override;
  // The deer eats as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }
  // The feeding is over: the fed look.
  bool OnOperationDone() override;
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // The chain of one side falls (once per side).
  void HitSide(bool left);

  int32_t state = kChained;
  int32_t leftState = kChainOn;
  int32_t rightState = kChainOn;
  cPeriodTimer idleTimer;
  bool idleVariant = false;
  captives::Fade leftFade;
  captives::Fade rightFade;

 private:
  // The fall's end starts the fade; the fade's end leaves the side gone.
  void AdvanceSide(int32_t& side, captives::Fade& fade, int32_t dt);
  void IdleEnded();
  void Free();
};

}  // namespace Map
