#pragma once
// Values read off a timer's progress through a three-point piecewise-linear
// curve: a bump (base, peak, base) for a short swell of a scale or an alpha,
// and the same repeated in series with a pause between runs (pulses,
// blinking). Plain values, updated by their owner with the step in ms.
#include <cstdint>

#include "engine/anim/period_timer.h"

struct cCurveTimer {
  cPeriodTimer timer;
  float x[3] = {0.0f, 0.0f, 0.0f};  // abscissae in timer progress, ascending
  float y[3] = {0.0f, 0.0f, 0.0f};  // values at those abscissae
  bool restartOnEnd = true;         // restart the timer as soon as it completes

  // SetPeriod(period) with the curve (0, base), (0.5, peak), (1, base), and
  // restartOnEnd cleared. Does not start the timer.
  void SetBump(int32_t period, float base, float peak);
  // SetBump over 500 ms, then Restart.
  void StartBump(float base, float peak);
  // The timer's Update, restarting it on completion with restartOnEnd.
  bool Update(int32_t dt);
  // The curve at the timer's progress: y[2] beyond the end, 0.0 before the
  // start (a held count-down timer).
  float GetValue() const;
};

struct cRepeatCurveTimer : cCurveTimer {
  cPeriodTimer pause;   // the wait between two runs
  int32_t runs = 0;     // runs completed in the current series
  int32_t maxRuns = 0;  // runs per series; -1 endless (0 ends after one run, like 1)

  // SetBump(period, base, peak), the pause period and the series length.
  // Does not start.
  void Setup(int32_t period, int32_t maxRuns, int32_t pauseMs, float base, float peak);
  // A new series: the curve restarts and runs counts from 0.
  void Start();
  // Advances the run, or the pause when the run did not end in this call.
  // True only when the last run of a series ends; both timers then stay
  // finished until Start.
  bool Update(int32_t dt);
  bool IsFinished() const { return timer.IsFinished() && pause.IsFinished(); }
};

// The curve (x, y) at progress p; shared by both curve timers.
float EvalCurve(const float x[3], const float y[3], float p);
