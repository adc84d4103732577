#pragma once
// The frame timer and the FPS overlay.
#include <cstdint>

// Records the start time (and the previous-frame time).
void InitTimer();
// Milliseconds since InitTimer.
float GetEngineTimeMs();
// Milliseconds since the previous call (the first call: since InitTimer);
// the current time becomes the previous-frame time. Not capped.
float GetFrameTimeMs();

void SetShowFPS(int show);
// Counts frames; after more than 100 frames with a known previous time the
// FPS value is computed and the count starts again.
void UpdateFPS();
float GetFPS();
// UpdateFPS; then, when FPS > 0 and ShowFPS is set, "FPS=%.1f" in a box at
// (10, 10), opaque magenta.
void DrawFPSOverlay();
// Called by the frame end once per frame.
void appDrawOverlay();

// The millisecond clock behind the timer; tests put a fake one in. Null
// restores the monotonic clock.
void SetEngineClock(uint64_t (*clockMs)());
