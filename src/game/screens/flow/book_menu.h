#pragma once
// The achievements book (data/menu/achievements.ini), opened from the main
// menu: all 64 achievements as pads in two columns inside a scroll window,
// the most recently earned first and then the rest in table order, a counter
// of the earned ones out of 64, a progress bar, and a scroll bar that moves
// with the pads both ways. Main thread only.
#include <array>

#include "game/rules/progress/achievements.h"
#include "game/screens/hud/dialog.h"

namespace Core {
class UIScrollWnd;
}

namespace Menu {

inline constexpr char kBookFile[] = "data/menu/achievements.ini";
// The scroll window's content is this much taller than its rows of pads.
inline constexpr int kBookContentMargin = 40;

// The achievements in the book's order: the highest unlock number first,
// the ones not earned (unlock number 0) after them in table order.
void SortForBook(std::array<AchievementEntry, kAchievementCount>& entries);

class UIBook : public UIDialog {
 public:
  static UIBook* Create();
  // The dialog base, "AchClose", "ScrollBar" (at the top), "Count",
  // "ProgressBar", "Title", "Front", "ScrollFrame" with one pad per
  // achievement ("AchPad" earned, "AchPadGray" not, each with its
  // "AchText"), "Frame"; named "Book".
  void Load(const char* iniFile, const char* section) override;
  // "ScrollBar" scrolls the pads; the dialog's closing buttons close.
  int OnValueChange(UIWnd* sender, int code) override;
  // "AchClose" starts closing; "ScrollFrame" (the pads scrolled) moves the
  // scroll bar.
  int OnClick(UIWnd* sender) override;

  Core::UIScrollWnd* scrollFrame = nullptr;
  UIWnd* scrollBar = nullptr;
  int earned = 0;
  // The achievements in the order the pads show them.
  AchievementList shown;
};

}  // namespace Menu
