#include "platform/graphics/frame_pacer.h"

#include <chrono>
#include <thread>

namespace platform {

FramePacer::FramePacer()
    : FramePacer(
          [] {
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
          },
          [](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::SetRefreshRate(int hz) {
  periodUs_ = 1000000 / static_cast<uint64_t>(hz > 0 ? hz : 60);
}

void FramePacer::BeforeSwap() {
  swapStart_ = clock_();
}

void FramePacer::AfterSwap() {
  uint64_t now = clock_();
  const bool waited = now - swapStart_ >= kNoWaitUs;
  if (wait_ && !waited && havePrevious_ && now < previous_ + periodUs_) {
    // The next frame is let go one period after the previous one, not after
    // this sleep's end: a sleep that overshoots does not slow the cadence.
    const uint64_t due = previous_ + periodUs_;
    sleep_(due - now);
    now = due;
  }
  previous_ = now;
  havePrevious_ = true;
}

}  // namespace platform
