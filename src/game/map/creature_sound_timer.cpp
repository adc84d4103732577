/*
 * Keeps the shared timer as a function-local static, built on first use.
 */
#include "game/map/creature_sound_timer.h"

namespace Map {

cPeriodTimer& CreatureSoundTimer() {
  static cPeriodTimer timer;
  return timer;
}

void StepCreatureSoundTimer(int32_t dt) {
  cPeriodTimer& timer = CreatureSoundTimer();
  // Tested before the update, so a period that ends in this step stays finished until the next.
  if (timer.IsFinished()) timer.StartPeriod(kCreatureSoundPeriodMs);
  timer.Update(dt);
}

}  // namespace Map
