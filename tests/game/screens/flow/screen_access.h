#pragma once
// The screen the flow shows now: the root window's active child.
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"

namespace flow_test {

inline UIWnd* Screen() {
  UIWnd* root = UIGetRootWindow();
  return root ? root->ActiveChild() : nullptr;
}

// The screen shown now when it is a T, else null.
template <class T>
T* ScreenAs() {
  return dynamic_cast<T*>(Screen());
}

}  // namespace flow_test
