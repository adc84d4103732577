// Levels 6 and 7 of the campaign, the hunter's hut and the road: their files, their plans played
// the same way drawn or not and won in either task order, and their pictures.
#include <gtest/gtest.h>

#include "campaign_06_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign06, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::episode1_06::MakeFiles(),
                            levels::episode1_06::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level6PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level6::Plan());
}

TEST_F(CampaignLevelTest, Level7PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level7::Plan());
}

TEST_F(CampaignLevelTest, PicturesOfLevels6And7) {
  for (const levels::Level& level : levels::episode1_06::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine});
    StopGame();
  }
}

}  // namespace
