/*
 * Moves a float either by elapsed time or by a fixed step per call. A ramp adds dt times a speed
 * computed once in Start, while its timer alone decides when the period is over. On completion
 * both kinds assign an exact value, so rounding errors in the sum do not remain.
 */
#include "engine/anim/interpolators.h"

#include <cmath>
#include <limits>

void cRampTimer::Start(int32_t period, float from, float to) {
  if (period >= 0) {
    timer.SetPeriod(period);
    start = from;
    end = to;
  } else {
    // The smallest int32_t has no positive counterpart, so it becomes the largest period instead.
    timer.SetPeriod(period == std::numeric_limits<int32_t>::min()
                        ? std::numeric_limits<int32_t>::max()
                        : -period);
    start = to;
    end = from;
  }
  value = start;
  speed = timer.period == 0 ? 0.0f : (end - start) / static_cast<float>(timer.period);
}

void cRampTimer::Restart() {
  timer.Restart();
  value = start;
}

bool cRampTimer::Update(int32_t dt) {
  if (!timer.IsFinished()) value += static_cast<float>(dt) * speed;
  if (timer.Update(dt)) {
    timer.Restart();
    value = start;
    return true;
  }
  return false;
}

bool cRampTimer::UpdateOnce(int32_t dt) {
  if (!timer.IsFinished()) value += static_cast<float>(dt) * speed;
  if (timer.Update(dt)) {
    value = end;
    return true;
  }
  return false;
}

void cApproachFloat::Init(float from, float to) {
  current = from;
  target = to;
  ResetStep();
}

void cApproachFloat::ResetStep() {
  step = std::fabs(target - current) / kSteps;
}

bool cApproachFloat::Step() {
  // Snapping within one step prevents overshoot: from 0 to 40 the step is 1, and the 40th call
  // lands.
  if (std::fabs(step) >= std::fabs(current - target)) {
    current = target;
    return true;
  }
  if (current > target) {
    current -= step;
  } else if (current < target) {
    current += step;
  }
  return false;
}
