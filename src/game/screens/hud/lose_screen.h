#pragma once
// The window shown when a level is lost (the HUD's child "LoseScreen"): one
// of three lose phrases greeting the player by name, drawn from the logged
// stream so that a replay shows the same one, and the statistics window's
// two buttons, "StatisticsOK" (leave) and "StatisticsRestart" (again). The
// pressed button goes to the HUD root. Its layout is
// data/interface/losescreen.ini. Main thread only.
#include <cstdint>

#include "engine/ui/ui_wnd.h"

namespace Interface {

inline constexpr char kLoseScreenFile[] = "data/interface/losescreen.ini";

class UILoseScreen : public UIWnd {
 public:
  // The window's keys, its children (moved by its place); named
  // "LoseScreen".
  void Load(const char* iniFile, const char* section) override;
  // Enter presses "StatisticsOK". Nothing while hidden.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Either button: hidden, and the listener told.
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;

  // Shown, reset, and (with a "text" child) one of the three phrases with
  // the player's name in place of its first "%s".
  void Show(const char* player);

  UIWnd* closedBy = nullptr;
};

}  // namespace Interface
