/*
 * Maps a pointer drag, arrow keys and wheel notches to a value from 0 to 1 along a track, and
 * draws the parts to match. A press captures input, so moves keep arriving until OnKeyUp or the
 * destructor releases it. Listeners get a begin, move and end report, each sent after the value
 * has been set. Pointer input and the horizontal drawing share GetTrackRect, which keeps the thumb
 * and the pointer on the same scale.
 */
#include "engine/ui/widgets/progress2.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/bar_parts.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

UIProgress2::~UIProgress2() {
  // A slider destroyed in the middle of a drag is still captured, and the input list must not keep
  // a dead window.
  ReleaseInput();
}

void UIProgress2::Load(const char* file, const char* sectionName) {
  UISwitchBase::Load(file, sectionName);
  vertical = GetIniInt(iniFile.c_str(), section.c_str(), "vertical", 0) != 0;
}

TrackRect UIProgress2::GetTrackRect() const {
  const UIWnd* track = this;
  for (int part : {kBarBackground, kBarFill}) {
    const UIWnd* candidate = part < GetChildCount() ? PeekChild(part) : nullptr;
    // A part without a normal sprite is passed over, so a background that shows nothing leaves the
    // track to the fill.
    if (candidate && candidate->sprites[kWndStateNormal]) {
      track = candidate;
      break;
    }
  }
  return {track->x, track->y, track->x + track->xs, track->y + track->ys};
}

void UIProgress2::SetValueFromPoint(int px, int py) {
  const TrackRect track = GetTrackRect();
  // The rectangle of a window with a negative size runs the other way.
  px = std::clamp(px, std::min(track.left, track.right), std::max(track.left, track.right));
  // std::clamp needs its low bound first, hence the min and max. The division below keeps the
  // signed length: with left 300 and right 100, a pointer at 250 gives -50 / -200 = 0.25.
  py = std::clamp(py, std::min(track.top, track.bottom), std::max(track.top, track.bottom));
  if (vertical) {
    if (track.bottom != track.top) {
      SetValue(1.0f -
               static_cast<float>(py - track.top) / static_cast<float>(track.bottom - track.top));
    }
  } else if (track.right != track.left) {
    SetValue(static_cast<float>(px - track.left) / static_cast<float>(track.right - track.left));
  }
}

bool UIProgress2::HitTest(int px, int py) {
  if (IsHidden()) return false;
  if (UIWnd::HitTest(px, py)) return true;
  // The thumb is tested as well because it can reach past the slider's own rectangle.
  UIWnd* thumb = kBarMarker < GetChildCount() ? PeekChild(kBarMarker) : nullptr;
  return thumb && thumb->HitTest(px, py);
}

int UIProgress2::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden() || state == kWndStateIgnore) return 0;
  if (EffectBlocksInput()) return 1;
  const uint32_t less = vertical ? platform::kKeyDown : platform::kKeyLeft;
  const uint32_t more = vertical ? platform::kKeyUp : platform::kKeyRight;
  if (key == platform::kKeyMouseLeft) {
    if (!PointerInside(lParam)) return 1;
    SetValueFromPoint(platform::PointX(lParam), platform::PointY(lParam));
    // Keys need no capture; a drag does, since the pointer may leave the slider before the button
    // is released.
    CaptureInput();
  } else if (key == less) {
    SetValue(value - kStep);
  } else if (key == more) {
    SetValue(value + kStep);
  } else {
    return 0;
  }
  OnValueChange(this, kValueChangeBegin);
  state = kWndStatePress;
  PlayStateSound(kWndStateActive, kWndStatePress);
  UISwitchBase::OnKeyDown(key, lParam);
  return 1;
}

int UIProgress2::OnKeyUp(uint32_t key, int64_t lParam) {
  // Comes before every early return, so a slider hidden or blocked during a drag still gives up
  // its capture.
  ReleaseInput();
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  if (UIIsEditMode()) return UiEditKeys(this, key, lParam);
  if (state == kWndStatePress) OnValueChange(this, kValueChangeEnd);
  // Skips the switch's release on purpose of effect: that one would select another position, and
  // here the children are parts of one bar.
  UIWndSprite::OnKeyUp(key, lParam);
  return 1;
}

int UIProgress2::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  if (wParam != platform::kMkLButton) return 1;
  if (state == kWndStateIgnore) return 0;
  if (state == kWndStatePress) {
    SetValueFromPoint(platform::PointX(lParam), platform::PointY(lParam));
    OnValueChange(this, kValueChange);
  }
  UIWnd::OnMouseMove(platform::kMkLButton, lParam);
  return 1;
}

int UIProgress2::OnMouseWheel(float notches, uint64_t, int64_t) {
  // The size of the turn is ignored, so 3 notches in one call still add 0.1. At the end of the
  // range nothing is played or reported.
  if (notches > 0.0f && value < 1.0f) Step(kStep);
  if (notches < 0.0f && value > 0.0f) Step(-kStep);
  return 1;
}

void UIProgress2::Step(float delta) {
  PlayStateSound(kWndStateActive, kWndStatePress);
  // The value changes before both reports, so a listener sees the final value in each; from 0.95 a
  // step up gives 1, not 1.05. The state is left alone.
  SetValue(value + delta);
  OnValueChange(this, kValueChangeBegin);
  OnValueChange(this, kValueChangeEnd);
  PlayStateSound(kWndStatePress, kWndStateActive);
}

int UIProgress2::Draw() {
  if (IsHidden()) return 0;
  DrawStateSpriteOwnSize();
  if (vertical) {
    DrawVerticalBar(*this, value);
  } else {
    const TrackRect track = GetTrackRect();
    const int width = track.right - track.left;
    // A track 200 pixels wide at value 0.25 gives a fill of 50 pixels.
    DrawHorizontalParts(*this, track.left, track.top, width,
                        RoundToInt(static_cast<float>(width) * value));
  }
  DrawBounds();
  return 0;
}

void UIProgress2::SetValue(float newValue) {
  value = ClampBarValue(newValue);
}
