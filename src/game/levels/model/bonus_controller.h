#pragma once
// Game::cBonusController: the charge the player earns during a level and the
// eight timed level bonuses it is spent on. It reacts to the activation
// events the HUD's bonus buttons send, applies the bonuses it applies itself
// (an extra worker, a gift of resources) and announces each bonus's end on
// the event bus, so that the objects concerned switch back.
//
//   index  name                   activated by  ends with
//   0      Worker                 134           (the worker goes again)
//   1      Speed                  135           136
//   2      Respawn_bonus_places   139           -
//   3      TimeStop               140           141 (142 600 ms before)
//   4      FastGen                137           138
//   5      More_Resources         143           144
//   6      Fast_Operations        145           146
//   7      Gift                   147           -
//
// The charge timer counts up from BonusStartTime once the level runs (event
// 73) and holds at BonusMaxTime; an activation takes the bonus's WaitPeriod
// off, whatever the charge (CanActivate is the HUD's check), and events 39
// make it grow faster. One controller per level, stepped by the model after
// the workers controller. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/level_services.h"
#include "game/rules/game_event.h"
#include "game/rules/level_files.h"

namespace Game {

class cBonusController : public cObserver, public Map::IBonusCharge {
 public:
  static constexpr int32_t kIdleMs = 180000;
  // Event 142 comes this long before a TimeStop ends.
  static constexpr int32_t kTimeStopWarningMs = 600;

  // With a level balance the charge period is BonusMaxTime and each bonus
  // timer's period (and value) its ActPeriod.
  cBonusController();

  // The events the build subscribes it to: pause and resume, event 39, the
  // level start, a person appearing, and the activations.
  void OnEvent(const GameEvent& event) override;
  // One logic step. Inputs: dt ms, the time scale. State: the bonus timers
  // (their ends clear the flags and send the end events), the TimeStop
  // warning, the charge, the idle timer (not scaled; event 133).
  void Update(int32_t dt);

  // Event 132, the idle timer again, the flag; with a balance the bonus
  // timer restarts and the charge drops by the bonus's WaitPeriod.
  void Activate(int index);
  // Sends the event and clears the bonus's flag.
  void EndBonus(int index, int eventId);

  // A balance exists, the charge covers the bonus's WaitPeriod and the bonus
  // is not running.
  bool CanActivate(int index) const;
  // The bonus timer's value over its period; 1.0 for a period of 0.
  float GetBonusTimeFraction(int index) const;
  // The bonus's WaitPeriod over the charge period (0 without a balance).
  float GetChargeFraction(int index) const;
  // A bonus with a WaitPeriod above 0, except TimeStop in the NoTime mode.
  bool IsOffered(int index) const;
  void ResetChargePeriod();
  // A full charge at once (the bonus respawn sphere).
  void FillCharge() override;

  cPeriodTimer chargeTimer;
  cPeriodTimer bonusTimers[kBonusKindCount];
  uint8_t active[kBonusKindCount] = {};
  cPeriodTimer timeStopWarning;
  int32_t charges = 0;
  cPeriodTimer idleTimer;
  float timeScale = 1.0f;

 private:
  void StartCharging();
  void GiveGift();
  // The end of bonus `index`'s timer.
  void OnBonusTimerEnded(int index);
};

// The level's bonus controller (null while no level or another runs).
cBonusController* GetLevelBonusController();

}  // namespace Game
