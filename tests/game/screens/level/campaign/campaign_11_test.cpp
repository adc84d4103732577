// Campaign level 11, "the giant's trail", played through the game's entry:
// the chief's dialog at the start, the cracked passes that close the east
// until one is mended, the dead tree before the ore, and the plan's win in
// either task order.
#include <gtest/gtest.h>

#include "campaign_11_files.h"
#include "campaign_level_test.h"
#include "game/objects/ways/dry_tree.h"

namespace {

TEST(Campaign11, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_11::MakeFiles(), campaign_11::MakeBlocks());
}

class Campaign11Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign11Level, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(campaign_11::Plan(), {.picture = true});
  // The chief's dialog opened the level.
  EXPECT_NE(played.log.find("[Event] 20\n"), std::string::npos);
}

}  // namespace
