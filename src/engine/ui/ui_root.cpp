#include "engine/ui/ui_root.h"

#include <utility>
#include <vector>

#include "engine/ui/ui_input.h"
#include "engine/ui/ui_wnd.h"

namespace {

struct RootState {
  UIWnd* root = nullptr;
  int scopeDepth = 0;
  std::vector<UIWnd*> doomed;  // destroyed inside a scope, in order
};

RootState& R() {
  static RootState state;
  return state;
}

void DeleteDoomed() {
  // A destructor may destroy further windows; at depth 0 they go at once,
  // but a destructor that opens a scope of its own queues them here again.
  while (!R().doomed.empty()) {
    std::vector<UIWnd*> batch;
    batch.swap(R().doomed);
    for (UIWnd* window : batch) delete window;
  }
}

}  // namespace

UIWnd* UIGetRootWindow() {
  return R().root;
}

void UISetRootWindow(UIWnd* root) {
  R().root = root;
}

UIDispatchScope::UIDispatchScope() {
  ++R().scopeDepth;
}

UIDispatchScope::~UIDispatchScope() {
  if (--R().scopeDepth == 0) DeleteDoomed();
}

void UIDestroyWindow(UIWnd* window) {
  if (!window || window->destroyPending_) return;
  window->destroyPending_ = true;
  UIRemoveInputTree(window);
  if (R().root == window) R().root = nullptr;
  // The parent may be gone before the window is deleted.
  window->listener = nullptr;
  if (R().scopeDepth > 0) {
    R().doomed.push_back(window);
  } else {
    delete window;
  }
}

int UIPendingDestroyCount() {
  return static_cast<int>(R().doomed.size());
}
