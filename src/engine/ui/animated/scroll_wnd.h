#pragma once
// The scroll window ("scrollWnd"): a clipped container whose children form a
// strip of content "padXS" x "padYS" long that the player drags along one
// axis ("isHorisontal"), turns with the wheel (40 pixels a notch) or flicks
// so that it glides on; content pulled beyond its ends springs back, unless
// "DontMoveOutOfBounds" keeps it inside at all times. After
// "beforeAppearPeriod" milliseconds it fades in over 300 ms; until it is
// shown it takes no input. Every movement is told to the listener as a click
// of the scroll window (for a scroll bar, say).
//
// The hover container ("wndMouse"): a plain container whose active child
// follows the pointer over its children.
//
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/ui/animated/kinect_scroll.h"
#include "engine/ui/ui_wnd.h"

namespace Core {

class UIScrollWnd : public UIWnd, public cKinectScroll {
 public:
  // Appearance phases.
  static constexpr int32_t kWaiting = 0, kFadingIn = 1, kShown = 2;
  static constexpr int32_t kFadeInMs = 300;
  // Pixels one wheel notch moves the content.
  static constexpr float kWheelStep = 40.0f;

  void Load(const char* iniFile, const char* section) override;
  // A left-button press on the window where no child is active starts a
  // drag, and the window takes the input until the release.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) override;
  // The appear delay becomes `delay`; then as Reset. Result 0.
  int Start(int delay, int unused1, int unused2) override;
  // Starts appearing again (at once without a delay) and shows the window.
  void Reset() override;
  // Inputs: dt in ms. The appearance, the glide, the spring-back, then the
  // window clock and the children.
  int Update(int elapsedMs) override;
  // The children, clipped to the window. Result 0.
  int Draw() override;
  // 1 at the start of the content, 0 at its end.
  void SetValue(float value) override;
  float GetValue() override;

  void SetContentSize(int w, int h);

  bool ScrollBy(int dx, int dy) override;
  ScrollPoint GetCorrection() override;

  int32_t padXS = 0, padYS = 0;
  int32_t offsetX = 0, offsetY = 0;  // 0 at the start, negative towards the end
  uint8_t horizontal = 1;
  uint8_t keepInBounds = 0;
  int32_t appearDelay = 0;
  cPeriodTimer appearTimer;
  int32_t appearPhase = kShown;

 private:
  // Whether input is taken: visible and shown.
  bool TakesInput() const { return !IsHidden() && appearPhase == kShown; }
  void BeginAppearing();
};

class UIWndWithMouseTest : public UIWnd {
 public:
  // The first child under the pointer (skipping hidden children and those in
  // state 0) becomes active, none when no child is under it; children the
  // pointer left return to state 1 (a pressed active one to state 2 first);
  // the active child gets the move. Result 0.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int Draw() override;
};

}  // namespace Core
