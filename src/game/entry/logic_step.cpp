/*
 * Collects capped frame time and pays it out in fixed steps; at exactly 0 one is still due.
 */
#include "game/entry/logic_step.h"

void LogicStepper::AddFrameTime(float frameMs, bool tripleSpeed) {
  const float t = frameMs > kMaxFrameTimeMs ? kMaxFrameTimeMs : frameMs;
  accumulator_ += t;
  if (tripleSpeed) accumulator_ += 2.0f * t;
}

bool LogicStepper::TakeStep() {
  if (accumulator_ < 0.0f) return false;
  accumulator_ -= static_cast<float>(kLogicStepMs);
  return true;
}
