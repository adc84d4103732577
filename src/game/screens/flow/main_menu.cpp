/*
 * Shows the main menu and routes what happens in it. LoadMenu builds the windows from the layout,
 * and at most one dialog is open over them, taking keys, wheel and pointer in their place. The
 * menu's buttons and the dialog's buttons report to the same OnClick, which tells them apart by
 * the sender's name and opens, closes or leaves. An animated title runs beside the windows on its
 * own timer, and the menu buttons move along one keyframe timeline. At start-up InstallGameMenus
 * registers the makers and level actions through which other code reaches these screens.
 */
#include "game/screens/flow/main_menu.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation_manager.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/app/app_input.h"
#include "engine/core/app/app_main.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_whole.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_music.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/letterbox.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/levels/level_controllers.h"
#include "game/rules/developer_flags.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/text_helpers.h"
#include "game/screens/flow/book_menu.h"
#include "game/screens/flow/flow_common.h"
#include "game/screens/flow/game_mode_menu.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/options_menu.h"
#include "game/screens/flow/players_menu.h"
#include "game/screens/flow/promo_menu.h"
#include "game/screens/flow/scores_menu.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/game_menu.h"
#include "game/screens/hud/hud_root.h"
#include "platform/window/input_codes.h"

namespace Menu {

using flow::Named;

namespace {

constexpr int kPadDrop = 2;
constexpr char kCheatWord[] = "clea";

bool NamedAny(const UIWnd* window, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (Named(window, name)) return true;
  }
  return false;
}

void RegisterWithEditor(UIWnd* window, const char* file) {
  if (Core::cWndManager* editor = Core::cWndManager::GetInstance())
    editor->RegisterWindow(window, file, 1, 0);
}

// The pad holds the player's name and the change-player caption; the pointer
// picks among them as among the menu's own buttons.
class UIPlayerPad : public UIWnd {
 public:
  int OnMouseMove(uint64_t wParam, int64_t lParam) override {
    SelectChildUnderMouse(this, lParam);
    return UIWnd::OnMouseMove(wParam, lParam);
  }
  // The pad's rectangle covers its children, so the pointer finds it.
  void FitChildren() {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Until a first child is seen the bounds hold nothing, so that child sets them; starting from
    // 0 would stretch the pad to the screen's corner. Children spanning 100 to 180 and 150 to 260
    // across give x 100 and xs 160.
    bool any = false;
    for (int i = 0; i < GetChildCount(); ++i) {
      const UIWnd* child = PeekChild(i);
      if (!child) continue;
      const int cx = child->x, cy = child->y;
      // A size may be negative, so its absolute value counts.
      const int cr = cx + std::abs(static_cast<int>(child->xs));
      const int cb = cy + std::abs(static_cast<int>(child->ys));
      left = any ? std::min(left, cx) : cx;
      top = any ? std::min(top, cy) : cy;
      right = any ? std::max(right, cr) : cr;
      bottom = any ? std::max(bottom, cb) : cb;
      any = true;
    }
    x = static_cast<int16_t>(left);
    y = static_cast<int16_t>(top);
    xs = static_cast<int16_t>(right - left);
    ys = static_cast<int16_t>(bottom - top);
  }
};

}  // namespace

// The main menu.

UIMainMenu::UIMainMenu() = default;

UIMainMenu::~UIMainMenu() {
  // The dialog is held by pointer and not added as a child here, so it has to be closed by hand.
  CloseDialog();
}

void UIMainMenu::LoadMenu(const char* iniFile, const char* sectionName, bool withScores) {
  UIMenuWithFade::Load(iniFile, sectionName);
  sndPlayMusic(kMenuMusic, kMusicFade, 1, nullptr);
  for (const char* name : {"AirDust", "River"}) {
    if (UIWnd* child = LoadChildWindow(this, iniFile, name, 0)) child->Start(1, 0, 0);
  }
  auto* pad = new UIPlayerPad;
  pad->SetName("PlayerPad");
  AddChild(pad);
  for (const char* name : {"ChangePlayerText", "Hello", "PlayerName"})
    LoadChildWindow(pad, iniFile, name, 0);
  // Fitted after the children are loaded, since their places and sizes make the pad's rectangle.
  pad->FitChildren();
  for (const char* name :
       {"ChangePlayer", "Achievements", "Mode", "Play", "Options", "Scores", "Exit", "Version"})
    LoadChildWindow(this, iniFile, name, 0);
  if (UIWnd* version = FindChild("Version")) version->SetText(u"");
  LoadChildWindow(this, iniFile, "PlayerMode", 0);
  // The links: the promo page's button with its caption (on top of it) and
  // the web page's button.
  for (const char* name : {"PromoText", "Promo", "URL"}) LoadChildWindow(this, iniFile, name, 0);

  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  // The slots are indexed by titlePhase, so the order of the keys is the order of the phases. An
  // empty or unknown name leaves its slot unassigned, and Draw skips a title that has no sprite.
  for (int i = 0; i < 3; ++i) {
    const std::string key = "anim" + std::to_string(i);
    const std::string name = GetIniString(iniFile, "Title", key.c_str(), "");
    Core::cAnimation* shared = name.empty() ? nullptr : catalogue->Get(name.c_str());
    if (shared) titles[i].Assign(*shared);
  }
  titlePhase = kTitleFirst;
  titles[0].SetTime(0);
  titleTimer.StartPeriod(titles[0].GetPeriod());
  actPeriodMin = GetIniInt(iniFile, "Title", "actperiodMin", 0);
  actPeriodMax = GetIniInt(iniFile, "Title", "actperiodMax", 0);
  titleX = GetIniInt(iniFile, "Title", "x", 0);
  titleY = GetIniInt(iniFile, "Title", "y", 0);

  if (UIWnd* mw = LoadChildWindow(this, iniFile, "MW", 0)) mw->Start(1, 0, 0);
  // The water lies over the background, under everything else.
  LoadChildWindow(this, iniFile, "Water", 0);
  LoadChildWindow(this, iniFile, "Back", 0);
  RefreshPlayerPad();

  PlayerList& players = GetPlayerList();
  // With no player yet the name entry opens at once, under the same kind as the players list.
  if (players.Count() == 0) {
    UIPlayerName* name = UIPlayerName::Create(&players, false);
    OpenDialog(name, kPlayers);
  }
  // A first start's name entry stays: there is no player to enter yet.
  if (withScores && dialogKind == kNoDialog) OpenScores(GetPlayerProfile().GetTotalScore());
}

void UIMainMenu::OpenScores(int score) {
  PlayerList& players = GetPlayerList();
  // Without a current player the index is negative and must not reach At; the table then gets an
  // empty name.
  const std::u16string name =
      players.GetCurrent() >= 0 ? players.At(players.GetCurrent()).name : std::u16string();
  UIScores* scores = UIScores::Create(name.c_str(), score);
  // Without its layout the table would be a dialog that shows nothing and
  // takes every key: the score is kept (the table was saved) and the menu
  // stays.
  if (!FileExists(kScoresLayoutFile)) {
    LogPrintf("%s is missing: the high scores are not shown (the table is kept)",
              kScoresLayoutFile);
    // The table was never handed to OpenDialog, so CloseDialog would not find it and it is
    // destroyed here.
    UIDestroyWindow(scores);
    return;
  }
  OpenDialog(scores, kScores);
}

// Brings the shown name and mode in line with the current profile. It runs at the end of loading
// and again after the dialogs that may change either one. With no players the name's text stays as
// the layout gave it.
void UIMainMenu::RefreshPlayerPad() {
  PlayerList& players = GetPlayerList();
  UIWnd* pad = FindChild("PlayerPad");
  if (UIWnd* name = pad ? pad->FindChild("PlayerName") : nullptr; name && players.Count() > 0)
    name->SetText(players.At(players.GetCurrent()).name.c_str());
  if (UIWnd* mode = FindChild("PlayerMode")) {
    PlayerProfile& profile = GetPlayerProfile();
    if (!profile.isChooseMode) {
      mode->SetHidden(true);
    } else {
      const char16_t* title = GetGameModeTitle(profile.mode);
      std::u16string text = title ? title : u"";
      text += u' ';
      text += GetTranslationText("#MODE");
      mode->SetText(text.c_str());
      mode->SetHidden(false);
    }
  }
}

// Closing the previous dialog first keeps the rule of one dialog at a time. Being the listener is
// what brings the dialog's button reports to OnClick. A null window leaves the menu with no dialog
// and kNoDialog as its kind.
void UIMainMenu::OpenDialog(UIWnd* opened, int kind) {
  CloseDialog();
  dialog = opened;
  dialogKind = opened ? kind : kNoDialog;
  if (dialog) dialog->listener = this;
}

void UIMainMenu::CloseDialog() {
  // The fields are cleared before the window is destroyed, so nothing that runs during the
  // destruction finds the old dialog through the menu.
  UIWnd* open = dialog;
  dialog = nullptr;
  dialogKind = kNoDialog;
  // The dialog may be reporting from inside its own update: its deletion
  // waits for the running dispatch.
  if (open) UIDestroyWindow(open);
}

void UIMainMenu::LowerPad(bool lower) {
  UIWnd* pad = FindChild("PlayerPad");
  // The flag pairs each drop with one rise. Without it two key presses in a row would lower the
  // pad by 4 and a single release would raise it by 2.
  if (!pad || (padLowered != 0) == lower) return;
  pad->MoveBy(0, lower ? kPadDrop : -kPadDrop);
  padLowered = lower ? 1 : 0;
}

int UIMainMenu::OnKeyDown(uint32_t key, int64_t lParam) {
  const int result = dialog ? dialog->OnKeyDown(key, lParam) : UIWnd::OnKeyDown(key, lParam);
  // The pad drops along with the active ChangePlayer button; OnKeyUp raises it, or OnMouseMove
  // when the pointer goes elsewhere with the key still held.
  if (Named(ActiveChild(), "ChangePlayer") && !padLowered) LowerPad(true);
  // Tested after the key was passed on, with or without an open dialog. It needs the developer
  // flag, and clears the achievements' progress before saving the profile.
  if (IsDeveloperFlagSet(Game_Chit) && appMatchTypedWord(kCheatWord)) {
    if (AchievementTable* table = GetAchievementTable()) table->ResetProgress();
    GetPlayerProfile().SaveProfile(kProfileModeProgress);
  }
  return result;
}

int UIMainMenu::OnKeyUp(uint32_t key, int64_t lParam) {
  // Raised before the key goes on, because a button reports its click on the release and that
  // click may open a dialog.
  if (padLowered) LowerPad(false);
  return dialog ? dialog->OnKeyUp(key, lParam) : UIWnd::OnKeyUp(key, lParam);
}

int UIMainMenu::OnChar(uint32_t code, int64_t lParam) {
  return dialog ? dialog->OnChar(code, lParam) : UIWnd::OnChar(code, lParam);
}

int UIMainMenu::OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) {
  return dialog ? dialog->OnMouseWheel(notches, wParam, lParam)
                : UIWnd::OnMouseWheel(notches, wParam, lParam);
}

int UIMainMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (dialog) return dialog->OnMouseMove(wParam, lParam);
  if (fadeState != kShown) return 0;
  SelectChildUnderMouse(this, lParam);
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  if (padLowered && !Named(ActiveChild(), "ChangePlayer")) LowerPad(false);
  return 0;
}

int UIMainMenu::OnClick(UIWnd* sender) {
  // During a fade no button acts; the base class gets the report, the fade's own among them.
  if (fadeState != kShown) return UIMenuWithFade::OnClick(sender);
  if (Named(sender, "Play")) {
    if (GetPlayerProfile().isChooseMode) {
      StartFadeOut();
    } else {
      OpenDialog(UIGameModeMenu::Create(&GetPlayerProfile()), kGameMode);
      // Remembers that Play opened the mode menu, so that ModeOk goes on into the game. Opened by
      // the Mode button, the same menu just closes and the pad is refreshed. ModeCancel clears the
      // mark.
      playAfterMode = 1;
    }
  } else if (Named(sender, "Exit")) {
    OpenDialog(UIDialog::CreateYesNo("Exit"), kExitQuestion);
  } else if (Named(sender, "ModeOk")) {
    if (playAfterMode) {
      StartFadeOut();
    } else {
      CloseDialog();
      RefreshPlayerPad();
    }
  } else if (Named(sender, "ModeCancel")) {
    CloseDialog();
    playAfterMode = 0;
  } else if (NamedAny(sender, {"DialogNo", "OptionsOk", "OptionsCancel", "ScoresOk", "AchClose",
                               "DialogCancel", "PromoMenu"})) {
    CloseDialog();
    // Matters after the promo page, which hid the menu while it was open; for the other dialogs
    // the menu is already visible.
    SetHidden(false);
  } else if (Named(sender, "DialogYes")) {
    // A yes that arrives while the players dialog is open is not an answer to the menu's
    // questions, and that dialog stays open.
    if (dialogKind != kPlayers) {
      // Copied first, since CloseDialog resets dialogKind.
      const int kind = dialogKind;
      CloseDialog();
      if (kind == kExitQuestion) {
        // Only noted here: the next Update leaves, outside the dialog's report.
        exitConfirmed = 1;
      } else if (kind == kLinkQuestion) {
        const std::string url = GetIniStringWhole("game.ini", "URL", "url", "");
        // The one checked opener, which minimises the window only for a
        // link it accepts.
        if (!url.empty()) appShellOpen(url.c_str());
      }
    }
  } else if (NamedAny(sender, {"SelectPlayer", "Cancel", "EditPlayerOk"})) {
    CloseDialog();
    RefreshPlayerPad();
  } else if (Named(sender, "Mode")) {
    OpenDialog(UIGameModeMenu::Create(&GetPlayerProfile()), kGameMode);
  } else if (NamedAny(sender, {"ChangePlayer", "PlayerName"})) {
    OpenDialog(UIPlayersMenu::Create(&GetPlayerList()), kPlayers);
  } else if (Named(sender, "Promo")) {
    OpenDialog(UIPromoMenu::Create(), kPromo);
    SetHidden(true);
  } else if (Named(sender, "URL")) {
    OpenDialog(UIDialog::CreateYesNo("Url"), kLinkQuestion);
  } else if (Named(sender, "Options")) {
    OpenDialog(UIOptions::Create(&GetPlayerProfile()), kOptions);
  } else if (Named(sender, "Scores")) {
    OpenScores(0);
  } else if (Named(sender, "Achievements")) {
    OpenDialog(UIBook::Create(), kAchievements);
  }
  if (!dialog) return 1;
  return UIMenuWithFade::OnClick(sender);
}

// The first title plays once, then action and idle take turns. The action lasts its own period,
// while the idle lasts a random time between actPeriodMin and actPeriodMax. Each switch rewinds
// the title it turns to, so it starts from its beginning.
void UIMainMenu::StepTitle(int dt) {
  if (titleTimer.Update(dt)) {
    if (titlePhase == kTitleFirst || titlePhase == kTitleIdle) {
      titlePhase = kTitleAction;
      titleTimer.StartPeriod(titles[kTitleAction].GetPeriod());
      titles[kTitleAction].SetTime(0);
    } else {
      titlePhase = kTitleIdle;
      titleTimer.StartPeriod(Random::getPeriod(actPeriodMin, actPeriodMax));
      titles[kTitleIdle].SetTime(0);
    }
  }
  titles[titlePhase].Update(dt);
}

int UIMainMenu::Update(int dt) {
  if (fadeState == kShown) {
    if (dialog) dialog->Update(dt);
    StepTitle(dt);
  }
  if (exitConfirmed) {
    // Cleared before acting, so the exit is carried out once.
    exitConfirmed = 0;
    const ScreenMakers& makers = GetScreenMakers();
    if (!makers.lastPage || !makers.lastPage(1)) {
      // No last pages to show: the program ends with its root window.
      UIDestroyWindow(UIGetRootWindow());
    }
    // The base update is skipped, because this screen may already be replaced or on its way out.
    return 1;
  }
  return UIWnd::Update(dt);
}

int UIMainMenu::Draw() {
  // The promo page hides the menu and stands alone.
  if (IsHidden()) return dialog ? dialog->Draw() : 0;
  UIWnd* fade = FindChild("Fade");
  UIWnd* promo = FindChild("Promo");
  UIWnd* caption = promo && promo->state == kWndStatePress ? FindChild("PromoText") : nullptr;
  // The caption shifts by 1 with its pressed button for this drawing alone; it is moved back
  // below, before the fade's report can end the screen.
  if (caption) caption->MoveBy(0, 1);
  // The title is not a child window. The fade therefore sits out the children's pass and is drawn
  // after the title, which would otherwise stay bright over the fade.
  if (fade) fade->SetHidden(true);
  UIWnd::Draw();
  if (fade) fade->SetHidden(false);
  if (titles[titlePhase].GetSprite()) titles[titlePhase].Draw(ScreenPoint{titleX, titleY});
  if (caption) caption->MoveBy(0, -1);
  // The fade's end report may replace this screen: nothing after it.
  if (fade && fade->Draw()) return 1;
  if (dialog) {
    // A draw capture learns that the dialog's draws come.
    const DrawCapture::OwnerScope owner({dialog, DrawOwnerKind::kWindow});
    dialog->Draw();
  }
  return 0;
}

void UIMainMenu::OnFadeOutDone() {
  ShowIntroComicsOrLevelMenu();
}

// The menu button.

UIMainMenuButton::UIMainMenuButton() = default;
UIMainMenuButton::~UIMainMenuButton() = default;

void UIMainMenuButton::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  UIWndSprite::LoadFromIni(file, sectionName, reload);
  animFolder = GetIniString(file, sectionName, "animationDirectory", "");
  animFile = GetIniString(file, sectionName, "anim", "");
  // A reload starts without the old animation, and the new one is stored only after it has loaded.
  // With no name or a failed load the button is drawn as a plain sprite.
  animation.reset();
  if (animFile.empty()) return;
  std::string folder = animFolder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  auto loaded = std::make_unique<N_Animation>();
  if (!loaded->LoadFile(animFile.c_str(), folder.c_str())) return;
  loaded->SetVisible(true);
  loaded->EvaluateAt(0.0f);
  // The button takes its size from the animation's first moment, in place of the size the layout
  // gave.
  xs = static_cast<int16_t>(loaded->GetWidth(0.0f));
  ys = static_cast<int16_t>(loaded->GetHeight(0.0f));
  animation = std::move(loaded);
}

// The button's states are stretches of one timeline in seconds: idle loops over 0 to 0.5, hovering
// in runs 0.5 to 0.7, and the hover loop covers 0.7 to 5.5. Hovering out and pressing play
// backwards from 0.7, to 0.5 and 0.6. The sign of the speed must point from the current time to
// the target, or Update takes the move as finished at once.
void UIMainMenuButton::Go(int state, float newTarget, float newSpeed) {
  animState = state;
  target = newTarget;
  speed = newSpeed;
}

int UIMainMenuButton::OnKeyDown(uint32_t key, int64_t lParam) {
  const int result = UIWndSprite::OnKeyDown(key, lParam);
  if (result && state == kWndStatePress) {
    // A press that interrupts a press or release turns round from the current time, so the picture
    // does not jump. A fresh one starts at 0.7 and takes 0.1 seconds.
    if (animState == kPressing || animState == kReleasing) {
      Go(kPressing, 0.6f, -1.0f);
    } else if (animState != kPressed) {
      time = 0.7f;
      Go(kPressing, 0.6f, -1.0f);
    }
  }
  return result;
}

int UIMainMenuButton::OnKeyUp(uint32_t key, int64_t lParam) {
  if (animState == kPressing || animState == kReleasing) {
    Go(kReleasing, 0.7f, 1.0f);
  } else if (animState != kHoverLoop) {
    time = 0.6f;
    Go(kReleasing, 0.7f, 1.0f);
  }
  // The click may replace the screen: nothing of the button after it.
  return UIWndSprite::OnKeyUp(key, lParam);
}

void UIMainMenuButton::UpdateSelection() {
  if (state == kWndStateActive) {
    // A pointer that leaves and comes back mid-move reverses it from where it stands: at 0.6 on
    // the way in, hovering out needs just 0.1 seconds.
    if (animState == kHoverIn || animState == kHoverOut) {
      Go(kHoverIn, 0.7f, 1.0f);
    } else if (animState != kHoverLoop) {
      time = 0.5f;
      Go(kHoverIn, 0.7f, 1.0f);
    }
  } else if (state == kWndStateNormal) {
    if (animState == kHoverIn || animState == kHoverOut) {
      Go(kHoverOut, 0.5f, -1.0f);
    } else if (animState != kIdle) {
      time = 0.7f;
      Go(kHoverOut, 0.5f, -1.0f);
    }
  }
  UIWndSprite::UpdateSelection();
}

int UIMainMenuButton::Update(int dt) {
  time += static_cast<float>(dt) / 1000.0f * speed;
  // One test serves both directions. Running down to 0.6, a time of 0.65 gives -0.05 and goes on,
  // while 0.59 gives 0.01 and has arrived.
  if ((time - target) * speed >= 0.0f) {
    switch (animState) {
      case kPressing:
        animState = kPressed;
        // Speed 0 makes the test above true in every later update, and the default case then puts
        // the time back to 0.6: the pressed picture is held until a new move begins.
        speed = 0.0f;
        loopStart = 0.6f;
        target = 0.61f;
        time = 0.6f;
        break;
      case kReleasing:
      case kHoverIn:
        // Both moves end at 0.7, where the loop begins, so the time runs on without a jump.
        animState = kHoverLoop;
        loopStart = 0.7f;
        target = 5.5f;
        speed = 1.0f;
        break;
      case kHoverOut:
        animState = kIdle;
        loopStart = 0.0f;
        target = 0.5f;
        // Hovering out ends at 0.5, the end of the idle stretch, so idle has to begin again from
        // 0.
        time = 0.0f;
        speed = 1.0f;
        break;
      default:
        // The loops wrap here: idle from 0.5 to 0, hovering from 5.5 to 0.7.
        time = loopStart;
        break;
    }
  }
  return UIWndSprite::Update(dt);
}

int UIMainMenuButton::Draw() {
  // Tested here because the animation is drawn before the base class is called. It is centred on
  // the button and lies under the sprite.
  if (IsHidden()) return 0;
  if (animation) {
    animation->Draw(time, static_cast<float>(x + xs / 2), static_cast<float>(y + ys / 2), 1.0f,
                    1.0f, 1.0f, 0.0f);
  }
  return UIWndSprite::Draw();
}

// The game logo.

void UIGameLogo::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  for (const char* name : {"Glow1", "Glow2", "Front"})
    LoadChildWindow(this, kGameLogoFile, name, 1);
  // The front layer gives the logo its size.
  if (const UIWnd* front = FindChild("Front")) {
    xs = front->xs;
    ys = front->ys;
  }
  // The layers come from the logo's own file, so that file is recorded in place of the one passed
  // in.
  SetIniFile(kGameLogoFile);
}

bool MakeMainMenu(bool withScores) {
  auto* menu = new UIMainMenu;
  UIWnd* screen = SetCurrentScreen(menu, 0);
  // The layout is loaded only once the menu has become the current screen.
  if (!screen) return false;
  menu->LoadMenu(kMainMenuFile, "Main", withScores);
  RegisterWithEditor(menu, kMainMenuFile);
  return true;
}

}  // namespace Menu

namespace {

void LeaveToLevelMenu() {
  CloseLevel();
  ShowLevelMenu();
}

// A restart leaves through the level's view, as the result windows' restart
// does, so that the view's own leave action runs.
void RestartLevel() {
  if (Game::ILevelView* view = GetGameView(); view && view->Window()) {
    // The view knows its buttons by name, so a temporary window with the right name is enough to
    // act as the sender. A nonzero answer means the view has taken over the restart; otherwise the
    // level is closed and started again here.
    UIWnd restart;
    restart.SetName("StatisticsRestart");
    if (view->Window()->OnClick(&restart)) return;
  }
  CloseLevel();
  // With menus switched off the level starts directly, without the loading screen.
  if (IsDeveloperFlagSet(Game_No_Menu)) {
    StartLevelDirect();
  } else {
    ShowLevelLoading();
  }
}

UIWnd* MakeGameMenu() {
  return new Menu::UIGameMenu;
}

Menu::UIDialog* MakeOptions() {
  return Menu::UIOptions::Create(&GetPlayerProfile());
}

}  // namespace

void InstallGameMenus() {
  // The present set is read, changed in one entry and written back, so makers installed by others
  // stay in place.
  ScreenMakers makers = GetScreenMakers();
  makers.mainMenu = &Menu::MakeMainMenu;
  SetScreenMakers(makers);
  Interface::SetHudPanelMaker("GameMenu", &MakeGameMenu);
  Menu::LevelActions actions;
  actions.leaveToLevelMenu = &LeaveToLevelMenu;
  actions.restart = &RestartLevel;
  actions.makeOptions = &MakeOptions;
  Menu::SetLevelActions(actions);
  Menu::SetQuestionMaker(&Menu::UIDialog::CreateYesNo);
}
