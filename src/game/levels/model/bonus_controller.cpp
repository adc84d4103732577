/*
 * Runs the level's bonuses, which are all paid from one shared charge. An event switches a bonus
 * on through Activate, which restarts its timer and takes its cost from the charge; Update moves
 * the timers on and passes each one that ends to OnBonusTimerEnded. Pause and resume set
 * `timeScale`, which stops the bonus and charge timers but not the idle timer. Activate does not
 * ask CanActivate, so whoever sends an activation event has to check first.
 */
#include "game/levels/model/bonus_controller.h"

#include <algorithm>
#include <cstdint>

#include "game/levels/level_controllers.h"
#include "game/levels/model/model_links.h"
#include "game/levels/model/model_names.h"
#include "game/map/map.h"
#include "game/rules/level_balance.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"

namespace Game {

using model::kWorkerKind;
namespace {

// The values index the timers, the `active` flags, kEndEvents and the balance's actPeriod and
// waitPeriod, so the order must be the same in all of them.
enum BonusIndex : int {
  kBonusWorker = 0,
  kBonusSpeed = 1,
  kBonusRespawn = 2,
  kBonusTimeStop = 3,
  kBonusFastGen = 4,
  kBonusMoreResources = 5,
  kBonusFastOperations = 6,
  kBonusGift = 7,
};

// The end event of each bonus; 0 for the bonuses that end without one.
constexpr int kEndEvents[kBonusKindCount] = {0,
                                             kEventSpeedBonusEnded,
                                             0,
                                             kEventTimeStopBonusEnded,
                                             kEventFastGenBonusEnded,
                                             kEventMoreResourcesBonusEnded,
                                             kEventFastOperationsBonusEnded,
                                             0};

bool ValidIndex(int index) {
  return index >= 0 && index < kBonusKindCount;
}

// Charges from events 39 speed the charging by a third each.
constexpr float kChargeSpeedUp = 0.33f;

}  // namespace

cBonusController::cBonusController() {
  chargeTimer.SetFlags(cPeriodTimer::kHold, true);
  // Marked finished from the start, so that no warning comes before a time stop has begun.
  timeStopWarning.SetFlags(cPeriodTimer::kFinished, true);
  idleTimer.SetPeriod(kIdleMs);
  const LevelBalance* balance = GetLevelBalance();
  if (balance) chargeTimer.SetPeriod(balance->BonusMaxTime);
  for (int i = 0; i < kBonusKindCount; ++i) {
    cPeriodTimer& timer = bonusTimers[i];
    timer.SetFlags(cPeriodTimer::kHold, true);
    if (!balance) continue;
    timer.SetPeriod(balance->actPeriod[i]);
    // Puts the timer at its end, so GetBonusTimeFraction gives 1 for a bonus not yet used.
    timer.current = timer.period;
  }
}

void cBonusController::OnEvent(const GameEvent& event) {
  switch (event.id) {
    case kEventPause:
      timeScale = 0.0f;
      break;
    case kEventResume:
      timeScale = 1.0f;
      break;
    case kEventSeidActivated:
      ++charges;
      break;
    case kEventLevelRunning:
      StartCharging();
      break;
    // In this event objectId is compared as a kind of person, not as the id of one.
    case kEventPersonAppeared:
      // A Worker bonus that ended while every worker was busy takes the
      // first Worker that comes home.
      if (active[kBonusWorker] && bonusTimers[kBonusWorker].IsFinished() &&
          static_cast<NameId>(event.objectId) == kWorkerKind) {
        if (IModelWorkers* workers = GetModelWorkers()) workers->RemoveWorker();
        active[kBonusWorker] = 0;
      }
      break;
    case kEventActivateWorkerBonus:
      // Tested before Activate sets the flag. A second Worker bonus during the first spawns nobody
      // and only restarts the time, so one removal at the end is enough.
      if (!active[kBonusWorker])
        if (IWorkersController* workers = GetWorkersController()) workers->SpawnWorkerAtBarn(false);
      Activate(kBonusWorker);
      break;
    case kEventActivateSpeedBonus:
      Activate(kBonusSpeed);
      break;
    case kEventActivateRespawnBonus:
      Activate(kBonusRespawn);
      break;
    case kEventActivateFastGenBonus:
      Activate(kBonusFastGen);
      break;
    case kEventActivateMoreResourcesBonus:
      Activate(kBonusMoreResources);
      break;
    case kEventActivateFastOperationsBonus:
      Activate(kBonusFastOperations);
      break;
    case kEventActivateTimeStopBonus:
      Activate(kBonusTimeStop);
      // Runs kTimeStopWarningMs shorter than the bonus and on the same scaled time, so the warning
      // comes that long before the end.
      timeStopWarning.StartPeriod(bonusTimers[kBonusTimeStop].period - kTimeStopWarningMs);
      break;
    case kEventActivateGiftBonus:
      Activate(kBonusGift);
      GiveGift();
      break;
    default:
      break;
  }
}

void cBonusController::StartCharging() {
  // A charge under way, or standing at its full period, is left alone; a repeated event must not
  // set it back to BonusStartTime.
  if (!chargeTimer.IsFinished() || chargeTimer.current == chargeTimer.period) return;
  const LevelBalance* balance = GetLevelBalance();
  chargeTimer.Start(balance ? balance->BonusStartTime : 0);
  idleTimer.StartPeriod(kIdleMs);
}

void cBonusController::GiveGift() {
  const int kind = Random::getPeriod(kResourceFood, kResourceGold);
  const int amount = Random::getPeriod(5, 10);
  if (ResourceStore* store = GetResourceStore()) {
    ResourceAmounts gift;
    gift[kind] = amount;
    store->AddAll(gift, 0, 0);
  }
  // Sent even without a store or a barn; without the barn the event keeps its default position.
  GameEvent delivered(kEventGiftDelivered);
  if (const cMap* map = GetMap())
    if (const Map::cObject* barn = map->FindByType("building", "barn")) {
      const IntPair at = barn->GetIntPosition();
      delivered.x = at.x;
      delivered.y = at.y;
    }
  delivered.kind = kind;
  delivered.amount = amount;
  SendGameEvent(delivered);
}

void cBonusController::Activate(int index) {
  if (!ValidIndex(index)) return;
  SendGameEvent(GameEvent(kEventBonusActivated));
  idleTimer.StartPeriod(kIdleMs);
  active[index] = 1;
  const LevelBalance* balance = GetLevelBalance();
  // Without a balance the bonus counts as active, but its timer and the charge stay untouched.
  if (!balance) return;
  bonusTimers[index].Restart();
  // The charge drops by the bonus's cost, below 0 when it did not cover it,
  // and charges on from there.
  const int64_t cost = balance->waitPeriod[index];
  // Worked out in 64 bits so that nothing overflows before the clamp. Counting up, a charge of
  // 30000 and a cost of 50000 give -20000.
  const int64_t charge = chargeTimer.IsCountDown()
                             ? int64_t{chargeTimer.period} + cost - chargeTimer.current
                             : int64_t{chargeTimer.current} - cost;
  chargeTimer.current = static_cast<int32_t>(std::clamp<int64_t>(charge, INT32_MIN, INT32_MAX));
  chargeTimer.SetFlags(cPeriodTimer::kFinished, false);
}

void cBonusController::EndBonus(int index, int eventId) {
  SendGameEvent(GameEvent(eventId));
  if (ValidIndex(index)) active[index] = 0;
}

void cBonusController::OnBonusTimerEnded(int index) {
  if (index == kBonusWorker) {
    IModelWorkers* workers = GetModelWorkers();
    // With no free worker the flag stays set, and the next Worker to appear is removed in OnEvent
    // instead.
    if (active[index] && workers && workers->CountFreePersons(kWorkerKind, true) >= 1) {
      workers->RemoveWorker();
      active[index] = 0;
    }
    return;
  }
  // Respawn and Gift have 0 as end event, so their flag is not cleared here; CanActivate goes by
  // the timer and not by the flag.
  if (kEndEvents[index] && active[index]) EndBonus(index, kEndEvents[index]);
}

void cBonusController::Update(int32_t dt) {
  const int32_t scaled = static_cast<int32_t>(static_cast<float>(dt) * timeScale);
  for (int i = 0; i < kBonusKindCount; ++i)
    if (bonusTimers[i].Update(scaled)) OnBonusTimerEnded(i);
  if (timeStopWarning.Update(scaled)) SendGameEvent(GameEvent(kEventTimeStopEnding));
  // Two charges give a speed of 1.66, so a step of 25 ms adds 41 ms to the charge (41.5 cut to a
  // whole number).
  const float speed = static_cast<float>(charges) * kChargeSpeedUp + 1.0f;
  if (chargeTimer.Update(static_cast<int32_t>(speed * (static_cast<float>(dt) * timeScale))))
    chargeTimer.current = chargeTimer.period;
  // Takes the unscaled dt, so a pause does not hold it up.
  if (idleTimer.Update(dt)) SendGameEvent(GameEvent(kEventBonusIdle180s));
}

// A charge exactly equal to the cost is enough, but the bonus's last run must be over.
bool cBonusController::CanActivate(int index) const {
  const LevelBalance* balance = GetLevelBalance();
  return balance && ValidIndex(index) && chargeTimer.current >= balance->waitPeriod[index] &&
         bonusTimers[index].IsFinished();
}

float cBonusController::GetBonusTimeFraction(int index) const {
  if (!ValidIndex(index)) return 1.0f;
  const cPeriodTimer& timer = bonusTimers[index];
  // Avoids a division by zero; such a bonus reads as run out.
  if (timer.period == 0) return 1.0f;
  return static_cast<float>(timer.current) / static_cast<float>(timer.period);
}

float cBonusController::GetChargeFraction(int index) const {
  const LevelBalance* balance = GetLevelBalance();
  if (!balance || !ValidIndex(index) || chargeTimer.period == 0) return 0.0f;
  // The cost as a share of the full charge: 30000 of 120000 gives 0.25.
  return static_cast<float>(balance->waitPeriod[index]) / static_cast<float>(chargeTimer.period);
}

bool cBonusController::IsOffered(int index) const {
  const LevelBalance* balance = GetLevelBalance();
  // A cost of 0 or less takes the bonus out of the level's offer.
  if (!balance || !ValidIndex(index) || balance->waitPeriod[index] <= 0) return false;
  return !(index == kBonusTimeStop && GetPlayerProfile().mode == kGameModeNoTime);
}

void cBonusController::ResetChargePeriod() {
  if (const LevelBalance* balance = GetLevelBalance()) chargeTimer.SetPeriod(balance->BonusMaxTime);
}

void cBonusController::FillCharge() {
  if (const LevelBalance* balance = GetLevelBalance()) chargeTimer.current = balance->BonusMaxTime;
}

// Null as well when the installed bonus controller is of another class.
cBonusController* GetLevelBonusController() {
  return dynamic_cast<cBonusController*>(GetBonusController());
}

}  // namespace Game
