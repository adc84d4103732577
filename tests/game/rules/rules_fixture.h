#pragma once
// A temporary working folder for the rules' tests, and the rules' run-wide
// state (developer flags, game log, random seed, event manager, ini cache)
// put back after each test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event.h"
#include "game/rules/game_log.h"
#include "game/rules/random.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace rules_fixture {

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::make_unique<testing_support::ScopedWorkingFolder>("rules");
    Reset();
  }
  void TearDown() override {
    Reset();
    DestroyAllSingletons();
    work_.reset();
  }

  // Writes a file below the working folder; cached ini files are read anew.
  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(Path(relative), content));
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  std::string Read(const std::string& relative) const {
    return testing_support::ReadFile(Path(relative));
  }
  std::string Path(const std::string& relative) const { return work_->Path() + "/" + relative; }

  // Opens the game log on `file` and turns it on.
  static void StartLog(const char* file = "log.txt") {
    GameLogOpen(file);
    GameLogEnable();
  }

 private:
  static void Reset() {
    GameLogClose();
    ClearDeveloperFlags();
    SetFixedRandomSeed(std::nullopt);
    Random::Init(Random::kUnseededState);
    DestroyGameEventManager();
    ClearIniCache();
  }

  std::unique_ptr<testing_support::ScopedWorkingFolder> work_;
};

// Keeps every event of the given numbers that the level's event manager (made
// when missing) delivers, in order.
class EventJournal : public Game::cObserver {
 public:
  explicit EventJournal(std::initializer_list<int> ids) {
    GameEventManager* bus =
        GetGameEventManager() ? GetGameEventManager() : CreateGameEventManager();
    for (int id : ids) bus->Subscribe(id, this);
  }
  ~EventJournal() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(this);
  }
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  void OnEvent(const GameEvent& event) override { events.push_back(event); }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const GameEvent& event : events) ids.push_back(event.id);
    return ids;
  }

  std::vector<GameEvent> events;
};

}  // namespace rules_fixture
