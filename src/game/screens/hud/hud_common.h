#pragma once
// What the in-level dialogs share: the keys their handlers compare against
// and the way they tell their children apart.
#include <cstdint>

#include "engine/core/base/text.h"
#include "engine/ui/ui_wnd.h"

namespace Menu::hud {

inline constexpr uint32_t kEnter = 13, kEscape = 27;

// The window is there and has the name, letter case aside.
inline bool Named(const UIWnd* window, const char* name) {
  return window && CompareNoCase(window->GetName().c_str(), name) == 0;
}

}  // namespace Menu::hud
