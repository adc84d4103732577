// Levels 3 to 5 of the campaign, the economy a player learns first: their
// files, their plans played the same way drawn or not and won in either task
// order, and their pictures.
#include <gtest/gtest.h>

#include "campaign_03_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign03, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::MakeFiles(), levels::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level3PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level3::Plan());
}

TEST_F(CampaignLevelTest, Level4PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level4::Plan());
}

TEST_F(CampaignLevelTest, Level5PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level5::Plan());
}

TEST_F(CampaignLevelTest, PicturesOfLevels3To5) {
  for (const levels::Level& level : levels::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine});
    StopGame();
  }
}

}  // namespace
