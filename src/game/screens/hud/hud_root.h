#pragma once
// The in-level HUD root: the window that holds every in-level panel (time
// bar, resources, tasks, and those of later screens: bonuses, achievement
// pop-ups, messages, result windows, the in-game menu and its button). It
// lives for the whole run: made once at start-up with the game cursor, it
// joins each level's view as a child and leaves it again (never destroyed
// with the view). The level build reaches it as the level interface
// (ILevelInterface), the game view as its HUD (IViewHud). It observes the
// level's events and hands each one to the resource, achievement and task
// panels, in that order, before its own reaction.
//
// Its file is data/interface/main.ini, section "Interface"; panels take
// their place from the section of their name there and their contents from
// their own file. A panel whose file, section or class is missing is
// skipped wherever it would be used. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/base/int_pair.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/view_links.h"

namespace Interface {

inline constexpr char kHudFile[] = "data/interface/main.ini";
inline constexpr char kHudSection[] = "Interface";

class UIGameTimeInterface;
class UIResourceInterface;
class UITaskInterface;

// A panel made by a later screen's code: a new window, not loaded. The root
// adds it and then loads it (see hud_root.cpp for where each panel reads
// its keys).
using HudPanelMaker = UIWnd* (*)();
// Installs the maker of the named panel (null removes it); the root's own
// panels need none. Makers take effect when the HUD is made.
void SetHudPanelMaker(const char* name, HudPanelMaker maker);

// What a later panel does at each level's start and close (the bonus panel
// resets and clears itself); the root asks its panels for it.
class IHudLevelPanel {
 public:
  virtual ~IHudLevelPanel() = default;
  virtual void OnLevelStart() {}
  virtual void OnLevelClose() {}
};

class UIInterface : public UIWnd, public Game::ILevelInterface, public Game::IViewHud {
 public:
  // Loaded from data/interface/main.ini "Interface" and registered with the
  // layout editor (when there is one).
  static UIInterface* Create();

  // The base keys, then the panels in their order, each loaded and shown or
  // hidden as it starts.
  void Load(const char* iniFile, const char* section) override;
  // The child under the pointer becomes active and takes the move; while
  // blocked or while the game menu shows, every move is the HUD's (1).
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  // Blocked or with the game menu: every point. Otherwise the points of the
  // panels (time, bonuses, resources, tasks, the menu button, achievements).
  bool HitTest(int px, int py) override;
  // The three panels' forwarding first, then events 17, 73, 21 and 22.
  void OnEvent(const GameEvent& event) override;

  // --- ILevelInterface ---
  UIWnd* Window() override { return this; }
  // Each panel prepared for the level: the task rows, the time bar, the
  // bonuses, the menu button, the resources' fade-in, the level caption;
  // the level-up letters hidden; the blocking darkness cleared.
  void StartLevel() override;

  // --- IViewHud ---
  bool IsBookOpen() const override { return blocked != 0; }
  bool IsGameMenuOpen() const override { return menuOpen != 0; }
  bool IsResultOpen() const override { return resultShown != 0; }
  // Refused while the menu, a block or a result is on, or without the menu.
  void OpenGameMenu() override;
  void ShowLevelUp() override;
  void SetMessageVisible(bool visible) override;
  // While a story dialog plays the start prompt stays hidden under it.
  void SetStoryShown(bool shown) override;
  void ShowAchievements() override;
  void HideAchievements() override;
  void SlideTimePanel(bool up) override;
  void ShowStatistics(int level, int levelMax, const char* player,
                      const LevelStatistics& result) override;
  void ShowLoseScreen(const char* player) override;
  bool GetTaskAnchor(int32_t taskId, IntPair* dot) override;
  void SetCursorNumber(int cursor) override;
  // The panels that stay over the map through play (the time bar, the
  // resources and the level's caption, the tasks, the bonus bar, the menu
  // button), each by the windows it draws: its own rectangle when it has a
  // picture of its own or no parts, and that of each shown part; the task
  // panel by what it draws (UITaskInterface::CoveredBoxes).
  void CoveredBoxes(std::vector<ScreenBox>* boxes) const override;

  // Blocking: every point and move is the HUD's, the cursor number is put
  // aside (and restored when unblocked), the bonus hints close and event 190
  // goes out (also straight to the resource panel). With `fade` the
  // darkness fades in and stays, or fades out.
  void SetBlocked(bool block, bool fade);
  // The level closes: the task rows go, the later panels clear themselves.
  void CloseLevel();

  UIGameTimeInterface* TimePanel() const;
  UIResourceInterface* ResourcePanel() const;
  UITaskInterface* TaskPanel() const;

  uint8_t blocked = 0;
  uint8_t menuOpen = 0;
  uint8_t resultShown = 0;
  uint8_t messageWanted = 0;
  uint8_t tipShown = 0;
  // A story dialog plays over the level (the game view tells).
  uint8_t storyShown = 0;
  UIWnd* achievementPanel = nullptr;

 private:
  void ShowMessage(bool shown);
  // The start board at the place nearest its own that leaves the panels
  // and what the player is to click clear (start_board_place.h).
  void PlaceMessage(UIWnd& message);
  void ResultOpened();
};

}  // namespace Interface

// The game cursor, the HUD root and the HUD marker, once at start-up; the
// system cursor is hidden. Nothing when they exist.
void CreateGameInterface();
// The cursor (the system cursor shown again) and the HUD with its panels;
// called at shutdown, while no level holds the HUD.
void DestroyGameInterface();
Interface::UIInterface* GetGameInterface();
// The task panel builds its rows only while the HUD exists.
bool HudMarkerExists();
// Input a panel acts on itself, written to the game log as a user action of
// the level's view (nothing without a level); kind: one of the model's
// HUD action kinds.
void RecordHudAction(int kind, int x, int y, int objectId);
