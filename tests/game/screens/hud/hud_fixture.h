#pragma once
// The sample level (a copy of the sample folder) started through the game's
// entry with its developer flags, so that the HUD is the one the game makes:
// the fixture steps the game, watches the level's events and reaches the
// HUD's panels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

#include "engine/ui/ui_input.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/game_model.h"
#include "game/levels/view/game_view.h"
#include "game/rules/game_event.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/quest_window.h"
#include "game/screens/hud/resource_interface.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/time_interface.h"

namespace hud_test {

inline int64_t At(int x, int y) {
  return static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y) << 16;
}

// Every event of the numbers it watches, in order.
class Journal : public Game::cObserver {
 public:
  void OnEvent(const GameEvent& e) override { seen.push_back(e); }
  int Count(int id) const {
    int n = 0;
    for (const GameEvent& e : seen) n += e.id == id ? 1 : 0;
    return n;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const GameEvent& e : seen) ids.push_back(e.id);
    return ids;
  }
  std::vector<GameEvent> seen;
};

class HudLevel : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
    ForgetPlayers();
  }
  // The tests of one run share the user's folder: each starts with no
  // stored players, so no earlier test's progress or shown tips count.
  // The developers' road plays as a player of its run alone, whose
  // progress is never stored: a test of what a level stores plays on as a
  // player of the user's list, stored at once (its progress so far taken
  // along), whom the next normal start finds current. From then on the run
  // reads and writes the user's files, which the road kept out of.
  void PlayAsStoredPlayer(const char16_t* name = u"Ann") {
    const PlayerProfile road = GetPlayerProfile();
    PlayerList& players = GetPlayerList();
    players = PlayerList();
    ASSERT_TRUE(players.Add(name));
    ASSERT_TRUE(players.Select(0));
    PlayerProfile& profile = players.GetProfile();
    const std::string stored = profile.name;
    profile = road;
    profile.name = stored;
    profile.stored = true;
    ASSERT_TRUE(players.Save());
  }
  void ForgetPlayers() {
    for (const char* file : {"profile.ini", "profgame.ini"})
      std::filesystem::remove(std::filesystem::path(std::getenv("XDG_DATA_HOME")) /
                              "Valley_Workers" / file);
    ClearIniCache();
  }
  void TearDown() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    EntryTest::TearDown();
  }
  // The sample's flags with a fixed seed, and the test's own.
  void Flags(const std::string& more = "") {
    Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=1\nGame_Random_Seed=7\n" + more);
  }
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      ++steps;
      EXPECT_TRUE(GameLogicStep());
      if (draw) DrawStep(steps);
    }
    return condition();
  }
  void Steps(int n) {
    StepUntil([] { return false; }, n);
  }
  // Steps drawing each frame until the condition holds, then draws as before.
  template <class Condition>
  bool DrawnUntil(Condition condition, int limit) {
    const bool drawing = draw;
    draw = true;
    const bool met = StepUntil(condition, limit);
    draw = drawing;
    return met;
  }
  // The game started and the level built, the journal listening to `ids`.
  void EnterLevel(std::vector<int> ids = {}) {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
    Watch(ids);
  }
  void Watch(const std::vector<int>& ids) {
    GameEventManager* bus = GetGameEventManager();
    ASSERT_NE(bus, nullptr);
    for (int id : ids) bus->Subscribe(id, &journal);
  }
  // The level waits for the player's first action; a story dialog that
  // waits for a key meanwhile gets one, as a player gives it.
  void UntilReady() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
          auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
          auto* quest = view ? dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow()) : nullptr;
          if (quest && !quest->IsHidden() && quest->waitingForKey) {
            UIDispatchKeyDown(' ', 0);
            UIDispatchKeyUp(' ', 0);
          }
          return model->state == Game::kLevelReady;
        },
        400));
  }
  void Click(int x, int y) {
    UIDispatchKeyDown(1, At(x, y));
    UIDispatchMessage(257, 1, At(x, y));
  }
  void Move(int x, int y) { UIDispatchMessage(512, 0, At(x, y)); }

  Interface::UIInterface* Hud() { return GetGameInterface(); }
  Interface::UIGameTimeInterface* Time() { return Hud()->TimePanel(); }
  Interface::UIResourceInterface* Resources() { return Hud()->ResourcePanel(); }
  Interface::UITaskInterface* Tasks() { return Hud()->TaskPanel(); }

  Journal journal;
  int steps = 0;
  bool draw = false;
};

}  // namespace hud_test
