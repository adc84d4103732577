#pragma once
// What the screens of the menu flow share: the names and keys their handlers
// compare against, and the layout of the full-screen fade and animation.
#include <cstdint>

#include "engine/core/base/text.h"
#include "engine/ui/ui_wnd.h"

namespace Menu::flow {

inline constexpr uint32_t kEnter = 13, kEscape = 27;
inline constexpr char kFadeName[] = "Fade";
inline constexpr char kClickSound[] = "menu_click";
inline constexpr float kAnimX = 512.0f, kAnimY = 384.0f;
inline constexpr int kScreenWidth = 1024;

// The window is there and has the name, letter case aside.
inline bool Named(const UIWnd* window, const char* name) {
  return window && CompareNoCase(window->GetName().c_str(), name) == 0;
}

}  // namespace Menu::flow
