#pragma once
// The giant of level 10 (type "giant_10lvl") and the tentacles under the fog
// (type "tentacles"): scripted figures that take no orders.
//
// The giant never moves: he is drawn through the offset of his current
// animation slot, which the map record sets so that he appears where he
// enters, and which he shrinks to nothing over about 220 steps while the map
// shakes under his footsteps. He raises his club, opens the quest dialog 101
// (event 20), strikes the great bridge (event 152, once) and, after a pause
// with his animation frozen, walks back the way he came until he is 400
// pixels off his place, where he leaves the map.
//
// The tentacles wait under the fog; once the fog over them is cleared they
// play their leaving animation, fading with it, and stay on the map.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"

namespace Map {

class cGiant_10lvl : public cObject {
 public:
  enum State : int32_t {
    kGone = 0,
    kWalkingIn = 1,
    kRaising = 2,
    kStrikeStart = 3,
    kStriking = 4,
    kPause = 5,
    kWalkingAway = 6,
  };
  static constexpr int kAnimStrike = 0;
  static constexpr int kAnimRaise = 1;
  static constexpr int kAnimWalkIn = 2;
  static constexpr int kAnimWalkAway = 3;
  // The strike's blow falls on this frame of the strike animation.
  static constexpr int32_t kBlowFrame = 19;
  static constexpr int32_t kQuestDialog = 101;
  static constexpr int32_t kFirstFootstepMs = 300;
  static constexpr int32_t kStrikeLeadMs = 50;
  static constexpr int32_t kPauseMs = 3000;
  static constexpr float kWalkOffDistance = 400.0f;

  cGiant_10lvl();

  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void AfterLoad() override;
  void RegisterInModel(GameEventManager&) override {}

  float remainingX = 0.0f, remainingY = 0.0f;
  float stepX = 0.0f, stepY = 0.0f;
  cPeriodTimer footstepTimer;
  bool firstStep = false;
  cPeriodTimer stateTimer;
  cPeriodTimer hitTimer;
  int32_t state = kGone;
  // The blow was struck (event 152 goes out once).
  bool struck = false;

 private:
  void ShowRemaining();
  void StartWalk(int slot);
  // The walk-off reached 400 pixels from his place along the way he walks.
  bool WalkedOff() const;
};

class cTentacles : public cObject {
 public:
  static constexpr int kAnimWaiting = 0;
  static constexpr int kAnimLeaving = 1;

  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
};

}  // namespace Map
