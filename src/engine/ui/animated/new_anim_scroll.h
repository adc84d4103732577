#pragma once
// A slider whose thumb slides in ("newAnimScroll"): after "beforeAppearPeriod"
// milliseconds of showing nothing, the thumb slides from 0 to the value over
// 300 ms, input ignored, and the slider then behaves as a plain one. The
// thumb is any widget, loaded from the section named by key "2" and kept at
// index 2 of the child list. A screen that sets the value after loading calls
// Reset to slide to it.
//
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/ui/widgets/progress2.h"

namespace Core {

class UINewAnimScroll : public UIProgress2 {
 public:
  static constexpr int32_t kSlideMs = 300;
  enum Phase : int32_t { kWaiting = 0, kSliding = 1, kShown = 2 };

  // The slider's keys and parts, the thumb in place of part 2, then the wait.
  void Load(const char* iniFile, const char* section) override;
  // Ignored until shown; then the thumb sees the key first.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  void UpdateSelection() override;
  // Inputs: dt in ms. While sliding the value runs from 0 to the target;
  // the wait's end starts the slide (the thumb is reset), the slide's end
  // shows the target. Then the thumb and the slider.
  int Update(int elapsedMs) override;
  // Nothing while waiting; the slider, then the thumb. Result 0.
  int Draw() override;
  // Clamped; the thumb moves to the value (bottom 0, top 1 when vertical).
  void SetValue(float newValue) override;
  // Slides to the current value again.
  void Reset() override;
  void SetState(int newState) override;

  UIWnd* Thumb() const { return PeekChild(2); }

  int32_t phase = kShown;
  cPeriodTimer timer;
  int32_t beforeAppearPeriod = 0;  // ms
  float target = 0;
};

}  // namespace Core
