// The in-game menu's ways out of a level, and the whole road from the logos
// through the menu into the first level and back, the same every run.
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
#include "engine/render/draw/draw_capture.h"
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
#include "window_sight.h"

namespace main_menu_test {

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
  // Nothing of the menu or its question covers a button or a text of it.
  Menu::UIGameMenu* menu = dynamic_cast<Menu::UIGameMenu*>(Hud()->FindChild("GameMenu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->Dialog(), nullptr);
  DrawCapture capture;
  ASSERT_TRUE(window_sight::CaptureFrame(&capture));
  // The menu under its question, which stands over it as a dialog does.
  for (const std::string& fault : window_sight::WindowFaults(capture, *menu, {menu->Dialog()}))
    ADD_FAILURE() << "the menu: " << fault;
  for (const std::string& fault : window_sight::WindowFaults(capture, *menu->Dialog()))
    ADD_FAILURE() << "the question: " << fault;
  // The question stands over the level where the menu opened.
  const picture_checks::Box menuBox =
      picture_checks::BoxAt(sample_menu::kGameMenuX, sample_menu::kGameMenuY, 400, 330);
  EXPECT_TRUE(picture_checks::Changed(level, shots["game_menu_restart.png"], 1024, menuBox, 0.5));
}

}  // namespace main_menu_test
