/*
 * Builds the achievements dialog from its ini file and keeps its scroll bar and pads in step. Load
 * copies the achievement table, counts and sorts the copy, then creates the windows and one pad
 * per entry. Afterwards the two handlers mirror each other: OnValueChange carries the bar's value
 * to the pads, and OnClick carries the pads' value back to the bar.
 */
#include "game/screens/flow/book_menu.h"

#include <algorithm>

#include "engine/core/base/text.h"
#include "engine/ui/animated/scroll_wnd.h"
#include "engine/ui/screen_layout.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/flow_common.h"

namespace Menu {

using flow::Named;

namespace {

// "AchClose" is not among these; OnClick handles it by itself.
bool IsCloser(const UIWnd* sender) {
  return Named(sender, "DialogYes") || Named(sender, "DialogNo") || Named(sender, "DialogCancel");
}

}  // namespace

void SortForBook(std::array<AchievementEntry, kAchievementCount>& entries) {
  // The sort must be stable because all unearned entries tie at 0 and have to keep their table
  // order: unlock numbers 0, 2, 0, 5 become 5, 2, 0, 0.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const AchievementEntry& a, const AchievementEntry& b) {
                     return a.unlockNumber > b.unlockNumber;
                   });
}

UIBook* UIBook::Create() {
  auto* book = new UIBook;
  book->Load(kBookFile, "Main");
  return book;
}

void UIBook::Load(const char* iniFile, const char* sectionName) {
  LoadDialog(iniFile, sectionName, "");
  shown.Init();
  earned = 0;
  if (const AchievementTable* achievements = GetAchievementTable()) {
    achievements->CopyToList(shown);
    earned = static_cast<int>(
        std::count_if(shown.entries.begin(), shown.entries.end(),
                      [](const AchievementEntry& entry) { return entry.unlockNumber > 0; }));
  }
  // Must come before the pads are made, since pad m shows entry m.
  SortForBook(shown.entries);
  GetPlayerProfile();

  LoadChildWindow(this, iniFile, "AchClose", 1);
  scrollBar = LoadChildWindow(this, iniFile, "ScrollBar", 1);
  if (scrollBar) scrollBar->SetValue(1.0f);
  if (UIWnd* count = LoadChildWindow(this, iniFile, "Count", 1))
    count->SetTextF("%d/%d", earned, kAchievementCount);
  // Both counts are cast because an integer division would give 0 until everything is earned; 16
  // of 64 gives 0.25.
  if (UIWnd* progress = LoadChildWindow(this, iniFile, "ProgressBar", 1))
    progress->SetValue(static_cast<float>(earned) / static_cast<float>(kAchievementCount));
  LoadChildWindow(this, iniFile, "Title", 1);
  LoadChildWindow(this, iniFile, "Front", 1);
  // A "ScrollFrame" of another class still shows, but holds no pads.
  scrollFrame = dynamic_cast<Core::UIScrollWnd*>(LoadChildWindow(this, iniFile, "ScrollFrame", 1));
  if (scrollFrame) {
    int height = kBookContentMargin;
    for (int m = 0; m < kAchievementCount; ++m) {
      const AchievementEntry& entry = shown.entries[m];
      // A pad looks earned only for an achievement that was reached: a
      // target of 0 is never reached.
      const bool gray = entry.progress < entry.valueToAchieve || entry.unlockNumber == 0;
      UIWnd* pad = LoadChildWindow(scrollFrame, iniFile, gray ? "AchPadGray" : "AchPad", 1);
      UIWnd* text = pad ? LoadChildWindow(pad, iniFile, "AchText", 1) : nullptr;
      if (!pad) continue;
      if (text) text->SetText(entry.text.c_str());
      // Even entries go left, odd ones right: entry 5 moves one pad width across and two pad
      // heights down.
      pad->MoveBy(m % 2 ? pad->xs : 0, (m / 2) * pad->ys);
      // Height grows at the left pad only, so a row counts once: 64 pads 100 high, each with its
      // text, give 32 * 100 + 40 = 3240.
      if (m % 2 == 0 && text) height += pad->ys;
    }
    scrollFrame->SetContentSize(scrollFrame->xs, height);
  }
  LoadChildWindow(this, iniFile, "Frame", 1);
  SetName("Book");
}

int UIBook::OnValueChange(UIWnd* sender, int code) {
  (void)code;
  if (Named(sender, "ScrollBar") && scrollFrame) scrollFrame->SetValue(sender->GetValue());
  if (IsCloser(sender)) {
    Close(sender);
    return 0;
  }
  return UIWnd::OnClick(sender);
}

int UIBook::OnClick(UIWnd* sender) {
  if (Named(sender, "AchClose")) Close(sender);
  // scrollFrame can be null although a window of this name exists, when that window is of another
  // class.
  if (Named(sender, "ScrollFrame") && scrollBar && scrollFrame)
    scrollBar->SetValue(scrollFrame->GetValue());
  if (IsCloser(sender)) {
    Close(sender);
    return 0;
  }
  return UIWnd::OnClick(sender);
}

}  // namespace Menu
