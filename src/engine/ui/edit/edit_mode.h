#pragma once
// The developer edit mode's keys on the widgets (see ui_modes.h for the
// switch): while it is on, a click on a widget marks it as edit-selected
// instead of operating it, the arrow keys move a selected widget by 1 pixel
// (10 with Shift held; with Alt they change its size), and F2 writes its
// position and size back into its section of its layout file and unselects
// it. A selected widget takes every key-up that reaches it.
//
// Main thread only.
#include <cstdint>

class UIWnd;

struct EditDelta {
  int dx = 0, dy = 0;
  bool operator==(const EditDelta&) const = default;
};

// (-1, 0) for Left, (0, -1) Up, (1, 0) Right, (0, 1) Down; (0, 0) for any
// other key.
EditDelta ArrowKeyDelta(uint32_t key);

// The edit-mode key handler of the widgets: 1 when it used the key.
int EditModeKeys(UIWnd* window, uint32_t key, int64_t lParam);
// Makes EditModeKeys the widgets' handler (edit_keys.h). The game's start-up
// calls it once.
void InstallUiEditMode();

// The point the window's file position is measured from, as its layout
// loader placed it (ui_wnd.h): the parent's position, or the parent's dock
// point for the window's "dockY" and "center_to_center_x" keys (with the
// window's current width); (0, 0) for a window placed as its file says or
// without a parent. False for such a window.
bool PlacementOrigin(const UIWnd& window, int* ox, int* oy);

// Writes the window's position, relative to its placement origin, into the
// keys "x" and "y" of its section of its layout file, and its size into "xs"
// and "ys" where the section already has a non-zero value (else the size
// comes from its sprite, and stays so). See layout_file.h for which file is
// written and how. False, with a log line, when nothing was written.
bool SaveWindowGeometry(UIWnd* window);
