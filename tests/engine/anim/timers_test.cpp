// Timers, curves, ramps and approaches at the edges their owners rely on:
// overshoot, zero period, count down, hold, pause, series of runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/anim/curve_timer.h"
#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"

namespace {

constexpr uint8_t kRepeat = cPeriodTimer::kRepeat;
constexpr uint8_t kCountDown = cPeriodTimer::kCountDown;
constexpr uint8_t kHold = cPeriodTimer::kHold;
constexpr uint8_t kPaused = cPeriodTimer::kPaused;

TEST(PeriodTimer, EdgeCases) {
  const struct {
    const char* name;
    int32_t period;
    uint8_t flags;  // set before the start
    bool start;     // Start(0), or leave the timer as constructed
    std::vector<int32_t> steps;
    int firstTrue;  // 1-based update that first returns true; 0 for none
    int trues;
    int32_t current;  // after the steps
    bool finished;
    float progress;
  } cases[] = {
      {"new timer never runs", 0, 0, false, std::vector<int32_t>(100, 25), 0, 0, 0, true, 0.0f},
      {"period 0 completes at once", 0, 0, true, {0}, 1, 1, 0, true, 0.0f},
      {"repeat keeps one period of overshoot",
       100,
       kRepeat,
       true,
       {250, 0, 0},
       1,
       2,
       50,
       false,
       0.5f},
      {"count down", 1000, kCountDown, true, std::vector<int32_t>(40, 25), 40, 1, 1000, true, 1.0f},
      {"count down held", 1000, kCountDown | kHold, true, std::vector<int32_t>(40, 25), 40, 1, 0,
       true, 0.0f},
      {"count down repeating",
       100,
       kCountDown | kRepeat,
       true,
       {30, 30, 30, 30},
       4,
       1,
       80,
       false,
       0.8f},
      {"count up held past the end", 1000, kHold, true, std::vector<int32_t>(34, 30), 34, 1, 1020,
       true, 1.02f},
      {"count up back at 0", 1000, 0, true, std::vector<int32_t>(34, 30), 34, 1, 0, true, 0.0f},
      {"paused", 100, kPaused, true, std::vector<int32_t>(10, 50), 0, 0, 0, false, 0.0f},
      {"finished timer stays", 100, 0, true, {100, 100, 100}, 1, 1, 0, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cPeriodTimer timer;
    timer.period = c.period;
    timer.flags |= c.flags;
    if (c.start) timer.Start(0);
    int firstTrue = 0, trues = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      if (timer.Update(c.steps[i])) {
        ++trues;
        if (!firstTrue) firstTrue = static_cast<int>(i) + 1;
      }
    }
    EXPECT_EQ(firstTrue, c.firstTrue);
    EXPECT_EQ(trues, c.trues);
    EXPECT_EQ(timer.current, c.current);
    EXPECT_EQ(timer.IsFinished(), c.finished);
    EXPECT_FLOAT_EQ(timer.GetProgress(), c.progress);
  }
}

TEST(PeriodTimer, StartStopAndResume) {
  cPeriodTimer timer;
  timer.flags |= kCountDown;
  timer.SetPeriod(400);
  EXPECT_EQ(timer.current, 400);  // a count-down period resets current
  EXPECT_TRUE(timer.IsFinished());
  timer.Start(100);
  EXPECT_EQ(timer.current, 300);
  EXPECT_FALSE(timer.IsFinished());

  timer.flags |= kPaused;
  EXPECT_FALSE(timer.Update(1000));
  EXPECT_EQ(timer.current, 300);
  timer.flags &= ~kPaused;
  EXPECT_FALSE(timer.Update(100));
  EXPECT_EQ(timer.current, 200);  // resumed from where it stood

  timer.Stop();
  EXPECT_TRUE(timer.IsFinished());
  EXPECT_FLOAT_EQ(timer.GetProgress(), 1.0f);
  EXPECT_EQ(timer.flags & (kCountDown | kPaused), kCountDown);  // other bits kept

  timer.StartPeriod(50);
  EXPECT_EQ(timer.period, 50);
  EXPECT_EQ(timer.current, 50);
  EXPECT_FALSE(timer.IsFinished());
}

TEST(PeriodTimer, HugeStepsSaturate) {
  cPeriodTimer timer;
  timer.flags |= kRepeat;
  timer.StartPeriod(10);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(timer.Update(INT32_MAX));
  EXPECT_GT(timer.current, 0);  // no wrap to a negative time
}

TEST(CurveTimer, BumpAndCurveEdges) {
  cCurveTimer curve;
  curve.StartBump(1.0f, 2.0f);
  EXPECT_EQ(curve.timer.period, 500);
  EXPECT_FALSE(curve.restartOnEnd);
  const struct {
    int32_t step;
    float value;
    bool completes;
  } steps[] = {{0, 1.0f, false},   {125, 1.5f, false}, {125, 2.0f, false},
               {125, 1.5f, false}, {125, 1.0f, true},  {500, 1.0f, false}};
  for (const auto& s : steps) {
    EXPECT_EQ(curve.Update(s.step), s.completes) << s.step;
    EXPECT_FLOAT_EQ(curve.GetValue(), s.value) << s.step;
  }
  EXPECT_TRUE(curve.timer.IsFinished());  // a bump runs once

  const float x[3] = {0.0f, 0.5f, 1.0f}, y[3] = {3.0f, 7.0f, 5.0f};
  const float flat[3] = {0.0f, 0.0f, 0.0f}, step[3] = {0.0f, 0.0f, 1.0f};
  const struct {
    const float* x;
    float p, value;
  } reads[] = {
      {x, 0.5f, 7.0f},                         // the shared abscissa belongs to the first segment
      {x, 0.75f, 6.0f},                        //
      {x, 1.02f, 5.0f},                        // a held count-up timer past its end: y[2]
      {x, -0.1f, 0.0f},                        // a held count-down timer below 0
      {flat, 0.0f, 7.0f}, {step, 0.0f, 7.0f},  // no width: the value after the step
      {step, 0.5f, 6.0f},
  };
  for (const auto& r : reads) EXPECT_FLOAT_EQ(EvalCurve(r.x, y, r.p), r.value) << r.p;

  cCurveTimer untouched;  // never set up: all x equal, no division by zero
  untouched.timer.StartPeriod(100);
  untouched.Update(50);
  EXPECT_FLOAT_EQ(untouched.GetValue(), 0.0f);
}

TEST(RepeatCurveTimer, SeriesOfRuns) {
  // A 1000 ms swell from 0 to 255 and back, 500 ms apart, in 25 ms steps.
  const struct {
    int32_t maxRuns;
    int firstTrue;  // step that ends the series; 0: none in 300 steps
  } cases[] = {{-1, 0}, {0, 40}, {1, 40}, {2, 100}, {3, 160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxRuns);
    cRepeatCurveTimer pulse;
    pulse.Setup(1000, c.maxRuns, 500, 0.0f, 255.0f);
    EXPECT_TRUE(pulse.IsFinished());
    pulse.Start();
    int firstTrue = 0;
    float peak = 0.0f;
    for (int i = 1; i <= 300 && !firstTrue; ++i) {
      if (pulse.Update(25)) firstTrue = i;
      if (i == 20) peak = pulse.GetValue();
    }
    EXPECT_EQ(firstTrue, c.firstTrue);
    EXPECT_FLOAT_EQ(peak, 255.0f);
    EXPECT_EQ(pulse.IsFinished(), c.firstTrue != 0);
    EXPECT_EQ(pulse.runs, c.maxRuns == -1 ? 5 : 0);  // endless: 7500 ms of 1500 ms runs
  }

  cRepeatCurveTimer pulse;
  pulse.Setup(100, 2, 50, 0.0f, 1.0f);
  pulse.Start();
  for (int i = 0; i < 4; ++i) pulse.Update(25);  // the first run ends
  EXPECT_TRUE(pulse.timer.IsFinished());
  EXPECT_FALSE(pulse.pause.IsFinished());
  EXPECT_EQ(pulse.runs, 1);
  EXPECT_FALSE(pulse.IsFinished());
}

TEST(RampTimer, LoopingOnceBackwardsAndEmpty) {
  const struct {
    const char* name;
    int32_t period;
    float from, to;
    std::vector<float> values;  // after each 250 ms step but the last
    bool once;
    float last;  // after the completing step
  } cases[] = {
      {"forwards", 1000, 0.0f, 1.0f, {0.25f, 0.5f, 0.75f}, false, 0.0f},
      {"forwards once", 1000, 0.0f, 1.0f, {0.25f, 0.5f, 0.75f}, true, 1.0f},
      {"negative period runs backwards", -1000, 0.0f, 1.0f, {0.75f, 0.5f, 0.25f}, false, 1.0f},
      {"backwards once", -1000, 0.0f, 1.0f, {0.75f, 0.5f, 0.25f}, true, 0.0f},
      {"period 0 loops at start", 0, 2.0f, 5.0f, {}, false, 2.0f},
      {"period 0 once ends at end", 0, 2.0f, 5.0f, {}, true, 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cRampTimer ramp(9.0f);
    EXPECT_FLOAT_EQ(ramp.value, 9.0f);
    ramp.Start(c.period, c.from, c.to);
    EXPECT_TRUE(ramp.timer.IsFinished());  // Start does not run it
    EXPECT_FALSE(ramp.Update(250));
    ramp.Restart();
    for (float v : c.values) {
      EXPECT_FALSE(c.once ? ramp.UpdateOnce(250) : ramp.Update(250));
      EXPECT_FLOAT_EQ(ramp.value, v);
    }
    EXPECT_TRUE(c.once ? ramp.UpdateOnce(250) : ramp.Update(250));
    EXPECT_FLOAT_EQ(ramp.value, c.last);
    EXPECT_EQ(ramp.timer.IsFinished(), c.once);
  }
}

TEST(ApproachFloat, ArrivesInFortyCalls) {
  const struct {
    float from, to, step;
    int calls;
  } cases[] = {{0.0f, 100.0f, 2.5f, 40},
               {100.0f, 0.0f, 2.5f, 40},
               {5.0f, 5.0f, 0.0f, 1},
               {0.0f, -20.0f, 0.5f, 40}};
  for (const auto& c : cases) {
    cApproachFloat a;
    a.Init(c.from, c.to);
    EXPECT_FLOAT_EQ(a.step, c.step);
    int calls = 1;
    while (!a.Step() && calls < 100) ++calls;
    EXPECT_EQ(calls, c.calls) << c.from << " to " << c.to;
    EXPECT_EQ(a.current, c.to);
  }
  cApproachFloat a;
  a.Init(0.0f, 10.0f);
  a.Step();
  a.target = 0.25f;
  a.ResetStep();
  EXPECT_FLOAT_EQ(a.step, 0.0f);  // from 0.25 to 0.25
}

}  // namespace
