// Damaged data files on the sample, through the game's entry: each damaged
// input gets its line in the engine log, naming the file, the section and
// the key, and what the game does instead; a screen whose file is missing
// still lets the player go back, and a level with damaged numbers still
// starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/ui/ui_input.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/hud_fixture.h"
#include "platform/system/paths.h"
#include "platform/window/input_codes.h"

namespace {

using flow_test::ScreenAs;
namespace fs = std::filesystem;

constexpr char kIntMax[] = "2147483647";
constexpr char kIntMin[] = "-2147483648";

// Binary junk: control bytes no text holds, and brackets that would make
// sections of garbage.
const std::string kJunk = std::string("\x01\x9C[\x00\xFF]\x07=\x1B\x10\n\x02\xFE", 13) + "[M";

class DamagedData : public hud_test::HudLevel {
 protected:
  // The engine log of the run that just ended (emptied for the next).
  static std::string TakeLog() {
    LogClose();
    const std::string path = platform::NativePath(GetTempFolder() + "/gerr.log");
    std::string log = testing_support::ReadFile(path);
    fs::remove(path);
    return log;
  }
  // Plays level 1 as its files now stand for twenty logic steps and gives
  // the log of that run.
  std::string PlayLevelOneAndTakeLog() {
    Flags();
    EnterLevel();
    UntilReady();
    Steps(20);
    StopGame();
    return TakeLog();
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // The value of the key replaced (or added to the section).
  void SetKey(const std::string& file, const std::string& section, const std::string& key,
              const std::string& value) {
    std::string text = testing_support::ReadFile(Path(file));
    const size_t head = text.find("[" + section + "]");
    ASSERT_NE(head, std::string::npos) << file << " " << section;
    const size_t at = text.find("\n" + key + "=", head);
    const size_t next = text.find("\n[", head + 1);
    if (at != std::string::npos && (next == std::string::npos || at < next)) {
      const size_t end = text.find('\n', at + 1);
      text.replace(at + 1, end - at - 1, key + "=" + value);
    } else {
      const size_t line = text.find('\n', head);
      text.insert(line + 1, key + "=" + value + "\n");
    }
    Put(file, text);
  }
  void Remove(const std::string& file) {
    fs::remove(Path(file));
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchKeyUp(key, 0);
  }
  Menu::UIMainMenu* MainMenuShown() {
    auto* menu = ScreenAs<Menu::UIMainMenu>();
    if (menu && !DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 60))
      return nullptr;
    return menu;
  }
};

// Counts, amounts, maxima and times of INT_MIN or INT_MAX in a level's files
// (balance, tasks, map objects) and a task of no known type: one line each,
// with the value used instead, and the level starts and runs.
TEST_F(DamagedData, LevelNumbersOutOfRangeAreLoggedKeyByKeyAndTheLevelRuns) {
  struct Case {
    const char* file;
    const char* section;
    const char* key;
    const char* value;
    const char* logged;  // after "[section] key=value "
  };
  const Case cases[] = {
      {"balance.ini", "Main", "tLevelTime", kIntMax, "is outside 0 to 86400000: 86400000"},
      {"balance.ini", "Main", "tGoldTime", kIntMin, "is outside 0 to 86400000: 0"},
      {"balance.ini", "Main", "MinuteTime", kIntMax, "is outside 0 to 86400000: 86400000"},
      {"balance.ini", "Resources", "Food", kIntMin, "is outside 0 to 1000000: 0"},
      {"balance.ini", "ResourcesMax", "Gold", kIntMax, "is outside 0 to 1000000: 1000000"},
      {"balance.ini", "Bonuses", "WaitPeriod_Worker", kIntMax, "is outside 0 to 86400000"},
      {"task.ini", "BuildFarm", "objectsMax", kIntMax, "is outside 0 to 100000: 100000"},
      {"task.ini", "RepairMine", "order", kIntMin, "is outside -100000 to 100000: -100000"},
      {"task.ini", "RepairMine", "objectsMax", kIntMin, "is outside 0 to 100000: 0"},
      {"map.ini", "Farm1", "resourceValue", kIntMin, "is outside 0 to 1000000: 0"},
      {"map.ini", "Farm1", "Person_Build_Time", kIntMax, "is outside 0 to 86400000"},
      {"map.ini", "Mine1", "Person_Repair_Time_Food", kIntMin, "is outside 0 to 1000000: 0"},
      {"map.ini", "Farm1", "supportsAmount", kIntMax, "is outside 0 to 3: 3"},
  };
  for (const Case& c : cases)
    SetKey(std::string("data/maps/1/") + c.file, c.section, c.key, c.value);
  const std::string tasks = testing_support::ReadFile(Path("data/maps/1/task.ini"));
  Put("data/maps/1/task.ini", tasks + "[Odd]\ntype=NoSuchTask\norder=3\n");
  const std::string log = PlayLevelOneAndTakeLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    const std::string line =
        std::string(c.file) + " [" + c.section + "] " + c.key + "=" + c.value + " " + c.logged;
    EXPECT_EQ(Count(log, line), 1) << log;
  }
  EXPECT_EQ(Count(log, "task.ini [Odd]: unknown task type \"NoSuchTask\"; the section is left out"),
            1);
}

// A level's map damaged in ways its loader once read without a word: each
// case alone, a line naming the file in its level's folder and what is used
// instead, and the level still builds, starts and runs (nothing read past a
// buffer, no overflow, no child list read from the map's own file).
TEST_F(DamagedData, LevelMapDamageIsLoggedWithTheValueUsedAndTheLevelRuns) {
  const std::string mapIni = "data/maps/1/map.ini", mapBin = "data/maps/1/map.bin";
  const std::string ini = testing_support::ReadFile(Path(mapIni));
  const std::string bin = testing_support::ReadFile(Path(mapBin));
  ASSERT_EQ(bin.size(), 4u + 160068u);  // no object records: the grids start at byte 4
  const std::string ones(64, '\xFF');
  const struct {
    const char* what;
    std::function<void()> damage;
    std::string logged;
  } cases[] = {
      {"no map.bin", [&] { Remove(mapBin); },
       "[cMap] data/maps/1/map.bin is missing: the level has a free path grid and a clear fog"},
      {"first 64 bytes of map.bin 0xFF", [&] { Put(mapBin, ones + bin.substr(64)); },
       "[cPathFinder] data/maps/1/map.bin: 15 values of the path grid hold more than its seven "
       "passability bits (the first: cell 0 0 level 0 holds -1); only their low seven bits are "
       "used"},
      {"last 64 bytes of map.bin 0xFF", [&] { Put(mapBin, bin.substr(0, bin.size() - 64) + ones); },
       "[cFog] data/maps/1/map.bin: 16 fog densities lie outside 0 to 1 (the first: row 77 column "
       "96 upper is "},
      {"childScript naming the map itself", [&] { SetKey(mapIni, "Farm1", "childScript", mapIni); },
       "[cObjectFactory] data/maps/1/map.ini [Farm1]: childScript \"data/maps/1/map.ini\" is none "
       "of the child-script files; the object gets no children"},
      {"boundXS past the int range", [&] { SetKey(mapIni, "Barn1", "boundXS", "99999999999"); },
       "data/maps/1/map.ini [Barn1] boundXS=99999999999 is outside -100000 to 100000: 100000 is "
       "used instead"},
      {"x at the int minimum", [&] { SetKey(mapIni, "Mine1", "x", kIntMin); },
       "data/maps/1/map.ini [Mine1] x=-2147483648 is outside -100000 to 100000: -100000 is used "
       "instead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(mapIni, ini);
    Put(mapBin, bin);
    c.damage();
    const std::string log = PlayLevelOneAndTakeLog();
    EXPECT_EQ(Count(log, c.logged), 1) << log;
  }
}

// Screens whose files are missing or damaged: a line in the log for each,
// and the player is never held.
TEST_F(DamagedData, MenuFilesMissingOrDamagedAreLoggedAndLeaveAWayBack) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::function<void()> play;  // from the developers' road into the flow
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"no comics file: the first comics is skipped and the level loads",
       [&] { Remove("data/menu/comics.ini"); },
       [&] {
         // The developers' road shows a new player's comics 0 first.
         EXPECT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UILevelLoading>() != nullptr; }, 10));
       },
       {"data/menu/comics.ini is missing: comics 0 is skipped"}},
      {"no global map file: Escape goes back to the main menu",
       [&] { Remove("data/menu/UILevelMenu.ini"); },
       [&] {
         CloseLevel();
         ShowLevelMenu();
         auto* map = ScreenAs<Menu::UILevelMenu>();
         ASSERT_NE(map, nullptr);
         ASSERT_TRUE(
             DrawnUntil([&] { return map->fadeState == Core::UIMenuWithFade::kShown; }, 60));
         Key(platform::kKeyEscape);
         EXPECT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UIMainMenu>() != nullptr; }, 60));
       },
       {"data/menu/UILevelMenu.ini is missing: the global map shows no level; Escape goes back "
        "to the main menu"}},
      {"no high-score layout: Scores opens nothing and the menu stays",
       [&] { Remove("data/menu/menu_scores.ini"); },
       [&] {
         CloseLevel();
         ShowMainMenu();
         Menu::UIMainMenu* menu = MainMenuShown();
         ASSERT_NE(menu, nullptr);
         UIWnd scores;
         scores.SetName("Scores");
         menu->OnClick(&scores);
         EXPECT_EQ(menu->Dialog(), nullptr);
         Steps(2);
         EXPECT_EQ(ScreenAs<Menu::UIMainMenu>(), menu);
       },
       {"data/menu/menu_scores.ini is missing: the high scores are not shown (the table is "
        "kept)"}},
      {"a damaged default score table: its rows are named",
       [&] {
         // No table of the user's yet: the defaults fill it.
         fs::remove(fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers" / "scores.ini");
         Put("data/menu/default_scores.ini",
             "[Score0]\nname=Ann\nvalue=-2147483648\n[Score1]\nvalue=5\n");
       },
       [&] {
         CloseLevel();
         ShowMainMenu();
         Menu::UIMainMenu* menu = MainMenuShown();
         ASSERT_NE(menu, nullptr);
         UIWnd scores;
         scores.SetName("Scores");
         menu->OnClick(&scores);
         EXPECT_NE(menu->Dialog(), nullptr);
       },
       {"data/menu/default_scores.ini [Score0] value=-2147483648 is outside 0 to 99999999: 0",
        "data/menu/default_scores.ini [Score1] name is missing or empty (7 of 8 rows): those "
        "rows start empty"}},
      {"menu files of binary junk: each is named once",
       [&] {
         for (const char* file : {"data/menu/UIMainMenu.ini", "data/menu/dialog.ini",
                                  "data/menu/gameMenu.ini", "data/menu/options.ini"})
           Put(file, kJunk);
       },
       [&] {
         CloseLevel();
         ShowMainMenu();
         Menu::UIMainMenu* menu = MainMenuShown();
         ASSERT_NE(menu, nullptr);
         for (const char* name : {"Exit", "Options"}) {
           UIWnd button;
           button.SetName(name);
           menu->OnClick(&button);
         }
       },
       {"UIMainMenu.ini is not text (byte 0x01 at offset 0): it is read as empty",
        "dialog.ini is not text (byte 0x01 at offset 0): it is read as empty",
        "gameMenu.ini is not text (byte 0x01 at offset 0): it is read as empty",
        "options.ini is not text (byte 0x01 at offset 0): it is read as empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetPlayers();
    // The sample's files as they were before the last case damaged them.
    fs::copy(QV_SAMPLE_DIR, work_.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    platform::InvalidatePathCache();
    ClearIniCache();
    c.damage();
    Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Random_Seed=7\n");
    StartGame();
    c.play();
    StopGame();
    const std::string log = TakeLog();
    for (const std::string& line : c.logged) EXPECT_EQ(Count(log, line), 1) << line << "\n" << log;
  }
}

// A damaged user file is told in the engine's log at the start, where it is
// first read (the window's place), and kept aside and said once: the
// repaired file is saved at once. Nothing the user's files hold (a file
// damaged, one unreadable, ones not there yet) is said twice in one start,
// though the window's place is saved into profgame.ini at the close.
TEST_F(DamagedData, TheUsersFilesAreToldInTheLogOnceAStart) {
  const fs::path home = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  // Each line of the log once (the time stamps aside; the banner's lines are
  // followed by empty ones).
  const auto eachLineOnce = [](const std::string& log) {
    std::map<std::string, int> lines;
    for (size_t at = 0; at < log.size();) {
      const size_t end = std::min(log.find('\n', at), log.size());
      const std::string text = log.substr(at, end - at);
      const size_t arrow = text.find(" -> ");
      if (arrow != std::string::npos) ++lines[text.substr(arrow + 4)];
      at = end + 1;
    }
    for (const auto& [text, count] : lines) EXPECT_EQ(count, 1) << text;
  };
  Put("data/test.ini", "[main]\nGame_Random_Seed=7\n");
  // The user's folder holds nothing an earlier test of the process left
  // there (a damaged file kept aside is not kept a second time).
  fs::remove_all(home);
  fs::create_directories(home);

  fs::create_directories(home / "profile.ini");  // unreadable: every save refused
  fs::remove(home / "scores.ini");
  const std::string damaged =
      "[Players]\nrelease=1\namount=1\nplayer1=Ann\ncurrent=0\npla\x01yer9=Zed\n[main]\nx=3\n";
  ASSERT_TRUE(testing_support::WriteFile((home / "profgame.ini").string(), damaged));
  StartGame();
  StopGame();
  fs::remove_all(home / "profile.ini");
  std::string log = TakeLog();
  const std::string line = "profgame.ini is damaged: 1 lines no save writes are left out (line 6";
  EXPECT_EQ(Count(log, line), 1) << log;
  EXPECT_LT(log.find(line), log.find("First frame presented")) << log;
  EXPECT_EQ(testing_support::ReadFile((home / "profgame.ini.damaged").string()), damaged);
  EXPECT_FALSE(fs::exists(home / "profgame.ini.damaged2"));
  EXPECT_EQ(Count(log, "profile.ini not saved: it could not be read"), 1) << log;
  eachLineOnce(log);
  fs::remove(home / "profgame.ini.damaged");

  // A first start: no file there yet.
  ForgetPlayers();
  StartGame();
  StopGame();
  log = TakeLog();
  EXPECT_EQ(Count(log, "profgame.ini is not there yet"), 1) << log;
  eachLineOnce(log);
}

}  // namespace
