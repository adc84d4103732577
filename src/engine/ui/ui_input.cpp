/*
 * Turns one input message into handler calls, ending at the first non-zero result.
 * UIDispatchMessage unpacks a raw message and picks a typed dispatch, and each typed dispatch runs
 * through the one template that walks a copy of the input list and then asks the root. The list is
 * a shared vector of pointers it does not own, so a window has to leave it before its memory goes.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>
#include <vector>

#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "platform/window/input_codes.h"

namespace {

// Oldest first; the dispatch asks from the back.
std::vector<UIWnd*>& InputList() {
  // Built on first use, so it is ready whatever the order in which static objects of other files
  // start.
  static std::vector<UIWnd*> list;
  return list;
}

template <class Call>
int Dispatch(Call&& call) {
  // Opened before the snapshot and held until the return, so the root's handler is covered as
  // well.
  UIDispatchScope scope;
  // Handlers may change the list: the windows present now are asked in
  // order, each only while it is still in the list. Destroyed windows leave
  // the list at once and are deleted after the scope, so no address here is
  // reused meanwhile.
  const std::vector<UIWnd*> snapshot(InputList().rbegin(), InputList().rend());
  for (UIWnd* window : snapshot) {
    // With A, B and C added in that order, C is asked first; if it removes B, B fails this test
    // and A is next. A window added by a handler is not in the snapshot and waits for the next
    // message.
    if (!UIIsInputWindow(window)) continue;
    if (const int result = call(window)) return result;
  }
  // Read after the loop, because a handler may have replaced or destroyed the root.
  UIWnd* root = UIGetRootWindow();
  return root ? call(root) : 0;
}

// Goes through the whole storage, not just GetChildCount entries, so children behind a null entry
// leave too.
void RemoveTree(UIWnd* window) {
  UIRemoveInputWindow(window);
  for (int i = 0; i < window->ChildStorageSize(); ++i) {
    if (UIWnd* child = window->PeekChild(i)) RemoveTree(child);
  }
}

}  // namespace

int UIDispatchKeyDown(uint32_t key, int64_t lParam) {
  return Dispatch([&](UIWnd* w) { return w->OnKeyDown(key, lParam); });
}

int UIDispatchKeyUp(uint32_t key, int64_t lParam) {
  return Dispatch([&](UIWnd* w) { return w->OnKeyUp(key, lParam); });
}

int UIDispatchChar(uint32_t code, int64_t lParam) {
  return Dispatch([&](UIWnd* w) { return w->OnChar(code, lParam); });
}

int UIDispatchMouseMove(uint64_t wParam, int64_t lParam) {
  return Dispatch([&](UIWnd* w) { return w->OnMouseMove(wParam, lParam); });
}

int UIDispatchMouseWheel(float notches, uint64_t wParam, int64_t lParam) {
  return Dispatch([&](UIWnd* w) { return w->OnMouseWheel(notches, wParam, lParam); });
}

int UIDispatchMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  switch (message) {
    case platform::kMsgKeyDown:
      return UIDispatchKeyDown(static_cast<uint32_t>(wParam), lParam);
    case platform::kMsgKeyUp:
      return UIDispatchKeyUp(static_cast<uint32_t>(wParam), lParam);
    case platform::kMsgChar:
      return UIDispatchChar(static_cast<uint32_t>(wParam), lParam);
    case platform::kMsgMouseMove:
      return UIDispatchMouseMove(wParam, lParam);
    case platform::kMsgMouseWheel: {
      // The cast to int16_t restores the sign: 0xFF88 is -120 and gives -1.0 notches, while 60
      // gives 0.5.
      const int delta = static_cast<int16_t>(static_cast<uint16_t>((wParam >> 16) & 0xFFFF));
      return UIDispatchMouseWheel(static_cast<float>(delta / 120.0), wParam, lParam);
    }
    default:
      return 0;
  }
}

void UIAddInputWindow(UIWnd* window) {
  if (!window || UIIsInputWindow(window)) return;
  InputList().push_back(window);
}

void UIRemoveInputWindow(UIWnd* window) {
  std::vector<UIWnd*>& list = InputList();
  const auto it = std::find(list.begin(), list.end(), window);
  if (it != list.end()) list.erase(it);
}

void UIRemoveInputTree(UIWnd* window) {
  // With an empty list the walk over the tree is skipped.
  if (window && !InputList().empty()) RemoveTree(window);
}

bool UIIsInputWindow(const UIWnd* window) {
  const std::vector<UIWnd*>& list = InputList();
  return std::find(list.begin(), list.end(), window) != list.end();
}

int UIInputWindowCount() {
  return static_cast<int>(InputList().size());
}
