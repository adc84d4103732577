/*
 * Scrolls a strip of child windows by moving the children themselves and keeping the sum of those
 * moves in an offset. Input handlers turn the mouse into drags for the cKinectScroll base, which
 * reaches the content through the ScrollBy and GetCorrection overrides here. An appearance phase
 * runs from waiting through fading in to shown and gates both input and drawing. The second class
 * is a container that picks its active child by the pointer position.
 */
#include "engine/ui/animated/scroll_wnd.h"

#include "engine/core/files/ini_cache.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "platform/window/input_codes.h"

namespace Core {

namespace {

// The scroll delta along one axis, clamped so that the content stays in
// bounds: never past its start (offset above 0), never past its end when it
// is longer than the window.
int ClampDelta(int delta, int offset, int window, int content) {
  // Moving by 30 from offset -20 would pass the start, so 20 is returned. With window 100, content
  // 300 and offset -190, a delta of -30 becomes -10, which stops at -200. Content that fits the
  // window has no limit at its end.
  if (offset + delta >= 1) return -offset;
  if (window < content && offset + delta + content < window) return window - content - offset;
  return delta;
}

// The move that brings an offset already out of bounds back to the nearer limit, 0 when nothing
// needs correcting.
int Correction(int offset, int window, int content) {
  if (offset > 0) return -offset;
  if (window < content && offset + content < window) return window - content - offset;
  return 0;
}

}  // namespace

void UIScrollWnd::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  horizontal = GetIniInt(F, S, "isHorisontal", 0) > 0 ? 1 : 0;
  keepInBounds = GetIniInt(F, S, "DontMoveOutOfBounds", 0) > 0 ? 1 : 0;
  padXS = GetIniInt(F, S, "padXS", 0);
  padYS = GetIniInt(F, S, "padYS", 0);
  appearDelay = GetIniInt(F, S, "beforeAppearPeriod", 0);
  BeginAppearing();
}

void UIScrollWnd::BeginAppearing() {
  if (appearDelay > 0) {
    appearTimer.StartPeriod(appearDelay);
    appearPhase = kWaiting;
  } else {
    // Without a delay the fade is skipped as well. A timer still running from an earlier start
    // then completes without effect, since Update acts on it in the other two phases only.
    appearPhase = kShown;
  }
}

int UIScrollWnd::OnKeyDown(uint32_t key, int64_t lParam) {
  if (!TakesInput()) return 0;
  // The children see the press first, so a drag begins only if none of them is active afterwards.
  const int result = UIWnd::OnKeyDown(key, lParam);
  if (!ActiveChild() && key == platform::kKeyMouseLeft &&
      HitTest(platform::PointX(lParam), platform::PointY(lParam))) {
    BeginDrag(platform::PointX(lParam), platform::PointY(lParam));
    CaptureInput();
  }
  return result;
}

int UIScrollWnd::OnKeyUp(uint32_t key, int64_t lParam) {
  if (!TakesInput()) return 0;
  if (key == platform::kKeyMouseLeft) {
    EndDrag();
    ReleaseInput();
  }
  return UIWnd::OnKeyUp(key, lParam);
}

int UIScrollWnd::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (!TakesInput()) return 0;
  if (IsDragging()) {
    DragMove(platform::PointX(lParam), platform::PointY(lParam));
  } else {
    SelectChildUnderMouse(this, lParam);
  }
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UIScrollWnd::OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) {
  if (!TakesInput()) return 0;
  if (!IsDragging()) {
    // The wheel is played as a complete small drag from (0, 0): 1.5 notches move the content 60
    // pixels. During a real drag it is left out, as it would replace that drag's starting point.
    const int step = static_cast<int>(notches * kWheelStep);
    BeginDrag(0, 0);
    DragMove(horizontal ? step : 0, horizontal ? 0 : step);
    EndDrag();
  }
  return UIWnd::OnMouseWheel(notches, wParam, lParam);
}

int UIScrollWnd::Start(int delay, int, int) {
  appearDelay = delay;
  Reset();
  return 0;
}

void UIScrollWnd::Reset() {
  BeginAppearing();
  SetHidden(false);
}

int UIScrollWnd::Update(int elapsedMs) {
  if (appearTimer.Update(elapsedMs)) {
    if (appearPhase == kWaiting) {
      appearPhase = kFadingIn;
      appearTimer.StartPeriod(kFadeInMs);
    } else if (appearPhase == kFadingIn) {
      appearPhase = kShown;
      SetAlpha(255);
    }
  }
  // Runs after the phase change above, so the frame that begins the fade already gets its low
  // alpha. Half way through, the alpha is 127.
  if (appearPhase == kFadingIn) SetAlpha(static_cast<int>(appearTimer.GetProgress() * 255.0f));
  cKinectScroll::Update(elapsedMs);
  SpringBack(elapsedMs);
  return UIWnd::Update(elapsedMs);
}

int UIScrollWnd::Draw() {
  if (IsHidden() || appearPhase == kWaiting) return 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  grGetClipRect(&x1, &y1, &x2, &y2);
  grSetClipRect(x, y, x + xs, y + ys);
  UIWnd::Draw();
  // The caller's clip rectangle goes back, or whatever is drawn next would be cut to this window.
  grSetClipRect(x1, y1, x2, y2);
  return 0;
}

void UIScrollWnd::SetValue(float value) {
  // The target offset is the scrollable length times v, negated, and the current offset is taken
  // off to get a delta. With padXS 500, xs 100, offsetX -100 and value 0.25, v is 0.75, the target
  // -300 and the delta -200. Values below 0.01 go right to the end.
  const float v = 1.0f - (value < 0.01f ? 0.0f : value);
  if (horizontal) {
    ScrollBy(static_cast<int>(-static_cast<float>(padXS - xs) * v - static_cast<float>(offsetX)),
             0);
  } else {
    ScrollBy(0,
             static_cast<int>(-static_cast<float>(padYS - ys) * v - static_cast<float>(offsetY)));
  }
}

float UIScrollWnd::GetValue() {
  const int32_t length = horizontal ? padXS - xs : padYS - ys;
  // A strip no longer than the window stands at its start, wherever it was
  // dragged.
  if (length <= 0) return 1.0f;
  // The inverse of SetValue: offset -300 over length 400 gives 0.25.
  return static_cast<float>(horizontal ? offsetX : offsetY) / static_cast<float>(length) + 1.0f;
}

void UIScrollWnd::SetContentSize(int w, int h) {
  padXS = w;
  padYS = h;
}

bool UIScrollWnd::ScrollBy(int dx, int dy) {
  if (keepInBounds) {
    dx = ClampDelta(dx, offsetX, xs, padXS);
    dy = ClampDelta(dy, offsetY, ys, padYS);
  }
  if (horizontal) {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (UIWnd* child = PeekChild(i)) child->MoveBy(dx, 0);
    }
    // The offset must change together with the children, because the limits and GetValue are
    // worked out from it alone.
    offsetX += dx;
  } else {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (UIWnd* child = PeekChild(i)) child->MoveBy(0, dy);
    }
    offsetY += dy;
  }
  // Told even when clamping left nothing to move. A listener that scrolls this window from its
  // handler enters this method again.
  if (listener) listener->OnClick(this);
  return dx != 0 || dy != 0;
}

ScrollPoint UIScrollWnd::GetCorrection() {
  return {Correction(offsetX, xs, padXS), Correction(offsetY, ys, padYS)};
}

int UIWndWithMouseTest::OnMouseMove(uint64_t wParam, int64_t lParam) {
  const int px = platform::PointX(lParam), py = platform::PointY(lParam);
  int found = -1;
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* child = PeekChild(i);
    if (!child || child->IsHidden() || child->state == kWndStateIgnore) continue;
    if (child->HitTest(px, py)) {
      found = i;
      // Where children overlap, the one with the lowest index wins.
      break;
    }
  }
  if (found >= 0) {
    SelectChild(found, 1);
  } else {
    activeChild = -1;
  }
  UIWnd* active = ActiveChild();
  if (active && !active->HitTest(px, py) && active->state == kWndStatePress) {
    active->SetState(kWndStateActive);
  }
  // Hidden and ignored children were passed over in the search, but here the state and the pointer
  // alone decide. The states are settled before the active child gets the move.
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* child = PeekChild(i);
    if (child && (child->state == kWndStateActive || child->state == kWndStatePress) &&
        !child->HitTest(px, py)) {
      child->SetState(kWndStateNormal);
    }
  }
  if (active) active->OnMouseMove(wParam, lParam);
  return 0;
}

int UIWndWithMouseTest::Draw() {
  if (IsHidden()) return 0;
  return UIWnd::Draw();
}

}  // namespace Core
