/*
 * Takes the game model through a level's life: started, ready once a worker is out, running, tasks
 * done, over, and then the result screen. Player actions go in through Apply and game events
 * through Send, while StepFor moves the time on in small steps and returns what the model asks of
 * its caller, such as showing the result. Fakes stand in for the workers and tasks, so a test sets
 * their counts directly. The level time is 300000 ms, with gold up to 120000 and silver up to
 * 180000 ms used; stars, bonuses and medal phases follow from these.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"

#include "game/levels/model/model_fixture.h"
#include "game/map/load/fog.h"
#include "game/rules/developer_flags.h"
#include "game/rules/level_balance.h"
#include "game/rules/resource_store.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace model_test {
namespace {

using Game::cGameModel;

// Each state is entered by a different cause: a free worker makes the level ready, the start
// action runs it, the tasks' event stops the time, and a delay brings the win. The journal is made
// before Start so that the events of the start itself are counted.
TEST_F(ModelTest, LevelGoesFromStartThroughTheFirstWorkerAndTheWinToItsResult) {
  Build(0, 0);
  Journal journal({1, 6, 14, 15, 16, 17, 20, 73});
  Start();
  EXPECT_EQ(model()->state, Game::kLevelStarted);
  EXPECT_EQ(journal.Count(1), 1);
  EXPECT_EQ(journal.Count(20), 0);  // level 1 has no story scene
  EXPECT_FALSE(model()->AcceptsInput());

  // No worker is out yet: orders are ignored, the start waits.
  Apply(Game::kActionStart);
  // With no free person and nobody leaving the barn, the start action changes nothing and has to
  // be given again later.
  EXPECT_EQ(model()->state, Game::kLevelStarted);
  StepFor(100);
  EXPECT_EQ(journal.Count(17), 0);
  workers()->freePersons = 1;
  // A paused view holds the start back even though a worker is free now; the first step after the
  // pause lets it through.
  model()->SetViewPaused(true);
  StepFor(100);
  EXPECT_EQ(journal.Count(17), 0);
  model()->SetViewPaused(false);
  StepFor(25);
  EXPECT_EQ(journal.Count(17), 1);
  EXPECT_EQ(model()->state, Game::kLevelReady);
  EXPECT_TRUE(model()->AcceptsInput());
  EXPECT_TRUE(model()->levelTimer.IsFinished());  // the time runs from the start on

  Apply(Game::kActionStart);
  EXPECT_EQ(model()->state, Game::kLevelRunning);
  EXPECT_EQ(journal.Count(73), 1);
  // 12000 ms is one full game minute, so exactly one tick is due.
  StepFor(12000);
  EXPECT_EQ(journal.Count(15), 1);  // one minute tick
  EXPECT_EQ(model()->TimeLeft(), 300000 - 12000);
  // The workers, the tasks and the sounds take their steps with the model.
  EXPECT_GT(workers()->updates, 0);
  EXPECT_GT(dynamic_cast<FakeTasks*>(GetLevelTaskContainer())->updates, 0);

  GameEvent done(kEventAllTasksDone);
  Send(done);
  EXPECT_EQ(model()->state, Game::kLevelTasksDone);
  EXPECT_EQ(journal.Count(14), 1);
  EXPECT_TRUE(model()->levelTimer.IsFinished());
  EXPECT_EQ(model()->TimeLeft(), 288000);  // kept for the result

  // The all-tasks controller's 5000 ms, then the win once.
  EXPECT_EQ(StepFor(4975), std::vector<int>{});
  EXPECT_EQ(StepFor(25), std::vector<int>{Game::kStepLevelWon});
  EXPECT_EQ(model()->state, Game::kLevelOver);
  EXPECT_EQ(model()->result.won, 1);
  // 12 s used is well within the gold time of 120 s.
  EXPECT_EQ(model()->result.stars, 3);
  EXPECT_EQ(journal.Count(16), 1);
  // Then the result after 5000 ms more.
  EXPECT_EQ(StepFor(5000), std::vector<int>{Game::kStepShowResult});
}

TEST_F(ModelTest, StartInStateZeroLetsWorkersLeavingTheBarnOut) {
  Build(0, 0);
  Start();
  Journal journal({67, 73});
  // Unlike in the test above, persons are on their way out of the barn, and that is enough for the
  // start action to be accepted before the level is ready.
  workers()->leavingBarn = {7, 9};
  Apply(Game::kActionStart);
  // Order matters: one event 67 for each leaving person, in list order, and then event 73 for the
  // running level.
  ASSERT_EQ(journal.events.size(), 3u);
  EXPECT_EQ(journal.events[0].objectId, 7);
  EXPECT_EQ(journal.events[1].objectId, 9);
  EXPECT_EQ(journal.events[2].id, 73);
  EXPECT_EQ(model()->state, Game::kLevelRunning);
}

TEST_F(ModelTest, StoryLevelsOpenTheirScene) {
  // Level 4 needs a balance file of its own, in place before the level is built.
  WriteIni("data/maps/4/balance.ini", kBalanceIni);
  StartGame();
  BuildLevel(4);
  Journal journal({20});
  ::StartLevel(4, 0);
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].value1, 4);
}

// A level that shows its fog and has none of the fog's picture: the fog still
// hides what stands in it from the objects, but the player sees nothing.
TEST_F(ModelTest, AShownFogWithoutItsPictureIsLogged) {
  struct Row {
    bool shown, fogged, picture, logged;
  };
  // The line is expected in the first row alone, where the fog is shown, something is fogged and
  // the picture is missing; each later row takes away one of these conditions or more.
  const Row rows[] = {{true, true, false, true},
                      {true, true, true, false},
                      {true, false, false, false},
                      {false, true, false, false}};
  const std::string logPath = platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
  const std::string line = "level 1 has fog but no picture data/maps/1/backgray.jpg";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.shown) + std::to_string(row.fogged) +
                 std::to_string(row.picture));
    std::string balance = kBalanceIni;
    // Replaces the first 7 characters, the line "[Main]" with its line break, so kBalanceIni has
    // to begin with exactly that line.
    balance.replace(0, 7, std::string("[Main]\nbIsFog=") + (row.shown ? "1" : "0") + "\n");
    WriteIni("data/maps/1/balance.ini", balance);
    // A picture written for an earlier row would otherwise still be there.
    std::remove("data/maps/1/backgray.jpg");
    if (row.picture) {
      const std::vector<uint32_t> grey(64, 0xFF808080u);
      ASSERT_TRUE(testing_support::WritePng("data/maps/1/_backgray.png", grey, 8, 8));
      ASSERT_TRUE(testing_support::WritePng("data/maps/1/backgray.jpg", grey, 8, 8));
    }
    // The files have just changed on disk, so paths looked up for an earlier row may no longer
    // hold.
    platform::InvalidatePathCache();
    Build();
    Map::cFog* fog = GetFog();
    ASSERT_NE(fog, nullptr);
    fog->LoadFromStream(1, nullptr);
    if (row.fogged) fog->SetDensity(40, 60, 1, 255);
    // The log is closed and deleted after the build and before Start, so what is read below comes
    // from Start and not from an earlier row.
    LogClose();
    std::remove(logPath.c_str());
    SetLogEnabled(true);
    Start();
    // Closed before reading, so that the whole text is in the file.
    LogClose();
    SetLogEnabled(false);
    const std::string log = testing_support::ReadFile(logPath);
    EXPECT_EQ(log.find(line) != std::string::npos, row.logged) << log;
    EXPECT_EQ(fog->IsHidden(), !row.shown);
    CloseLevel();
  }
}

TEST_F(ModelTest, StarsAndTimeBonusFollowTheTimeUsed) {
  struct Row {
    int mode;
    int32_t timeLeft;
    bool won;
    int stars;
    int timeBonus;
  };
  // three_stars_bonus 123, two 124, one 125, one_second_bonus 126.
  const Row rows[] = {
      {0, 190000, true, 3, 123 + 190 * 126},  // 110 s used
      {0, 180001, true, 3, 123 + 180 * 126},
      {0, 180000, true, 2, 124},  // the whole gold time used
      {0, 130000, true, 2, 124},  // 170 s used
      {0, 120000, true, 1, 125},  // the whole silver time used
      {0, 100000, true, 1, 125},
      {0, 100000, false, 1, 125},  // a loss follows the same rule
      {0, 0, false, 0, 0},         // the time ran out
      {2, 0, true, 3, 0},          // NoTime
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("left " + std::to_string(row.timeLeft) + " mode " + std::to_string(row.mode));
    BuildAndStart(row.mode);
    GetResourceStore()->amounts = ResourceAmounts{{2, 3, 4, 5}};
    // The timer is set by hand and the result computed directly, so no step changes the time left
    // in between.
    model()->levelTimer.current = row.timeLeft;
    model()->ComputeResult(row.won);
    const LevelStatistics& result = model()->result;
    EXPECT_EQ(result.won, row.won ? 1 : 0);
    EXPECT_EQ(result.stars, row.stars);
    EXPECT_EQ(result.timeBonus, row.timeBonus);
    // The first amount, 2, earns nothing: the bonus is 122 * 12 = 1464.
    EXPECT_EQ(result.resourceBonus, 122 * (3 + 4 + 5));  // resource_at_the_end
    EXPECT_EQ(result.storeAtEnd[3], 5);
    // The NoTime row has 0 left but no time was used up, so this sum does not apply to it.
    if (row.mode == 0) {
      EXPECT_EQ(result.elapsed, 300000 - row.timeLeft);
    }
    CloseLevel();
  }
}

TEST_F(ModelTest, TheLevelTimeRunningOutLosesTheLevel) {
  Run();
  Journal journal({13, 14, 16});
  // Two steps leave 60 - 50 = 10 ms. The third would go to -15, but the time left reads 0 and the
  // level is lost on that step.
  model()->levelTimer.current = 60;
  EXPECT_EQ(StepFor(50), std::vector<int>{});
  EXPECT_EQ(model()->state, Game::kLevelRunning);
  StepFor(25);
  EXPECT_EQ(model()->state, Game::kLevelOver);
  EXPECT_EQ(model()->TimeLeft(), 0);
  EXPECT_EQ(journal.Count(13), 1);
  EXPECT_EQ(journal.Count(14), 1);
  EXPECT_EQ(model()->result.won, 0);
  EXPECT_EQ(model()->result.stars, 0);
  EXPECT_TRUE(model()->minuteTimer.IsFinished());
  EXPECT_EQ(StepFor(2475), std::vector<int>{});
  // A loss shows its result after 2500 ms, half the wait that follows a win.
  EXPECT_EQ(StepFor(25), std::vector<int>{Game::kStepShowResult});
}

TEST_F(ModelTest, TheLoseCheatEndsTheLevelInAnyState) {
  // The level is started but does not run yet, so the cheat is tried outside normal play.
  BuildAndStart();
  Apply(Game::kActionCheatLose);
  EXPECT_EQ(model()->state, Game::kLevelOver);
  EXPECT_EQ(model()->result.won, 0);
}

TEST_F(ModelTest, WithoutTimeTheLevelCannotBeLostByTime) {
  // NoTime: the level timer never runs.
  Run(2);
  // One second longer than the whole level time, so a running timer would have lost the level.
  StepFor(301000);
  EXPECT_EQ(model()->state, Game::kLevelRunning);
  EXPECT_EQ(model()->TimeLeft(), 300000);
  CloseLevel();

  // The developer flag: the timer runs down to 0 and stays, the level goes on.
  Run(0);
  SetDeveloperFlag(Game_No_Time, 1);
  // 110 ms are gone within five steps; the rest of the 500 ms shows that the time does not go
  // below 0.
  model()->levelTimer.current = 110;
  StepFor(500);
  EXPECT_EQ(model()->state, Game::kLevelRunning);
  EXPECT_EQ(model()->TimeLeft(), 0);
}

TEST_F(ModelTest, TimeStopHaltsTheLevelTimeButNotTheMinute) {
  Run();
  Journal journal({15, 141});
  // The bonus controller ends the TimeStop after its 10 s.
  Send(kEventActivateTimeStopBonus);
  StepFor(10000);
  EXPECT_EQ(model()->TimeLeft(), 300000);
  // The minute counted on through the TimeStop: 10000 + 2000 ms complete its 12000, while the
  // level time loses just the last 2000.
  StepFor(2000);
  EXPECT_EQ(journal.Count(141), 1);
  EXPECT_EQ(journal.Count(15), 1);
  EXPECT_EQ(model()->TimeLeft(), 298000);

  // A pause holds both.
  Send(kEventPause);
  StepFor(12000);
  EXPECT_EQ(model()->TimeLeft(), 298000);
  EXPECT_EQ(journal.Count(15), 1);
  Send(kEventResume);
  StepFor(1000);
  EXPECT_EQ(model()->TimeLeft(), 297000);
}

TEST_F(ModelTest, AWarehouseShortensTheMinute) {
  Run();
  GameEvent shorter(kEventMinuteTimeChanged);
  shorter.value1 = 2000;
  Send(shorter);
  // The event's value is taken off the minute's 12000 ms.
  EXPECT_EQ(model()->minuteTimer.period, 10000);
}

TEST_F(ModelTest, TwoOrdersOnAnObjectQueueItAndTakeItOut) {
  BuildAndStart();
  OrderObject* object = AddObject();
  Apply(Game::kActionOrder, object->GetId());
  EXPECT_EQ(queue()->entries, std::vector<int32_t>{object->GetId()});
  // The same action toggles: a second order on a queued object takes it out and does not ask the
  // object again, as the notes show.
  Apply(Game::kActionOrder, object->GetId());
  EXPECT_TRUE(queue()->entries.empty());
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"order " + std::to_string(object->GetId()) + " by the player",
                                      "queue removes " + std::to_string(object->GetId())}));

  // A refused order queues nothing; an unknown id does nothing.
  object->accepts = false;
  Apply(Game::kActionOrder, object->GetId());
  Apply(Game::kActionOrder, 999);
  EXPECT_TRUE(queue()->entries.empty());

  // An icon click queues the parent once and never takes it out.
  object->accepts = true;
  GameEvent icon(kEventIconClicked);
  // otherId is the icon's parent, the object that is put in the queue; objectId is the icon
  // itself.
  icon.objectId = 77;
  icon.otherId = object->GetId();
  Send(icon);
  Send(icon);
  EXPECT_EQ(queue()->entries, std::vector<int32_t>{object->GetId()});
}

TEST_F(ModelTest, OrdersAndHoversActOnlyWhileTheLevelIsPlayed) {
  Build(0, 0);
  Start();
  OrderObject* object = AddObject();
  Apply(Game::kActionOrder, object->GetId());
  Apply(Game::kActionHoverEnter, object->GetId());
  EXPECT_TRUE(queue()->entries.empty());
  EXPECT_FALSE(object->IsSelected());

  // A free person makes the level ready on the next step, and from then on hovers are accepted.
  workers()->freePersons = 1;
  StepFor(25);
  OrderObject* other = AddObject();
  Apply(Game::kActionHoverEnter, object->GetId());
  EXPECT_TRUE(object->IsSelected());
  // Entering another object also ends the first one's selection, with no leave action in between.
  Apply(Game::kActionHoverEnter, other->GetId());
  EXPECT_TRUE(other->IsSelected());
  EXPECT_FALSE(object->IsSelected());
  Apply(Game::kActionHoverLeave);
  EXPECT_FALSE(other->IsSelected());
}

TEST_F(ModelTest, TheWinCheatCompletesEveryTask) {
  BuildAndStart();
  Journal journal({6});
  Apply(Game::kActionCheatWin);
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].value1, 1);
  // Reached within the action itself, without a step.
  EXPECT_EQ(model()->state, Game::kLevelTasksDone);
}

TEST_F(ModelTest, WithoutAnAllTasksControllerTheLevelIsWonAfterASecond) {
  LevelControllerMakers makers = GetLevelControllerMakers();
  // The makers are changed before Run, because the level's controllers are made while it is built.
  // Without this one the model counts the 1000 ms to the win itself.
  makers.allTasks = nullptr;
  SetLevelControllerMakers(makers);
  Run();
  Send(kEventAllTasksDone);
  EXPECT_EQ(StepFor(975), std::vector<int>{});
  EXPECT_EQ(StepFor(25), std::vector<int>{Game::kStepLevelWon});
}

// The phase changes at the gold and silver limits and 10 s before each. Gold ends with 300000 -
// 120000 = 180000 left, so phase 1 covers 190000 to 180001 and phase 2 begins at 180000. Silver
// does the same at 130000 and 120000, and phase 5 begins with 10000 left. A limit value already
// belongs to the later phase.
TEST(TimeMedalPhase, FollowsTheGoldAndSilverTimes) {
  LevelBalance balance;
  balance.tLevelTime = 300000;
  balance.tGoldTime = 120000;
  balance.tSilverTime = 180000;
  const struct {
    int32_t left;
    int phase;
  } rows[] = {{300000, 0}, {190001, 0}, {190000, 1}, {180001, 1}, {180000, 2}, {130001, 2},
              {130000, 3}, {120001, 3}, {120000, 4}, {10001, 4},  {10000, 5},  {0, 5}};
  for (const auto& row : rows)
    EXPECT_EQ(Game::TimeMedalPhase(balance, row.left), row.phase) << row.left;
}

}  // namespace
}  // namespace model_test
