#pragma once
// Floats that move over time: a ramp from a start value to an end value over
// a timer's period (looping or once), and an approach that walks to a target
// in a fixed number of calls. Plain values, updated by their owner.
#include <cstdint>

#include "engine/anim/period_timer.h"

struct cRampTimer {
  cPeriodTimer timer;
  float value = 0.0f;  // the current value
  float start = 0.0f;
  float end = 0.0f;
  float speed = 0.0f;  // value units per ms

  cRampTimer() = default;
  explicit cRampTimer(float initialValue) : value(initialValue) {}

  // A ramp from `from` to `to` over |period| ms; a negative period runs it
  // backwards (from `to` to `from`). value = start. Leaves the finished bit
  // alone: the ramp runs after Restart. A period of 0 has no speed: the
  // value jumps at the completing update instead.
  void Start(int32_t period, float from, float to);
  // The timer's Restart; value = start.
  void Restart();
  // Looping: the value moves by dt x speed while the timer runs; when the
  // period completes the timer restarts and the value is back at start
  // (true). It reaches end only in an update that lands exactly on the end,
  // and that update sets it back.
  bool Update(int32_t dt);
  // Once: as Update, but a completed period leaves the value at end (true)
  // and the timer finished (unless its repeat bit is set).
  bool UpdateOnce(int32_t dt);
};

struct cApproachFloat {
  static constexpr float kSteps = 40.0f;  // calls an approach takes

  float current = 0.0f;
  float target = 0.0f;
  float step = 0.0f;  // per call

  // Both values; step = |target - current| / 40.
  void Init(float from, float to);
  // The step again from the values now held.
  void ResetStep();
  // One move toward the target; true when it is reached.
  bool Step();
};
