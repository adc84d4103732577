// Every level's plan played at a person's paces: a pause before each click
// (after the tips and dialogs are read and closed) of a quarter of a second
// up to three seconds of game time. Every run is won, and no order the level
// took waits for a worker while one who could serve it is free (checked
// after every step by the fixture). At the two-second pace the level is won
// inside its gold time: three stars on every level stay within a person's
// reach.
//
// One test per level, so that ctest spreads them over its jobs. The
// sanitizer build (several times slower) plays one level in four, each at
// one pace, the paces taken in turn so that each is played there too.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "campaign_plans.h"
#include "game/rules/progress/game_modes.h"
#include "support/test_support.h"

namespace campaign_pace {

// Pauses in logic steps of 25 ms: 0.25, 0.5, 1, 1.5, 1.75, 2 and 3 s.
constexpr int kPauses[] = {10, 20, 40, 60, 70, 80, 120};
constexpr int kTwoSeconds = 80;

std::vector<int> PausesFor(int level) {
  if (!testing_support::kSanitizedBuild) return {std::begin(kPauses), std::end(kPauses)};
  if (level % 4 != 1) return {};
  return {kPauses[(level / 4) % std::size(kPauses)]};
}

class CampaignPace : public campaign_test::CampaignLevelTest,
                     public ::testing::WithParamInterface<int> {};

TEST_P(CampaignPace, WonAtEveryPersonsPaceAndInsideTheGoldTimeAtTwoSeconds) {
  const int level = GetParam();
  const auto registered = campaign::Plans().find(level);
  ASSERT_NE(registered, campaign::Plans().end()) << "level " << level << " has no plan";
  const campaign::LevelPlan plan = registered->second();
  if (PausesFor(level).empty()) GTEST_SKIP() << "played in the release build";
  for (int pause : PausesFor(level)) {
    SCOPED_TRACE("a pause of " + std::to_string(pause * 25) + " ms before each click");
    const bool failedBefore = HasFailure();
    const Run run = Play(level, plan.taskOrder, false, {}, false, pause);
    EXPECT_TRUE(run.won) << "level " << level;
    // The run's own failures went to the captured terminal.
    if (HasFailure() && !failedBefore) std::printf("%s", run.terminal.c_str());
    if (pause == kTwoSeconds) {
      EXPECT_LT(run.wonAtMs, run.goldTimeMs) << "level " << level << ": won in " << run.wonAtMs
                                             << " ms, gold time " << run.goldTimeMs << " ms";
    }
    std::printf("level %d, pause %d ms: won %d in %lld ms (gold %lld ms)\n", level, pause * 25,
                run.won ? 1 : 0, static_cast<long long>(run.wonAtMs),
                static_cast<long long>(run.goldTimeMs));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignPace, ::testing::Range(1, kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Level%02d", info.param);
                           return std::string(name);
                         });

}  // namespace campaign_pace
