#pragma once
// The fixed logic step: whatever the frame rate, the game's logic advances in
// whole steps of exactly 25 ms. Frame time collects in an accumulator, capped
// per frame so that a stall is not caught up at once, and each step takes
// 25 ms from it; the remainder waits for the next frame.

inline constexpr int kLogicStepMs = 25;
// The most frame time one frame adds (12 steps; 36 at triple speed).
inline constexpr float kMaxFrameTimeMs = 300.0f;

class LogicStepper {
 public:
  // Input: the frame's time in ms; with triple speed the frame counts three
  // times (added as t, then 2t more). State: the accumulator grows by it,
  // after the cap of 300 ms.
  void AddFrameTime(float frameMs, bool tripleSpeed);
  // State: while the accumulator is not negative, takes 25 ms from it.
  // Output: whether a step is due. Called until false, it leaves the
  // accumulator in [-25, 0).
  bool TakeStep();
  float Accumulator() const { return accumulator_; }
  void SetAccumulator(float ms) { accumulator_ = ms; }

 private:
  float accumulator_ = 0.0f;
};
