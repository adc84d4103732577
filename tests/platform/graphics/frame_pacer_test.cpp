#include "platform/graphics/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A frame loop on a fake clock: each frame takes `renderUs`, then its swap
// either returns at once or waits for the next vertical blank.
struct Simulation {
  uint64_t now = 1000000;
  uint64_t slept = 0;
  int sleeps = 0;
  uint64_t overshootUs = 0;
  platform::FramePacer pacer{[this] { return now; },
                             [this](uint64_t us) {
                               ++sleeps;
                               slept += us;
                               now += us + overshootUs;
                             }};

  // Runs one frame, then `frames` more; returns their mean time per frame in
  // microseconds (the first has no previous frame to be paced after).
  double Run(int frames, uint64_t renderUs, bool swapWaits, uint64_t displayPeriodUs) {
    uint64_t start = now;
    for (int i = 0; i <= frames; ++i) {
      if (i == 1) start = now;
      now += renderUs;
      pacer.BeforeSwap();
      if (swapWaits) now = (now / displayPeriodUs + 1) * displayPeriodUs;
      pacer.AfterSwap();
    }
    return static_cast<double>(now - start) / frames;
  }
};

TEST(FramePacer, SwapsThatDoNotWaitAreHeldToTheRefreshRate) {
  struct Case {
    const char* what;
    int hz;
    uint64_t renderUs, overshootUs;
    bool swapWaits, waitAsked;
    bool sleeps;
    double minFrameUs, maxFrameUs;
  };
  const Case cases[] = {
      {"fast frames, swap returns at once: 60 a second", 60, 2000, 0, false, true, true, 16600,
       16700},
      {"refresh rate unknown counts as 60", 0, 2000, 0, false, true, true, 16600, 16700},
      {"a 144 Hz display", 144, 2000, 0, false, true, true, 6900, 7000},
      {"sleeps that overshoot keep the cadence", 60, 2000, 400, false, true, true, 16600, 17100},
      {"swaps that wait for the display are left alone", 60, 2000, 0, true, true, false, 16600,
       16700},
      {"frames slower than the display are left alone", 60, 25000, 0, false, true, false, 25000,
       25000},
      {"no waiting asked: as fast as the frames go", 60, 2000, 0, false, false, false, 2000, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Simulation sim;
    sim.overshootUs = c.overshootUs;
    sim.pacer.SetRefreshRate(c.hz);
    sim.pacer.SetWaitForDisplay(c.waitAsked);
    const double perFrame = sim.Run(120, c.renderUs, c.swapWaits, sim.pacer.PeriodUs());
    EXPECT_EQ(sim.sleeps > 0, c.sleeps);
    EXPECT_GE(perFrame, c.minFrameUs);
    EXPECT_LE(perFrame, c.maxFrameUs);
  }
}

}  // namespace
