// Campaign level 16, "wild things", played through the game's entry: the
// wolf in the wood's gap driven off before the farm, the spider that comes
// with the food sack (its task shown then), and the plan's win in either
// task order.
#include <gtest/gtest.h>

#include "campaign_16_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign16, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_16::MakeFiles(), campaign_16::MakeBlocks());
}

class Campaign16Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign16Level, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(campaign_16::Plan(), {.picture = true});
  // The spider's task showed when the sack was picked up (event 5).
  EXPECT_NE(played.log.find("[Event] 5\n"), std::string::npos);
}

}  // namespace
