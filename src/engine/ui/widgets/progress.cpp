/*
 * Turns pointer positions and arrow keys into a value from 0 to 1 and draws a bar cut to that
 * value. The input handlers change the value through SetValue, which clamps it, before they report
 * a click, so a listener reads the new value. A held arrow key leaves a time stamp in
 * repeatAnchor; Update compares it with the clock inherited from the switch and adds the steps
 * that have fallen due.
 */
#include "engine/ui/widgets/progress.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/bar_parts.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

void UIProgress::Load(const char* file, const char* sectionName) {
  UISwitchBase::Load(file, sectionName);
  vertical = GetIniInt(iniFile.c_str(), section.c_str(), "vertical", 0);
}

const UIWnd& UIProgress::Body() const {
  // Parts are loaded in key order without gaps, so the child count alone tells which of them
  // exist.
  const int count = GetChildCount();
  if (count > kBarFill) return *PeekChild(kBarFill);
  if (count > kBarBackground) return *PeekChild(kBarBackground);
  return *this;
}

void UIProgress::FollowPointer(int64_t lParam) {
  const int px = platform::PointX(lParam), py = platform::PointY(lParam);
  if (vertical) {
    // Measured from the bottom of the bar itself, not of Body: with y 100 and ys 200, a pointer at
    // 150 gives 1 - 50 / 200 = 0.75.
    if (ys != 0) SetValue(1.0f - static_cast<float>(py - y) / static_cast<float>(ys));
    return;
  }
  const UIWnd& body = Body();
  if (body.xs != 0) SetValue(static_cast<float>(px - body.x) / static_cast<float>(body.xs));
}

int UIProgress::ReportClick() {
  return listener ? listener->OnClick(this) : 0;
}

int UIProgress::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden() || state == kWndStateIgnore) return 0;
  if (EffectBlocksInput()) return 1;
  switch (key) {
    case platform::kKeyMouseLeft:
      if (!PointerInside(lParam)) return 1;
      FollowPointer(lParam);
      break;
    case platform::kKeyLeft:
      SetValue(value - kStep);
      // The sign carries the direction and the magnitude the start time: Left at clock 1000 stores
      // -1000.
      repeatAnchor = -clock;
      break;
    case platform::kKeyRight:
      SetValue(value + kStep);
      repeatAnchor = clock;
      break;
    default:
      return 0;
  }
  ReportClick();
  state = kWndStatePress;
  PlayStateSound(kWndStateActive, kWndStatePress);
  return 1;
}

int UIProgress::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  if (UIIsEditMode()) return UiEditKeys(this, key, lParam);
  // Cleared before the switch handles the release, or Update would go on stepping after the key is
  // up.
  if (key == platform::kKeyLeft || key == platform::kKeyRight) repeatAnchor = 0;
  return UISwitchBase::OnKeyUp(key, lParam);
}

int UIProgress::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  if (wParam != platform::kMkLButton) return 1;
  if (state == kWndStateIgnore) return 0;
  if (state == kWndStatePress) FollowPointer(lParam);
  ReportClick();
  return 1;
}

int UIProgress::Update(int elapsedMs) {
  if (IsHidden()) return 0;
  if (repeatAnchor != 0) {
    // With Left held since clock 1000 and the clock now at 1450, held is 450 and steps 450 / 200 =
    // 2, negated to -2, so the value falls by 0.2. The anchor becomes -1450, which drops the 50 ms
    // left over.
    const int held = clock - std::abs(repeatAnchor);
    int steps = held / kRepeatMs;
    if (repeatAnchor < 0) steps = -steps;
    if (steps != 0) {
      SetValue(GetValue() + static_cast<float>(steps) * kStep);
      repeatAnchor = repeatAnchor < 0 ? -clock : clock;
      OnClick(this);
    }
  }
  return UISwitchBase::Update(elapsedMs);
}

int UIProgress::Draw() {
  if (IsHidden()) return 0;
  DrawSprite();
  if (vertical) {
    DrawVerticalBar(*this, value);
  } else {
    const UIWnd& body = Body();
    DrawHorizontalParts(*this, body.x, body.y, body.xs,
                        RoundToInt(static_cast<float>(body.xs) * value));
  }
  if (UIIsBoundsMode()) {
    const UIWnd* fillPart = GetChildCount() > kBarFill ? PeekChild(kBarFill) : nullptr;
    const UIWnd* backPart = GetChildCount() > kBarBackground ? PeekChild(kBarBackground) : nullptr;
    // A size of its own wins, then the fill's, then the background's; the member pointer lets one
    // rule serve width and height.
    auto size = [&](int own, int16_t UIWnd::*field) {
      if (own > 0) return own;
      if (fillPart) return static_cast<int>(fillPart->*field);
      return backPart ? static_cast<int>(backPart->*field) : 0;
    };
    grDrawRect(x, y, x + size(xs, &UIWnd::xs), y + size(ys, &UIWnd::ys), kBoundsColour);
  }
  return 0;
}

void UIProgress::SetValue(float newValue) {
  value = ClampBarValue(newValue);
}
