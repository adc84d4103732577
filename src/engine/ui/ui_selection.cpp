// Which child is active: by index and direction (keys), under the pointer
// (hover). The active child is in state 2, the others that can be chosen in
// state 1, a pressed one in state 3; children in state 0 are never chosen.
#include <algorithm>
#include <cstdint>

#include "engine/ui/ui_input.h"
#include "engine/ui/ui_wnd.h"
#include "platform/window/input_codes.h"

namespace {

// Hover looks at no more children than this.
constexpr int kHoverChildLimit = 255;

bool IsActiveOrPressed(const UIWnd* w) {
  return w->state == kWndStateActive || w->state == kWndStatePress;
}

}  // namespace

void UIWnd::SelectChild(int index, int direction) {
  const int count = GetChildCount();
  if (count == 0) {
    activeChild = -1;
    return;
  }
  const int current = activeChild;
  if (current >= 0 && current < count) {
    UIWnd* active = PeekChild(current);
    if (index == current) {
      if (active->state == kWndStateNormal) active->SetState(kWndStateActive);
      return;
    }
    if (IsActiveOrPressed(active)) active->SetState(kWndStateNormal);
  }
  if (direction == 0) direction = (index > current) - (index < current);
  // 64 bits: stepping from the ends of the int range must not overflow.
  int64_t k = index;
  bool found = false;
  for (int tries = 0; tries < count; ++tries) {
    k = (count + k % count) % count;
    const UIWnd* child = PeekChild(static_cast<int>(k));
    if (child && child->state == kWndStateNormal) {
      found = true;
      break;
    }
    k += direction;
  }
  if (!found) {
    activeChild = -1;
    return;
  }
  activeChild = static_cast<int>(k);
  if (UIWnd* chosen = PeekChild(activeChild)) chosen->SetState(kWndStateActive);
  UpdateSelection();
}

void UIWnd::SelectChildAt(int64_t point) {
  const int px = platform::PointX(point), py = platform::PointY(point);
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* child = PeekChild(i);
    if (!child || child->state == kWndStateIgnore) continue;
    if (child->HitTest(px, py)) {
      SelectChild(i, 1);
      break;
    }
  }
  UIWnd* active = ActiveChild();
  if (active && !active->HitTest(px, py) && active->state == kWndStatePress) {
    active->state = kWndStateActive;
  }
}

bool SelectChildUnderMouse(UIWnd* parent, int64_t point) {
  if (!parent) return false;
  const int px = platform::PointX(point), py = platform::PointY(point);
  const int before = parent->activeChild;
  UIWnd* const wasActive = parent->ActiveChild();
  const int limit = std::min(parent->GetChildCount(), kHoverChildLimit);
  bool hit = false;
  for (int i = 0; i < limit; ++i) {
    UIWnd* child = parent->PeekChild(i);
    if (!child || child->state == kWndStateIgnore) continue;
    if (child->HitTest(px, py)) {
      parent->SelectChild(i, 1);
      hit = true;
      break;
    }
  }
  if (!hit) parent->activeChild = -1;
  // A pressed button the pointer left is released to active first (and then
  // to normal below), also when the pointer left every child.
  UIWnd* pressed = parent->ActiveChild() ? parent->ActiveChild() : wasActive;
  if (pressed && pressed->listener == parent && !pressed->HitTest(px, py) &&
      pressed->state == kWndStatePress) {
    pressed->SetState(kWndStateActive);
  }
  const int end = std::min(parent->GetChildCount(), kHoverChildLimit);
  for (int i = 0; i < end; ++i) {
    UIWnd* child = parent->PeekChild(i);
    if (child && IsActiveOrPressed(child) && !child->HitTest(px, py)) {
      child->SetState(kWndStateNormal);
    }
  }
  parent->UpdateSelection();
  return parent->activeChild != before;
}
