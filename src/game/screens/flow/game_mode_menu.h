#pragma once
// The choice of the game mode (data/menu/UIGameModeMenu.ini): a dialog with a
// switch, a name and a description per mode (Normal, Multiclick, NoTime),
// the switches one radio group. "ModeOk" makes the chosen mode the
// profile's: the first choice marks a mode chosen and saves the options, a
// different mode saves the old mode's progress and loads the new one's.
// Its opener (the main menu) closes or keeps it. Main thread only.
#include "game/screens/hud/dialog.h"

class PlayerProfile;

namespace Menu {

inline constexpr char kGameModeMenuFile[] = "data/menu/UIGameModeMenu.ini";

class UIGameModeMenu : public UIDialog {
 public:
  explicit UIGameModeMenu(PlayerProfile* edited) : profile(edited) {}
  static UIGameModeMenu* Create(PlayerProfile* profile);
  void Load(const char* iniFile, const char* section) override;
  // Enter presses "ModeOk", Escape "ModeCancel".
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  int Draw() override;

  // Mode i's switch at 1, the others at 0.
  void SelectMode(int mode);
  // The mode whose switch stands at 1, or -1.
  int ChosenMode() const;

  PlayerProfile* profile = nullptr;
};

}  // namespace Menu
