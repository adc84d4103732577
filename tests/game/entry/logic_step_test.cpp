// The fixed logic step: how many 25 ms steps a frame runs and what it leaves.
#include "game/entry/logic_step.h"

#include <gtest/gtest.h>

namespace {

TEST(LogicStepper, StepsPerFrameAndRemainder) {
  const struct {
    float start, frame;
    bool tripleSpeed;
    int steps;
    float end;
  } cases[] = {
      // A frame shorter than the remainder runs no step.
      {-25.0f, 24.0f, false, 0, -1.0f},
      // The first frame runs one step even when no time has passed.
      {0.0f, 0.0f, false, 1, -25.0f},
      {-5.0f, 30.0f, false, 2, -25.0f},
      {-10.0f, 16.5f, false, 1, -18.5f},
      // A stall counts as 300 ms: 12 steps, the remainder where it was.
      {-12.5f, 1000.0f, false, 12, -12.5f},
      {-25.0f, 300.0f, false, 12, -25.0f},
      // Triple speed: a 100 ms frame counts 300 ms; the cap applies first.
      {-25.0f, 100.0f, true, 12, -25.0f},
      {-25.0f, 1000.0f, true, 36, -25.0f},
      {-20.0f, 10.0f, true, 1, -15.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.frame << (c.tripleSpeed ? " x3" : ""));
    LogicStepper stepper;
    stepper.SetAccumulator(c.start);
    stepper.AddFrameTime(c.frame, c.tripleSpeed);
    int steps = 0;
    while (stepper.TakeStep()) ++steps;
    EXPECT_EQ(steps, c.steps);
    EXPECT_FLOAT_EQ(stepper.Accumulator(), c.end);
    EXPECT_GE(stepper.Accumulator(), -25.0f);
    EXPECT_LT(stepper.Accumulator(), 0.0f);
  }
}

}  // namespace
