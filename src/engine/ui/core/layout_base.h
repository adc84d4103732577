#pragma once
// The common ground of the box and table layouts: windows that place other
// windows of their screen without owning them. A screen makes its windows as
// its own children, adds them to a layout child with AddChild, and the layout
// moves them into place at every addition, at Reset and when it is moved
// with MoveBy. The layout draws nothing of them, updates nothing and passes
// no key or pointer move on: the windows' owner does all of that.
//
// Its child list holds references: the layout never destroys a window it
// arranges, a window destroyed by its owner leaves the layout's list at once
// (ui_root.h), and the windows whose clicks climbed through a destroyed
// layout are left without a listener rather than with a dangling one.
//
// Main thread only.
#include <cstdint>

#include "engine/ui/ui_wnd.h"

namespace Core {

class UILayoutBase : public UIWnd {
 public:
  // Hidden and in state 0 (ignore); LoadChildWindow sets both from the file.
  UILayoutBase();
  // Forgets the arranged windows without destroying them.
  ~UILayoutBase() override;

  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Moves the layout itself only, then arranges: the windows follow the new
  // position rather than the delta.
  int MoveBy(int dx, int dy) override;
  // The clock stands still and nothing is updated.
  int Update(int elapsedMs) override;
  // The window keeps its own font (the base would hand it the layout's),
  // becomes the layout's active child and listener target, and everything is
  // arranged again. Null adds nothing.
  UIWnd* AddChild(UIWnd* window) override;
  // Takes the window out of the list without destroying it (its owner does)
  // and leaves it without a listener when the layout was its listener.
  void RemoveChild(UIWnd* window) override;
  // Arranges.
  void Reset() override;

  // Places the listed windows (up to the first free entry).
  virtual void Arrange() = 0;
};

}  // namespace Core
