// Campaign levels 33 (the ice witch) and 37 (the snowslip), made by the
// witches' generator from their scripted scenes: their files are the
// generator's own; a player wins each by clicks in the task panel's order
// (the same game log and map digests twice undrawn and once drawn) and in
// reverse.
#include <gtest/gtest.h>

#include "campaign_level_test.h"
#include "catalogue_witches_files.h"

namespace {

using campaign_test::CampaignLevelTest;
using catalogue_witches::Scene;

TEST(Campaign33And37Files, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_witches::CampaignSceneFiles(),
                            catalogue_witches::CampaignScenesBlocks());
}

TEST_F(CampaignLevelTest, Level33PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(catalogue_witches::IcePlan());
  PictureOfTheStart(static_cast<int>(Scene::kIce));
}

TEST_F(CampaignLevelTest, Level37PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(catalogue_witches::SnowslipPlan());
  PictureOfTheStart(static_cast<int>(Scene::kSnowslip));
}

}  // namespace
