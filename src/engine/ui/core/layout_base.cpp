/*
 * Keeps a child list of windows that belong to someone else. Construction registers the list as
 * holding references and destruction undoes that, so the two must stay paired. Adding a window,
 * Reset and MoveBy all end in the subclass's Arrange, while the input handlers and Update return 0
 * without reaching the base.
 */
#include "engine/ui/core/layout_base.h"

#include <utility>

#include "engine/render/fonts/font_manager.h"
#include "engine/ui/ui_root.h"

namespace Core {

UILayoutBase::UILayoutBase() {
  SetHidden(true);
  state = kWndStateIgnore;
  UIRegisterReferenceList(this);
}

UILayoutBase::~UILayoutBase() {
  UIUnregisterReferenceList(this);
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* window = PeekChild(i);
    if (window && window->listener == this) window->listener = nullptr;
  }
  // Emptied here so that the base destructor finds no arranged window in the list.
  ClearChildList();
}

int UILayoutBase::OnKeyDown(uint32_t, int64_t) {
  return 0;
}

int UILayoutBase::OnKeyUp(uint32_t, int64_t) {
  return 0;
}

int UILayoutBase::OnMouseMove(uint64_t, int64_t) {
  return 0;
}

int UILayoutBase::MoveBy(int dx, int dy) {
  x = static_cast<int16_t>(x + dx);
  y = static_cast<int16_t>(y + dy);
  Arrange();
  return 0;
}

int UILayoutBase::Update(int) {
  return 0;
}

UIWnd* UILayoutBase::AddChild(UIWnd* window) {
  if (!window) return nullptr;
  CGraphFont* own = RetainFont(window->font);
  UIWnd* added = UIWnd::AddChild(window);
  // The reference taken before the base call keeps the window's font alive during the swap; it
  // goes back with the pointer, and the font the base put there is released.
  ReleaseFont(std::exchange(window->font, own));
  Arrange();
  return added;
}

void UILayoutBase::RemoveChild(UIWnd* window) {
  if (!window) return;
  DetachChild(window);
  if (window->listener == this) window->listener = nullptr;
}

void UILayoutBase::Reset() {
  Arrange();
}

}  // namespace Core
