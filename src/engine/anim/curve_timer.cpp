/*
 * Reads values off a three-point curve at a timer's progress. Update moves the timers and GetValue
 * only samples, so owners call Update each step and read afterwards.
 */
#include "engine/anim/curve_timer.h"

float EvalCurve(const float x[3], const float y[3], float p) {
  if (p > 1.0f) return y[2];
  if (!(p >= 0.0f)) return 0.0f;
  for (int i = 0; i < 2; ++i) {
    if (x[i] <= p && p <= x[i + 1]) {
      const float width = x[i + 1] - x[i];
      // A segment of no width (a curve never set up has all x at 0) is a
      // step: the value after it.
      if (width == 0.0f) return y[i + 1];
      // Linear between the two knots: for a bump from 1.0 to 1.2, p = 0.25 is halfway through the
      // first segment and gives 1.1.
      return y[i] + (p - x[i]) / width * (y[i + 1] - y[i]);
    }
  }
  return 0.0f;
}

void cCurveTimer::SetBump(int32_t period, float base, float peak) {
  timer.SetPeriod(period);
  x[0] = 0.0f;
  x[1] = 0.5f;
  x[2] = 1.0f;
  y[0] = base;
  y[1] = peak;
  y[2] = base;
  restartOnEnd = false;
}

void cCurveTimer::StartBump(float base, float peak) {
  SetBump(500, base, peak);
  timer.Restart();
}

bool cCurveTimer::Update(int32_t dt) {
  const bool completed = timer.Update(dt);
  if (completed && restartOnEnd) timer.Restart();
  return completed;
}

float cCurveTimer::GetValue() const {
  return EvalCurve(x, y, timer.GetProgress());
}

void cRepeatCurveTimer::Setup(int32_t period, int32_t maxRunCount, int32_t pauseMs, float base,
                              float peak) {
  SetBump(period, base, peak);
  pause.SetPeriod(pauseMs);
  maxRuns = maxRunCount;
  runs = 0;
}

void cRepeatCurveTimer::Start() {
  timer.Restart();
  runs = 0;
}

bool cRepeatCurveTimer::Update(int32_t dt) {
  // The pause restarts only after a run ends, and its own end starts the next run. With maxRuns 3
  // the first two ends return false and begin a pause; the third returns true and begins none.
  if (timer.Update(dt)) {
    if (restartOnEnd) timer.Restart();
    ++runs;
    if (maxRuns != -1 && runs >= maxRuns) {
      runs = 0;
      return true;
    }
    pause.Restart();
    return false;
  }
  if (pause.Update(dt)) timer.Restart();
  return false;
}
