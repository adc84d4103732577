// Campaign level 30, the fountain: its files are the generator's own; a
// player wins it by clicks in the task panel's order (the same game log and
// map digests twice undrawn and once drawn) and in reverse; the repaired
// fountain lifts the fog over the mine.
#include <gtest/gtest.h>

#include "campaign_30_files.h"
#include "campaign_level_test.h"
#include "catalogue_fixture.h"
#include "game/map/load/fog.h"
#include "game/map/load/map_load.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;

TEST(Campaign30Files, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_30::MakeFiles(), campaign_30::MakeBlocks());
}

class Campaign30 : public campaign_test::CampaignLevelTest {
 protected:
  void SetUp() override {
    CampaignLevelTest::SetUp();
    Flags(campaign_30::kLevel);
  }
};

TEST_F(Campaign30, APlayerWinsInEitherOrderAndTheRunsRepeat) {
  PlaysTheSameAndWinsInEitherOrder(campaign_30::Plan());
  PictureOfTheStart(campaign_30::kLevel);
}

// The fog over the mine goes once the fountain plays, and only then.
TEST_F(Campaign30, TheRepairedFountainLiftsTheFogOverTheMine) {
  EnterLevel({kEventFogRevealed});
  WaitUntilReady();
  Map::cFog* fog = GetFog();
  ASSERT_NE(fog, nullptr);
  const auto fogAtMine = [&] {
    return fog->Density(campaign_30::kMineY / Map::cFog::kCellSize,
                        campaign_30::kMineX / Map::cFog::kCellSize, 0);
  };
  EXPECT_GT(fogAtMine(), 200);
  ASSERT_TRUE(RunPlan({campaign::ClickUntilTask("Fountain1", "RepairFountain")}));
  ASSERT_NE(journal.First(kEventFogRevealed), nullptr);
  Steps(120);
  EXPECT_LT(fogAtMine(), 60);
}

}  // namespace
