// Campaign level 18, "the totem of the fog", played through the game's
// entry: the chief's dialog at the start, the big bridge repaired, the
// totem knocked down and its fog lifted, the seid woken, and the plan's win
// in either task order.
#include <gtest/gtest.h>

#include "campaign_18_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign18, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_18::MakeFiles(), campaign_18::MakeBlocks());
}

class Campaign18Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign18Level, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(campaign_18::Plan(), {.picture = true});
  EXPECT_NE(played.log.find("[Event] 20\n"), std::string::npos);
}

}  // namespace
