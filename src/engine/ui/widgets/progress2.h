#pragma once
// The slider: a bar on a track with a draggable thumb (parts "0" background,
// "1" fill, "2" thumb). A press on it sets the value from the pointer and
// joins the input list, so that the whole drag reaches it until the next
// key-up; the arrow keys of its orientation and the wheel step it by 0.1.
// Changes are reported as value changes with the slider as sender: 256 when
// a drag or step begins, 0 at every move of a drag, 257 when it ends.
//
// Main thread only.
#include <cstdint>

#include "engine/ui/widgets/switch_base.h"

struct TrackRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class UIProgress2 : public UISwitchBase {
 public:
  explicit UIProgress2(bool isVertical = false) : vertical(isVertical) {}
  // Leaves the input list.
  ~UIProgress2() override;

  // The switch's load, then "vertical" (not 0: a vertical slider).
  void Load(const char* iniFile, const char* section) override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Leaves the input list whatever the key; ends a drag or step (257), then
  // releases as a sprite window does.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // While pressed and the left button alone is held, the value follows the
  // pointer (0).
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // One step per call in the direction of the notches (256, then 257).
  int OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) override;
  // Inside the slider or its thumb.
  bool HitTest(int px, int py) override;
  // The state sprite at its own size, then the parts along the track.
  int Draw() override;
  // Clamped to 0..1.
  void SetValue(float newValue) override;
  float GetValue() override { return value; }
  const char* GetTypeName() const override { return "switch"; }

  // The background when it has a sprite for state 1, else the fill under the
  // same test, else the slider.
  TrackRect GetTrackRect() const;
  // The value at the point, clamped into the track; a track of no length
  // keeps the value.
  void SetValueFromPoint(int px, int py);

  float value = 0.0f;
  bool vertical = false;

  static constexpr float kStep = 0.1f;

 private:
  // One step from the keys or the wheel.
  void Step(float delta);
};
