#pragma once
// The bar: a value from 0 to 1 shown with a background (the empty part), a
// fill and a marker, its positions "0", "1" and "2" (any may be missing).
// The left button sets the value from the pointer and drags it while held;
// Left and Right step it by 0.1 and repeat every 200 ms while held. Every
// change reports a click with the bar as sender.
//
// Main thread only.
#include <cstdint>

#include "engine/ui/widgets/switch_base.h"

class UIProgress : public UISwitchBase {
 public:
  // The switch's load, then "vertical" (not 0: the fill grows upwards).
  void Load(const char* iniFile, const char* section) override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Ends a key repeat, then releases as a switch does.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // With the left button alone held: the value follows the pointer while
  // pressed, and a click is reported.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Steps a held arrow key (inputs: the elapsed time; changes the value and
  // the repeat anchor; reports a click per step), then updates as a switch.
  int Update(int elapsedMs) override;
  // The bar's state sprite, then the parts cut to the value. Result 0.
  int Draw() override;
  // Clamped to 0..1.
  void SetValue(float newValue) override;
  float GetValue() override { return value; }
  const char* GetTypeName() const override { return "progress"; }

  // The window the horizontal value is measured on: the fill, else the
  // background, else the bar.
  const UIWnd& Body() const;

  float value = 0.0f;
  // The clock when an arrow key went down, negative for Left; 0 while no key
  // repeats.
  int32_t repeatAnchor = 0;
  int32_t vertical = 0;

  static constexpr int kRepeatMs = 200;
  static constexpr float kStep = 0.1f;

 private:
  // The value at the pointer; a bar of no size keeps its value.
  void FollowPointer(int64_t lParam);
  int ReportClick();
};
