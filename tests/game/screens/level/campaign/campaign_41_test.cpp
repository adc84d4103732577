// Campaign level 41, the castle in the pass: its files are the generator's
// own; a player wins it by clicks in the task panel's order (the same game
// log and map digests twice undrawn and once drawn) and in reverse.
#include <gtest/gtest.h>

#include "campaign_41_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;

TEST(Campaign41Files, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_41::MakeFiles(), campaign_41::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level41PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(campaign_41::Plan());
  PictureOfTheStart(campaign_41::kLevel);
}

}  // namespace
