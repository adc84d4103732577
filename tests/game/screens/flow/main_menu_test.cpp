// The main menu and its dialogs on the sample: Play with and without a
// chosen mode, the mode choice, Exit, the first start's name entry, the
// title's logged periods and the buttons' timeline; the player list and the
// name entry; the in-game menu's ways out of a level; and the whole road
// from the logos through the menu into the first level and back, the same
// every run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/game_contract.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/levels/model/game_model.h"
#include "game/rules/developer_flags.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/final_screens.h"
#include "game/screens/flow/game_mode_menu.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/players_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/game_menu.h"
#include "game/screens/hud/hud_fixture.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/sample_result_files.h"
#include "game/screens/level/sample/sample_level_files.h"
#include "platform/system/paths.h"
#include "platform/system/quit_signal.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"
#include "sample_menu_files.h"
#include "sample_story_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace {

using flow_test::Screen;
using flow_test::ScreenAs;

namespace fs = std::filesystem;
using Menu::UIMainMenu;
using Menu::UIMainMenuButton;
using Menu::UIPlayerName;
using Menu::UIPlayersMenu;

constexpr uint32_t kEnter = platform::kKeyReturn, kEscape = platform::kKeyEscape;

TEST(SampleMenuFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_menu::MakeSampleMenuFiles(),
                            sample_menu::MakeSampleMenuBlocks());
}

// A window that records the names of the clicks it hears.
class Opener : public UIWnd {
 public:
  int OnClick(UIWnd* sender) override {
    heard.push_back(sender ? sender->GetName() : "");
    return 1;
  }
  std::vector<std::string> heard;
};

class Menus : public hud_test::HudLevel {
 protected:
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchKeyUp(key, 0);
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) UIDispatchChar(c, 0);
  }
  void ClickCentre(int x, int y, int w, int h) {
    Move(x + w / 2, y + h / 2);
    Click(x + w / 2, y + h / 2);
  }
  // The developers' road started, the level left, the main menu shown.
  UIMainMenu* OpenMenu() {
    Flags();
    StartGame();
    return ShowMenu();
  }
  UIMainMenu* ShowMenu() {
    CloseLevel();
    ShowMainMenu();
    auto* menu = ScreenAs<UIMainMenu>();
    EXPECT_NE(menu, nullptr);
    if (menu) {
      EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    }
    return menu;
  }
  // Steps until the menu's dialog reported its closing button.
  bool UntilDialogGone(UIMainMenu* menu) {
    return DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40);
  }
  void Play() { ClickCentre(sample_menu::kPlayX, sample_menu::kPlayY, 200, 56); }
  PlayerProfile& Profile() { return GetPlayerProfile(); }
};

TEST_F(Menus, PlayWithoutAModeAsksForOneAndModeOkAfterPlayLeavesAtOnce) {
  UIMainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  Profile().isChooseMode = false;
  Play();
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kGameMode);
  EXPECT_EQ(menu->playAfterMode, 1);
  // Cancel forgets the pending Play.
  ClickCentre(sample_menu::kModeCancelX, sample_menu::kModeButtonY, 120, 40);
  EXPECT_EQ(menu->Dialog(), nullptr);
  EXPECT_EQ(menu->playAfterMode, 0);
  EXPECT_EQ(menu->fadeState, Core::UIMenuWithFade::kShown);
  Play();
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kGameMode);
  Key(kEnter);
  // The mode is chosen, the menu fades out with the dialog still over it.
  EXPECT_TRUE(Profile().isChooseMode);
  EXPECT_EQ(menu->fadeState, Core::UIMenuWithFade::kFadingOut);
  EXPECT_NE(menu->Dialog(), nullptr);
  ASSERT_TRUE(DrawnUntil([] { return ScreenAs<UIMainMenu>() == nullptr; }, 40));
  EXPECT_TRUE(ScreenAs<Menu::UILevelLoading>() || ScreenAs<Menu::UILevelMenu>());
  // With a mode chosen Play leaves straight away.
  menu = ShowMenu();
  Play();
  EXPECT_EQ(menu->Dialog(), nullptr);
  EXPECT_EQ(menu->fadeState, Core::UIMenuWithFade::kFadingOut);
}

// A person who rests the pointer on Play while the main menu comes (moves
// during its fade-in are not its own yet, and a key press on the screen
// before it moves nothing) clicks Play without moving again: the click is
// answered where the pointer is, both ways into the menu.
TEST_F(Menus, PlayUnderAPointerThatHasNotMovedSinceTheMenuAppearedTakesTheClick) {
  const int playX = sample_menu::kPlayX + sample_menu::kButtonW / 2;
  const int playY = sample_menu::kPlayY + sample_menu::kButtonH / 2;
  const auto clickPlayWithoutAMove = [&](UIMainMenu* menu) {
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    Profile().isChooseMode = false;
    Click(playX, playY);
    EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kGameMode);
  };
  {
    SCOPED_TRACE("after the global map's Menu");
    Flags();
    StartGame();
    PlayAsStoredPlayer();
    CloseLevel();
    ShowLevelMenu();
    auto* map = ScreenAs<Menu::UILevelMenu>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(DrawnUntil([&] { return map->fadeState == Core::UIMenuWithFade::kShown; }, 80));
    const UIWnd* back = map->FindChild("Menu");
    ASSERT_NE(back, nullptr);
    ClickCentre(back->x, back->y, back->xs, back->ys);
    Move(playX, playY);
    ASSERT_TRUE(DrawnUntil([] { return ScreenAs<UIMainMenu>() != nullptr; }, 80));
    clickPlayWithoutAMove(ScreenAs<UIMainMenu>());
    StopGame();
  }
  {
    SCOPED_TRACE("after the loading screen's press of any key");
    Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
    StartGame();
    Move(playX, playY);
    ASSERT_TRUE(DrawnUntil(
        [&] {
          if (!ScreenAs<UIMainMenu>()) Key(' ');
          return ScreenAs<UIMainMenu>() != nullptr;
        },
        600));
    clickPlayWithoutAMove(ScreenAs<UIMainMenu>());
  }
}

TEST_F(Menus, TheModeChoiceIsOneRadioGroupAndSwitchesTheProgress) {
  UIMainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  Profile().Current().levelMax = 5;
  ClickCentre(sample_menu::kModeX, sample_menu::kModeY, 200, 56);
  auto* modes = dynamic_cast<Menu::UIGameModeMenu*>(menu->Dialog());
  ASSERT_NE(modes, nullptr);
  EXPECT_EQ(menu->playAfterMode, 0);
  EXPECT_EQ(modes->ChosenMode(), kGameModeNormal);
  for (int mode : {2, 1, 2}) {
    const int y = sample_menu::kModeSwitchY + mode * sample_menu::kModeRow;
    ClickCentre(sample_menu::kModeSwitchX, y, 36, 36);
    EXPECT_EQ(modes->ChosenMode(), mode);
    for (int other = 0; other < 3; ++other) {
      EXPECT_EQ(modes->FindChild(GetGameModeName(other))->activeChild, other == mode ? 1 : 0)
          << mode << " " << other;
    }
  }
  Key(kEnter);
  EXPECT_EQ(menu->Dialog(), nullptr);
  EXPECT_EQ(menu->fadeState, Core::UIMenuWithFade::kShown);
  EXPECT_EQ(Profile().mode, 2);
  EXPECT_NE(Profile().Current().levelMax, 5);
  EXPECT_EQ(menu->FindChild("PlayerMode")->Text(), u"Relaxed mode");
  EXPECT_FALSE(menu->FindChild("PlayerMode")->IsHidden());
  // Back to Normal: its progress is loaded again.
  ClickCentre(sample_menu::kModeX, sample_menu::kModeY, 200, 56);
  ClickCentre(sample_menu::kModeSwitchX, sample_menu::kModeSwitchY, 36, 36);
  Key(kEnter);
  EXPECT_EQ(Profile().mode, kGameModeNormal);
  EXPECT_EQ(Profile().Current().levelMax, 5);
}

// A mode chosen in the menu is the player's at the next start, even when the
// first run ends before any level closes (here it is cut off at once, as a
// kill or a power cut would).
TEST_F(Menus, AChosenModeIsKeptByTheNextProcess) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    UIMainMenu* menu = OpenMenu();
    if (!menu) _exit(2);
    PlayAsStoredPlayer();
    ClickCentre(sample_menu::kModeX, sample_menu::kModeY, 200, 56);
    ClickCentre(sample_menu::kModeSwitchX, sample_menu::kModeSwitchY + 2 * sample_menu::kModeRow,
                36, 36);
    Key(kEnter);
    _exit(Profile().mode == kGameModeNoTime ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  StartGame();
  ASSERT_TRUE(DrawnUntil(
      [&] {
        if (!ScreenAs<UIMainMenu>()) Key(' ');
        return ScreenAs<UIMainMenu>() != nullptr;
      },
      600));
  EXPECT_EQ(Profile().mode, kGameModeNoTime);
  EXPECT_TRUE(Profile().isChooseMode);
  EXPECT_EQ(ScreenAs<UIMainMenu>()->FindChild("PlayerMode")->Text(), u"Relaxed mode");
}

TEST_F(Menus, ExitAsksFirstAndAYesEndsTheProgram) {
  UIMainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ClickCentre(sample_menu::kExitX, sample_menu::kExitY, 200, 56);
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kExitQuestion);
  // Escape answers no: the question fades and the menu stays.
  Key(kEscape);
  ASSERT_TRUE(UntilDialogGone(menu));
  EXPECT_EQ(menu->exitConfirmed, 0);
  EXPECT_EQ(ScreenAs<UIMainMenu>(), menu);
  ClickCentre(sample_menu::kExitX, sample_menu::kExitY, 200, 56);
  Key(kEnter);
  // The last pages follow, and after them the root window goes.
  EXPECT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UILast>() != nullptr; }, 40));
  for (int i = 0; i < 600 && UIGetRootWindow(); ++i) {
    GameLogicStep();
    if (UIGetRootWindow()) GameRender();
  }
  EXPECT_EQ(UIGetRootWindow(), nullptr);
}

TEST_F(Menus, AFirstStartTypesTheNameWithoutCancel) {
  Flags();
  StartGame();
  GetPlayerList() = PlayerList();
  UIMainMenu* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kPlayers);
  auto* name = dynamic_cast<UIPlayerName*>(menu->Dialog());
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->cancelAllowed, 0);
  EXPECT_EQ(name->FindChild("EditPlayerCancel"), nullptr);
  EXPECT_EQ(name->FindChild("EditPlayerOK")->y, 420 + UIPlayerName::kCancelRaise);
  // Enter on an empty name does nothing; refused characters never arrive.
  Key(kEnter);
  Type(u"A n.n");
  UIDispatchChar(127, 0);
  EXPECT_EQ(name->TypedName(), u"Ann");
  Steps(2);
  EXPECT_FALSE(name->FindChild("EditPlayerOK")->IsHidden());
  Key(kEnter);
  ASSERT_TRUE(UntilDialogGone(menu));
  ASSERT_EQ(GetPlayerList().Count(), 1);
  EXPECT_EQ(GetPlayerList().GetCurrent(), 0);
  EXPECT_EQ(menu->FindChild("PlayerPad")->FindChild("PlayerName")->Text(), u"Ann");
}

TEST_F(Menus, EachActionToIdleChangeOfTheTitleDrawsOnePeriod) {
  UIMainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->titlePhase, UIMainMenu::kTitleFirst);
  int changes = 0, draws = 0;
  int phase = menu->titlePhase;
  for (int i = 0; i < 800 && changes < 3; ++i) {
    const int32_t before = Random::LogicState();
    GameLogicStep();
    if (Random::LogicState() != before) ++draws;
    if (phase == UIMainMenu::kTitleAction && menu->titlePhase == UIMainMenu::kTitleIdle) {
      ++changes;
      EXPECT_GE(menu->titleTimer.period, 3000);
      EXPECT_LE(menu->titleTimer.period, 6000);
    }
    phase = menu->titlePhase;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(draws, changes);
}

// The button's timeline: the pointer comes (0.5 -> 0.7), the press goes back
// to 0.6 and holds, the release runs to 0.7 and the hover loop follows.
TEST(MainMenuButton, APressAndReleasePlaysBackToThePressedFrameThenTheLoop) {
  UIMainMenuButton button;
  // Steps of 25 ms until the state is left; the times seen on the way.
  auto run = [&](int from) {
    std::vector<float> times;
    for (int i = 0; i < 40 && button.animState == from; ++i) {
      button.Update(25);
      times.push_back(button.time);
    }
    return times;
  };
  button.state = kWndStateActive;
  button.UpdateSelection();
  EXPECT_EQ(button.animState, UIMainMenuButton::kHoverIn);
  EXPECT_FLOAT_EQ(button.time, 0.5f);
  EXPECT_LE(run(UIMainMenuButton::kHoverIn).size(), 9u);
  EXPECT_EQ(button.animState, UIMainMenuButton::kHoverLoop);
  button.Update(100);
  ASSERT_EQ(button.OnKeyDown(platform::kKeyReturn, 0), 1);
  EXPECT_EQ(button.animState, UIMainMenuButton::kPressing);
  EXPECT_FLOAT_EQ(button.time, 0.7f);
  const std::vector<float> pressing = run(UIMainMenuButton::kPressing);
  EXPECT_LE(pressing.size(), 5u);
  for (size_t i = 1; i + 1 < pressing.size(); ++i) EXPECT_LT(pressing[i], pressing[i - 1]);
  EXPECT_EQ(button.animState, UIMainMenuButton::kPressed);
  for (int i = 0; i < 10; ++i) button.Update(25);
  EXPECT_FLOAT_EQ(button.time, 0.6f);
  button.OnKeyUp(platform::kKeyReturn, 0);
  EXPECT_EQ(button.animState, UIMainMenuButton::kReleasing);
  EXPECT_FLOAT_EQ(button.time, 0.6f);
  EXPECT_LE(run(UIMainMenuButton::kReleasing).size(), 5u);
  EXPECT_EQ(button.animState, UIMainMenuButton::kHoverLoop);
  EXPECT_NEAR(button.time, 0.7f, 0.03f);
  // The loop runs on to 5.5 s and starts again at 0.7 s.
  float highest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    button.Update(25);
    highest = std::max(highest, button.time);
    EXPECT_GE(button.time, 0.7f);
  }
  EXPECT_NEAR(highest, 5.5f, 0.03f);
  // The pointer leaves: back from where it stands to the idle loop.
  button.state = kWndStateNormal;
  button.UpdateSelection();
  EXPECT_EQ(button.animState, UIMainMenuButton::kHoverOut);
  run(UIMainMenuButton::kHoverOut);
  EXPECT_EQ(button.animState, UIMainMenuButton::kIdle);
  EXPECT_EQ(button.time, 0.0f);
}

class Players : public Menus {
 protected:
  void SetUp() override {
    Menus::SetUp();
    Flags();
    StartGame();
    CloseLevel();
  }
  PlayerList& List() { return GetPlayerList(); }
  void AddPlayers(int upTo) {
    for (int i = List().Count() + 1; i <= upTo; ++i) {
      const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      ASSERT_TRUE(List().Add(name.c_str()));
    }
  }
  UIPlayersMenu* Open() {
    list = UIPlayersMenu::Create(&List());
    list->listener = &opener;
    return list;
  }
  void Press(const char* name) {
    UIWnd* child = list->FindChild(name);
    ASSERT_NE(child, nullptr) << name;
    list->OnClick(child);
  }
  // The sub-dialog's button, as its report after the closing fade.
  void Answer(const char* name) {
    UIDispatchScope scope;
    ASSERT_NE(list->SubDialog(), nullptr);
    list->OnClick(list->SubDialog()->FindChild(name));
  }
  void TearDown() override {
    if (list) UIDestroyWindow(list);
    Menus::TearDown();
  }
  UIPlayersMenu* list = nullptr;
  Opener opener;
};

TEST_F(Players, CreateOpensTheNameEntryWithSevenPlayersAndTheWarningWithEight) {
  AddPlayers(7);
  Open();
  Press("Create");
  EXPECT_NE(dynamic_cast<UIPlayerName*>(list->SubDialog()), nullptr);
  Answer("EditPlayerCancel");
  EXPECT_EQ(list->SubDialog(), nullptr);
  AddPlayers(8);
  list->Refresh();
  EXPECT_FALSE(list->FindChild("Player8")->IsHidden());
  Press("Create");
  EXPECT_NE(dynamic_cast<Menu::UIWarning*>(list->SubDialog()), nullptr);
  Answer("WarningOk");
  EXPECT_EQ(list->SubDialog(), nullptr);
  EXPECT_EQ(opener.heard, std::vector<std::string>{"WarningOk"});
}

TEST_F(Players, TheCurrentPlayerIsNeverDeletedAndADeletionSelectsTheNextName) {
  AddPlayers(3);
  Open();
  // The current player ("Test", in any letter case) gets the warning.
  list->selectedName = u"TEST";
  Press("Delete");
  EXPECT_NE(dynamic_cast<Menu::UIWarning*>(list->SubDialog()), nullptr);
  Answer("WarningOk");
  EXPECT_EQ(List().Count(), 3);
  // Refusing the question keeps the list and tells the opener nothing.
  opener.heard.clear();
  Press("Player2");
  EXPECT_EQ(list->selectedName, u"P2");
  EXPECT_EQ(list->FindChild("Player2")->colour, UIPlayersMenu::kSlotSelected);
  EXPECT_EQ(list->FindChild("Player1")->colour, UIPlayersMenu::kSlotCurrent);
  Press("Delete");
  EXPECT_EQ(list->pendingAction, 1);
  Answer("DialogNo");
  EXPECT_TRUE(opener.heard.empty());
  EXPECT_EQ(List().Count(), 3);
  Press("Delete");
  Answer("DialogYes");
  ASSERT_EQ(List().Count(), 2);
  EXPECT_EQ(list->selectedName, u"P3");
  // The last one deleted: the one before it is highlighted.
  Press("Delete");
  Answer("DialogYes");
  EXPECT_EQ(list->selectedName, u"Test");
  EXPECT_TRUE(list->FindChild("Player2")->IsHidden());
  EXPECT_TRUE(opener.heard.empty());
}

TEST_F(Players, EmptyingTheListOpensTheNameEntry) {
  List() = PlayerList();
  ASSERT_TRUE(List().Add(u"Solo"));
  Open();
  EXPECT_EQ(List().GetCurrent(), -1);
  Press("Player1");
  Press("Delete");
  Answer("DialogYes");
  EXPECT_EQ(List().Count(), 0);
  auto* entry = dynamic_cast<UIPlayerName*>(list->SubDialog());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->cancelAllowed, 1);
}

TEST(PlayerNameCharacters, OnlyNameCharactersReachTheEditBox) {
  const struct {
    uint32_t code;
    bool taken;
  } table[] = {{'A', true},  {'z', true},  {'7', true},  {'!', true},  {' ', false}, {'.', false},
               {',', false}, {'@', false}, {'"', false}, {'=', false}, {'_', false}, {'~', false},
               {127, false}, {128, false}, {159, false}, {160, false}, {169, false}, {0xE9, true},
               {0xC4, true}, {255, true},  {256, false}, {9, false}};
  for (const auto& row : table)
    EXPECT_EQ(UIPlayerName::IsNameCharacter(row.code), row.taken) << row.code;
}

class NameEntry : public Players {
 protected:
  UIPlayerName* OpenEntry(bool cancel) {
    entry = UIPlayerName::Create(&List(), cancel);
    entry->listener = &opener;
    return entry;
  }
  void StepEntry(int ms) {
    for (int t = 0; t < ms; t += 25) entry->Update(25);
  }
  void Erase() {
    while (!entry->TypedName().empty()) entry->OnKeyDown(platform::kKeyBack, 0);
  }
  void TypeIn(const std::u16string& text) {
    for (char16_t c : text) entry->OnChar(c, 0);
  }
  bool Shown(const char* name) {
    UIWnd* child = entry->FindChild(name);
    return child && !child->IsHidden();
  }
  void TearDown() override {
    if (entry) UIDestroyWindow(entry);
    Players::TearDown();
  }
  UIPlayerName* entry = nullptr;
};

TEST_F(NameEntry, TheButtonsFollowTheNameAfterTheirDelays) {
  OpenEntry(true);
  UIWnd* ok = entry->FindChild("EditPlayerOK");
  UIWnd* cancel = entry->FindChild("EditPlayerCancel");
  const int home = cancel->y;
  // Empty: at first nothing, Cancel alone after 800 ms, 25 pixels higher.
  StepEntry(775);
  EXPECT_FALSE(Shown("EditPlayerOK"));
  EXPECT_FALSE(Shown("EditPlayerCancel"));
  StepEntry(25);
  EXPECT_TRUE(Shown("EditPlayerCancel"));
  EXPECT_EQ(cancel->y, home - UIPlayerName::kCancelRaise);
  // A new name: both after 200 ms, Cancel at home.
  TypeIn(u"Bo");
  StepEntry(175);
  EXPECT_FALSE(Shown("EditPlayerOK"));
  StepEntry(25);
  EXPECT_TRUE(Shown("EditPlayerOK"));
  EXPECT_TRUE(Shown("EditPlayerCancel"));
  EXPECT_EQ(cancel->y, home);
  EXPECT_EQ(ok->state, kWndStateNormal);
  // A taken name: both go, the warning comes after 200 ms.
  Erase();
  TypeIn(u"test");
  StepEntry(25);
  EXPECT_FALSE(Shown("EditPlayerOK"));
  EXPECT_FALSE(Shown("EditPlayerCancel"));
  EXPECT_FALSE(Shown("Warning"));
  StepEntry(200);
  EXPECT_TRUE(Shown("Warning"));
  // One more letter makes it new: the warning goes, the buttons come back.
  TypeIn(u"a");
  StepEntry(25);
  EXPECT_FALSE(Shown("Warning"));
  StepEntry(200);
  EXPECT_TRUE(Shown("EditPlayerOK"));
  EXPECT_TRUE(Shown("EditPlayerCancel"));
  // Empty again: Cancel alone after 200 ms.
  Erase();
  StepEntry(25);
  EXPECT_FALSE(Shown("EditPlayerOK"));
  StepEntry(200);
  EXPECT_TRUE(Shown("EditPlayerCancel"));
  EXPECT_FALSE(Shown("EditPlayerOK"));
}

TEST_F(NameEntry, OkTakesOnlyANameThePlayerListKeeps) {
  OpenEntry(false);
  StepEntry(50);
  // Too long for a player: Enter and OK leave the dialog open, no player.
  entry->FindChild("EditPlayer")->SetText(u"ABCDEFGHI");
  entry->textChanged = 1;
  StepEntry(250);
  EXPECT_FALSE(Shown("EditPlayerOK"));
  entry->OnKeyDown(kEnter, 0);
  entry->OnClick(entry->FindChild("EditPlayerOK"));
  EXPECT_NE(entry->state, Menu::UIDialog::kClosing);
  EXPECT_EQ(List().FindByName(u"ABCDEFGHI"), -1);
  // A taken name's OK makes that player current.
  ASSERT_TRUE(List().Add(u"Eve"));
  entry->FindChild("EditPlayer")->SetText(u"EVE");
  entry->OnClick(entry->FindChild("EditPlayerOK"));
  EXPECT_EQ(entry->state, Menu::UIDialog::kClosing);
  EXPECT_EQ(List().GetCurrent(), List().FindByName(u"Eve"));
  EXPECT_EQ(List().Count(), 2);
}

// The in-game menu over the running sample level.
class GameMenu : public Menus {
 protected:
  Menu::UIGameMenu* OpenGameMenu() {
    Hud()->OpenGameMenu();
    auto* menu = dynamic_cast<Menu::UIGameMenu*>(Hud()->FindChild("GameMenu"));
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(Hud()->IsGameMenuOpen());
    return menu;
  }
  // Asks the menu's question for `button` and answers yes.
  void Confirm(Menu::UIGameMenu* menu, const char* button) {
    UIWnd stand;
    stand.SetName(button);
    menu->OnClick(&stand);
    ASSERT_NE(menu->Dialog(), nullptr);
    menu->Dialog()->OnClick(menu->Dialog()->FindChild("DialogYes"));
  }
};

// The developers' road plays as "Test", a player of its run alone, and
// reads and writes none of the user's files: a road into level 22 (started,
// progress saved on the way out) leaves them byte for byte as they were, the
// window's place and damage included (nothing kept aside, nothing said of
// them), and the next normal start finds the user's players, the current
// one and their progress unchanged.
TEST_F(GameMenu, TheDevelopersRoadLeavesTheUsersFilesAsTheyWere) {
  const fs::path home = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  fs::create_directories(home);
  // Stray bytes in front of the header: damage a read would repair.
  const std::string profGame =
      "\x01\x02\x03 \x04\x05=\x06[Players]\r\nrelease=1\r\namount=2\r\nplayer1=Ann\r\n"
      "player2=Bob\r\ncurrent=1\r\n[main]\r\nFullScreen=0\r\nx=11\r\ny=12\r\nxs=1024\r\n"
      "ys=768\r\n";
  std::string profile = "\xEF\xBB\xBF";
  for (const char* name : {"Ann", "Bob"}) {
    const std::string n = name;
    profile += "[" + n + "]\r\nmain_name=" + n + "\r\n" + n + "_version=0\r\n" + n +
               "_music=0.250000\r\n[" + n + "_Normal]\r\nmain_name=" + n + "_Normal\r\n" + n +
               "_Normal_version=0\r\n" + n + "_Normal_level=3\r\n" + n +
               "_Normal_levelLabel=3\r\n" + n + "_Normal_levelMax=3\r\n";
  }
  const std::string scores = "[Score0]\r\nname=Ann\r\nvalue=7\r\n";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"profgame.ini", profGame}, {"profile.ini", profile}, {"scores.ini", scores}};
  for (const auto& [name, text] : files)
    ASSERT_TRUE(testing_support::WriteFile((home / name).string(), text));
  const std::vector<std::string> listed = testing_support::ListFolder(home.string());

  Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=22\nGame_Random_Seed=7\n");
  EnterLevel();
  EXPECT_EQ(GetPlayerProfile().name, "Test");
  // The road's player is past the user's: progress that would show if it
  // reached their files.
  EXPECT_EQ(GetPlayerProfile().Current().level, 22);
  EXPECT_GT(GetPlayerProfile().Current().levelMax, 3);
  UntilReady();
  Confirm(OpenGameMenu(), "Exit");
  ASSERT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UILevelMenu>() != nullptr; }, 40));
  StopGame();
  for (const auto& [name, text] : files)
    EXPECT_TRUE(testing_support::ReadFile((home / name).string()) == text) << name << " changed";
  EXPECT_EQ(testing_support::ListFolder(home.string()), listed);
  const std::string log =
      testing_support::ReadFile(platform::NativePath(GetTempFolder() + "/gerr.log"));
  for (const auto& [name, text] : files) EXPECT_EQ(log.find(name), std::string::npos) << log;

  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  GetPlayerList() = PlayerList();
  StartGame();
  EXPECT_EQ(GetPlayerList().Count(), 2);
  EXPECT_EQ(GetPlayerList().GetCurrent(), 1);
  PlayerProfile& bob = GetPlayerProfile();
  EXPECT_EQ(bob.name, "Bob");
  EXPECT_EQ(bob.Current().levelMax, 3);
  EXPECT_TRUE(bob.IsLevelOpen(3));
  EXPECT_FALSE(bob.IsLevelOpen(22));
  EXPECT_EQ(bob.music, 0.25f);
}

TEST_F(GameMenu, EscapeClosesItAndResumesTheLevel) {
  Flags();
  EnterLevel();
  UntilReady();
  Menu::UIGameMenu* menu = OpenGameMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsHidden());
  // Escape with a question open answers the question.
  ClickCentre(sample_menu::kGameMenuX + sample_menu::kGameMenuButtonX,
              sample_menu::kGameMenuY + sample_menu::kRestartY, sample_menu::kGameMenuButtonW,
              sample_menu::kGameMenuButtonH);
  ASSERT_NE(menu->Dialog(), nullptr);
  Key(kEscape);
  ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
  EXPECT_TRUE(Hud()->IsGameMenuOpen());
  Key(kEscape);
  EXPECT_TRUE(menu->IsHidden());
  EXPECT_FALSE(Hud()->IsGameMenuOpen());
  EXPECT_TRUE(IsLevelViewShown());
}

TEST_F(GameMenu, RestartRebuildsTheLevelDirectlyOrThroughTheLoading) {
  for (bool noMenu : {true, false}) {
    SCOPED_TRACE(noMenu);
    Flags();
    EnterLevel();
    UntilReady();
    SetDeveloperFlag(Game_No_Menu, noMenu ? 1 : 0);
    Menu::UIGameMenu* menu = OpenGameMenu();
    // The old model is marked: a rebuilt one may stand at the same address.
    Game::cGameModel* before = Game::GetLevelModel();
    ASSERT_NE(before, nullptr);
    before->levelTimeScale = 0.5f;
    Confirm(menu, "Restart");
    ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
    EXPECT_FALSE(Hud()->IsGameMenuOpen());
    if (noMenu) {
      EXPECT_TRUE(IsLevelViewShown());
      ASSERT_NE(Game::GetLevelModel(), nullptr);
      EXPECT_EQ(Game::GetLevelModel()->levelTimeScale, 1.0f);
    } else {
      EXPECT_NE(ScreenAs<Menu::UILevelLoading>(), nullptr);
      ASSERT_TRUE(DrawnUntil([] { return IsLevelViewShown(); }, 400));
    }
    StopGame();
  }
}

TEST_F(GameMenu, ExitAndAbortSaveTheLevelAndOpenTheLevelMenu) {
  for (const char* button : {"Exit", "Abort"}) {
    SCOPED_TRACE(button);
    ForgetPlayers();
    Flags();
    EnterLevel();
    UntilReady();
    PlayAsStoredPlayer();
    Menu::UIGameMenu* menu = OpenGameMenu();
    Confirm(menu, button);
    // Both leave the level for the map, and both ask the level's own
    // question, not the program's.
    const UIWnd* question = menu->Dialog() ? menu->Dialog()->FindChild("Abort") : nullptr;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text(), u"Leave this level?");
    EXPECT_EQ(menu->Dialog()->FindChild("Exit"), nullptr);
    ASSERT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UILevelMenu>() != nullptr; }, 40));
    EXPECT_FALSE(IsLevelRunning());
    // The level's start counted and was saved with the player.
    const std::string profiles = testing_support::ReadFile(
        (fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers" / "profile.ini").string());
    EXPECT_NE(profiles.find("\r\nAnn_Normal_lft=1"), std::string::npos) << profiles;
    StopGame();
  }
}

// Frames the main loop draws after a request to end the program; more
// than kLoopTurnLimit means the request was not heard, and the loop is ended
// from here so that the test can tell.
constexpr int kLoopTurnLimit = 80;
int gLoopTurns = 0;
int CountedFrame() {
  if (++gLoopTurns > kLoopTurnLimit) return 1;
  return GameFrame();
}

// A close request or SIGTERM ends the main loop before another frame at
// every screen, the questions and the last page included, and the program
// then ends in order with its settings saved (the run plays on as a player
// of the user's list: the developers' road saves none of the user's files).
TEST_F(GameMenu, ACloseRequestOrSigtermEndsTheLoopAtOnceAtEveryScreen) {
  struct Place {
    const char* what;
    std::function<void()> open;
  };
  const Place places[] = {
      {"the main menu's exit question",
       [&] {
         UIMainMenu* menu = OpenMenu();
         ASSERT_NE(menu, nullptr);
         ClickCentre(sample_menu::kExitX, sample_menu::kExitY, 200, 56);
         ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kExitQuestion);
         Steps(4);
       }},
      {"the level's question",
       [&] {
         Flags();
         EnterLevel();
         UntilReady();
         Menu::UIGameMenu* menu = OpenGameMenu();
         UIWnd exit;
         exit.SetName("Exit");
         menu->OnClick(&exit);
         ASSERT_NE(menu->Dialog(), nullptr);
         Steps(4);
       }},
      {"the last page",
       [&] {
         Flags();
         StartGame();
         CloseLevel();
         ASSERT_TRUE(GetScreenMakers().lastPage(1));
         Steps(4);
         ASSERT_NE(ScreenAs<Menu::UILast>(), nullptr);
       }},
  };
  platform::InstallQuitSignalHandlers();  // as the program's entry does
  for (const Place& place : places) {
    for (const bool signal : {true, false}) {
      SCOPED_TRACE(std::string(place.what) + (signal ? ", SIGTERM" : ", a close request"));
      ForgetPlayers();
      place.open();
      if (HasFatalFailure()) return;
      PlayAsStoredPlayer();
      if (signal) {
        ASSERT_EQ(std::raise(SIGTERM), 0);
      } else {
        platform::PostQuitRequest();
      }
      gLoopTurns = 0;
      appMainLoop(&CountedFrame);
      EXPECT_EQ(gLoopTurns, 0);
      EXPECT_EQ(gApp().window, nullptr);
      const std::string profGame = GetProfGameIniPath();
      StopGame();
      EXPECT_NE(testing_support::ReadFile(platform::NativePath(profGame)).find("FullScreen=0"),
                std::string::npos);
    }
  }
}

// The road from the logos: keys skip them, the name is typed with Enter,
// Play, the mode confirmed, level 1 won, the statistics confirmed, the
// level menu. The menus drawn as a drawn run draws, the level drawn or not:
// the same game log either way.
class Road : public Menus {
 protected:
  // With `pictures`, the frame as build/artifacts/<name>, kept in `shots`;
  // the window `shown` (a dialog) holds a picture of detail, not a fill.
  void Shoot(const char* name, const UIWnd* shown = nullptr) {
    if (!pictures) return;
    shots[name] = SaveFrame(QV_ARTIFACT_DIR, name);
    if (shown && !shots[name].empty()) {
      EXPECT_TRUE(picture_checks::Varied(
          shots[name], 1024, picture_checks::BoxAt(shown->x, shown->y, shown->xs, shown->ys), 16))
          << name;
    }
  }
  std::map<std::string, std::vector<uint32_t>> shots;
  // With `win` the level is won and left for the level menu, else it runs
  // 600 steps.
  std::string RunLog(bool levelDrawn, bool win) {
    ForgetPlayers();
    Put("data/test.ini", "[main]\nGame_Log_On_Playback=1\nGame_Random_Seed=7\n");
    steps = 0;
    StartGame();
    EXPECT_TRUE(DrawnUntil(
        [&] {
          if (!ScreenAs<UIMainMenu>()) Key(' ');
          return ScreenAs<UIMainMenu>() != nullptr;
        },
        600));
    UIMainMenu* menu = ScreenAs<UIMainMenu>();
    if (!menu) return {};
    EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    EXPECT_NE(dynamic_cast<UIPlayerName*>(menu->Dialog()), nullptr);
    DrawnUntil([] { return false; }, 20);
    Type(u"Ann");
    DrawnUntil([] { return false; }, 12);
    Shoot("menu_name_entry.png", menu->Dialog());
    Key(kEnter);
    EXPECT_TRUE(UntilDialogGone(menu));
    Play();
    EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kGameMode);
    DrawnUntil([] { return false; }, 20);
    Shoot("menu_mode_choice.png", menu->Dialog());
    Key(kEnter);
    // A new player's Play starts the story: comics 0, its second page, Skip.
    EXPECT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UIComics>() != nullptr; }, 80));
    if (auto* comics = ScreenAs<Menu::UIComics>()) {
      EXPECT_EQ(comics->number, 0);
      EXPECT_TRUE(DrawnUntil([&] { return comics->state == Menu::UIComics::kPlaying; }, 80));
      DrawnUntil([] { return false; }, 20);
      Shoot("comics_page1.png");
      ClickCentre(sample_story::kNextX, sample_story::kArrowY, sample_story::kArrowW,
                  sample_story::kArrowH);
      EXPECT_EQ(comics->page, 2);
      DrawnUntil([] { return false; }, 20);
      Shoot("comics_page2.png");
      ClickCentre(sample_story::kSkipX, sample_story::kSkipY, sample_story::kSkipW,
                  sample_story::kSkipH);
      EXPECT_EQ(comics->state, Menu::UIComics::kFadingOut);
    }
    EXPECT_TRUE(DrawnUntil([] { return IsLevelViewShown(); }, 600));
    // The level: the farm built, the mine repaired, won.
    draw = levelDrawn;
    Watch({30});
    UntilReady();
    Click(sample_level::kFarmX, sample_level::kFarmY);
    if (!win) {
      Steps(600);
      return Finish();
    }
    EXPECT_TRUE(StepUntil([&] { return journal.Count(30) > 0; }, 2000));
    Click(sample_level::kMineX, sample_level::kMineY);
    EXPECT_TRUE(StepUntil([&] { return Hud()->resultShown != 0; }, 4000));
    auto* statistics = dynamic_cast<Interface::UILevelStatistics*>(Hud()->FindChild("Statistics"));
    EXPECT_NE(statistics, nullptr);
    if (!statistics) return {};
    EXPECT_TRUE(StepUntil(
        [&] { return statistics->state == Interface::UILevelStatistics::kCounted; }, 4000));
    Move(sample_result::kOkX + 80, sample_result::kOkY + 22);
    Click(sample_result::kOkX + 80, sample_result::kOkY + 22);
    EXPECT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UILevelMenu>() != nullptr; }, 40));
    return Finish();
  }
  std::string Finish() {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    journal.seen.clear();
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }
  bool pictures = false;
};

TEST_F(Road, FromTheLogosThroughTheMenuIntoTheFirstLevelAndBackToTheMap) {
  const std::string log = RunLog(false, true);
  EXPECT_NE(log.find("[Random - getPeriod ]"), std::string::npos);
  const fs::path home = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  // The player and the progress are stored.
  const std::string players = testing_support::ReadFile((home / "profgame.ini").string());
  EXPECT_NE(players.find("Ann"), std::string::npos);
  const std::string profiles = testing_support::ReadFile((home / "profile.ini").string());
  EXPECT_NE(profiles.find("Ann"), std::string::npos);
  // A new start shows the name on the pad and opens no name entry.
  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  StartGame();
  ASSERT_TRUE(DrawnUntil(
      [&] {
        if (!ScreenAs<UIMainMenu>()) Key(' ');
        return ScreenAs<UIMainMenu>() != nullptr;
      },
      600));
  UIMainMenu* menu = ScreenAs<UIMainMenu>();
  EXPECT_EQ(menu->Dialog(), nullptr);
  EXPECT_EQ(menu->FindChild("PlayerPad")->FindChild("PlayerName")->Text(), u"Ann");
  EXPECT_TRUE(GetPlayerProfile().isChooseMode);
  EXPECT_GT(GetPlayerProfile().Current().lp[0], 0);
}

TEST_F(Road, TheSameRunWritesTheSameGameLogWithTheLevelDrawnOrNot) {
  const std::string first = RunLog(false, false);
  const std::string second = RunLog(false, false);
  KeepPicturesForReadBack();
  pictures = true;
  const std::string drawn = RunLog(true, false);
  EXPECT_NE(first.find("[Random - getPeriod ]"), std::string::npos);
  EXPECT_NE(first.find("[Action]:"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
  // The comics' second page is another picture.
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(picture_checks::Changed(shots["comics_page1.png"], shots["comics_page2.png"], 1024,
                                      {0, 0, 1024, 768}, 0.2));
}

TEST_F(Road, PictureOfTheGameMenuAskingRestart) {
  Flags();
  KeepPicturesForReadBack();
  pictures = true;
  EnterLevel();
  UntilReady();
  const std::vector<uint32_t> level = FrameNow();
  Hud()->OpenGameMenu();
  ClickCentre(sample_menu::kGameMenuX + sample_menu::kGameMenuButtonX,
              sample_menu::kGameMenuY + sample_menu::kRestartY, sample_menu::kGameMenuButtonW,
              sample_menu::kGameMenuButtonH);
  DrawnUntil([] { return false; }, 20);
  Shoot("game_menu_restart.png");
  // The question stands over the level where the menu opened.
  const picture_checks::Box menuBox =
      picture_checks::BoxAt(sample_menu::kGameMenuX, sample_menu::kGameMenuY, 400, 330);
  EXPECT_TRUE(picture_checks::Changed(level, shots["game_menu_restart.png"], 1024, menuBox, 0.5));
}

}  // namespace
