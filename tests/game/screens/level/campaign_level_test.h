#pragma once
// The test every level of the campaign's generators gets: its plan in task
// order played twice undrawn and once drawn (every 4th step, as the
// fixture draws) with the same
// game log and map digests, and won; the reverse order once, won; a picture
// of the level at its start in build/artifacts/level_<nn>.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "campaign_plan.h"
#include "catalogue_fixture.h"
#include "engine/core/files/ini_cache.h"
#include "game/entry/map_digest.h"
#include "game/levels/model/game_model.h"
#include "game/rules/game_event_ids.h"

namespace campaign_test {

class CampaignLevelTest : public catalogue_test::CatalogueLevelTest {
 protected:
  // A fresh game of the level through `moves`: its game log, its digests,
  // and whether the level was won.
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
  struct Run {
    std::string log;
    entry_test::MapDigest digest;
    bool won = false;
  };
  Run Play(int level, const std::vector<campaign::Move>& moves, bool drawn) {
    Run run;
    ForgetPlayers();
    Flags(level);
    afterStep = [&] { run.digest.Record(); };
    run.log = ScriptedRunLog(drawn, [&] {
      EnterLevel({kEventAllTasksDone});
      PassUntilReady();
      ::testing::AssertionResult played = RunPlan(moves);
      EXPECT_TRUE(played) << "level " << level;
      Game::cGameModel* model = Game::GetLevelModel();
      run.won = played && journal.First(kEventAllTasksDone) &&
                StepUntil([&] { return model && model->state == Game::kLevelOver; }, 600) &&
                model->result.won == 1;
    });
    afterStep = nullptr;
    return run;
  }

  void PlaysTheSameAndWinsInEitherOrder(const campaign::LevelPlan& plan) {
    ASSERT_FALSE(plan.taskOrder.empty());
    const Run first = Play(plan.level, plan.taskOrder, false);
    const Run second = Play(plan.level, plan.taskOrder, false);
    KeepPicturesForReadBack();
    const Run drawn = Play(plan.level, plan.taskOrder, true);
    EXPECT_TRUE(first.won);
    EXPECT_GT(first.log.size(), 1000u);
    EXPECT_TRUE(first.log == second.log);
    EXPECT_TRUE(first.log == drawn.log);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(first.digest, second.digest), -1);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(first.digest, drawn.digest), -1);
    if (plan.reverseOrder.empty()) {
      EXPECT_FALSE(plan.fixedOrder.empty());
    } else {
      EXPECT_TRUE(Play(plan.level, plan.reverseOrder, false).won) << "in reverse order";
    }
  }

  // The level at its start, the workers out.
  void PictureOfTheStart(int level) {
    Flags(level);
    StartPictures();
    EnterLevel({});
    PassUntilReady();
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.png", level);
    SavePicture(name);
  }
};

}  // namespace campaign_test
