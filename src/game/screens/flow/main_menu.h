#pragma once
// The main menu: the screen between start-up and play. It shows the current
// player on a pad, the game mode, an animated title and animated buttons,
// and opens the game's dialogs (mode choice, players, options, high scores,
// achievements book, promo page, link and exit questions), at most one at a time: the menu owns
// the open dialog, is its listener, and hands it every input while it is
// open. Play leaves (after the mode choice when no mode was chosen yet) for
// the intro comics or the level menu; a confirmed Exit leaves for the last
// pages, or ends the program while they are missing. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/core/menu_with_fade.h"
#include "engine/ui/widgets/wnd_sprite.h"

class N_Animation;

namespace Menu {

inline constexpr char kGameLogoFile[] = "data/menu/gameLogo.ini";
inline constexpr char kMenuMusic[] = "menu";

class UIMainMenu : public Core::UIMenuWithFade {
 public:
  enum DialogKind {
    kNoDialog = 0,
    kExitQuestion = 1,
    kPlayers = 2,
    kOptions = 3,
    kScores = 4,
    kLinkQuestion = 5,
    kGameMode = 6,
    kPromo = 7,
    kAchievements = 8,
  };
  enum TitlePhase { kTitleFirst = 0, kTitleIdle = 1, kTitleAction = 2 };

  UIMainMenu();
  ~UIMainMenu() override;
  // Used by the flow instead of Load: the fading screen, the menu music, the
  // player pad, the buttons, the title; the name entry on a first start.
  void LoadMenu(const char* iniFile, const char* section, bool withScores);

  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnChar(uint32_t code, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  int OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  // While shown: the open dialog, then the title. A confirmed exit leaves.
  int Update(int dt) override;
  // The children, the title over them, the fade, the open dialog on top.
  int Draw() override;
  void OnFadeOutDone() override;

  // The pad's name from the current player; "PlayerMode" from the profile.
  void RefreshPlayerPad();
  UIWnd* Dialog() const { return dialog; }
  int32_t DialogKindOpen() const { return dialogKind; }

  uint8_t exitConfirmed = 0;
  uint8_t playAfterMode = 0;
  int32_t titlePhase = kTitleFirst;
  cPeriodTimer titleTimer;
  int32_t actPeriodMin = 0, actPeriodMax = 0;
  int32_t titleX = 0, titleY = 0;
  std::array<Core::cAnimation, 3> titles;
  uint8_t padLowered = 0;

 private:
  // The dialog becomes the open one (an open one is destroyed first).
  void OpenDialog(UIWnd* opened, int kind);
  // Destroys the open dialog (its deletion waits for the running dispatch).
  void CloseDialog();
  void LowerPad(bool lower);
  void StepTitle(int dt);
  // The high scores for the current player's name and the score.
  void OpenScores(int score);

  UIWnd* dialog = nullptr;
  int32_t dialogKind = kNoDialog;
};

// The menu's button ("menuButton"): a sprite button under a keyframed
// animation whose timeline holds an idle loop (0 to 0.5 s), the hover-in
// (0.5 to 0.7 s), the hover loop (0.7 to 5.5 s) and the pressed frame
// (0.6 s). Hovering, pressing and releasing move along that timeline.
class UIMainMenuButton : public UIWndSprite {
 public:
  enum AnimState {
    kIdle = 0,
    kPressing = 1,
    kPressed = 2,
    kReleasing = 3,
    kHoverIn = 4,
    kHoverLoop = 5,
    kHoverOut = 6,
  };

  UIMainMenuButton();
  ~UIMainMenuButton() override;
  // The sprite keys, then "animationDirectory" and "anim"; the button takes
  // the animation's size at time 0.
  void LoadFromIni(const char* iniFile, const char* section, bool reload) override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  void UpdateSelection() override;
  int Update(int dt) override;
  int Draw() override;
  const char* GetTypeName() const override { return "menuButton"; }

  int32_t animState = kIdle;
  std::unique_ptr<N_Animation> animation;
  std::string animFile, animFolder;
  float time = 0.0f, speed = 1.0f, target = 0.5f, loopStart = 0.0f;

 private:
  void Go(int state, float newTarget, float newSpeed);
};

// The composite logo ("gameLogo"): "Glow1", "Glow2" and "Front" of
// data/menu/gameLogo.ini placed on the logo, which takes the size of "Front".
class UIGameLogo : public UIWnd {
 public:
  void Load(const char* iniFile, const char* section) override;
};

// The flow's main-menu maker: the menu current and loaded.
bool MakeMainMenu(bool withScores);

}  // namespace Menu

// Joins the menus to the flow and the HUD: the main menu as the flow's
// main-menu maker, the in-game menu as the HUD's "GameMenu" panel with its
// level actions and questions. Before the HUD is made (start-up stage 8).
void InstallGameMenus();
