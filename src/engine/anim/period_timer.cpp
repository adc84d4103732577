#include "engine/anim/period_timer.h"

#include <cstdint>
#include <limits>

namespace {

// A timer left repeating with steps longer than its period drifts further
// each update; its current saturates instead of wrapping round.
int32_t Saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

void cPeriodTimer::Start(int32_t offset) {
  current = IsCountDown() ? Saturate(int64_t{period} - offset) : offset;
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

bool cPeriodTimer::Update(int32_t dt) {
  if (flags & (kFinished | kPaused)) return false;
  if (IsCountDown()) {
    current = Saturate(int64_t{current} - dt);
    if (current > 0) return false;
    if (flags & kRepeat) {
      current = Saturate(int64_t{current} + period);
      return true;
    }
    flags |= kFinished;
    if (!(flags & kHold)) current = period;
    return true;
  }
  current = Saturate(int64_t{current} + dt);
  if (current < period) return false;
  if (flags & kRepeat) {
    current = Saturate(int64_t{current} - period);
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
