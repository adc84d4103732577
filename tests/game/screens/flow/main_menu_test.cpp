// The main menu and its dialogs on the sample: Play with and without a
// chosen mode, the mode choice, Exit, the first start's name entry, the
// title's logged periods and the buttons' timeline; the player list and the
// name entry.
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
#include "main_menu_fixture.h"
#include "platform/system/paths.h"
#include "platform/system/quit_signal.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"
#include "sample_menu_files.h"
#include "sample_story_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace main_menu_test {

TEST(SampleMenuFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_menu::MakeSampleMenuFiles(),
                            sample_menu::MakeSampleMenuBlocks());
}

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
}  // namespace main_menu_test
