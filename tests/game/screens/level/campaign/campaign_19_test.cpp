// Campaign level 19, "signs on the road", played through the game's entry:
// the signpost pointing at the farm, the flare from the repaired mine to
// the warehouse site until it is ordered, the evil smoke on the exit
// cleared once the tasks are done, and the plan's win in either task order.
#include <gtest/gtest.h>

#include "campaign_19_files.h"
#include "campaign_level_test.h"
#include "game/objects/effects/path_helper.h"

namespace {

TEST(Campaign19, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_19::MakeFiles(), campaign_19::MakeBlocks());
}

class Campaign19Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign19Level, PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(
      campaign_19::Plan(), {.atEnd =
                                [&] {
                                  // The flare stopped once the warehouse was ordered.
                                  auto* guide = dynamic_cast<Map::cPathHelper*>(Tagged("Guide1"));
                                  ASSERT_NE(guide, nullptr);
                                  EXPECT_FALSE(guide->IsActive());
                                },
                            .picture = true});
}

// The signpost points at the farm; the flare runs from the repaired mine
// until the warehouse is ordered.
TEST_F(Campaign19Level, TheSignpostAndTheFlareShowTheWay) {
  Flags(campaign_19::kLevel);
  EnterLevel({kEventActionCompleted});
  PassUntilReady();
  Click(campaign_19::kSignX, campaign_19::kSignY);
  EXPECT_TRUE(Tagged("Farm1")->HasFlag(Map::kFlagBlinking));
  auto* guide = dynamic_cast<Map::cPathHelper*>(Tagged("Guide1"));
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(guide->IsActive());
  Click(campaign_19::kMineX, campaign_19::kMineY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted) != nullptr; }, 2000));
  EXPECT_TRUE(guide->IsActive());
  Click(campaign_19::kWarehouseX, campaign_19::kWarehouseY);
  EXPECT_FALSE(guide->IsActive());
}

}  // namespace
