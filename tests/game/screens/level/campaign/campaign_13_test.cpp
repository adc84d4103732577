// Campaign level 13, "the old road's stones", played through the game's
// entry: the chief's dialog at the start, the stone man smashed, the arch
// raised, the spring freed, and the plan's win in either task order.
#include <gtest/gtest.h>

#include "campaign_13_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign13, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_13::MakeFiles(), campaign_13::MakeBlocks());
}

class Campaign13Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign13Level, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(campaign_13::Plan(), {.picture = true});
  EXPECT_NE(played.log.find("[Event] 20\n"), std::string::npos);
}

}  // namespace
