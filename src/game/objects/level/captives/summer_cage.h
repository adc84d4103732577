#pragma once
// The summer cage (type "SummerCage"): a cage of roots holding a captive,
// with a totem on either side. Each fallen totem's event 38 drops the roots
// on its side (the side by x: a totem left of the cage drops the left
// roots; one at the cage's very x counts right), fading them out over
// 500 ms. Only with both sides down is the cage clickable and its order
// offered: a worker hacks it with the axe (kind 2) and 580 ms after the
// first blow it bursts open, sunshine breaks through, its fog area lifts
// and event 42 reports the captive free; it stands open once the opening's
// layer has played. A side already down ignores later hits, so a level
// with a third totem never opens a cage twice. The captive's idle rhythm
// (one to four plays of its first idle, then one of the second) comes from
// the logged stream, so replays keep it. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/level/captives/captives_common.h"
#include "game/objects/subject_object.h"

namespace Map {

class cSummerCage : public captives::cRepairSubject {
 public:
  enum State : int32_t { kClosed = 0, kFreed = 1, kOpening = 2, kOpen = 3 };
  static constexpr int kAnimGround = 0;
  static constexpr int kAnimCage = 1;
  static constexpr int kAnimIdle = 2;
  static constexpr int kAnimIdleVariant = 3;
  static constexpr int kAnimOpeningLayer = 4;
  static constexpr int kAnimLeftRoots = 5;
  static constexpr int kAnimRightRoots = 6;
  static constexpr int kAnimOpening = 7;
  static constexpr int kAnimOpen = 8;
  static constexpr int32_t kRootsFadeMs = 500;
  static constexpr int32_t kOpenDelayMs = 580;

  cSummerCage();

  void RegisterInModel(GameEventManager& events) override;
  // The worked-on object's handling, then a totem's fall (event 38).
  void OnEvent(const GameEvent& event) override;
  // The first idle and its first pause, then the worked-on object's link.
  void AfterLoad() override;
  // The opening's layer steps beside the current slot while it opens.
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  bool IsWorkerOperation() override { return state == kFreed; }
  int EvaluateOrder(bool byPlayer) override;
  // The first blow starts the 580 ms to the opening.
  bool AssignWorker(int32_t workerId) override;
  // The cage opens as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }

  // The roots of one side fall away (once per side).
  void HitSide(bool left);
  // The cage bursts open (only once both sides are down and not yet open).
  void Open();

  cPeriodTimer openTimer;
  int32_t state = kClosed;
  bool leftDown = false;
  bool rightDown = false;
  cPeriodTimer afterOpenTimer;
  cPeriodTimer idleTimer;
  bool idleVariant = false;
  captives::Fade leftFade;
  captives::Fade rightFade;

 private:
  // One side's roots: whole, fading or gone.
  void DrawRoots(const MapDrawContext& context, int slot, bool down, const captives::Fade& fade);
};

}  // namespace Map
