#pragma once
// The two player dialogs of the main menu. The player list
// (data/menu/players.ini) shows up to eight players in slots and lets the
// user pick one, create one, delete one (never the current one) or leave;
// the dialog it opens over itself (the name entry, a warning or the delete
// question) takes every input until it reports its button. The name entry
// (data/menu/playerName.ini) takes the typed name: OK shows only while the
// text is a new, valid player name, a taken name shows a warning, and on the
// very first start it has no cancel button. Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "game/screens/hud/dialog.h"

class PlayerList;

namespace Menu {

inline constexpr char kPlayersFile[] = "data/menu/players.ini";
inline constexpr char kPlayerNameFile[] = "data/menu/playerName.ini";
inline constexpr int kPlayerSlots = 8;

class UIPlayersMenu : public UIDialog {
 public:
  static constexpr uint32_t kSlotWhite = 0xFFFFFFFFu;
  static constexpr uint32_t kSlotCurrent = 0xFFFF7864u;
  static constexpr uint32_t kSlotSelected = 0xFF8CCF27u;

  UIPlayersMenu();
  ~UIPlayersMenu() override;
  // Highlights the current player and loads the list's layout.
  static UIPlayersMenu* Create(PlayerList* players);
  void Load(const char* iniFile, const char* section) override;
  // Slot texts, visibility and colours from the list.
  void Refresh();

  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnChar(uint32_t code, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  int Draw() override;

  UIWnd* SubDialog() const { return subDialog; }

  PlayerList* playerList = nullptr;
  // The highlighted name, kept whole.
  std::u16string selectedName;
  int32_t pendingAction = 0;  // 1 while the delete question is open

 private:
  void OpenSub(UIDialog* opened);
  void DropSub();
  // Tells the listener of a button whose dialog is gone.
  void TellListener(const char* name);

  UIWnd* subDialog = nullptr;
  // What the list reports when a new player closes it: the name entry's own
  // button is gone by then.
  UIWnd newPlayerReport;
};

class UIPlayerName : public UIDialog {
 public:
  enum Buttons { kCancelOnly = 0, kOkOnly = 1, kOkAndCancel = 2, kNameTaken = 3, kInitial = 4 };
  static constexpr int kCancelRaise = 25;

  UIPlayerName() = default;
  static UIPlayerName* Create(PlayerList* players, bool cancelAllowed);
  void Load(const char* iniFile, const char* section) override;

  // Enter presses OK (only while the text is a new valid name), Escape
  // Cancel; Delete counts as typing.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Only "!", digits, letters and the Latin-1 letters reach the edit box.
  int OnChar(uint32_t code, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  // The typed name evaluated, the buttons' delay, then the dialog.
  int Update(int dt) override;

  // Whether the character may be typed into a name.
  static bool IsNameCharacter(uint32_t code);
  // The typed text.
  std::u16string TypedName() const;
  // The typed text can be added as a new player or is one already.
  bool NameUsable() const;

  PlayerList* playerList = nullptr;
  uint8_t cancelAllowed = 0;
  int32_t cancelHomeY = 0;
  int32_t buttonsState = kInitial;
  cPeriodTimer buttonsTimer;
  uint8_t textChanged = 1;
  uint8_t firstCheck = 1;

 private:
  void EvaluateName();
  void OnButtonsTimer();
};

}  // namespace Menu
