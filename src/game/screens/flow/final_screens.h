#pragma once
// The screens after the story: the win screen (fireworks, three cheers, and
// after ten seconds any key leads to the main menu with the high scores) and
// the two last pages shown on the way out of the game (last2.ini, then
// last.ini, five seconds each or until a key; after the second the program
// ends). The flow's comics, win-screen and last-page makers are installed
// here. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/ui/core/menu_with_fade.h"

namespace Menu {

inline constexpr char kWinFile[] = "data/menu/win.ini";
inline constexpr char kLastFile[] = "data/menu/last.ini";
inline constexpr char kLastFirstFile[] = "data/menu/last2.ini";
inline constexpr char kCheerSound[] = "WorkerJoy";

class UIWin : public Core::UIMenuWithFade {
 public:
  static constexpr int kWaitMs = 10000, kCheerMs = 1000, kCheers = 3;

  // The win screen current and loaded from win.ini "Main".
  static bool Create();

  // The fading screen, "Fire" (placed on the screen), the fireworks' layer
  // and "Back": the fireworks burst over the picture, under the title.
  void Load(const char* iniFile, const char* section) override;
  // Once shown for ten seconds: the fade-out and the fireworks' end. Keys
  // never reach the children.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Done: the main menu with the scores. Else the wait and the cheers.
  int Update(int dt) override;
  // The screen: its picture, the fireworks, the title, the fade.
  int Draw() override;
  void OnFadeInDone() override;
  void OnFadeOutDone() override { done = 1; }

  cPeriodTimer waitTimer;
  uint8_t done = 0;
  int32_t cheers = 0;
  cPeriodTimer cheerTimer;
};

class UILast : public Core::UIMenuWithFade {
 public:
  static constexpr int kShowMs = 5000;

  explicit UILast(int lastPage) : page(lastPage) {}
  // Page 1 from last2.ini, any other from last.ini, current and loaded:
  // the fading screen, then every section with a type ("Back", the page's
  // picture, and its texts) in file order.
  static bool Create(int page);

  // The fading screen and the show timer.
  void Load(const char* iniFile, const char* section) override;
  // While the page shows: the fade-out. Keys during the fade-in do nothing.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Done (or no "Back" picture): page 1 opens page 0, page 0 ends the
  // program. Else the show timer.
  int Update(int dt) override;
  void OnFadeInDone() override;
  void OnFadeOutDone() override { done = 1; }

  cPeriodTimer showTimer;
  uint8_t done = 0;
  int32_t page = 0;
};

}  // namespace Menu

// The flow's makers of the comics, the win screen and the last pages.
void InstallStoryScreens();
