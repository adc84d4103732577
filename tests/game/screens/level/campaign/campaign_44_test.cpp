// Levels 44 to 46 of the campaign, the fifth episode's first: their files,
// their plans played the same way drawn or not and won in either task
// order, and their pictures.
#include <gtest/gtest.h>

#include "campaign_44_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign44, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::episode5_44::MakeFiles(),
                            levels::episode5_44::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level44PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level44::Plan()));
}

TEST_F(CampaignLevelTest, Level45PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level45::Plan()));
}

TEST_F(CampaignLevelTest, Level46PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level46::Plan()));
}

TEST_F(CampaignLevelTest, PicturesOfLevels44To46) {
  for (const levels::Level& level : levels::episode5_44::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine});
    StopGame();
  }
}

}  // namespace
