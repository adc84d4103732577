// Levels 48 to 50 of the campaign, the end of the fifth episode: their
// files, their plans played the same way drawn or not and won in either
// task order, and their pictures.
#include <gtest/gtest.h>

#include "campaign_48_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign48, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::episode5_48::MakeFiles(),
                            levels::episode5_48::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level48PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level48::Plan()));
}

TEST_F(CampaignLevelTest, Level49PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level49::Plan()));
}

TEST_F(CampaignLevelTest, Level50PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level50::Plan()));
}

TEST_F(CampaignLevelTest, PicturesOfLevels48To50) {
  for (const levels::Level& level : levels::episode5_48::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine});
    StopGame();
  }
}

}  // namespace
