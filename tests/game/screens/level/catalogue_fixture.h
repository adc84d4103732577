#pragma once
// What the tests of the sample's catalogue levels share: the game's entry in
// a copy of the sample folder, started straight into a level by its flags
// (a fixed seed and the game log), logic steps of 25 ms drawn or not, clicks
// at map points, a journal of game events with the step each came in, and
// pictures of the window kept in build/artifacts.
//
// A catalogue level's test: its files checked (sample_files::CheckSample), a
// scripted run whose game log is the same twice and once drawn
// (ScriptedRunLog), or whose log and map are the same at every frame pace
// (ExpectSameRunAtEveryFramePace), what the level shows, and its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/entry/map_digest.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/game_model.h"
#include "game/levels/view/game_view.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/rules/game_event.h"
#include "game/rules/level_balance.h"
#include "game/rules/resource_store.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/hud/quest_window.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace catalogue_test {

// The end of a scripted run: every obstacle that moved or went left the
// path grid as a fresh marking of the obstacles standing has it.
inline void ExpectFreshPathGrid() {
  for (const PathPoint& cell : StaleObstacleCells())
    ADD_FAILURE() << "path grid cell " << cell.x << "," << cell.y << " level " << cell.z
                  << " is not as a fresh marking of the obstacles standing has it";
}

// Every event of the numbers, with the logic step it came in.
class Journal : public Game::cObserver {
 public:
  struct Seen {
    GameEvent event;
    int step;
  };
  void OnEvent(const GameEvent& e) override { seen.push_back({e, *step}); }
  // The first of the id (and object id, unless -2), or null.
  const Seen* First(int id, int objectId = -2) const {
    for (const Seen& s : seen)
      if (s.event.id == id && (objectId == -2 || s.event.objectId == objectId)) return &s;
    return nullptr;
  }
  int Count(int id) const {
    int n = 0;
    for (const Seen& s : seen) n += s.event.id == id;
    return n;
  }
  std::vector<Seen> seen;
  const int* step = nullptr;
};

class CatalogueLevelTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
  }
  void TearDown() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    EntryTest::TearDown();
  }

  // Straight into the level, with a fixed seed and the game log.
  void Flags(int level, const std::string& more = "") {
    Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=" + std::to_string(level) +
                             "\nGame_Log_On_Playback=1\nGame_Random_Seed=7\n" + more);
  }
  // Logic steps of 25 ms, each followed by the frames of the run's pace,
  // until the condition holds; false when it did not within `limit` steps. A
  // story dialog that waits for a key gets one, as a player gives it.
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      PassStoryDialog();
      if (StoryShown()) ++storySteps;
      ++step;
      EXPECT_TRUE(GameLogicStep());
      AfterStep();
    }
    return condition();
  }
  // After each logic step: the map's digest when a run at every pace
  // records it; when `draw` is set, a picture run's frames or a drawn run's,
  // else those of `pace`.
  void AfterStep() {
    if (afterStep) afterStep();
    if (recordPaceDigest) paceDigest.Record();
    if (draw && pictureRun) {
      DrawFrames(step, kPictureRunPace);
    } else if (draw) {
      DrawStep(step);
    } else {
      DrawFrames(step, pace);
    }
  }
  void Steps(int count) {
    StepUntil([] { return false; }, count);
  }
  // The journal hears events of the id from now on (once, however often
  // asked).
  void Listen(int id) {
    GameEventManager* bus = GetGameEventManager();
    if (!bus || std::find(listened.begin(), listened.end(), id) != listened.end()) return;
    bus->Subscribe(id, &journal);
    listened.push_back(id);
  }
  // Plays a campaign plan's moves as a player would: each click, then logic
  // steps until its condition holds (an event counts from the move's click,
  // or from the last click for a move without one). A tutorial tip that opens meanwhile is
  // closed with a click beside it, or on the object it points at when it
  // asks for that; a story dialog waiting for a key gets one.
  ::testing::AssertionResult RunPlan(const std::vector<campaign::Move>& moves) {
    for (const campaign::Move& move : moves)
      if (move.untilEvent) Listen(move.untilEvent);
    // A wait without a click also sees what the last click brought about.
    size_t from = journal.seen.size();
    for (size_t i = 0; i < moves.size(); ++i) {
      const campaign::Move& move = moves[i];
      if (move.x >= 0) {
        // A player reads and closes what is open before clicking the map.
        if (!StepUntil([&] { return !PassTipsAndDialogs(); }, 800))
          return ::testing::AssertionFailure() << "move " << i << ": a tip or dialog stays open";
        from = journal.seen.size();
        Click(move.x, move.y);
      }
      const NameId tag = move.untilTag.empty() ? 0 : GetNameId(move.untilTag.c_str());
      const bool waits = move.untilEvent != 0 || move.untilResource >= 0;
      int taken = 0;
      const auto holds = [&] {
        for (size_t k = from; move.untilEvent && k < journal.seen.size(); ++k) {
          const GameEvent& e = journal.seen[k].event;
          const NameId named = move.untilTask ? static_cast<NameId>(e.value1) : e.tag;
          if (e.id == move.untilEvent && (!tag || named == tag)) return true;
        }
        const ResourceStore* store = GetResourceStore();
        return move.untilResource >= 0 && move.untilResource < 4 && store &&
               store->amounts[move.untilResource] >= move.untilAmount;
      };
      while (waits ? !holds() : taken < move.steps) {
        if (taken++ >= (waits ? move.limit : move.steps))
          return ::testing::AssertionFailure()
                 << "move " << i << " of the plan: no event " << move.untilEvent << " "
                 << move.untilTag << " nor resource " << move.untilResource
                 << " >= " << move.untilAmount << " within " << move.limit << " steps";
        PassTipsAndDialogs();
        ++step;
        if (!GameLogicStep()) return ::testing::AssertionFailure() << "the game ended";
        AfterStep();
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The tasks done, the level ends won inside the gold time, with a quarter
  // of it to spare.
  void ExpectWonWithRoom() {
    EXPECT_NE(journal.First(kEventAllTasksDone), nullptr);
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 800));
    EXPECT_EQ(model->result.won, 1);
    const LevelBalance* balance = GetLevelBalance();
    ASSERT_NE(balance, nullptr);
    EXPECT_LE(model->result.elapsed * 4, balance->tGoldTime * 3)
        << "won in " << model->result.elapsed << " ms, gold time " << balance->tGoldTime;
  }
  // The level played by its plan from its start, in task order and then in
  // reverse (when the plan has one): each run won, the path grid at its end
  // as a fresh marking of the obstacles standing has it.
  void ExpectWonInEitherOrder(const campaign::LevelPlan& plan) {
    for (const auto* moves : {&plan.taskOrder, &plan.reverseOrder}) {
      if (moves->empty()) continue;
      SCOPED_TRACE(moves == &plan.taskOrder ? "task order" : "reverse order");
      journal.seen.clear();
      step = 0;
      EnterLevel({kEventAllTasksDone});
      WaitUntilReady();
      EXPECT_TRUE(RunPlan(*moves));
      ExpectWonWithRoom();
      ExpectFreshPathGrid();
      if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
      StopGame();
    }
  }
  // A shown tip closed and a story dialog waiting for a key moved on, as a
  // player does; true while either is open.
  bool PassTipsAndDialogs() {
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    if (!view) return false;
    Game::cTips& tips = view->Tips();
    const bool tipShown = tips.IsShown();
    if (tipShown) {
      if (!tips.RequiresClick()) {
        Click(2, 2);
      } else if (Map::cObject* target = GetMap() ? GetMap()->FindByTagId(tips.Target()) : nullptr) {
        const IntPair at = target->GetIntPosition();
        Click(at.x, at.y);
      }
    }
    const bool questShown = StoryShown();
    PassStoryDialog();
    return tipShown || questShown;
  }
  void PassStoryDialog() {
    Interface::UIQuestWnd* quest = QuestWindow();
    if (quest && !quest->IsHidden() && quest->waitingForKey) {
      UIDispatchKeyDown(' ', 0);
      UIDispatchKeyUp(' ', 0);
    }
  }
  static Interface::UIQuestWnd* QuestWindow() {
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    return view ? dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow()) : nullptr;
  }
  static bool StoryShown() {
    const Interface::UIQuestWnd* quest = QuestWindow();
    return quest && !quest->IsHidden();
  }
  // Steps StepUntil took while a story dialog was shown.
  int storySteps = 0;

  // The level built and its view current; the journal listens to `ids`.
  void EnterLevel(std::initializer_list<int> ids) {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
    journal.step = &step;
    GameEventManager* bus = GetGameEventManager();
    ASSERT_NE(bus, nullptr);
    listened.clear();
    for (int id : ids) Listen(id);
  }
  // Until the workers are out and the level waits for the player.
  void WaitUntilReady() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  }
  // The same, the level's story dialog and tips read and closed meanwhile.
  void PassUntilReady() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
          PassTipsAndDialogs();
          return model->state == Game::kLevelReady;
        },
        800));
  }
  // A left click at a map point.
  static void Click(int x, int y) {
    UIDispatchKeyDown(1, static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y)
                                                                              << 16);
  }
  static Map::cObject* Tagged(const char* tag) {
    cMap* map = GetMap();
    return map ? map->FindByTag(tag) : nullptr;
  }
  // Every object of the class in the map, in list order.
  template <class T>
  static std::vector<T*> All() {
    std::vector<T*> found;
    if (cMap* map = GetMap())
      for (int32_t i = 0; i < map->Count(); ++i)
        if (auto* object = dynamic_cast<T*>(map->ObjectAt(i))) found.push_back(object);
    return found;
  }

  // A fresh game through the scripted `run`, drawn or not; the game log it
  // wrote. At the run's end the path grid is what a fresh marking of the
  // obstacles standing gives.
  std::string ScriptedRunLog(bool drawn, const std::function<void()>& run) {
    draw = drawn;
    pace = entry_test::kNoFrames;
    return FreshRunLog(run);
  }
  // The same at a frame pace, on the graphics the pace asks for.
  std::string ScriptedRunLog(const entry_test::FramePace& framePace,
                             const std::function<void()>& run) {
    UseGraphicsOf(framePace);
    draw = false;
    pace = framePace;
    return FreshRunLog(run);
  }
  // The scripted `run` from a fresh game at every frame pace (headless, a
  // frame each step, one every fifth step drawn, three each step): the game
  // log and the map's digest after every logic step, from the game's start,
  // equal the headless run's at each. The headless run's log.
  std::string ExpectSameRunAtEveryFramePace(const std::function<void()>& run) {
    std::string first;
    entry_test::MapDigest firstDigest;
    recordPaceDigest = true;
    for (const entry_test::FramePace& framePace : entry_test::kFramePaces) {
      SCOPED_TRACE(framePace.name);
      paceDigest.Clear();
      const std::string log = ScriptedRunLog(framePace, run);
      if (framePace.every == 0) {
        first = log;
        firstDigest = paceDigest;
        continue;
      }
      EXPECT_TRUE(log == first);
      EXPECT_EQ(entry_test::MapDigest::FirstDifference(firstDigest, paceDigest), -1);
    }
    recordPaceDigest = false;
    EXPECT_GT(firstDigest.Steps().size(), 100u);
    return first;
  }
  std::string FreshRunLog(const std::function<void()>& run) {
    step = 0;
    journal.seen.clear();
    run();
    ExpectFreshPathGrid();
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }

  // Graphics in the offscreen window, frames kept for reading back (before
  // StartGame); between the pictures, which draw their own frames, a frame
  // once a second of game time.
  void StartPictures() {
    KeepPicturesForReadBack();
    draw = true;
    pictureRun = true;
  }
  // The frame now (after StartPictures), as build/artifacts/<name> and in
  // `last`: the window must be the map's 1024 x 768, and the frame not a
  // fill. `last` is empty when the frame was not read.
  void SavePicture(const char* name) {
    last = SaveFrame(QV_ARTIFACT_DIR, name);
    ASSERT_FALSE(last.empty()) << name;
  }
  // A pixel of the last picture (0xAARRGGBB).
  uint32_t PixelAt(int x, int y) const {
    return last.empty() ? 0 : last[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
  }

  Journal journal;
  std::vector<int> listened;
  int step = 0;
  bool draw = false;
  // Called after every logic step (a map digest's record, say).
  std::function<void()> afterStep;
  entry_test::FramePace pace;
  static constexpr entry_test::FramePace kPictureRunPace{40, 1, true, "a frame a second"};
  bool pictureRun = false;
  bool recordPaceDigest = false;
  entry_test::MapDigest paceDigest;
  std::vector<uint32_t> last;
};

}  // namespace catalogue_test
