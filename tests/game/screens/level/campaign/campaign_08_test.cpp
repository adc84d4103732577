// Levels 8 and 9 of the campaign, the witch's fires and all together (with the witch's totem):
// their files, their plans played the same way drawn or not and won in either task order, and
// their pictures.
#include <gtest/gtest.h>

#include "campaign_08_files.h"
#include "campaign_level_test.h"
#include "game/objects/effects/map_effect.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign08, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::episode1_08::MakeFiles(),
                            levels::episode1_08::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level8PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level8::Plan());
}

// The witch's scene plays in level 9: the plan knocks down the totem her
// fireball raised; her smoke on the road out was set off by her spell.
TEST_F(CampaignLevelTest, Level9PlaysTheSameAndIsWonInEitherOrder) {
  const auto smokeWasCast = [] {
    auto* smoke = dynamic_cast<Map::cEffect*>(Tagged("EvilSmoke1"));
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->StartsOnEffect());
  };
  const Run run = PlaysTheSameAndWinsInEitherOrder(
      levels::level9::Plan(), {.atEnd = smokeWasCast, .atEndReverse = smokeWasCast});
  ExpectWonInsideTheGoldTime(run);
  EXPECT_EQ(CountEvents(run.log, kEventEvilSmokeCast), 2u);
}

TEST_F(CampaignLevelTest, PicturesOfLevels8And9) {
  for (const levels::Level& level : levels::episode1_08::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine});
    StopGame();
  }
}

}  // namespace
