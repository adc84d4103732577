// Campaign level 17, "the misty marsh", played through the game's entry:
// the eagle over the river, the mine's repair lifting the mist (the trees
// alive, the ghost tree gone, the ore shown), and the plan's win in either
// task order.
#include <gtest/gtest.h>

#include "campaign_17_files.h"
#include "campaign_level_test.h"

namespace {

TEST(Campaign17, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_17::MakeFiles(), campaign_17::MakeBlocks());
}

class Campaign17Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign17Level, PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(campaign_17::Plan(),
                                   {.atEnd =
                                        [&] {
                                          // The mist lifted: the ghost tree went with it, the
                                          // others live on.
                                          EXPECT_EQ(Tagged("GhostTree"), nullptr);
                                          EXPECT_NE(Tagged("MistTree1"), nullptr);
                                        },
                                    .picture = true});
}

}  // namespace
