#pragma once
// The test every level of the campaign's generators gets: its plan in task
// order played twice undrawn and once drawn (as the fixture's drawn runs
// draw) with the same game log and map digests, and won within the gold
// time, with nothing in the engine log nor on the terminal (no missing file,
// sound, effect, text or type); the reverse order once, won within the
// gold time too; a picture of the level at its start in
// build/artifacts/level_<nn>.png (taken in the drawn run when asked, else by
// PictureOfTheStart).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fixture.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics.h"
#include "game/entry/map_digest.h"
#include "game/levels/model/game_model.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/level_balance.h"
#include "platform/system/paths.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace campaign_test {

// What a level's test looks at beyond the plan's win.
struct Checks {
  // The level as the plan's last move left it: in the task order's first
  // run, and in the reverse order's run.
  std::function<void()> atEnd = {};
  std::function<void()> atEndReverse = {};
  // The level's picture taken in the drawn run once the level waits for the
  // player.
  bool picture = false;
};

class CampaignLevelTest : public catalogue_test::CatalogueLevelTest {
 protected:
  // Each run starts with no stored players, so no earlier run's shown tips
  // count.
  static void ForgetPlayers() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!data) return;
    for (const char* file : {"profile.ini", "profgame.ini"}) {
      std::error_code error;
      std::filesystem::remove(std::filesystem::path(data) / "Valley_Workers" / file, error);
    }
    ClearIniCache();
  }
  // The global map as the sample lays it out, read as text from its file:
  // the level each button starts, by the button's label (index 0 unused; 0
  // for a button that names none).
  std::vector<int> MapButtonLevels() const {
    std::vector<int> levels(53, 0);
    const std::string text = testing_support::ReadFile(Path("data/menu/UILevelMenu.ini"));
    int label = 0;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      if (line.rfind("[lvl", 0) == 0) {
        label = std::atoi(line.c_str() + 4);
        if (label < 1 || label > 52) label = 0;
      } else if (line.rfind("[", 0) == 0) {
        label = 0;
      } else if (label > 0 && line.rfind("l=", 0) == 0) {
        levels[label] = std::atoi(line.c_str() + 2);
      }
    }
    return levels;
  }
  // What a player reads as the title of the level on button `label`: the
  // story's buttons count its levels, the bonus buttons (46 on) theirs.
  static std::u16string ButtonTitle(int label) {
    const std::string title = label <= 45 ? "Level " + std::to_string(label)
                                          : "Bonus level " + std::to_string(label - 45);
    return std::u16string(title.begin(), title.end());
  }

  struct Run {
    std::string log;
    entry_test::MapDigest digest;
    bool won = false;
    // When the level was won, in level time, and its gold time.
    int64_t wonAtMs = 0;
    int64_t goldTimeMs = 0;
    // The engine log's lines but for the notes every start writes, and what
    // the terminal showed (only problems are shown there).
    std::vector<std::string> engineLog;
    std::string terminal;
  };

  // A fresh game of the level through `moves`, with a person's `pause`
  // (logic steps) before each click: its game log, its digests, whether the
  // level was won, and what the engine log and the terminal say.
  Run Play(int level, const std::vector<campaign::Move>& moves, bool drawn,
           const std::function<void()>& atEnd = {}, bool picture = false, int pause = 0) {
    Run run;
    ForgetPlayers();
    Flags(level);
    // The engine log of this run alone: a log still open from an earlier run
    // writes into that run's folder, removed since.
    LogClose();
    afterStep = [&] { run.digest.Record(); };
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run.log = ScriptedRunLog(drawn, [&] {
      EnterLevel({kEventAllTasksDone});
      PassUntilReady();
      if (picture) SaveLevelPicture(level);
      ::testing::AssertionResult played = RunPlan(moves, pause);
      EXPECT_TRUE(played) << "level " << level;
      if (atEnd) atEnd();
      Game::cGameModel* model = Game::GetLevelModel();
      run.won = played && journal.First(kEventAllTasksDone) &&
                StepUntil([&] { return model && model->state == Game::kLevelOver; }, 600) &&
                model->result.won == 1;
      if (run.won) run.wonAtMs = model->result.elapsed;
      if (const LevelBalance* balance = GetLevelBalance()) run.goldTimeMs = balance->tGoldTime;
      run.engineLog = EngineLogLines();
    });
    run.terminal = ::testing::internal::GetCapturedStdout();
    run.terminal += ::testing::internal::GetCapturedStderr();
    afterStep = nullptr;
    return run;
  }

  // The first run in task order.
  Run PlaysTheSameAndWinsInEitherOrder(const campaign::LevelPlan& plan, const Checks& checks = {}) {
    Run first;
    if (plan.taskOrder.empty()) {
      ADD_FAILURE() << "level " << plan.level << " has no plan";
      return first;
    }
    first = Play(plan.level, plan.taskOrder, false, checks.atEnd);
    const Run second = Play(plan.level, plan.taskOrder, false);
    KeepPicturesForReadBack();
    const Run drawn = Play(plan.level, plan.taskOrder, true, {}, checks.picture);
    EXPECT_TRUE(first.won);
    EXPECT_GT(first.log.size(), 1000u);
    EXPECT_TRUE(first.log == second.log);
    EXPECT_TRUE(first.log == drawn.log);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(first.digest, second.digest), -1);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(first.digest, drawn.digest), -1);
    // A player who plays as the plan does wins inside the gold time.
    EXPECT_LT(first.wonAtMs, first.goldTimeMs)
        << "level " << plan.level << ": won in " << first.wonAtMs << " ms";
    for (const std::string& line : first.engineLog) ADD_FAILURE() << "engine log: " << line;
    EXPECT_EQ(first.terminal, "");
    if (plan.reverseOrder.empty()) {
      EXPECT_FALSE(plan.fixedOrder.empty());
    } else {
      const Run reverse = Play(plan.level, plan.reverseOrder, false, checks.atEndReverse);
      EXPECT_TRUE(reverse.won) << "in reverse order";
      EXPECT_LT(reverse.wonAtMs, reverse.goldTimeMs)
          << "level " << plan.level << ": won in reverse order in " << reverse.wonAtMs << " ms";
    }
    return first;
  }

  // A good player's win: the plan's, with a quarter of the gold time to
  // spare.
  static void ExpectWonInsideTheGoldTime(const Run& run) {
    EXPECT_TRUE(run.won);
    EXPECT_GT(run.goldTimeMs, 0);
    EXPECT_LE(run.wonAtMs * 4, run.goldTimeMs * 3)
        << "won in " << run.wonAtMs << " ms, gold time " << run.goldTimeMs;
  }

  // The level at its start, the workers out.
  void PictureOfTheStart(int level) {
    Flags(level);
    StartPictures();
    EnterLevel({});
    PassUntilReady();
    SaveLevelPicture(level);
  }

  // build/artifacts/level_<nn>.png. The level's ground picture shows (a fifth
  // of the window at least is its pixels), and the barn, every level's,
  // stands drawn over it.
  void SaveLevelPicture(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.png", level);
    SavePicture(name);
    if (last.empty()) return;
    std::vector<uint32_t> ground;
    int width = 0, height = 0;
    const std::string groundFile = "data/maps/" + std::to_string(level) + "/ground.png";
    ASSERT_TRUE(testing_support::ReadPng(Path(groundFile), &ground, &width, &height)) << groundFile;
    ASSERT_TRUE(width == 1024 && height == 768) << groundFile;
    const Map::cObject* barn = Tagged("Barn1");
    ASSERT_NE(barn, nullptr);
    const IntPair at = barn->GetIntPosition();
    const picture_checks::Box map{0, 0, 1024, 768};
    EXPECT_TRUE(picture_checks::Unchanged(ground, last, 1024, map, 0.8)) << "level " << level;
    EXPECT_TRUE(
        picture_checks::Changed(ground, last, 1024, picture_checks::Around(at.x, at.y, 25), 0.5))
        << "level " << level;
  }

  // No road of the level's ground runs over its water, as the picture last
  // saved shows it: no pixel of the road's colour lies within two pixels of
  // one of the water's (a road drawn across a pond, or into it).
  void ExpectRoadsClearOfWater(int level, uint32_t road, std::initializer_list<uint32_t> water) {
    ASSERT_FALSE(last.empty()) << "level " << level << ": no picture";
    const auto is = [&](int x, int y, uint32_t colour) {
      return x >= 0 && x < 1024 && y >= 0 && y < 768 &&
             (PixelAt(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    };
    int touching = 0, firstX = 0, firstY = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        if (!is(x, y, road)) continue;
        bool wet = false;
        for (int dy = -2; dy <= 2 && !wet; ++dy)
          for (int dx = -2; dx <= 2 && !wet; ++dx)
            for (uint32_t colour : water) wet = wet || is(x + dx, y + dy, colour);
        if (wet && touching++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(touching, 0) << "level " << level << ": the road runs over water, first at " << firstX
                           << "," << firstY;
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

  // How often the game log holds event `id`.
  static size_t CountEvents(const std::string& log, int id) {
    const std::string line = "[Event] " + std::to_string(id) + "\n";
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }
};

}  // namespace campaign_test
