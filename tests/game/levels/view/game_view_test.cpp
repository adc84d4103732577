// The game view's rules without a window: clicks and hovers into user
// actions, the scripted delay and bars that hold input back, tips that hold
// the model's step and let only their target's click through (or, taking
// no click on their object, one on any object outside their panel), the
// action log on the view's clock, and the level result in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "engine/ui/widget_factory.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/game_view.h"
#include "game/levels/view/game_view_control.h"
#include "game/levels/view/tips.h"
#include "game/map/map_fixture.h"
#include "game/rules/progress/player_list.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using Game::cGameViewControl;
using Game::UserAction;

// Records the actions and steps it is given.
class FakeModel : public Game::IViewModel {
 public:
  void ApplyAction(const UserAction& action) override {
    actions.push_back(action);
    if (action.kind == Game::kActionStart) state = Game::kLevelRunning;
  }
  int Step(int) override {
    ++steps;
    return nextStep;
  }
  int State() const override { return state; }
  bool AcceptsInput() const override { return state == 1 || state == 2; }
  void SetViewPaused(bool paused) override { this->paused = paused; }
  void HoverLeave(IntPair) override {}
  const LevelStatistics& Result() const override { return result; }
  int Level() const override { return 3; }

  std::vector<int> Kinds() const {
    std::vector<int> kinds;
    for (const UserAction& a : actions) kinds.push_back(a.kind);
    return kinds;
  }
  std::vector<UserAction> actions;
  int state = Game::kLevelReady;
  int steps = 0;
  int nextStep = 0;
  bool paused = false;
  LevelStatistics result;
};

int64_t At(int x, int y) {
  return static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y) << 16;
}

class GameViewTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    control.SetModel(&model);
    control.SetTips(&tips);
    for (int id : {113, 114, 21, 22}) events_->Subscribe(id, &journal);
  }
  void TearDown() override {
    events_->RemoveObserver(&journal);
    MapTest::TearDown();
  }
  // A clickable object of 20 x 20 around the point, drawn once so that the
  // map's hit test finds it.
  map_test::TestObject* Clickable(int32_t id, float x, float y, const char* tag) {
    map_test::TestObject* object = Add(id, x, y);
    object->SetBoundSize({10, 10});
    object->SetFlag(Map::kFlagClickable, true);
    object->SetTag(tag);
    map_->Draw();
    return object;
  }

  class Journal : public Game::cObserver {
   public:
    void OnEvent(const GameEvent& e) override { ids.push_back(e.id); }
    std::vector<int> ids;
  } journal;
  FakeModel model;
  Game::cTips tips;
  cGameViewControl control;
};

TEST_F(GameViewTest, AClickInTheReadyStateStartsTheLevelThenOrders) {
  Clickable(4, 100, 100, "Well");
  EXPECT_EQ(control.OnKeyDown(1, At(100, 100)), 0);
  ASSERT_EQ(model.Kinds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(model.actions[1].objectId, 4);
  EXPECT_EQ(model.actions[1].flag, 1);
  EXPECT_EQ(model.actions[1].x, 100);
  // A right click on nothing: action 4 without the left-button flag.
  control.OnKeyDown(2, At(500, 500));
  EXPECT_EQ(model.actions.back().kind, Game::kActionClickNothing);
  EXPECT_EQ(model.actions.back().flag, 0);
  EXPECT_EQ(journal.ids, (std::vector<int>{113, 113}));
  // The click timer ends at the next step: event 114.
  control.Update(25);
  EXPECT_EQ(journal.ids.back(), 114);
  EXPECT_EQ(model.steps, 1);
}

TEST_F(GameViewTest, DuringTheBarsOrAScriptedDelayClicksDoNothing) {
  Clickable(4, 100, 100, "Well");
  control.StartBars(1000, false);
  EXPECT_TRUE(model.paused);
  control.OnKeyDown(1, At(100, 100));
  control.OnMouseMove(0, At(100, 100));
  EXPECT_TRUE(model.actions.empty());
  // The delay ends, the bars open in 500 ms, and input counts again.
  for (int t = 0; t < 1500 && control.barsState != 0; t += 25) control.Update(25);
  EXPECT_EQ(control.barsState, 0);
  EXPECT_FALSE(model.paused);
  control.OnKeyDown(1, At(100, 100));
  EXPECT_EQ(model.Kinds(), (std::vector<int>{1, 2}));
}

TEST_F(GameViewTest, HoversEnterAndLeaveObjects) {
  map_test::TestObject* well = Clickable(4, 100, 100, "Well");
  well->events.clear();
  control.OnMouseMove(0, At(100, 105));
  control.OnMouseMove(0, At(102, 105));
  control.OnMouseMove(0, At(300, 300));
  control.OnMouseMove(0, At(300, 310));
  EXPECT_EQ(model.Kinds(), (std::vector<int>{5, 6}));
  EXPECT_EQ(model.actions[0].objectId, 4);
  EXPECT_EQ(control.hoveredId, -1);
}

TEST_F(GameViewTest, ATipThatNeedsAClickLetsOnlyItsTargetThroughAndHoldsTheStep) {
  ASSERT_TRUE(testing_support::WriteFile("data/tips/tips.ini",
                                         "[Main]\nx=0\n[Tip1]\nMustClickOnObject=1\n"));
  platform::InvalidatePathCache();
  ClearIniCache();
  Clickable(4, 100, 100, "Food3");
  Clickable(5, 200, 100, "Other");
  tips.ShowTip(0, Game::GetTipTarget(0), 0, 0);
  ASSERT_TRUE(tips.RequiresClick());
  control.Update(25);
  EXPECT_EQ(model.steps, 0);
  model.state = Game::kLevelRunning;
  control.OnKeyDown(1, At(200, 100));
  EXPECT_TRUE(tips.IsShown());
  control.OnKeyDown(1, At(100, 100));
  EXPECT_FALSE(tips.IsShown());
  ASSERT_FALSE(model.actions.empty());
  EXPECT_EQ(model.actions.back().kind, Game::kActionOrder);
  EXPECT_EQ(model.actions.back().objectId, 4);
  EXPECT_EQ(journal.ids, (std::vector<int>{21, 113, 22, 113}));
  control.Update(25);
  EXPECT_EQ(model.steps, 1);
}

// A tip that takes no click on its object stands in the way of no object:
// a press on one outside its panel closes it and is the object's, so the
// object under the pointer is the one highlighted; a press in its panel is
// the panel's, one on bare ground only closes it.
TEST_F(GameViewTest, APlainTipLetsAPressOnAnObjectOutsideItsPanelThrough) {
  // The tip's panel, a plain window of this test's own kind.
  ASSERT_TRUE(RegisterWidgetType("viewtestpanel", [] { return new UIWnd; }));
  ASSERT_TRUE(testing_support::WriteFile(
      "data/tips/tips.ini",
      "[Main]\nx=0\n[Back]\ntype=viewtestpanel\nx=300\ny=300\nxs=200\nys=100\n"));
  platform::InvalidatePathCache();
  ClearIniCache();
  Clickable(4, 100, 100, "Farm");
  Clickable(5, 200, 100, "Mine");
  Clickable(6, 400, 350, "UnderThePanel");
  model.state = Game::kLevelRunning;
  const struct {
    const char* what;
    IntPair at;
    int hovered;
    std::vector<int> kinds;  // the actions the press gives
    bool tipStays;
  } cases[] = {
      {"an object outside the panel", {200, 100}, 5, {2}, false},
      {"an object under the panel", {400, 350}, -1, {}, true},
      {"bare ground", {600, 600}, -1, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer came from the farm, highlighted before the tip opened.
    control.OnMouseMove(0, At(100, 100));
    tips.ShowTip(1, 0, 0, 0);
    // Shown for longer than a glance: no press counts as unseen.
    for (int t = 0; t < 1000; t += 25) tips.Update(25);
    ASSERT_TRUE(tips.IsShown());
    model.actions.clear();
    control.OnMouseMove(0, At(c.at.x, c.at.y));
    EXPECT_EQ(control.hoveredId, c.hovered);
    model.actions.clear();
    control.OnKeyDown(1, At(c.at.x, c.at.y));
    EXPECT_EQ(tips.IsShown(), c.tipStays);
    EXPECT_EQ(model.Kinds(), c.kinds);
    tips.CloseTip();
  }
  UnregisterWidgetType("viewtestpanel");
}

TEST_F(GameViewTest, TheArrowStandsBesideTheTargetOnTheScreensSide) {
  Clickable(4, 600, 100, "Food3")->SetBoundSize({40, 10});
  tips.ShowTip(0, Game::GetTipTarget(0), 0, 0);
  EXPECT_EQ(tips.arrowX, 510);
  EXPECT_FLOAT_EQ(tips.arrow.angle, 3.14159f);
  tips.CloseTip();
  map_->ObjectAt(0)->SetPosition(400, 100);
  tips.ShowTip(0, Game::GetTipTarget(0), 0, 0);
  EXPECT_EQ(tips.arrowX, 490);
  EXPECT_FLOAT_EQ(tips.arrow.angle, 0.0f);
  Game::TipArrow arrow;
  arrow.SetAngle(-90);
  EXPECT_FLOAT_EQ(arrow.angle, 270 * 3.14159f / 180);
  EXPECT_FALSE(arrow.mirrored);
  arrow.SetAngle(200);
  EXPECT_TRUE(arrow.mirrored);
}

TEST_F(GameViewTest, TheTipSequenceOfLevelTwo) {
  tips.tipLevel = 2;
  tips.OnEvent(GameEvent(69));
  EXPECT_EQ(tips.state, 2);
  tips.OnEvent(GameEvent(69));
  // Tip 4 needs a reachable target, which no workers controller gives.
  EXPECT_EQ(tips.state, 2);
  tips.OnEvent(GameEvent(23));
  EXPECT_EQ(tips.state, 3);
  EXPECT_EQ(journal.ids, (std::vector<int>{21, 22, 21}));
  // Disabled tips show nothing more.
  tips.CloseTip();
  tips.enabled = 0;
  tips.OnEvent(GameEvent(27));
  EXPECT_EQ(tips.state, Game::kNoTip);
}

// A workers controller that reaches the objects it is told.
class ReachingWorkers : public Game::IWorkersController, public Game::IViewWorkers {
 public:
  static inline std::vector<int32_t> reachable;
  void SetWorkerSkin(int) override {}
  void SetLevel(int) override {}
  Map::cObject* SpawnWorkerAtBarn(bool) override { return nullptr; }
  Map::cObject* SpawnPerson(IntPair, const char*, int32_t, bool) override { return nullptr; }
  bool SendHome(int32_t, int, bool) override { return false; }
  bool IsReachable(int32_t id) override {
    return std::find(reachable.begin(), reachable.end(), id) != reachable.end();
  }
};

// In the rows of tips of levels 3, 4 and 5 a later tip waits for the earlier
// ones: while an earlier tip's target cannot be reached, the appearances of
// workers show nothing, even when the later tip's target can be.
TEST_F(GameViewTest, TipRowsShowTheirTipsInOrder) {
  LevelControllerMakers makers;
  makers.workers = [] {
    return std::unique_ptr<Game::IWorkersController>(std::make_unique<ReachingWorkers>());
  };
  const LevelControllerMakers previous = SetLevelControllerMakers(makers);
  LoadLevelStage(3, 1);
  const char* targets[] = {"BonusPlace1", "FoodGenerator1", "Barn1", "WarriorHut1",
                           "GoldMine1",   "CaveBlock21",    "Ore5"};
  for (int i = 0; i < 7; ++i) Clickable(20 + i, 100.0f + 50 * i, 300, targets[i]);
  struct Row {
    int tipLevel;
    std::vector<int> order;  // the tips of the row in the order they are due
    int unconditional;       // a tip shown at once before the row, or -1
  };
  for (const Row& row : {Row{3, {6, 7}, -1}, Row{4, {9, 10}, 8}, Row{5, {11, 12}, -1}}) {
    SCOPED_TRACE(row.tipLevel);
    Game::cTips rowTips;
    rowTips.tipLevel = row.tipLevel;
    const auto idOf = [&](int tip) {
      const NameId tag = Game::GetTipTarget(tip);
      for (int i = 0; i < 7; ++i)
        if (GetNameId(targets[i]) == tag) return 20 + i;
      return -1;
    };
    // Only the later tip's target can be reached.
    ReachingWorkers::reachable = {idOf(row.order[1])};
    if (row.unconditional >= 0) {
      rowTips.OnEvent(GameEvent(69));
      EXPECT_EQ(rowTips.state, row.unconditional);
      rowTips.CloseTip();
    }
    rowTips.OnEvent(GameEvent(69));
    rowTips.OnEvent(GameEvent(69));
    EXPECT_EQ(rowTips.state, Game::kNoTip);
    // Once the earlier one can be reached the row goes on in order.
    ReachingWorkers::reachable.push_back(idOf(row.order[0]));
    for (const int tip : row.order) {
      rowTips.OnEvent(GameEvent(69));
      EXPECT_EQ(rowTips.state, tip);
      rowTips.CloseTip();
    }
    rowTips.OnEvent(GameEvent(69));
    EXPECT_EQ(rowTips.state, Game::kNoTip);
  }
  DestroyLevel();
  SetLevelControllerMakers(previous);
  events_ = CreateGameEventManager();  // the level's teardown took the fixture's
}

TEST_F(GameViewTest, ActionsAreLoggedOnTheViewsClock) {
  SetDeveloperFlag(Game_Log_On_Playback, 1);
  GameLogOpen("log.txt");
  GameLogEnable();
  control.Update(25);
  control.Update(25);
  control.OnKeyDown(2, At(10, 10));
  EXPECT_NE(std::string(GameLogBuffered()).find("[Action]:50 - action 1\n[Action]:50 - action 4\n"),
            std::string::npos);
}

// The result is in the profile, and on disk, before the statistics show.
TEST_F(GameViewTest, AWonResultGoesToTheProfileAndTheStatistics) {
  SetUserFolderSettings(u"", testing_support::FreshFolderName("View Test"));
  InitSettingsPaths();
  PlayerList& players = GetPlayerList();
  players = PlayerList();
  ASSERT_TRUE(players.Add(u"Ann"));
  ASSERT_TRUE(players.Select(0));
  SetDeveloperFlag(Game_Write_Statistics, 1);
  model.result.won = 1;
  model.result.stars = 2;
  model.result.levelScore = 100;
  model.result.timeBonus = 20;
  model.result.elapsed = 61500;
  model.state = Game::kLevelRunning;
  model.nextStep = Game::kStepShowResult;
  control.Update(25);
  EXPECT_EQ(control.resultShown, 1);
  const ModeProgress& mode = GetPlayerProfile().Current();
  EXPECT_EQ(mode.lp[2], 2);
  EXPECT_EQ(mode.t[2], 61);
  EXPECT_EQ(mode.sl[2], 120);
  EXPECT_EQ(GetIniInt("statistics.ini", "Main", "3Stars", 0), 2);
  const std::string saved = testing_support::ReadFile(platform::NativePath(GetProfileIniPath()));
  for (const char* line :
       {"\r\nAnn_Normal_lp3=2\r\n", "\r\nAnn_Normal_t3=61\r\n", "\r\nAnn_Normal_sl3=120\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
  players = PlayerList();
  ResetFolders();
}

}  // namespace
