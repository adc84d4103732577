// Levels 51 and 52 of the campaign, the sixth episode and its end: their
// files, their plans played the same way drawn or not and won in either
// task order (level 52's gold after the witch's fight in both), and their
// pictures.
#include <gtest/gtest.h>

#include "campaign_51_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

QV_CAMPAIGN_PLAN(51, campaign_levels::level51::Plan);
QV_CAMPAIGN_PLAN(52, campaign_levels::level52::Plan);

TEST(SampleCampaign51, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::episode6_51::MakeFiles(),
                            levels::episode6_51::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level51PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level51::Plan());
}

TEST_F(CampaignLevelTest, Level52PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level52::Plan());
}

TEST_F(CampaignLevelTest, PicturesOfLevels51And52) {
  for (int level : {51, 52}) {
    PictureOfTheStart(level);
    StopGame();
  }
}

}  // namespace
