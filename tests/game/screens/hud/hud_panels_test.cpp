// The HUD's panels on a running sample level: the time bar's colour phases
// and their events, the medal the remaining time gives, the score counter,
// the NoTime mode, the resource values against the events that change them,
// the task rows' texts and dots and their reveal track by track, and the
// root's blocking flags, cursor and hit test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/app_input.h"
#include "engine/ui/core/color_text.h"
#include "engine/ui/core/hint.h"
#include "game/levels/tasks/level_task.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "game/screens/hud/game_cursor.h"
#include "game/screens/hud/task_rows.h"
#include "game/screens/level/sample/sample_level_files.h"
#include "hud_fixture.h"
#include "sample_hud_files.h"

namespace {

using hud_test::HudLevel;

std::vector<std::string> ShownBars(Interface::UIGameTimeInterface* time) {
  std::vector<std::string> shown;
  for (const char* name : {"TimeBarGreen", "TimeBarYellow", "TimeBarRed"}) {
    if (!time->FindChild(name)->IsHidden()) shown.push_back(name + 7);
  }
  return shown;
}

class HudPanels : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    EnterLevel({8, 9, 10, 11, 12, 190});
  }
};

TEST_F(HudPanels, ColourPhasesEnterInTurnAndAnnounceEachOnce) {
  Interface::UIGameTimeInterface* time = Time();
  const struct {
    int phase;
    std::vector<std::string> bars;
    std::vector<int> events;  // all so far
  } walk[] = {
      {0, {"Green"}, {}},
      {1, {"Green", "Yellow"}, {8}},
      {1, {"Green", "Yellow"}, {8}},
      {2, {"Yellow"}, {8, 11}},
      {3, {"Yellow", "Red"}, {8, 11, 9}},
      {4, {"Red"}, {8, 11, 9, 12}},
      {5, {"Red"}, {8, 11, 9, 12, 10}},
      {5, {"Red"}, {8, 11, 9, 12, 10}},
      {-1, {}, {8, 11, 9, 12, 10}},
  };
  for (const auto& row : walk) {
    time->SetTimeBar(0.5f, row.phase);
    EXPECT_EQ(ShownBars(time), row.bars) << row.phase;
    EXPECT_EQ(journal.Ids(), row.events) << row.phase;
  }
  // Entering 1 starts the pulse; the yellow bar blinks with it.
  time->SetTimeBar(0.4f, 0);
  time->SetTimeBar(0.4f, 1);
  EXPECT_FALSE(time->pulse.timer.IsFinished());
  EXPECT_EQ(time->FindChild("TimeBarYellow")->colour >> 24, 127u);
  EXPECT_FLOAT_EQ(time->FindChild("TimeBarYellow")->GetValue(), 0.4f);
}

TEST_F(HudPanels, ASkippedPhaseRunsNoEntryAndSendsNothing) {
  Interface::UIGameTimeInterface* time = Time();
  time->SetTimeBar(1.0f, 0);
  time->SetTimeBar(0.3f, 2);
  EXPECT_EQ(ShownBars(time), (std::vector<std::string>{"Green"}));
  EXPECT_FLOAT_EQ(time->FindChild("TimeBarYellow")->GetValue(), 0.3f);
  time->SetTimeBar(0.2f, 3);
  EXPECT_EQ(ShownBars(time), (std::vector<std::string>{"Yellow", "Red"}));
  EXPECT_EQ(journal.Ids(), (std::vector<int>{9}));
}

TEST_F(HudPanels, TheRemainingTimeGivesTheMedalOnceTheFillUpIsOver) {
  Interface::UIGameTimeInterface* time = Time();
  Game::cGameModel* model = Game::GetLevelModel();
  // The fill-up runs for four seconds unless the player starts the level.
  Steps(2);
  EXPECT_FALSE(time->fillTimer.IsFinished());
  EXPECT_EQ(time->phase, 0);
  time->OnLevelStarted();
  // The sample's level time is 120 s, gold 80 s, silver 100 s.
  const struct {
    int left;
    int phase;
  } rows[] = {{60000, 0}, {45000, 1}, {35000, 2}, {25000, 3}, {15000, 4}, {5000, 5}};
  for (const auto& row : rows) {
    model->levelTimer.current = row.left;
    Steps(1);
    EXPECT_EQ(time->phase, row.phase) << row.left;
  }
  EXPECT_EQ(journal.Ids(), (std::vector<int>{8, 11, 9, 12, 10}));
  EXPECT_NEAR(time->FindChild("TimeBarRed")->GetValue(), 5000.0f / sample_level::kLevelTimeMs,
              1e-4);
}

TEST_F(HudPanels, StartingTheLevelEndsTheFillUpAtOnce) {
  Interface::UIGameTimeInterface* time = Time();
  Steps(3);
  EXPECT_LT(time->FindChild("TimeBarGreen")->GetValue(), 0.1f);
  UntilReady();
  Click(500, 400);
  ASSERT_EQ(Game::GetLevelModel()->state, Game::kLevelRunning);
  EXPECT_TRUE(time->fillTimer.IsFinished());
  Steps(1);
  EXPECT_GT(time->FindChild("TimeBarGreen")->GetValue(), 0.99f);
}

TEST_F(HudPanels, TheScoreCountsUpInShrinkingStepsAndLandsOnIt) {
  Interface::UIGameTimeInterface* time = Time();
  Game::cGameModel* model = Game::GetLevelModel();
  model->score.score = 1000;
  std::vector<int> shown;
  for (int i = 0; i < 60 && (shown.empty() || shown.back() != 1000); ++i) {
    Steps(1);
    shown.push_back(static_cast<int>(time->shownScore));
  }
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], 100);
  EXPECT_EQ(shown[1], 190);
  EXPECT_EQ(shown.back(), 1000);
  EXPECT_EQ(time->FindChild("ScoresNum")->Text(), u"1000");
  model->score.score = 1014;
  for (int i = 1; i <= 14; ++i) {
    Steps(1);
    EXPECT_EQ(time->shownScore, 1000.0f + i);
  }
  // It appears: hidden 300 ms, then fading in over 500 ms.
  EXPECT_EQ(time->scoreAppearState, 3);
  EXPECT_EQ(time->FindChild("ScoresImg")->colour >> 24, 255u);
}

TEST_F(HudPanels, NoTimeKeepsOnlyTheMinuteBarAndTheScore) {
  Interface::UIGameTimeInterface* time = Time();
  time->SetTimeBar(0.5f, 3);
  GetPlayerProfile().mode = kGameModeNoTime;
  time->StartLevel();
  for (const char* name :
       {"TimeBarGreen", "TimeBarYellow", "TimeBarRed", "ClawGold", "ClawSilver", "TimeBoard"})
    EXPECT_TRUE(time->FindChild(name)->IsHidden()) << name;
  const int boardX = time->FindChild("TimeBoard")->x;
  Game::cGameModel* model = Game::GetLevelModel();
  model->levelTimer.current = 1000;
  model->score.score = 7;
  model->minuteTimer.period = 1000;
  model->minuteTimer.current = 250;
  Steps(20);
  EXPECT_TRUE(journal.seen.empty());
  EXPECT_EQ(time->FindChild("TimeBoard")->x, boardX);
  EXPECT_EQ(time->FindChild("ScoresNum")->Text(), u"7");
  EXPECT_FLOAT_EQ(time->minuteBar->GetValue(), 0.25f);
}

TEST_F(HudPanels, TheBarSlidesOutAndBackWithoutDrifting) {
  Interface::UIGameTimeInterface* time = Time();
  UIWnd* board = time->FindChild("TimeBoard");
  Steps(12);
  const int home = board->x;
  time->SlideUp();
  Steps(12);
  EXPECT_EQ(board->x, home - Interface::UIGameTimeInterface::kSlideDistance);
  time->SlideDown();
  Steps(4);
  time->SlideUp();  // reversed half-way: back out the way it came
  Steps(12);
  EXPECT_EQ(board->x, home - Interface::UIGameTimeInterface::kSlideDistance);
  time->SlideDown();
  Steps(12);
  EXPECT_EQ(board->x, home);
}

TEST_F(HudPanels, TheMinuteBarIsCutOnceTo90AndThenTo80Percent) {
  Interface::UIGameTimeInterface* time = Time();
  UIWnd* strip = time->minuteBar->PeekChild(1);
  const int width = time->minuteStripWidth;
  SendGameEvent(GameEvent(kEventMinuteTimeChanged));
  EXPECT_EQ(strip->xs, 9 * width / 10);
  EXPECT_FALSE(time->FindChild("MinClaw90")->IsHidden());
  EXPECT_TRUE(time->FindChild("MinClaw80")->IsHidden());
  SendGameEvent(GameEvent(kEventMinuteTimeChanged));
  SendGameEvent(GameEvent(kEventMinuteTimeChanged));
  EXPECT_EQ(strip->xs, 8 * width / 10);
  EXPECT_FALSE(time->FindChild("MinClaw80")->IsHidden());
  // A new level starts with the whole strip.
  time->StartLevel();
  EXPECT_EQ(strip->xs, width);
  EXPECT_TRUE(time->FindChild("MinClaw90")->IsHidden());
}

TEST_F(HudPanels, ResourceValuesFollowTheirEvents) {
  Interface::UIResourceInterface* panel = Resources();
  ResourceStore* store = GetResourceStore();
  Interface::UIResourceValue* ore = panel->Value(kResourceOre);
  ASSERT_NE(ore, nullptr);
  EXPECT_EQ(ore->incomeText, u"(+0)");
  // 75 with every change, then 76 swells the number: green below the
  // maximum, red at it.
  store->Add(kResourceOre, 4, true, 0, 0);
  EXPECT_EQ(ore->Text(), u"4");
  EXPECT_FALSE(ore->numberBump.timer.IsFinished());
  EXPECT_EQ(ore->SwellColour(), Interface::UIResourceValue::kBelowMaximum);
  Steps(10);
  store->Add(kResourceOre, 100, true, 0, 0);
  EXPECT_EQ(ore->Text(), u"30");
  EXPECT_EQ(ore->numberBump.timer.current, 0);
  EXPECT_EQ(ore->SwellColour(), Interface::UIResourceValue::kAtMaximum);
  // The warehouse raises the maximum: the next refresh compares with it.
  store->SetExtraCapacity(20);
  store->Add(kResourceOre, 1, true, 0, 0);
  EXPECT_EQ(ore->maximum, 50);
  EXPECT_EQ(ore->SwellColour(), Interface::UIResourceValue::kBelowMaximum);
  // 74: the income, swelling.
  store->AddIncome(kResourceOre, 123456);
  EXPECT_EQ(ore->incomeText, u"(+123456)");
  EXPECT_FALSE(ore->incomeBump.timer.IsFinished());
  // 78: the picture pulses.
  GameEvent highlighted(kEventSourcesHighlighted);
  highlighted.kind = kResourceOre;
  SendGameEvent(highlighted);
  EXPECT_FALSE(ore->imagePulse.IsFinished());
  // A kind outside 0..3 selects no value.
  GameEvent odd(kEventResourcesAdded);
  odd.kind = 7;
  SendGameEvent(odd);
  // The workers' value is never shown.
  GameEvent harvested(kEventSourceHarvested);
  harvested.kind = kResourceWorker;
  SendGameEvent(harvested);
  EXPECT_TRUE(panel->Value(kResourceWorker)->IsHidden());
}

TEST_F(HudPanels, HoverHintsOnlyWhileTheLevelIsOnAndClosedByBlocking) {
  Interface::UIResourceInterface* panel = Resources();
  Interface::UIResourceValue* food = panel->Value(kResourceFood);
  const int px = food->x + 10, py = food->y + 10;
  Core::UIHint* hint = food->Hint();
  ASSERT_NE(hint, nullptr);
  ASSERT_EQ(panel->active, 1);
  Move(px, py);
  EXPECT_NE(hint->hintState, Core::UIHint::kHidden);
  EXPECT_EQ(hint->Text(), u"Food");
  // Blocking (event 190) closes it.
  Hud()->SetBlocked(true, false);
  EXPECT_EQ(hint->hintState, Core::UIHint::kFadingOut);
  Hud()->SetBlocked(false, false);
  Steps(20);
  // Play stopped (event 14): no hint until the next level start.
  SendGameEvent(GameEvent(kEventSelectionCleared));
  Move(px, py);
  EXPECT_EQ(hint->hintState, Core::UIHint::kHidden);
  SendGameEvent(GameEvent(kEventLevelStarted));
  Move(px, py);
  EXPECT_NE(hint->hintState, Core::UIHint::kHidden);
}

TEST_F(HudPanels, RowTextsDotsPartsAndColours) {
  ResourceStore* store = GetResourceStore();
  // A build task of five objects with two built: "Build 3 mines" (the "4"
  // form for two to four), the whole number once done.
  Task::cBuildBuilding build;
  build.type.AppendFormat("build");
  build.objectsName.AppendFormat("#OBJ_MINE");
  build.objectsName4.AppendFormat("#OBJ_MINE4");
  build.objectsName5.AppendFormat("#OBJ_MINE5");
  build.objectsMax = 5;
  build.objectsCount = 2;
  build.parts = 3;
  build.progressCount = 2;
  std::unique_ptr<Task::UILevelTask> row(Task::CreateTaskRow(build, nullptr));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetName(), "build");
  row->Refresh(build);
  EXPECT_EQ(row->FindChild("TaskText")->Text(), u"Build 3 mines");
  EXPECT_EQ(row->FindChild("Parts")->Text(), u"2/3");
  build.objectsCount = 5;
  build.isFinished = 1;
  row->Refresh(build);
  EXPECT_EQ(row->FindChild("TaskText")->Text(), u"Build 5 the mine");
  EXPECT_FALSE(row->FindChild("DotGreen")->IsHidden());
  EXPECT_TRUE(row->FindChild("DotRed")->IsHidden());
  EXPECT_EQ(row->FindChild("TaskText")->colour, 0xFF96E696u);
  // Hovered and not finished: the hover colour with the row's alpha.
  build.isFinished = 0;
  row->state = kWndStateActive;
  row->SetAlpha(128);
  row->Refresh(build);
  EXPECT_EQ(row->FindChild("TaskText")->colour, 0x80FFF080u);

  // A collect row shows how much of the amount the store holds, the amount
  // itself all along, and the amount over it once there (more held counts as
  // the amount).
  Task::cCollectResource collect;
  collect.type.AppendFormat("collectResource");
  collect.resourceKind = kResourceFood;
  collect.resourceAmount = 20;
  row.reset(Task::CreateTaskRow(collect, nullptr));
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->FindChild("Food"), nullptr);
  row->Refresh(collect);
  const std::string held = std::to_string(store->amounts[kResourceFood]) + "/20";
  EXPECT_EQ(row->FindChild("ResourceValue")->Text(), std::u16string(held.begin(), held.end()));
  store->Add(kResourceFood, 30, false, 0, 0);
  row->Refresh(collect);
  EXPECT_EQ(row->FindChild("ResourceValue")->Text(), u"20/20");

  // PickBerries and unknown words have no row.
  Task::cEventTask berries(86, true);
  berries.type.AppendFormat("PickBerries");
  EXPECT_EQ(Task::CreateTaskRow(berries, nullptr), nullptr);
}

// A game menu that only shows itself when reset and reports when clicked.
class TestGameMenu : public UIWnd {
 public:
  void Reset() override { SetHidden(false); }
};

class HudRoot : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Interface::SetHudPanelMaker("GameMenu", [] { return static_cast<UIWnd*>(new TestGameMenu); });
    Flags();
    EnterLevel({190});
  }
  void TearDown() override {
    HudLevel::TearDown();
    Interface::SetHudPanelMaker("GameMenu", nullptr);
  }
};

TEST_F(HudRoot, TheMenuOpensOnceAndNotOverAResult) {
  Interface::UIInterface* hud = Hud();
  UIWnd* menu = hud->FindChild("GameMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsHidden());
  hud->OpenGameMenu();
  EXPECT_EQ(hud->menuOpen, 1);
  EXPECT_EQ(hud->blocked, 1);
  EXPECT_FALSE(menu->IsHidden());
  hud->OpenGameMenu();
  EXPECT_EQ(journal.Count(190), 1);
  hud->OnClick(menu);
  EXPECT_EQ(hud->menuOpen, 0);
  EXPECT_EQ(hud->blocked, 0);
  EXPECT_EQ(journal.seen.back().value1, 0);

  hud->ShowStatistics(1, 1, "Anna", LevelStatistics());
  EXPECT_EQ(hud->resultShown, 1);
  EXPECT_EQ(hud->blocked, 0);
  const size_t before = journal.seen.size();
  hud->OpenGameMenu();
  EXPECT_EQ(hud->menuOpen, 0);
  EXPECT_EQ(journal.seen.size(), before);
  UIWnd ok;
  ok.SetName("StatisticsOK");
  hud->OnClick(&ok);
  EXPECT_EQ(hud->resultShown, 0);
  hud->OpenGameMenu();
  EXPECT_EQ(hud->menuOpen, 1);
}

TEST_F(HudRoot, BlockingPutsTheCursorNumberAsideAndBringsItBack) {
  Interface::UIInterface* hud = Hud();
  cGameCursor* cursor = GetGameCursor();
  ASSERT_NE(cursor, nullptr);
  UntilReady();
  // Over the broken mine the view shows the mine's cursor.
  Move(sample_level::kMineX, sample_level::kMineY);
  const int mineCursor = GetMap()->FindByTag("Mine1")->GetCursor();
  ASSERT_NE(mineCursor, 0);
  EXPECT_EQ(cursor->state, mineCursor);
  hud->SetBlocked(true, true);
  EXPECT_EQ(cursor->state, 0);
  // Blocked, the HUD takes every move: the farm's cursor does not show.
  Move(sample_level::kFarmX, sample_level::kFarmY);
  EXPECT_EQ(cursor->state, 0);
  hud->SetBlocked(false, true);
  EXPECT_EQ(cursor->state, mineCursor);
  Move(sample_level::kFarmX, sample_level::kFarmY);
  EXPECT_EQ(cursor->state, 0);
  // A shape without an animation of its own draws the first one.
  EXPECT_EQ(cGameCursor::SlotFor(7), 0);
  EXPECT_EQ(cGameCursor::SlotFor(-1), 0);
  EXPECT_EQ(cGameCursor::SlotFor(4), 4);
}

// The game's cursor is drawn where the system pointer stands when the game
// starts under it, not at the window's corner until the mouse moves; a
// pointer beside the window leaves it at the corner.
class CursorStart : public HudLevel {
 protected:
  void TearDown() override {
    appSetPointerQuery(nullptr);
    HudLevel::TearDown();
  }
};

TEST_F(CursorStart, TheDrawnPointerStartsWhereTheSystemPointerIs) {
  const struct {
    bool over;
    int x, y;
  } cases[] = {{true, 300, 200}, {false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.over);
    static bool over = false;
    over = c.over;
    appSetPointerQuery([](int& x, int& y) {
      x = 300;
      y = 200;
      return over;
    });
    Flags();
    StartGame();
    ASSERT_NE(GetGameCursor(), nullptr);
    EXPECT_EQ(GetGameCursor()->x, c.x);
    EXPECT_EQ(GetGameCursor()->y, c.y);
    StopGame();
  }
}

TEST_F(HudRoot, ThePanelsClaimTheirPointsAndABlockClaimsAll) {
  Interface::UIInterface* hud = Hud();
  const struct {
    int x, y;
    bool hud;
  } points[] = {
      {sample_hud::kBarX + 5, sample_hud::kBarY + 100, true},            // the time bar
      {sample_hud::kResourceX + 20, sample_hud::kResourceY + 20, true},  // resources
      {sample_hud::kMenuX + 10, sample_hud::kMenuY + 10, true},          // the menu button
      {sample_level::kFarmX, sample_level::kFarmY, false},               // the map
  };
  for (const auto& p : points) EXPECT_EQ(hud->HitTest(p.x, p.y), p.hud) << p.x << "," << p.y;
  // The task panel takes the points of its shown rows only: the map keeps
  // those between and below them, and those of rows still to come.
  const int rowX = sample_hud::kTaskRowX + 40, firstRow = sample_hud::kTaskRowY - 2;
  const int secondRow = firstRow + sample_hud::kTaskRowStep;
  EXPECT_FALSE(hud->HitTest(rowX, firstRow));
  UntilReady();
  ASSERT_FALSE(Tasks()->Row(1)->IsHidden());
  EXPECT_TRUE(hud->HitTest(rowX, firstRow));
  EXPECT_TRUE(hud->HitTest(rowX, secondRow));
  // Between the rows, and where a third row would stand.
  EXPECT_FALSE(hud->HitTest(rowX, sample_hud::kTaskRowY + 6));
  EXPECT_FALSE(hud->HitTest(rowX, secondRow + sample_hud::kTaskRowStep));
  EXPECT_TRUE(Tasks()->UIWnd::HitTest(rowX, sample_hud::kTaskRowY + 6));
  EXPECT_TRUE(Tasks()->UIWnd::HitTest(rowX, secondRow + sample_hud::kTaskRowStep));
  hud->SetBlocked(true, true);
  EXPECT_TRUE(hud->HitTest(sample_level::kFarmX, sample_level::kFarmY));
  hud->SetBlocked(false, true);
  hud->ShowStatistics(1, 1, "Anna", LevelStatistics());
  EXPECT_FALSE(hud->HitTest(sample_level::kFarmX, sample_level::kFarmY));
  EXPECT_TRUE(hud->HitTest(sample_hud::kBarX + 5, sample_hud::kBarY + 100));
}

TEST_F(HudRoot, ATipHidesTheStartPromptUntilItIsClosed) {
  Interface::UIInterface* hud = Hud();
  SendGameEvent(GameEvent(kEventFirstWorkerOut));
  EXPECT_EQ(hud->messageWanted, 1);
  SendGameEvent(GameEvent(kEventTipShown));
  EXPECT_EQ(hud->tipShown, 1);
  SendGameEvent(GameEvent(kEventTipClosed));
  EXPECT_EQ(hud->messageWanted, 1);
  SendGameEvent(GameEvent(kEventTipShown));
  SendGameEvent(GameEvent(kEventLevelRunning));
  SendGameEvent(GameEvent(kEventTipClosed));
  EXPECT_EQ(hud->messageWanted, 0);
}

// Four tasks, the fourth hidden until the first is done; the pad plays one
// track per visible task.
class TaskReveal : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    Put("data/maps/1/task.ini",
        "[A]\ntype=build\norder=1\nobjectTag=Farm1\nobjectsMax=1\nobjectsName=#OBJ_FARM\n"
        "[B]\ntype=repair\norder=2\nobjectTag=Mine1\nobjectsMax=1\nobjectsName=#OBJ_MINE\n"
        "[C]\ntype=repair\norder=3\nobjectTag=Nothing\nobjectsMax=1\n"
        "[D]\ntype=repair\norder=4\nobjectTag=Nothing\nobjectsMax=1\nisHidden=1\nappearTask=A\n");
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
  }
  // The step at which each row was first seen shown, stepping `limit` times.
  std::vector<int> ShownAt(int limit) {
    std::vector<int> at(4, -1);
    for (int i = 0; i < limit; ++i) {
      Steps(1);
      for (int r = 0; r < 4; ++r) {
        if (at[r] < 0 && !Tasks()->Row(r)->IsHidden()) at[r] = i + 1;
      }
    }
    return at;
  }
};

TEST_F(TaskReveal, RowsShowAtTheEndsOfTheirTracksAndAShownTaskPlaysTheNext) {
  Interface::UITaskInterface* tasks = Tasks();
  ASSERT_EQ(tasks->RowCount(), 4);
  ASSERT_NE(tasks->animation, nullptr);
  EXPECT_EQ(tasks->visibleCount, 3);
  // Tracks of 0.4 s: 16 steps each.
  const std::vector<int> at = ShownAt(80);
  ASSERT_GE(at[0], 15);
  EXPECT_LE(at[0], 17);
  EXPECT_NEAR(at[1] - at[0], 16, 1);
  EXPECT_NEAR(at[2] - at[1], 16, 1);
  EXPECT_EQ(at[3], -1);
  EXPECT_EQ(tasks->animTaskNumber, 3);
  EXPECT_FLOAT_EQ(tasks->animTime, tasks->animation->GetTrackEndTime());
  // The first task done: the fourth appears (event 5) and track 4 plays.
  auto* container = dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
  GameEvent done(kEventTaskCompleted);
  done.value2 = static_cast<int32_t>(container->At(0)->nameId);
  SendGameEvent(done);
  EXPECT_EQ(tasks->visibleCount, 4);
  const std::vector<int> later = ShownAt(20);
  EXPECT_NEAR(later[3], 17, 1);
  // Rows fade in over 500 ms.
  const Task::UILevelTask* row = tasks->Row(3);
  EXPECT_LT(row->colour >> 24, 255u);
  Steps(20);
  EXPECT_EQ(row->colour >> 24, 255u);
}

TEST_F(TaskReveal, ARestartBuildsTheRowsAnew) {
  Interface::UITaskInterface* tasks = Tasks();
  Steps(60);
  ASSERT_FALSE(tasks->Row(0)->IsHidden());
  StartLevelDirect();
  ASSERT_TRUE(IsLevelRunning());
  EXPECT_EQ(tasks->RowCount(), 4);
  EXPECT_TRUE(tasks->Row(0)->IsHidden());
  EXPECT_EQ(tasks->animTaskNumber, 1);
  const std::vector<int> at = ShownAt(20);
  EXPECT_NEAR(at[0], 16, 1);
}

}  // namespace

// A task table or resource box whose section makes another window than a
// layout takes none of the panel's rows or values: they stay the panel's
// alone, shown as before, and are destroyed once, when the level closes and
// when the game ends.
class HudBoxes : public HudLevel {};

TEST_F(HudBoxes, ATableOrBoxThatIsNoLayoutTakesNoRowsOrValues) {
  struct Case {
    const char* file;
    const char* section;
    const char* layoutType;
    const char* otherType;
  };
  const Case cases[] = {
      {"data/interface/taskInterface.ini", "Table", "table", "sprite"},
      {"data/interface/resource.ini", "ResourcesBox", "box", "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    std::string ini = testing_support::ReadFile(Path(c.file));
    const std::string from = "[" + std::string(c.section) + "]\ntype=" + c.layoutType + "\n";
    const size_t at = ini.find(from);
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, from.size(), "[" + std::string(c.section) + "]\ntype=" + c.otherType + "\n");
    Put(c.file, ini);
    Flags();
    EnterLevel();
    UntilReady();
    UIWnd* panel = std::string(c.section) == "Table" ? static_cast<UIWnd*>(Tasks())
                                                     : static_cast<UIWnd*>(Resources());
    ASSERT_NE(panel->FindChild(c.section), nullptr);
    EXPECT_EQ(panel->FindChild(c.section)->GetChildCount(), 0);
    EXPECT_EQ(Tasks()->RowCount(), 2);
    EXPECT_FALSE(Resources()->Value(kResourceFood)->IsHidden());
    Steps(40);
    CloseLevel();
    StopGame();
    Put(c.file, testing_support::ReadFile(std::string(QV_SAMPLE_DIR) + "/" + c.file));
  }
}
