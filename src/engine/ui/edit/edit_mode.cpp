/*
 * Lets a developer adjust widgets in place and store the result. EditModeKeys, once installed as
 * the handler, toggles the selected flag on a click and applies arrow keys directly to the
 * window's fields. F2 leads to SaveWindowGeometry, which subtracts the point from PlacementOrigin
 * so that the file gets values relative to the parent, and hands all the edits to WriteLayoutKeys.
 */
#include "engine/ui/edit/edit_mode.h"

#include <string>
#include <vector>

#include "engine/core/app/app_input.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/ui/edit/layout_file.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

namespace {

// The steps of an arrow key, and with Shift held.
constexpr int kStep = 1, kShiftStep = 10;
constexpr uint32_t kKeyF2 = platform::kKeyF1 + 1;

}  // namespace

EditDelta ArrowKeyDelta(uint32_t key) {
  switch (key) {
    case platform::kKeyLeft:
      return {-1, 0};
    case platform::kKeyUp:
      return {0, -1};
    case platform::kKeyRight:
      return {1, 0};
    case platform::kKeyDown:
      return {0, 1};
    default:
      return {};
  }
}

int EditModeKeys(UIWnd* window, uint32_t key, int64_t lParam) {
  if (!window) return 0;
  // A click that misses the window falls through: an unselected window leaves it to others, a
  // selected one swallows it and stays selected.
  if (key == platform::kKeyMouseLeft &&
      window->HitTest(platform::PointX(lParam), platform::PointY(lParam))) {
    window->flags ^= kWndFlagEditSelected;
    return 1;
  }
  if (!window->IsEditSelected()) return 0;
  const int step = appIsKeyHeld(platform::kKeyShift) ? kShiftStep : kStep;
  const EditDelta d = ArrowKeyDelta(key);
  if (d.dx != 0 || d.dy != 0) {
    const bool size = (static_cast<uint64_t>(lParam) & platform::kKeyAltBit) != 0;
    // The references choose position or size once, so one addition serves both. Left with Shift
    // gives -1 * 10: x drops by 10, or xs does when Alt is held.
    int16_t& across = size ? window->xs : window->x;
    int16_t& down = size ? window->ys : window->y;
    across = static_cast<int16_t>(across + d.dx * step);
    down = static_cast<int16_t>(down + d.dy * step);
  } else if (key == kKeyF2) {
    SaveWindowGeometry(window);
    window->flags &= static_cast<uint8_t>(~kWndFlagEditSelected);
  }
  return 1;
}

void InstallUiEditMode() {
  SetUiEditKeysHandler(&EditModeKeys);
}

// The outputs are zeroed before any return, so a caller may ignore the result: subtracting (0, 0)
// leaves an absolute position as it is.
bool PlacementOrigin(const UIWnd& window, int* ox, int* oy) {
  *ox = 0;
  *oy = 0;
  const UIWnd* parent = window.listener;
  // The listener stands for the parent here, so a window whose listener was cleared counts as
  // absolute.
  if (!parent || window.placement == kPlacedAbsolute) return false;
  if (window.placement == kPlacedOffset) {
    *ox = parent->x;
    *oy = parent->y;
    return true;
  }
  // The dock point, as the docked loader computes it.
  const char* F = window.iniFile.c_str();
  const char* S = window.section.c_str();
  // Must stay in step with the docked loader, or a saved window would open somewhere else. -1 is
  // the parent's top edge, 1 its bottom edge, and any other value, a missing key included, its
  // middle.
  const int dockY = GetIniInt(F, S, "dockY", 0);
  *oy = dockY == -1 ? parent->y : dockY == 1 ? parent->y + parent->ys : parent->y + parent->ys / 2;
  *ox = parent->x + parent->xs / 2;
  // For a parent at x 100 with width 400 and a window 80 wide, the origin is 100 + 200 - 40 = 260;
  // a window now at 270 is then saved with x = 10.
  if (GetIniInt(F, S, "center_to_center_x", 0) != 0) *ox -= window.xs / 2;
  return true;
}

bool SaveWindowGeometry(UIWnd* window) {
  if (!window) return false;
  const char* F = window->iniFile.c_str();
  const char* S = window->section.c_str();
  if (window->iniFile.empty() || window->section.empty()) {
    DebugOutPrintf("Window \"%s\" was not loaded from a layout: nothing written",
                   window->GetName().c_str());
    return false;
  }
  int ox = 0, oy = 0;
  PlacementOrigin(*window, &ox, &oy);
  std::vector<LayoutKeyEdit> edits = {{S, "x", std::to_string(window->x - ox)},
                                      {S, "y", std::to_string(window->y - oy)}};
  // Tests the value in the file, not the window's: a size taken from the sprite must not become a
  // fixed one.
  if (GetIniInt(F, S, "xs", 0) != 0) edits.push_back({S, "xs", std::to_string(window->xs)});
  if (GetIniInt(F, S, "ys", 0) != 0) edits.push_back({S, "ys", std::to_string(window->ys)});
  // One call carries all the keys, so the file is read and replaced once.
  return WriteLayoutKeys(F, edits);
}
