/*
 * Checks frame timing, the FPS overlay and the engine version handshake. The timer tests install
 * FakeClock and move gNow by hand, so elapsed times are exact. InitTimer takes its starting point
 * from the clock, so the clock and gNow must be set before it is called.
 */
#include "engine/core/app/app_timer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/app_version.h"
#include "engine/core/app/shell_services.h"
#include "support/test_support.h"

namespace {

uint64_t gNow = 1000;
uint64_t FakeClock() {
  return gNow;
}

struct OverlayRecorder : IShellGraphics {
  std::u16string text;
  int draws = 0;
  void DrawDebugTextBoxed(const char16_t* t, int x, int y, const uint8_t* colour, int h,
                          int v) override {
    ++draws;
    // Copied, so that the later check does not depend on the caller's buffer.
    text = t;
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 0);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(v, -1);
  }
};

TEST(AppTimer, FrameTimesFromTheClock) {
  SetEngineClock(FakeClock);
  gNow = 5000;
  InitTimer();
  gNow = 5016;
  // Reading the engine time leaves the frame mark alone: the frame time below is still the full 16
  // ms.
  EXPECT_EQ(GetEngineTimeMs(), 16.0f);
  EXPECT_EQ(GetFrameTimeMs(), 16.0f);  // the first frame measures from InitTimer
  EXPECT_EQ(GetFrameTimeMs(), 0.0f);   // twice in the same millisecond
  gNow += 300;
  EXPECT_EQ(GetFrameTimeMs(), 300.0f);
  SetEngineClock(nullptr);
}

TEST(AppTimer, FpsOverlayAppearsAfterMoreThan100Frames) {
  OverlayRecorder overlay;
  SetShellGraphics(&overlay);
  SetEngineClock(FakeClock);
  gNow = 0;
  InitTimer();
  SetShowFPS(1);
  gNow = 10;
  int frame = 0;
  // 101 calls give 100 counted frames, one short of what the overlay needs. Each lasts 20 ms,
  // hence 1000 / 20 = 50.0.
  for (; frame < 101; ++frame) {  // the first only sets the previous time
    appDrawOverlay();
    gNow += 20;
  }
  EXPECT_EQ(overlay.draws, 0);
  appDrawOverlay();  // the 101st counted frame
  EXPECT_EQ(overlay.draws, 1);
  EXPECT_EQ(overlay.text, u"FPS=50.0");
  SetShowFPS(0);
  appDrawOverlay();
  EXPECT_EQ(overlay.draws, 1);
  SetShellGraphics(nullptr);
  SetEngineClock(nullptr);
}

TEST(AppVersion, HandshakePrompts) {
  testing_support::MessageBoxRecorder boxes;
  // The flag is global, so an earlier call would otherwise suppress the first prompt.
  appResetEngineInitCalled();
  appCheckEngineInitCalled();
  EXPECT_TRUE(appQVEngineInit(QVENGINE_VERSION));
  appCheckEngineInitCalled();  // called now: no prompt
  // The number holds one byte per part: 0x30204 is shown as 3.2.4.
  EXPECT_FALSE(appQVEngineInit(0x30204));
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(boxes.Requests()[0].caption, "QVEngine version error");
  EXPECT_EQ(boxes.Requests()[0].text,
            "Please call appQVEngineInit(QVENGINE_VERSION); from GameInit()");
  EXPECT_EQ(boxes.Requests()[1].caption, "QVEngine version mismatch");
  EXPECT_EQ(boxes.Requests()[1].text,
            "QVEngine version mismatch: \r\nIncoming version is 3.2.4 while Library version is "
            "2.1.1");
  SetEngineOption(0);
  EXPECT_EQ(GetEngineOption(), 0);
}

}  // namespace
