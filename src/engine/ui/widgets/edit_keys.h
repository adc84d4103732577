#pragma once
// The edit-mode key handler of the widgets. While the developer edit mode is
// on, the widgets hand their key-ups to it instead of operating (a click
// marks a window for the layout editor, arrows move it, F2 saves it). The
// layout editor installs the handler; until then no key is used.
#include <cstdint>

class UIWnd;

// 1 when the handler used the key on the window.
using UiEditKeysHandler = int (*)(UIWnd* window, uint32_t key, int64_t lParam);

// Null uninstalls; returns the handler installed before.
UiEditKeysHandler SetUiEditKeysHandler(UiEditKeysHandler handler);
// The installed handler's answer, 0 without one.
int UiEditKeys(UIWnd* window, uint32_t key, int64_t lParam);
