// What the sample's levels show a player, drawn through the game's entry:
// each picture is kept in build/artifacts and asserted on where a broken
// frame would differ (a fog that is not drawn, fires burning before the
// witch has come, a hut drawn as the warehouse, a dark cloud over a working
// mine, decor under the HUD, a shrine that does not say what it waits for, a
// wolf that runs off still highlighted, a broken building without its icon).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "campaign_08_files.h"
#include "campaign_30_files.h"
#include "campaign_plans.h"
#include "catalogue_creatures_files.h"
#include "catalogue_fixture.h"
#include "catalogue_gathering_files.h"
#include "catalogue_giant_files.h"
#include "catalogue_hearts_files.h"
#include "catalogue_witches_files.h"
#include "engine/ui/ui_input.h"
#include "game/objects/creatures/white_wolf.h"
#include "game/objects/fire/fire.h"
#include "game/objects/level/castle.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/hud/hud_messages.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/sample_result_files.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/task_rows.h"
#include "game/screens/icons/hint_window.h"
#include "game/screens/icons/object_info.h"
#include "sample_level_files.h"
#include "support/test_support.h"

namespace {

using sample_files::Picture;

class SampleLooks : public catalogue_test::CatalogueLevelTest {
 protected:
  // The level entered, drawn, its dialog read, the workers out.
  void Enter(int level, std::initializer_list<int> events = {}) {
    Flags(level);
    StartPictures();
    EnterLevel(events);
    PassUntilReady();
  }
  // build/artifacts/looks_<nn>_<what>.png.
  void SaveLevelPicture(int level, const char* what) {
    char name[48];
    std::snprintf(name, sizeof name, "looks_%02d_%s.png", level, what);
    SavePicture(name);
  }
  static void Point(int x, int y) {
    UIDispatchMouseMove(0, static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y)
                                                                                << 16);
  }
  // How many pixels of the last picture in the box [x0, x1) x [y0, y1) pass.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(PixelAt(x, y)) ? 1 : 0;
    return n;
  }
  static int Red(uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
  static int Green(uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
  static int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
  static bool Near(uint32_t pixel, uint32_t colour, int tolerance = 6) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>(pixel >> shift & 0xFF),
                b = static_cast<int>(colour >> shift & 0xFF);
      if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
  }
};

// Level 35's fog lies over its top right corner: the mist is drawn there,
// grey where the meadow is green, and the meadow beside it is left clear.
TEST_F(SampleLooks, Level35DrawsItsFog) {
  namespace hearts = catalogue_hearts;
  Enter(hearts::kLevel);
  SavePicture("looks_35_fog.png");
  // Below the task panel, inside the fog's corner.
  const auto grey = [](uint32_t p) {
    return std::abs(Red(p) - Green(p)) < 30 && std::abs(Green(p) - Blue(p)) < 40;
  };
  const int x0 = hearts::kFogLeft + 20, x1 = 1000, y0 = 150, y1 = hearts::kFogBottom - 8;
  EXPECT_GT(Count(x0, y0, x1, y1, grey), (x1 - x0) * (y1 - y0) * 9 / 10);
  EXPECT_TRUE(Near(PixelAt(hearts::kFogLeft - 120, 300), hearts::kMeadow, 20));
}

// Level 8: no fire burns before the witch's fireballs land; then each of the
// eight burns where its fireball lit it.
TEST_F(SampleLooks, Level8FiresAreLitByTheWitchsFireballs) {
  namespace level8 = campaign_levels::level8;
  Enter(level8::kLevel, {kEventEvilSmokeCast});
  // Red, orange or yellow: no colour of the village's ground and paths.
  const auto flame = [](uint32_t p) { return Red(p) > 200 && Blue(p) < 120; };
  const auto flamesAt = [&](int i) {
    const int x = level8::FireX(i), y = level8::FireY(i);
    return Count(x - 12, y - 16, x + 12, y + 8, flame);
  };
  const auto fire = [](int i) {
    return dynamic_cast<Map::cFire*>(Tagged(("Fire" + std::to_string(i + 1)).c_str()));
  };
  // The day started with a click on the empty meadow: its caption goes.
  Click(900, 300);
  Steps(2);
  SavePicture("looks_08_before.png");
  for (int i = 0; i < level8::kFires; ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_NE(fire(i), nullptr);
    EXPECT_TRUE(fire(i)->unlit);
    EXPECT_EQ(flamesAt(i), 0);
  }
  ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventEvilSmokeCast) == level8::kFires; }, 800));
  Steps(8);
  SavePicture("looks_08_fires.png");
  for (int i = 0; i < level8::kFires; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_FALSE(fire(i)->unlit);
    EXPECT_GT(flamesAt(i), 20);
  }
}

// The hunters' huts in their own looks, broken or built: the warrior's log
// walls, the exorcist's violet roof; neither the warehouse's boards nor the
// barn's red (the sanitizer build looks at level 47's two).
TEST_F(SampleLooks, HuntersHutsAreDrawnAsThemselves) {
  struct Hut {
    int level;
    const char* tag;
    uint32_t own;
  };
  constexpr uint32_t kLogs = 0xFF7A5430, kVioletRoof = 0xFF5E3A86;
  const Hut huts[] = {{6, "WarriorHut1", kLogs},
                      {44, "ExorcistHut1", kVioletRoof},
                      {47, "WarriorHut1", kLogs},
                      {47, "ExorcistHut1", kVioletRoof}};
  int entered = 0;
  for (const Hut& hut : huts) {
    if (testing_support::kSanitizedBuild && hut.level != 47) continue;
    SCOPED_TRACE(std::to_string(hut.level) + " " + hut.tag);
    if (hut.level != entered) {
      if (entered) StopGame();
      Enter(hut.level);
      entered = hut.level;
      SaveLevelPicture(hut.level, "huts");
    }
    Map::cObject* object = Tagged(hut.tag);
    ASSERT_NE(object, nullptr);
    const IntPair at = object->GetIntPosition();
    const auto count = [&](uint32_t colour) {
      return Count(at.x - 60, at.y - 50, at.x + 60, at.y + 50,
                   [&](uint32_t p) { return Near(p, colour); });
    };
    EXPECT_GT(count(hut.own), 600);
    EXPECT_EQ(count(0xFF9A7A50), 0);  // the warehouse's boards
    EXPECT_EQ(count(0xFFB5483A), 0);  // the barn's walls
  }
}

// Every building that can be repaired, built or upgraded wears its icon over
// it: the broken one (red, or grey while the store cannot pay) or the
// upgrade (green, or grey). The sanitizer build looks at the first row.
TEST_F(SampleLooks, BuildingsShowTheirBrokenAndUpgradeIcons) {
  struct Row {
    int level;
    const char* tag;
    const char* icon;
    uint32_t colour;
  };
  const Row rows[] = {{3, "GoldMine1", "brokenicon", 0xFFD9482F},
                      {4, "Barn1", "upgradeicon", 0xFF3FA34D},
                      {5, "Warehouse1", "brokenicon", 0xFFD9482F},
                      {44, "ExorcistHut1", "brokenicon", 0xFFD9482F}};
  for (const Row& row : rows) {
    if (testing_support::kSanitizedBuild && &row != rows) continue;
    SCOPED_TRACE(std::to_string(row.level) + " " + row.tag);
    Enter(row.level);
    SaveLevelPicture(row.level, "icons");
    Map::cObject* building = Tagged(row.tag);
    ASSERT_NE(building, nullptr);
    Map::cObject* icon = building->FindChildBySubType(row.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsHidden());
    const IntPair at = icon->GetIntPosition();
    const int shown = Count(at.x - 16, at.y - 20, at.x + 16, at.y + 20,
                            [&](uint32_t p) { return Near(p, row.colour) || Near(p, 0xFF8A8A8A); });
    EXPECT_GT(shown, 300);
    StopGame();
  }
}

// A repaired ore mine works under a thin pale dust, not a dark cloud: above
// it the meadow shows through, nothing darker than its own shadows.
TEST_F(SampleLooks, ARepairedOreMineWorksWithoutADarkCloud) {
  Enter(1, {kEventActionCompleted});
  const NameId mine = GetNameId("Mine1");
  Click(sample_level::kMineX, sample_level::kMineY);
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const auto& seen : journal.seen)
          if (seen.event.id == kEventActionCompleted && seen.event.tag == mine) return true;
        return false;
      },
      800));
  Steps(120);
  SavePicture("looks_01_mine.png");
  const int x = sample_level::kMineX, y = sample_level::kMineY;
  const auto dark = [](uint32_t p) { return Red(p) + Green(p) + Blue(p) < 3 * 80; };
  // Above its rock (whose top is 10 above its place).
  EXPECT_EQ(Count(x - 70, y - 130, x + 70, y - 12, dark), 0);
  // Its dust rises there, paler than the meadow.
  const auto pale = [](uint32_t p) { return Red(p) > 150 && Blue(p) > 130; };
  EXPECT_GT(Count(x - 40, y - 90, x + 40, y - 12, pale), 0);
}

// Level 10's tentacles stand where a player sees them: no panel or button of
// the HUD over any of their picture, which shows, nor beside it (within a
// margin), where they would pass for a part of the HUD.
TEST_F(SampleLooks, Level10TentaclesStandClearOfTheHud) {
  namespace giant = catalogue_giant;
  Enter(giant::kLevel);
  SavePicture("looks_10_tentacles.png");
  Interface::UIInterface* hud = GetGameInterface();
  ASSERT_NE(hud, nullptr);
  // Their picture, 80 x 90, centred on their place.
  const Picture tentacles = giant::Tentacles(0, 0);
  const int w = tentacles.width / 2, h = tentacles.height / 2;
  for (const char* tag : {"Tentacles1", "Tentacles2"}) {
    SCOPED_TRACE(tag);
    Map::cObject* object = Tagged(tag);
    ASSERT_NE(object, nullptr);
    const IntPair at = object->GetIntPosition();
    constexpr int kMargin = 40;
    int covered = 0;
    for (int y = at.y - h - kMargin; y < at.y + h + kMargin; ++y)
      for (int x = at.x - w - kMargin; x < at.x + w + kMargin; ++x)
        covered += hud->HitTest(x, y) ? 1 : 0;
    EXPECT_EQ(covered, 0);
    EXPECT_GT(Count(at.x - w, at.y - h, at.x + w, at.y + h,
                    [](uint32_t p) { return Near(p, 0xFF6A3A7A); }),
              400);
  }
}

// Level 37: the white wolf under the pointer is highlighted while it waits
// for its food; fed, it runs off without the highlight, though the pointer
// has not moved, and lies down without it.
TEST_F(SampleLooks, Level37FedWolfLeavesWithItsHighlightOff) {
  namespace witches = catalogue_witches;
  Enter(static_cast<int>(witches::Scene::kSnowslip));
  auto* wolf = dynamic_cast<Map::cWhiteWolf*>(Tagged("Wolf_SE1"));
  ASSERT_NE(wolf, nullptr);
  Point(witches::kWolfX, witches::kWolfY);
  Steps(2);
  EXPECT_TRUE(wolf->IsHighlighted());
  Click(witches::kWolfX, witches::kWolfY);
  ASSERT_TRUE(StepUntil([&] { return wolf->GetState() == Map::cWhiteWolf::kMove; }, 800));
  Steps(10);
  SavePicture("looks_37_wolf_runs.png");
  EXPECT_FALSE(wolf->IsHighlighted());
  // Its picture, 64 x 44 centred on it, is drawn plain: no highlight
  // darkening the snow round its white fur.
  const IntPair at = wolf->GetIntPosition();
  EXPECT_EQ(Count(at.x - 30, at.y - 20, at.x + 30, at.y + 20,
                  [](uint32_t p) { return Near(p, 0xFF9EA6AE); }),
            0);
  ASSERT_TRUE(StepUntil([&] { return wolf->GetState() == Map::cWhiteWolf::kRest; }, 800));
  EXPECT_FALSE(wolf->IsHighlighted());
}

// Level 23: the shrine under the pointer says what it is for, and repaired
// it says at once that it waits for roses before its rebuild, in its hint
// window over it, each line inside the window's frame.
TEST_F(SampleLooks, Level23ShrineTellsItWaitsForRoses) {
  Enter(catalogue_gathering::kLevel);
  auto* shrine = dynamic_cast<Map::cCastle*>(Tagged("Shrine"));
  ASSERT_NE(shrine, nullptr);
  const IntPair at = shrine->GetIntPosition();
  Point(at.x, at.y);
  // The hint window faded in.
  Steps(24);
  SavePicture("looks_23_shrine_pointed.png");
  {
    // Not its bare name: what it wants.
    const catalogue_test::FrameSight frame;
    std::string read;
    for (const catalogue_test::HintLine& line : catalogue_test::HintLinesSeen(frame)) {
      read += " " + line.name + (line.text.empty() ? "" : " \"" + line.text + "\"");
      EXPECT_TRUE(line.inFrame) << line.name << " runs out of the hint window";
    }
    EXPECT_NE(read.find("shrine"), std::string::npos) << read;
    EXPECT_NE(read.find("roses"), std::string::npos) << "the hint reads only" << read;
  }
  Click(at.x, at.y);
  ASSERT_TRUE(StepUntil([&] { return shrine->state == Map::cCastle::kRepaired; }, 1600));
  Steps(40);
  SavePicture("looks_23_shrine.png");
  ASSERT_NE(shrine->GetWaitingHint(), nullptr);
  EXPECT_NE(std::string(shrine->GetWaitingHint()).find("2 more roses"), std::string::npos);
  // One rose home: the last one is told in the number's own form.
  SendGameEvent(GameEvent(kEventRosesCargoHome));
  ASSERT_NE(shrine->GetWaitingHint(), nullptr);
  EXPECT_EQ(std::string(shrine->GetWaitingHint()), "Bring 1 more rose here!");
  Map::cObject* hint = shrine->FindChildBySubType("hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->IsHidden());
  // The window's dark board above the shrine.
  EXPECT_GT(Count(at.x - 100, at.y - 220, at.x + 100, at.y - 80,
                  [](uint32_t p) { return Near(p, 0xFF4A3520); }),
            4000);
}

// Levels 24 and 31: a task's row names an object the level brings on later
// (a stalactite the crack's repair drops, a spider the sack's pick-up calls)
// only once it comes: no row names it while it is not drawn, and its row
// shows as it appears, as level 16's spider's does. (The sanitizer build
// looks at level 31.)
TEST_F(SampleLooks, ARowShowsWhenTheObjectItNamesComes) {
  struct Later {
    int level;
    const char* task;
    const char* object;
    campaign::Move bringsIt;
  };
  const Later kLater[] = {
      {24, "ClearRoad", "Stone1", campaign::ClickUntil("Crack1", kEventActionCompleted, "Crack1")},
      {31, "DriveTheSpider", "Spider1", campaign::ClickUntil("Sack1", kEventSourceHarvested)},
  };
  for (const Later& later : kLater) {
    // The sanitizer build looks at level 31's spider.
    if (testing_support::kSanitizedBuild && later.level != 31) continue;
    SCOPED_TRACE("level " + std::to_string(later.level));
    Enter(later.level);
    Interface::UITaskInterface* panel = GetGameInterface()->TaskPanel();
    ASSERT_NE(panel, nullptr);
    const NameId taskId = GetNameId(later.task);
    const auto rowShown = [&] {
      for (int i = 0; i < panel->RowCount(); ++i) {
        const Task::UILevelTask* row = panel->Row(i);
        if (row->taskId == taskId) return !row->IsHidden() && row->appearTimer.IsFinished();
      }
      return false;
    };
    Map::cObject* object = Tagged(later.object);
    ASSERT_NE(object, nullptr);
    const auto drawn = [&] { return catalogue_test::PictureOf(*object).Shown(); };
    // The panel has settled, the object not yet come.
    Steps(200);
    EXPECT_FALSE(drawn());
    EXPECT_FALSE(rowShown()) << "the row names what is not there";
    ASSERT_TRUE(RunPlan({later.bringsIt}));
    // Both come within a moment of each other.
    ASSERT_TRUE(StepUntil([&] { return rowShown() || drawn(); }, 400));
    const int first = step;
    ASSERT_TRUE(StepUntil([&] { return rowShown() && drawn(); }, 200));
    EXPECT_LE(step - first, 120) << "steps between the row and its object";
    SaveLevelPicture(later.level, "row_comes");
    StopGame();
  }
}

// Levels 47 and 51: two necromancers hold the pass, one before the other. A
// click anywhere on one's picture that the other's does not cover (his
// skull, his staff's head, his robe) reaches him, and one on a head is
// answered. (The sanitizer build looks at level 47.)
TEST_F(SampleLooks, NecromancersAnswerAClickOnTheirPictures) {
  for (int level : {47, 51}) {
    if (testing_support::kSanitizedBuild && level != 47) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    Enter(level);
    Map::cObject* necros[] = {Tagged("Necro_SE1"), Tagged("Necro_SE2")};
    ASSERT_TRUE(necros[0] && necros[1]);
    CapturedPicture pictures[2];
    for (int i = 0; i < 2; ++i) {
      pictures[i] = catalogue_test::PictureOf(*necros[i]);
      ASSERT_TRUE(pictures[i].Shown());
    }
    SaveLevelPicture(level, "necromancers");
    for (int i = 0; i < 2; ++i) {
      const IntPair at = necros[i]->GetIntPosition();
      // Skull, staff's head, robe's left and foot.
      const IntPair points[] = {{at.x - 4, at.y - 18},
                                {at.x + 9, at.y - 24},
                                {at.x - 10, at.y + 10},
                                {at.x - 4, at.y + 27}};
      for (const IntPair& point : points) {
        const CapturedPicture& other = pictures[1 - i];
        const bool covered = i == 0 && point.x >= other.left && point.x < other.right &&
                             point.y >= other.top && point.y < other.bottom;
        if (covered) continue;
        EXPECT_EQ(catalogue_test::ObjectForClick(point), necros[i])
            << catalogue_test::Named(necros[i]) << ": a click at " << point.x << "," << point.y
            << " reaches " << catalogue_test::Named(catalogue_test::ObjectForClick(point));
      }
    }
    const IntPair head{necros[0]->GetIntPosition().x - 4, necros[0]->GetIntPosition().y - 18};
    const ClickAnswer before = AnswerOf(*necros[0]);
    Click(head.x, head.y);
    EXPECT_TRUE(Answered(before, AnswerOf(*necros[0])));
    StopGame();
  }
}

// Level 31's food sack stands clear of the start prompt's board: while the
// board blinks before the day starts, the sack's brown shows on every frame
// of a blink.
TEST_F(SampleLooks, Level31SackStandsClearOfTheStartBoard) {
  Enter(catalogue_creatures::kLevel);
  Map::cObject* sack = Tagged("Sack1");
  ASSERT_NE(sack, nullptr);
  const CapturedPicture picture = catalogue_test::PictureOf(*sack);
  ASSERT_TRUE(picture.Shown());
  int fewest = 1 << 20;
  for (int i = 0; i < 10; ++i) {
    Steps(6);
    SaveLevelPicture(catalogue_creatures::kLevel, "start_board");
    fewest = std::min(fewest, Count(picture.left, picture.top, picture.right, picture.bottom,
                                    [](uint32_t p) { return Near(p, 0xFF9A6B36, 12); }));
  }
  EXPECT_GT(fewest, 300) << "the sack is under the start board";
}

// A story level opens with its dialog, and some characters open theirs as
// they come (level 10's giant): each line waits for a key, the last too, and
// the board goes at the last line's key, so the click a person gives the map
// next (the HUD still sliding in, the workers coming out) reaches the object
// the level's plan clicks first. Levels of each generator of dialogs; the
// sanitizer build looks at level 4.
TEST_F(SampleLooks, StoryDialogsGoAtTheKeyAfterTheirLastLine) {
  struct Story {
    int level;
    int dialogs;  // opened one after another as the level starts
  };
  constexpr Story kStories[] = {{4, 1},  {5, 1},  {8, 1},  {10, 2}, {18, 1},
                                {35, 1}, {36, 1}, {47, 1}, {51, 1}, {52, 1}};
  for (const Story& story : kStories) {
    if (testing_support::kSanitizedBuild && story.level != 4) continue;
    SCOPED_TRACE("level " + std::to_string(story.level));
    Flags(story.level);
    StartPictures();
    EnterLevel({});
    Interface::UIQuestWnd* quest = QuestWindow();
    ASSERT_NE(quest, nullptr);
    for (int dialog = 0; dialog < story.dialogs; ++dialog) {
      SCOPED_TRACE("dialog " + std::to_string(dialog + 1));
      ASSERT_TRUE(StepUntil([&] { return !quest->IsHidden(); }, 800));
      int keys = 0, lastKey = -1;
      ASSERT_TRUE(StepUntil(
          [&] {
            // StepUntil gives the key a waiting line asks for.
            if (quest->waitingForKey) {
              ++keys;
              lastKey = step;
            }
            return quest->IsHidden();
          },
          800));
      EXPECT_GT(keys, 0);
      EXPECT_LE(step - lastKey, 12) << "the board stayed, taking no key, after the last line's key";
    }
    Steps(8);
    SaveLevelPicture(story.level, "after_dialog");
    const campaign::LevelPlan plan = campaign::Plans().at(story.level)();
    const auto first =
        std::find_if(plan.taskOrder.begin(), plan.taskOrder.end(),
                     [](const campaign::Move& move) { return !move.object.empty(); });
    ASSERT_NE(first, plan.taskOrder.end());
    Map::cObject* object = Tagged(first->object.c_str());
    ASSERT_NE(object, nullptr) << first->object;
    const ClickAnswer before = AnswerOf(*object);
    ASSERT_TRUE(catalogue_test::ClickOn(*object));
    EXPECT_TRUE(Answered(before, AnswerOf(*object))) << first->object << " takes no click";
    StopGame();
  }
}

}  // namespace
