// Every level of the sample entered as a developer opens it (Game_Test_Level),
// undrawn and for a few steps each, in one process: its entry writes nothing
// to the engine log nor the terminal (no unknown type, missing file, sound,
// effect or text), the HUD names the level entered as the global map's
// button that starts it names it for a player, and every building to
// repair, build or upgrade wears its icon; a fog shown lies over the ground;
// the rows its task panel shows read as a person reads them; the HUD's
// texts over the map read on its ground in the drawn frame. The files the
// levels share name each section once and each key once in its section: a
// reader takes the first, so a second one is a text or an effect some level's
// generator wanted and does not get. No text of the menus and the HUD is
// drawn in the font's disabled look (grey, hard to read on the boards).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "campaign_level_test.h"
#include "engine/core/files/log.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/widgets/wnd_sprite.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/levels/view/game_view.h"
#include "game/map/load/fog.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/objects/buildings/building.h"
#include "game/objects/decor/backdrop.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/resource_values.h"
#include "game/rules/text_helpers.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/resource_interface.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/task_rows.h"
#include "hud_sight.h"
#include "support/test_support.h"
#include "support/text_contrast.h"

namespace {

class SampleLevels : public campaign_test::CampaignLevelTest {
 protected:
  bool HasMap(int level) const {
    const std::string dir = Path("data/maps/" + std::to_string(level) + "/");
    return std::filesystem::exists(dir + "map.ini") || std::filesystem::exists(dir + "map.bin");
  }
  // A building to repair or build wears its broken icon, one with an upgrade
  // to buy its upgrade icon, so that a player sees what it waits for.
  static void ExpectBuildingsShowTheirIcons() {
    for (Map::cBuilding* building : All<Map::cBuilding>()) {
      const int32_t state = building->GetState();
      const char* icon = nullptr;
      if (state == Map::kBuildingBroken || state == Map::kBuildingUnbuilt) {
        icon = "brokenicon";
      } else if (state == Map::kBuildingBuilt &&
                 building->upgradeLevel < building->upgradeLevelMax) {
        icon = "upgradeicon";
      }
      if (!icon) continue;
      const Map::cObject* child = building->FindChildBySubType(icon);
      EXPECT_TRUE(child && !child->IsHidden()) << building->GetTagName() << " shows no " << icon;
    }
  }
  // Steps until the panel has revealed as many rows as the level shows
  // tasks (it reveals them by position), each faded in; false when it does
  // not within 800 steps.
  bool RevealRows() {
    auto* tasks = dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
    Interface::UIInterface* hud = GetGameInterface();
    Interface::UITaskInterface* panel = hud ? hud->TaskPanel() : nullptr;
    if (!tasks || !panel) return false;
    return StepUntil(
        [&] {
          int shown = 0, rows = 0;
          for (int i = 0; i < tasks->Count(); ++i) shown += tasks->At(i)->isHidden ? 0 : 1;
          for (int i = 0; i < panel->RowCount(); ++i) {
            const Task::UILevelTask* row = panel->Row(i);
            if (row->IsHidden()) continue;
            if (!row->appearTimer.IsFinished()) return false;
            ++rows;
          }
          return rows == shown;
        },
        800);
  }
  // What a person reads wrong on the task panel now (TaskPanelWatch). Whether
  // a row's objects are drawn is for the plans' runs, which give a level the
  // moment it takes to show them.
  static std::vector<std::string> RowFaults() {
    catalogue_test::TaskPanelWatch watch;
    const catalogue_test::FrameSight frame;
    return watch.Look(frame, 0, std::numeric_limits<int>::max());
  }
  // A fog the level shows is drawn over its ground, not under it.
  static void ExpectTheFogOverTheGround() {
    const Map::cFog* fog = GetFog();
    if (!fog || fog->IsHidden() || !fog->HasFog()) return;
    for (const Map::cBack* back : All<Map::cBack>())
      EXPECT_LT(back->GetLayer(), fog->GetLayer()) << back->GetTagName() << " hides the fog";
  }
};

TEST_F(SampleLevels, EachEntersWithoutAWordInTheLogsAndTheHudNamesIt) {
  const std::vector<int> buttons = MapButtonLevels();
  int entered = 0;
  for (int level = 1; level <= kLevelCount; ++level) {
    if (!HasMap(level)) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    // The first button that starts it.
    int label = 0;
    for (int i = kLevelCount; i >= 1; --i)
      if (buttons[i] == level) label = i;
    EXPECT_GT(label, 0) << "no button of the global map starts it";
    ForgetPlayers();
    Flags(level);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    draw = false;
    pace = entry_test::kNoFrames;
    std::u16string caption;
    std::vector<std::string> engineLog;
    // The engine log of this entry alone: a log still open from the entry
    // before writes into that run's folder, removed since.
    LogClose();
    StartGame();
    const bool shown = StepUntil([] { return IsLevelViewShown(); }, 400);
    Steps(20);
    ExpectBuildingsShowTheirIcons();
    ExpectTheFogOverTheGround();
    if (Interface::UIInterface* hud = GetGameInterface())
      if (UIWnd* label = hud->FindChild("Level")) caption = label->Text();
    engineLog = EngineLogLines();
    StopGame();
    const std::string terminal =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown);
    for (const std::string& line : engineLog) ADD_FAILURE() << "engine log: " << line;
    EXPECT_EQ(terminal, "");
    if (label > 0) {
      EXPECT_TRUE(caption == ButtonTitle(label)) << std::string(caption.begin(), caption.end());
    }
    ++entered;
  }
  EXPECT_EQ(entered, kLevelCount);
}

// The text of a row's child fits its window on one line.
void ExpectOneLine(const Task::UILevelTask& row, const char* child) {
  const UIWnd* text = row.FindChild(child);
  ASSERT_NE(text, nullptr) << child;
  ASSERT_NE(text->font, nullptr) << child;
  const int width =
      GetTextWidth(text->font, text->Text().c_str(), static_cast<int32_t>(text->Text().size()));
  EXPECT_LE(width, text->xs) << child << " \"" << catalogue_test::TaskPanelWatch::Reading(row)
                             << "\" is " << width << " pixels wide";
}

// Every level's task panel once the rows of the tasks it shows at its
// start are revealed (a task shown later gets its row during play, which
// each level's plan runs read): a row for every task, the rows shown read as
// a person reads them (TaskPanelWatch: each for a shown task, naming the
// object its task counts while that is drawn, a collect row with its kind's
// picture on the screen), each wholly on its slot of the pad on the frame
// and its text inside its window on one line, and what the HUD draws in the
// boxes it says it covers; every counting
// task names its objects in the form of each number it will show. The
// panel takes the points of its rows and not those between and below them,
// and no orderable object's centre lies under a row. (The sanitizer build
// looks at the levels of the most rows, of tasks shown later, of a worker to
// collect and of retitled story tasks.)
TEST_F(SampleLevels, EachTaskPanelShowsItsTasksNamingTheirObjects) {
  const bool print = std::getenv("QV_PRINT_TASK_ROWS") != nullptr;
  std::vector<int> levels = {4, 16, 22, 24, 37, 52};
  if (!testing_support::kSanitizedBuild) {
    levels.clear();
    for (int level = 1; level <= kLevelCount; ++level) levels.push_back(level);
  }
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    ForgetPlayers();
    Flags(level);
    draw = false;
    pace = entry_test::kNoFrames;
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
    auto* tasks = dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
    Interface::UIInterface* hud = GetGameInterface();
    ASSERT_TRUE(tasks && hud);
    auto* panel = dynamic_cast<Interface::UITaskInterface*>(hud->FindChild("TaskInterface"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->RowCount(), tasks->Count());
    EXPECT_TRUE(RevealRows());
    for (const std::string& fault : RowFaults()) ADD_FAILURE() << fault;
    {
      const catalogue_test::FrameSight frame;
      for (const std::string& fault : catalogue_test::TaskRowSlotFaults(frame))
        ADD_FAILURE() << fault;
      for (const std::string& fault : catalogue_test::UncoveredHudFaults(frame))
        ADD_FAILURE() << fault;
    }
    for (int i = 0; i < panel->RowCount(); ++i) {
      // The pad has a slot, revealed by its own track, under every row.
      const std::string track = std::to_string(i + 1) + "_Task";
      EXPECT_TRUE(panel->animation && panel->animation->HasTrack(track.c_str())) << track;
      Task::UILevelTask* row = panel->Row(i);
      Task::cLevelTask* task = tasks->FindById(row->taskId);
      ASSERT_NE(task, nullptr);
      SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + " " + task->name.c_str());
      // Nothing is done before the player has done anything: a collect row
      // whose store holds its amount from the start shows done, then turns
      // red at the first order that spends from the store.
      EXPECT_FALSE(task->isFinished) << "done at the level's start";
      // Each number a counting row will show (all of them, then fewer as the
      // objects are done) takes a name text of its form.
      const bool counting =
          !dynamic_cast<Task::UICollectResource*>(row) && !dynamic_cast<Task::UITitleTask*>(row);
      const int32_t counted = task->objectsCount;
      for (task->objectsCount = 0; counting && task->objectsCount < std::max(task->objectsMax, 1);
           ++task->objectsCount) {
        const std::u16string name = GetTranslationText(task->GetObjectsNameKey());
        EXPECT_FALSE(name.empty()) << task->GetObjectsNameKey() << " with "
                                   << task->objectsMax - task->objectsCount << " to do";
        if (task->objectsMax > 1) {
          EXPECT_EQ(task->GetObjectsNameKey() == task->objectsName.c_str(),
                    task->objectsMax - task->objectsCount == 1)
              << "a count of " << task->objectsMax - task->objectsCount << " takes "
              << task->GetObjectsNameKey();
        }
      }
      task->objectsCount = counted;
      // A collect row's amount has room at its widest, once the store holds
      // it all (a row shown later too).
      if (const auto* amount = dynamic_cast<const Task::cCollectResource*>(task)) {
        const UIWnd* value = row->FindChild("ResourceValue");
        ASSERT_TRUE(value && value->font);
        const std::string whole = std::to_string(amount->resourceAmount);
        const std::u16string full(whole.begin(), whole.end());
        const std::u16string text = full + u"/" + full;
        EXPECT_LE(GetTextWidth(value->font, text.c_str(), static_cast<int32_t>(text.size())),
                  value->xs);
      }
      if (row->IsHidden()) continue;
      if (print)
        std::printf("| %d | %s | %s |\n", level, task->name.c_str(),
                    catalogue_test::TaskPanelWatch::Reading(*row).c_str());
      EXPECT_GE(row->x, 0);
      EXPECT_LE(row->x + row->xs, 1024);
      EXPECT_GE(row->y - 10, 0);
      // The row takes the pointer; the map takes it right below the row.
      EXPECT_TRUE(hud->HitTest(row->x + row->xs / 2, row->y - 2));
      EXPECT_FALSE(hud->HitTest(row->x + row->xs / 2, row->y + 7));
      // The row's dot, red until the task is done, green then.
      const auto* dot = dynamic_cast<const UIWndSprite*>(
          row->FindChild(task->isFinished ? "DotGreen" : "DotRed"));
      int dotX = 0, dotY = 0, dotW = 0, dotH = 0;
      EXPECT_TRUE(dot && !dot->IsHidden() && dot->StateSpriteRect(&dotX, &dotY, &dotW, &dotH));
      if (dynamic_cast<Task::UICollectResource*>(row)) {
        ExpectOneLine(*row, "CollectResource");
        continue;
      }
      ExpectOneLine(*row, "TaskText");
      if (dynamic_cast<Task::UITitleTask*>(row)) {
        EXPECT_FALSE(row->title.empty());
      }
    }
    // Every object that takes orders is clicked where the map has it.
    if (cMap* map = GetMap()) {
      for (int32_t i = 0; i < map->Count(); ++i) {
        const Map::cObject* object = map->ObjectAt(i);
        if (!object || !object->HasFlag(Map::kFlagClickable)) continue;
        const IntPair at = object->GetIntPosition();
        const IntPair centre{at.x + object->GetBoundOffset().x, at.y + object->GetBoundOffset().y};
        for (int r = 0; r < panel->RowCount(); ++r)
          EXPECT_FALSE(panel->Row(r)->HitTest(centre.x, centre.y))
              << object->GetTagName() << " lies under task row " << r + 1;
      }
    }
    StopGame();
  }
}

// The start board blinks from the moment the first worker is out until the
// player starts the day: on every level it stands on the screen, clear of
// the HUD's panels, and at the top of its blink hides no pixel of what a
// person is to click there. (The sanitizer build looks at levels 6, 40, 42
// and 44, whose farm site, gold mine and torches stand by the board's own
// place.)
TEST_F(SampleLevels, TheStartBoardHidesNothingAPersonIsToClick) {
  KeepPicturesForReadBack();
  std::vector<int> levels = {6, 40, 42, 44};
  if (!testing_support::kSanitizedBuild) {
    levels.clear();
    for (int level = 1; level <= kLevelCount; ++level) levels.push_back(level);
  }
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    ForgetPlayers();
    Flags(level);
    draw = false;
    pace = entry_test::kNoFrames;
    EnterLevel({});
    PassUntilReady();
    Interface::UIInterface* hud = GetGameInterface();
    ASSERT_NE(hud, nullptr);
    const UIWnd* board = hud->FindChild("Message");
    ASSERT_TRUE(board && !board->IsHidden()) << "no start board";
    EXPECT_GE(board->x, 0);
    EXPECT_GE(board->y, 0);
    EXPECT_LE(board->x + board->xs, 1024);
    EXPECT_LE(board->y + board->ys, 768);
    for (const char* name : {"TimeInterface", "BonusInterface", "ResourceInterface",
                             "TaskInterface", "Menu", "Level"}) {
      // Where the panel rests once it has slid in.
      const UIWnd* panel = hud->FindChild(name);
      if (!panel) continue;
      const int px = panel->loadedX, py = panel->loadedY;
      const bool apart = board->x + board->xs <= px || px + panel->xs <= board->x ||
                         board->y + board->ys <= py || py + panel->ys <= board->y;
      EXPECT_TRUE(apart) << "the board at " << board->x << "," << board->y << " lies over the "
                         << name << " panel";
    }
    // No pixel of what a person is to click lies under the board.
    const catalogue_test::FrameSight frame;
    int32_t width = 0, height = 0;
    grGetClientSize(&width, &height);
    if ((level == 6 || level == 40 || level == 42 || level == 44) && width == 1024 &&
        height == 768) {
      const catalogue_test::StartBoardAtItsPeak peak;
      char name[40];
      std::snprintf(name, sizeof name, "start_board_%02d.png", level);
      SavePicture(name);
    }
    for (Map::cObject* object : ObjectsToClick()) {
      const CapturedSight sight = frame.Of(*object);
      const CapturedPicture& p = sight.picture;
      std::map<int32_t, bool> boards;
      int under = 0;
      for (int32_t y = p.top; y < p.bottom; ++y)
        for (int32_t x = p.left; x < p.right; ++x) {
          if (sight.At(x, y) != CapturedSight::kHidden) continue;
          const int32_t by = sight.HiddenBy(x, y);
          const auto known = boards.find(by);
          const bool board =
              known != boards.end()
                  ? known->second
                  : (boards[by] = frame.Whose(by).find("Message") != std::string::npos);
          under += board ? 1 : 0;
        }
      EXPECT_EQ(under, 0) << under << " of the " << p.pixels << " pixels of "
                          << catalogue_test::Named(object) << " lie under the start board at "
                          << board->x << "," << board->y;
    }
    StopGame();
  }
}

// The task panel's check reads as a person does, each fault on a level
// spoilt for it alone: a row naming another object, a row naming none, a
// food row with the ore picture, a row's picture off the screen, and a task
// hidden until later standing before a shown one (the panel shows its row,
// by position, in the shown task's place).
TEST_F(SampleLevels, TheTaskPanelCheckFindsWhatAPersonMisreads) {
  struct Spoilt {
    const char* what;
    int level;
    const char* file;
    const char* from;
    const char* to;
    const char* fault;
  };
  const Spoilt cases[] = {
      {"another object's name", 1, "data/maps/1/task.ini", "objectsName=#OBJ_MINE",
       "objectsName=#OBJ_FARM",
       "task row 2 \"Repair the farm\" (RepairMine) counts Mine1, a building OreGenerator, but a "
       "person reads no \"mine\" in it"},
      {"no name", 1, "data/translation.ini", "#OBJ_MINE=the mine", "#OBJ_MINE=it",
       "task row 2 \"Repair it\" (RepairMine) counts Mine1, a building OreGenerator, but a person "
       "reads no \"mine\" in it"},
      {"the ore picture on the food row", 2, "data/interface/task.ini",
       "ignore=data/interface/task/food.png", "ignore=data/interface/task/ore.png",
       "task row 2 \"Collect 11/15\" (CollectFood): its picture of Food looks like the resource "
       "panel's Ore"},
      {"the picture off the screen", 2, "data/interface/task.ini",
       "x=206\ny=-10\nstage=0\nignore=data/interface/task/food.png",
       "x=2000\ny=-10\nstage=0\nignore=data/interface/task/food.png",
       "task row 2 \"Collect 11/15\" (CollectFood): its picture of Food is not drawn on the "
       "screen"},
      {"a hidden task first", 16, "data/maps/16/task.ini", "order=4\nobjectTag=Spider1",
       "order=0\nobjectTag=Spider1",
       "task row 1 \"Drive off the spider\" (DriveSpider) shows though the level has not shown "
       "its task yet: it stands in the place of a task the level shows"},
  };
  for (const Spoilt& spoilt : cases) {
    SCOPED_TRACE(spoilt.what);
    const std::string original = testing_support::ReadFile(Path(spoilt.file));
    std::string text = original;
    const size_t at = text.find(spoilt.from);
    ASSERT_NE(at, std::string::npos) << spoilt.from;
    text.replace(at, std::string(spoilt.from).size(), spoilt.to);
    Put(spoilt.file, text);
    ForgetPlayers();
    Flags(spoilt.level);
    draw = false;
    pace = entry_test::kNoFrames;
    EnterLevel({});
    EXPECT_TRUE(RevealRows());
    EXPECT_EQ(RowFaults(), std::vector<std::string>{spoilt.fault});
    StopGame();
    Put(spoilt.file, original);
  }
}

// The HUD's texts over the map read on every level's ground, the light ones
// of snow and ice among them: the level's caption, the food, ore and gold
// values with their incomes, and the task rows, measured on the drawn frame
// against what lies under each (the sanitizer build looks at the two snowy
// levels only).
TEST_F(SampleLevels, EachLevelsHudTextsReadOnItsGround) {
  KeepPicturesForReadBack();
  int32_t width = 0, height = 0;
  const std::vector<int> levels = [] {
    std::vector<int> all;
    for (int level = 1; level <= kLevelCount; ++level) all.push_back(level);
    return testing_support::kSanitizedBuild ? std::vector<int>{27, 33} : all;
  }();
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    ForgetPlayers();
    Flags(level);
    draw = false;
    pace = entry_test::kNoFrames;
    EnterLevel({});
    grGetClientSize(&width, &height);
    if (width != 1024 || height != 768) GTEST_SKIP() << "the display scales windows";
    PassUntilReady();
    Interface::UIInterface* hud = GetGameInterface();
    ASSERT_NE(hud, nullptr);
    Interface::UIResourceInterface* resources = hud->ResourcePanel();
    Interface::UITaskInterface* tasks = hud->TaskPanel();
    ASSERT_TRUE(resources && tasks);
    const auto settled = [&] {
      for (int i = 0; i < tasks->RowCount(); ++i) {
        const Task::cLevelTaskContainer* container =
            dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
        const Task::cLevelTask* task =
            container ? container->FindById(tasks->Row(i)->taskId) : nullptr;
        if (task && !task->isHidden &&
            (tasks->Row(i)->IsHidden() || !tasks->Row(i)->appearTimer.IsFinished()))
          return false;
      }
      return resources->fadeInState == 3;
    };
    ASSERT_TRUE(StepUntil(settled, 400));
    // The texts, each with the rectangle it is drawn in.
    std::vector<std::pair<std::string, UIWnd*>> texts;
    if (UIWnd* caption = hud->FindChild("Level")) texts.push_back({"caption", caption});
    for (int kind = kResourceFood; kind <= kResourceGold; ++kind)
      if (UIWnd* value = resources->Value(kind); value && !value->IsHidden())
        texts.push_back({ResourceNames::GetName(kind), value});
    for (int i = 0; i < tasks->RowCount(); ++i) {
      if (tasks->Row(i)->IsHidden()) continue;
      for (const char* child : {"TaskText", "CollectResource", "ResourceValue"})
        if (UIWnd* text = tasks->Row(i)->FindChild(child))
          texts.push_back({"task row " + std::to_string(i + 1) + " " + child, text});
    }
    std::vector<uint32_t> with, again, without;
    const auto frame = [&](std::vector<uint32_t>* pixels) {
      GameRender();
      ASSERT_TRUE(grDevice()->ReadBackBuffer(pixels, &width, &height));
    };
    frame(&with);
    frame(&again);
    for (auto& [name, window] : texts) {
      window->SetText(u"");
      if (auto* value = dynamic_cast<Interface::UIResourceValue*>(window))
        value->incomeText.clear();
    }
    frame(&without);
    for (const auto& [name, window] : texts) {
      const text_contrast::Reading reading = text_contrast::Measure(
          with, again, without, width, {window->x, window->y, window->xs, window->ys});
      EXPECT_GT(reading.glyphPixels, 20) << name;
      EXPECT_GE(reading.ratio, 4.5) << name << " reads at a contrast of " << reading.ratio;
    }
    StopGame();
  }
}

// "[section]" or "[section] key" for each name the ini text gives twice.
std::vector<std::string> NamedTwice(const std::string& text) {
  std::vector<std::string> twice;
  std::map<std::string, int> seen;
  std::string section;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == ';') continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    std::string name;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      name = "[" + section + "]";
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      name = "[" + section + "] " + line.substr(0, line.find_last_not_of(" \t", equals - 1) + 1);
    } else {
      continue;
    }
    if (++seen[name] == 2) twice.push_back(name);
  }
  return twice;
}

// The sections of an ini text, each a map of its keys (the first of each).
std::vector<std::pair<std::string, std::map<std::string, std::string>>> Sections(
    const std::string& text) {
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> sections(1);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      sections.push_back({line.substr(1, line.find(']') - 1), {}});
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      sections.back().second.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return sections;
}

TEST(SampleScreens, NoTextIsDrawnInTheFontsDisabledLook) {
  namespace fs = std::filesystem;
  int texts = 0;
  for (const char* folder : {"data/menu", "data/interface"}) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(QV_SAMPLE_DIR) / folder)) {
      const std::string name = entry.path().filename().string();
      // The widget demos show every state on purpose.
      if (entry.path().extension() != ".ini" || name.find("_demo") != std::string::npos) continue;
      for (const auto& [section, keys] : Sections(testing_support::ReadFile(entry.path()))) {
        const auto type = keys.find("type");
        if (type == keys.end() || (type->second != "text" && type->second != "label" &&
                                   type->second != "colorText" && type->second != "typingText"))
          continue;
        ++texts;
        const auto number = [&](const char* key) {
          const auto at = keys.find(key);
          return at == keys.end() ? 0 : std::atoi(at->second.c_str());
        };
        // The glyph page is the state plus the select value; page 0 is the
        // disabled look.
        EXPECT_NE((number("stage") + number("select")) % 4, 0)
            << folder << "/" << name << " [" << section << "]";
      }
    }
  }
  EXPECT_GT(texts, 40);
}

TEST(SampleSharedFiles, NameEachSectionAndKeyOnce) {
  namespace fs = std::filesystem;
  const std::regex levelFolder(R"(.*/data/maps/[0-9]+/.*)");
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(QV_SAMPLE_DIR)) {
    const std::string path = entry.path().generic_string();
    if (!entry.is_regular_file() || entry.path().extension() != ".ini" ||
        std::regex_match(path, levelFolder))
      continue;
    ++files;
    for (const std::string& name : NamedTwice(testing_support::ReadFile(path)))
      ADD_FAILURE() << path << ": " << name << " is given twice";
  }
  EXPECT_GT(files, 20);
}

}  // namespace
