/*
 * Measures engine time and frame time from one replaceable millisecond clock and averages the
 * frame rate for an on-screen box. The overlay call runs through DrawFPSOverlay to UpdateFPS,
 * which reads GetEngineTimeMs, so InitTimer has to come first for times to count from the start.
 * All of it shares one static record.
 */
#include "engine/core/app/app_timer.h"

#include <cstdio>

#include "engine/core/app/shell_services.h"
#include "platform/system/clock.h"

namespace {

struct TimerState {
  uint64_t (*clock)() = &platform::MonotonicMs;
  uint64_t start = 0;
  uint64_t previous = 0;
  int showFps = 0;
  float fpsPrevious = 0;
  int fpsFrames = 0;
  float fpsAccumulated = 0;
  float fps = 0;
};

TimerState& Timer() {
  static TimerState state;
  return state;
}

}  // namespace

void SetEngineClock(uint64_t (*clockMs)()) {
  Timer().clock = clockMs ? clockMs : &platform::MonotonicMs;
}

void InitTimer() {
  TimerState& t = Timer();
  t.start = t.previous = t.clock();
}

float GetEngineTimeMs() {
  const TimerState& t = Timer();
  return static_cast<float>(static_cast<int64_t>(t.clock() - t.start));
}

float GetFrameTimeMs() {
  TimerState& t = Timer();
  const uint64_t now = t.clock();
  const auto elapsed = static_cast<int64_t>(now - t.previous);
  t.previous = now;
  return static_cast<float>(elapsed);
}

void SetShowFPS(int show) {
  Timer().showFps = show;
}
float GetFPS() {
  return Timer().fps;
}

void UpdateFPS() {
  TimerState& t = Timer();
  const float now = GetEngineTimeMs();
  // Zero stands for no earlier frame: the first call only stores its time, and a frame stamped 0
  // ms starts no interval.
  if (t.fpsPrevious > 0) {
    ++t.fpsFrames;
    t.fpsAccumulated += now - t.fpsPrevious;
  }
  t.fpsPrevious = now;
  if (t.fpsFrames > 100) {
    // 101 frames over 1616 ms give 101 / 1616 * 1000 = 62.5; a clock that did not advance gives 0,
    // not a division by zero.
    t.fps = t.fpsAccumulated > 0 ? static_cast<float>(t.fpsFrames) / t.fpsAccumulated * 1000.0f : 0;
    t.fpsFrames = 0;
    t.fpsAccumulated = 0;
  }
}

void DrawFPSOverlay() {
  // Frames are counted even with the overlay hidden, so GetFPS stays current.
  UpdateFPS();
  const TimerState& t = Timer();
  if (t.fps <= 0 || !t.showFps) return;
  char text[32];
  std::snprintf(text, sizeof text, "FPS=%.1f", static_cast<double>(t.fps));
  char16_t wide[32];
  size_t i = 0;
  for (; text[i] && i + 1 < sizeof wide / sizeof wide[0]; ++i)
    wide[i] = static_cast<char16_t>(text[i]);
  wide[i] = 0;
  const uint8_t magenta[4] = {255, 0, 255, 255};
  ShellGraphics().DrawDebugTextBoxed(wide, 10, 10, magenta, -1, -1);
}

void appDrawOverlay() {
  DrawFPSOverlay();
}
