/*
 * Computes a cell for each visible child and moves the child there, starting from the layout's own
 * position. Load reads the grid's keys, and the base class calls Arrange whenever the windows have
 * to be placed again.
 */
#include "engine/ui/core/table_layout.h"

#include <cstdint>

#include "engine/core/files/ini_cache.h"

namespace Core {

namespace {

constexpr int kRightToLeft = 2;

}  // namespace

void UITableLayout::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  stepX = GetIniInt(F, S, "stepX", 0);
  stepY = GetIniInt(F, S, "stepY", 0);
  rows = GetIniInt(F, S, "rows", 0);
  layout = GetIniInt(F, S, "layout", 0);
}

int UITableLayout::Draw() {
  return 0;
}

void UITableLayout::Arrange() {
  // A missing "rows" reads 0, which would divide by zero.
  const int64_t perColumn = rows >= 1 ? rows : 1;
  const int count = GetChildCount();
  auto moveTo = [](UIWnd* w, int64_t cx, int64_t cy) {
    // MoveBy takes a difference, not a target. Going through it also lets a nested layout
    // rearrange its own windows.
    w->MoveBy(static_cast<int>(cx - w->x), static_cast<int>(cy - w->y));
  };
  if (layout == kRightToLeft) {
    // With 5 windows, 2 rows and stepX 100 the first column is at x + 4 / 2 * 100 = x + 200, and
    // the last window lands at x. Hidden windows widen this start but take no cell in the loop.
    int64_t cx = x + (count - 1) / perColumn * stepX, cy = y;
    int64_t k = 0;
    for (int i = 0; i < count; ++i) {
      UIWnd* w = PeekChild(i);
      if (w->IsHidden()) continue;
      moveTo(w, cx, cy);
      if (++k == perColumn) {
        cx -= stepX;
        cy = y;
        k = 0;
      } else {
        cy += stepY;
      }
    }
    return;
  }
  int64_t cx = x, cy = y;
  for (int i = 0; i < count; ++i) {
    UIWnd* w = PeekChild(i);
    if (w->IsHidden()) continue;
    moveTo(w, cx, cy);
    if (i % perColumn != 0) {
      cx += stepX;
      cy = y;
    } else {
      cy += stepY;
    }
  }
}

}  // namespace Core
