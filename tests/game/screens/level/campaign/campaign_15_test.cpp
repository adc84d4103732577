// Campaign level 15, "the ford and the cave", played through the game's
// entry: the lever repaired opens the gate over the ford, the cave's block
// cleared lifts its cover and gives way to the gold, and the plan's win in
// either task order.
#include <gtest/gtest.h>

#include "campaign_15_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign15, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_15::MakeFiles(), campaign_15::MakeBlocks());
}

class Campaign15Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign15Level, PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(campaign_15::Plan(), {.picture = true});
}

}  // namespace
