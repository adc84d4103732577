#pragma once
// What every test of a campaign level checks, on top of the catalogue
// fixture: the level's plan played in its task order twice undrawn and once
// drawn gives the same game log and the same map at every step, and wins,
// with nothing in the engine log nor on the terminal (no missing file,
// sound, effect, text or type); the reverse order wins too; and the drawn run keeps a picture of
// the level at its start, build/artifacts/level_<nn>.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fixture.h"
#include "engine/core/files/folders.h"
#include "engine/render/graphics/graphics.h"
#include "game/entry/map_digest.h"
#include "game/rules/game_event_ids.h"
#include "platform/system/paths.h"

namespace campaign_run {

class CampaignLevelTest : public catalogue_test::CatalogueLevelTest {
 protected:
  struct Played {
    std::string log;
    entry_test::MapDigest digest;
    bool won = false;
    // The engine log's lines but for the notes every start writes.
    std::vector<std::string> engineLog;
    // What the terminal showed (only problems are shown there).
    std::string terminal;
  };

  // A fresh game straight into the level, the moves played as a player
  // would, drawn or not (with the level's picture once it waits for the
  // player, when asked; `atEnd` called once the moves are played): the game
  // log, the map's digest after each step, whether every task was done
  // (event 6), and what the engine log says.
  Played Play(int level, const std::vector<campaign::Move>& moves, bool drawn, bool picture = false,
              const std::function<void()>& atEnd = {}) {
    Played played;
    Flags(level);
    // Each run is a new player's: a tip shown in one run is not kept from
    // the next.
    std::error_code error;
    std::filesystem::remove_all(platform::NativePath(GetUserDataFolder()), error);
    afterStep = [&] { played.digest.Record(); };
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    played.log = ScriptedRunLog(drawn, [&] {
      EnterLevel({kEventAllTasksDone});
      WaitUntilReadyPastStory();
      if (picture) SaveLevelPicture(level);
      EXPECT_TRUE(RunPlan(moves));
      played.won = journal.First(kEventAllTasksDone) != nullptr;
      played.engineLog = EngineLogLines();
      if (atEnd) atEnd();
    });
    played.terminal = ::testing::internal::GetCapturedStdout();
    played.terminal += ::testing::internal::GetCapturedStderr();
    afterStep = nullptr;
    return played;
  }

  // Until the workers are out and the level waits for the player, a story
  // dialog at the start passed as a player does (the level stands still
  // under it).
  void WaitUntilReadyPastStory() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
          PassTipsAndDialogs();
          return model->state == Game::kLevelReady;
        },
        1200));
  }

  // The plan in its task order, twice undrawn and once drawn (the level's
  // picture taken at its start): the same game log and map digests each
  // time, a win, and nothing in the engine log nor on the terminal. `atEnd`
  // looks at the level as the first run won it. The first run.
  Played ExpectTaskOrderWinsAlike(const campaign::LevelPlan& plan,
                                  const std::function<void()>& atEnd = {}) {
    const Played first = Play(plan.level, plan.taskOrder, false, false, atEnd);
    EXPECT_TRUE(first.won);
    EXPECT_NE(first.log.find("[Event] 6"), std::string::npos);
    for (const std::string& line : first.engineLog) ADD_FAILURE() << "engine log: " << line;
    EXPECT_EQ(first.terminal, "");
    const Played second = Play(plan.level, plan.taskOrder, false);
    KeepPicturesForReadBack();
    const Played drawn = Play(plan.level, plan.taskOrder, true, true);
    EXPECT_TRUE(first.log == second.log);
    EXPECT_TRUE(first.log == drawn.log);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(first.digest, second.digest), -1);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(first.digest, drawn.digest), -1);
    return first;
  }

  // The plan's reverse order wins (or the level says why its story fixes the
  // order); `atEnd` looks at the level as it was won.
  void ExpectReverseOrderWins(const campaign::LevelPlan& plan,
                              const std::function<void()>& atEnd = {}) {
    if (plan.reverseOrder.empty()) {
      EXPECT_FALSE(plan.fixedOrder.empty());
      return;
    }
    EXPECT_TRUE(Play(plan.level, plan.reverseOrder, false, false, atEnd).won);
  }

  // build/artifacts/level_<nn>.png, unless the display scales the window.
  void SaveLevelPicture(int level) {
    int32_t width = 0, height = 0;
    grGetClientSize(&width, &height);
    if (width != 1024 || height != 768) return;
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.png", level);
    SavePicture(name);
  }

  // The engine log's lines so far, but for the notes every start writes.
  static std::vector<std::string> EngineLogLines() {
    static const char* const kStartNotes[] = {"Session started", "Compilation date",
                                              "First frame presented", "Sound device opened",
                                              "is not there yet (made when first saved)"};
    std::vector<std::string> lines;
    const std::string text =
        testing_support::ReadFile(platform::NativePath(GetTempFolder() + "/gerr.log"));
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      bool note = line.empty();
      for (const char* start : kStartNotes) note = note || line.find(start) != std::string::npos;
      if (!note) lines.push_back(line);
    }
    return lines;
  }
};

}  // namespace campaign_run
