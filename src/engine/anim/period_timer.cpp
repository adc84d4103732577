/*
 * Runs a timer whose count goes up from 0 or down from the period; Update reports each completion,
 * and the flag bits decide what follows it. Sums are made in 64 bits and saturated back to 32.
 */
#include "engine/anim/period_timer.h"

#include <cstdint>

#include "engine/anim/anim_math.h"

void cPeriodTimer::Start(int32_t offset) {
  current = IsCountDown() ? SaturateToInt(int64_t{period} - offset) : offset;
  flags &= ~kFinished;
}

void cPeriodTimer::StartPeriod(int32_t ms) {
  SetPeriod(ms);
  Restart();
}

void cPeriodTimer::Stop() {
  flags |= kFinished;
  current = IsCountDown() ? period : 0;
}

void cPeriodTimer::SetPeriod(int32_t ms) {
  period = ms;
  if (IsCountDown()) current = ms;
}

// A timer left repeating with steps longer than its period drifts further
// each update; its current saturates instead of wrapping round.
bool cPeriodTimer::Update(int32_t dt) {
  if (flags & (kFinished | kPaused)) return false;
  if (IsCountDown()) {
    current = SaturateToInt(int64_t{current} - dt);
    if (current > 0) return false;
    if (flags & kRepeat) {
      // With a period of 100 and 10 left, a step of 25 gives -15 and the repeat leaves 85: the
      // overshoot shortens the next round.
      current = SaturateToInt(int64_t{current} + period);
      return true;
    }
    flags |= kFinished;
    if (!(flags & kHold)) current = period;
    return true;
  }
  current = SaturateToInt(int64_t{current} + dt);
  if (current < period) return false;
  if (flags & kRepeat) {
    current = SaturateToInt(int64_t{current} - period);
    return true;
  }
  flags |= kFinished;
  if (!(flags & kHold)) current = 0;
  return true;
}

float cPeriodTimer::GetProgress() const {
  if (period == 0) return 0.0f;
  return static_cast<float>(current) / static_cast<float>(period);
}
