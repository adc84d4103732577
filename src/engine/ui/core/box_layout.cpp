/*
 * Places the visible children of a box in a single row or column. Load reads the three settings
 * after the base keys, and Arrange walks the children in index order with a running 64-bit
 * position, leaving out hidden ones.
 */
#include "engine/ui/core/box_layout.h"

#include <cstdint>

#include "engine/core/files/ini_cache.h"

namespace Core {

namespace {

constexpr int kCentred = 0, kPacked = 1;
constexpr int kAcross = 0, kDown = 1;

}  // namespace

void UIBoxLayout::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  step = GetIniInt(F, S, "step", 0);
  orient = GetIniInt(F, S, "orient", 0);
  layout = GetIniInt(F, S, "layout", 0);
}

int UIBoxLayout::Draw() {
  DrawBounds();
  return 0;
}

void UIBoxLayout::Arrange() {
  const int count = GetChildCount();
  // 64 bits: widths and gaps from a file may add up beyond an int.
  if (layout == kCentred && orient == kAcross) {
    // Starts at minus one gap because each visible child adds its width plus a gap. Widths 30 and
    // 50 with step 10 give -10 + 40 + 60 = 90.
    int64_t width = -static_cast<int64_t>(step);
    for (int i = 0; i < count; ++i) {
      const UIWnd* w = PeekChild(i);
      if (!w->IsHidden()) width += w->xs + static_cast<int64_t>(step);
    }
    // With x 100, xs 200 and that width of 90, the row starts at 100 + 100 - 45 = 155.
    int64_t s = x + xs / 2 - width / 2;
    for (int i = 0; i < count; ++i) {
      UIWnd* w = PeekChild(i);
      if (w->IsHidden()) continue;
      w->x = static_cast<int16_t>(s);
      w->y = y;
      s += w->xs + static_cast<int64_t>(step);
    }
  } else if (layout == kPacked && (orient == kAcross || orient == kDown)) {
    int64_t s = orient == kAcross ? x : y;
    for (int i = 0; i < count; ++i) {
      UIWnd* w = PeekChild(i);
      if (w->IsHidden()) continue;
      if (orient == kAcross) {
        w->MoveBy(static_cast<int>(s - w->x), y - w->y);
        s += w->xs + static_cast<int64_t>(step);
      } else {
        w->MoveBy(x - w->x, static_cast<int>(s - w->y));
        s += w->ys + static_cast<int64_t>(step);
      }
    }
  }
}

}  // namespace Core
