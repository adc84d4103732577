// Campaign level 14, "fire in the hamlet", played through the game's
// entry: the well repaired and serving the house and both fires one at a
// time, the burnt house repaired, and the plan's win in either task order.
#include <gtest/gtest.h>

#include "campaign_14_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign14, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_14::MakeFiles(), campaign_14::MakeBlocks());
}

class Campaign14Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign14Level, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(campaign_14::Plan(), {.picture = true});
  // Both fires reported put out (event 203), the house never.
  size_t putOut = 0;
  for (size_t at = played.log.find("[Event] 203\n"); at != std::string::npos;
       at = played.log.find("[Event] 203\n", at + 1))
    ++putOut;
  EXPECT_EQ(putOut, 2u);
}

}  // namespace
