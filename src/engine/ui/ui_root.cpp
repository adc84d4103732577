#include "engine/ui/ui_root.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/ui_input.h"
#include "engine/ui/ui_wnd.h"

namespace {

struct RootState {
  UIWnd* root = nullptr;
  int scopeDepth = 0;
  std::vector<UIWnd*> doomed;          // destroyed inside a scope, in order
  std::vector<UIWnd*> referenceLists;  // registered holders, in order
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

void UIForgetInReferenceLists(UIWnd* window) {
  // A holder may be the window itself: its own list is cleared by its owner.
  for (UIWnd* holder : R().referenceLists) {
    if (holder != window) holder->DetachChild(window);
  }
}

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
  UIForgetInReferenceLists(window);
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

void UIRegisterReferenceList(UIWnd* holder) {
  std::vector<UIWnd*>& lists = R().referenceLists;
  if (holder && std::find(lists.begin(), lists.end(), holder) == lists.end()) {
    lists.push_back(holder);
  }
}

void UIUnregisterReferenceList(UIWnd* holder) {
  std::vector<UIWnd*>& lists = R().referenceLists;
  lists.erase(std::remove(lists.begin(), lists.end(), holder), lists.end());
}
