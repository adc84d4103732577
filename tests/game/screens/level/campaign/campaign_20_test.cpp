// Campaign level 20, "before the snow", the second episode's last, played
// through the game's entry: the fire put out with the repaired well's
// water, the plank over the river repaired, the wolf driven from the
// hedge's gap, the gold beyond them, and the plan's win in either task
// order.
#include <gtest/gtest.h>

#include "campaign_20_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign20, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_20::MakeFiles(), campaign_20::MakeBlocks());
}

class Campaign20Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign20Level, PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(campaign_20::Plan(), {.picture = true});
}

}  // namespace
