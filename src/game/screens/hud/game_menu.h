#pragma once
// The in-game menu (the HUD's child "GameMenu", data/menu/gameMenu.ini): it
// pauses the level and offers Continue, Restart, Options and Exit; Restart
// and Exit ask first through a yes/no dialog. Closing it tells the HUD root
// (a click with the menu as sender) and carries out the chosen action
// through the level actions the flow installs. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/ui/ui_wnd.h"

namespace Menu {

class UIDialog;

inline constexpr char kGameMenuFile[] = "data/menu/gameMenu.ini";

// What the menu's choices do to the level; installed by the flow, which the
// HUD cannot reach itself. Missing ones do nothing.
struct LevelActions {
  void (*leaveToLevelMenu)() = nullptr;  // exit and abort: level saved, closed, level menu
  void (*restart)() = nullptr;           // the level left and built again
  UIDialog* (*makeOptions)() = nullptr;  // the options dialog, when there is one
};
void SetLevelActions(const LevelActions& actions);

// A yes/no dialog's maker, installed by the flow with the dialogs.
using QuestionMaker = UIDialog* (*)(const char* question);
void SetQuestionMaker(QuestionMaker maker);

class UIGameMenu : public UIWnd {
 public:
  enum Action { kNone = 0, kExit = 1, kAbort = 2, kRestart = 3, kOptions = 4 };

  UIGameMenu();
  ~UIGameMenu() override;
  static UIGameMenu* Create();
  // Its own file whatever it is given: "Continue", "Restart", "Options",
  // "Exit", "lblPause", "Back"; named "GameMenu".
  void Load(const char* iniFile, const char* section) override;
  // Opens it: shown, no pending action, no confirmation, children reset.
  void Reset() override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;

  UIDialog* Dialog() const { return dialog.get(); }

  uint8_t confirmed = 0;
  int32_t pending = kNone;

 private:
  void Ask(const char* question, int action);
  void DropDialog();
  // Tells the HUD, hides the menu, then the pending action.
  void CloseMenu();
  std::unique_ptr<UIDialog> dialog;
};

}  // namespace Menu
