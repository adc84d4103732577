#pragma once
// Keeps a window's frames to the display's refresh rate where the swap that
// was asked to wait for the display returns at once (the offscreen and
// virtual displays, some drivers): without it a focused game draws hundreds
// of frames a second and burns whole cores. Each swap is timed; one that came
// back without waiting is followed by a sleep up to one refresh period after
// the previous frame. Swaps that wait, and frames slower than the display,
// are left alone. The game's logic steps do not depend on it.
#include <cstdint>
#include <functional>

namespace platform {

class FramePacer {
 public:
  // Microseconds from a fixed point; a sleep of so many microseconds.
  using Clock = std::function<uint64_t()>;
  using Sleep = std::function<void(uint64_t)>;
  // The steady clock and the thread's own sleep.
  FramePacer();
  FramePacer(Clock clock, Sleep sleep);

  // Pacing applies only while the swaps are asked to wait for the display.
  void SetWaitForDisplay(bool wait) { wait_ = wait; }
  // Frames a second of the display; 0 or less when unknown, taken as 60.
  void SetRefreshRate(int hz);
  uint64_t PeriodUs() const { return periodUs_; }

  // Around every swap of the window.
  void BeforeSwap();
  void AfterSwap();

 private:
  // A swap shorter than this did not wait for the display.
  static constexpr uint64_t kNoWaitUs = 1000;
  Clock clock_;
  Sleep sleep_;
  bool wait_ = true;
  uint64_t periodUs_ = 16667;
  uint64_t swapStart_ = 0;
  bool havePrevious_ = false;
  uint64_t previous_ = 0;  // when the previous frame was let go
};

}  // namespace platform
