// Level 23, "the gathering", played through the game's entry: each object
// workers gather from ordered by a click and its result looked at (the
// berries picked and carried home in bags, the food bush and the lake
// giving food, the ice mask's heart freed and the mask gone, the ice rose
// bush broken open and its roses gathered by themselves, the rose bush
// picked, the merchant's gold for food), the roses rebuilding the shrine,
// the chief's dialog at the start, and the plan's win in either task order.
#include <gtest/gtest.h>

#include "campaign_level_test.h"
#include "catalogue_gathering_files.h"
#include "game/objects/gathering/berry.h"
#include "game/objects/gathering/fishing_place.h"
#include "game/objects/gathering/ice_cover.h"
#include "game/objects/level/castle.h"

namespace {

TEST(CatalogueGathering, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_gathering::MakeFiles(),
                            catalogue_gathering::MakeBlocks());
}

class CatalogueGatheringLevel : public campaign_test::CampaignLevelTest {
 protected:
  static size_t Count(const std::string& log, int event) {
    const std::string line = "[Event] " + std::to_string(event) + "\n";
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }
};

TEST_F(CatalogueGatheringLevel, EveryGatheringObjectAnswersItsClickAndThePlanWins) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(
      catalogue_gathering::Plan(),
      {.atEnd =
           [&] {
             auto* berries = dynamic_cast<Map::cBerry*>(Tagged("Berries"));
             ASSERT_NE(berries, nullptr);
             EXPECT_EQ(berries->state, Map::cBerry::kEmpty);
             auto* fishing = dynamic_cast<Map::cFishingPlace*>(Tagged("Fishing"));
             ASSERT_NE(fishing, nullptr);
             EXPECT_EQ(fishing->gathered, catalogue_gathering::kFishValue);
             // The mask faded away once its heart was freed.
             EXPECT_EQ(Tagged("Mask"), nullptr);
             auto* iceRoses = dynamic_cast<Map::cIceRoses*>(Tagged("IceRoses"));
             ASSERT_NE(iceRoses, nullptr);
             EXPECT_FALSE(iceRoses->frozen);
             EXPECT_EQ(iceRoses->GetCurrentAnimation(), 2);
             EXPECT_EQ(Tagged("RoseBush")->GetCurrentAnimation(), 1);
             auto* shrine = dynamic_cast<Map::cCastle*>(Tagged("Shrine"));
             ASSERT_NE(shrine, nullptr);
             EXPECT_EQ(shrine->state, Map::cCastle::kRebuilt);
             EXPECT_GE(GetResourceStore()->amounts[kResourceGold], catalogue_gathering::kTradeGold);
           },
       .picture = true});
  EXPECT_NE(played.log.find("[Event] 20\n"), std::string::npos);
  // The berries picked (85) and their bags home (86); the bush's and the
  // lake's food (80, twice); the heart freed (193); both rose bushes picked
  // (87) and their roses home (191); the merchant's trade (79).
  EXPECT_EQ(Count(played.log, kEventBerriesPicked), 1u);
  EXPECT_GE(Count(played.log, kEventBerryCargoHome), 1u);
  EXPECT_EQ(Count(played.log, kEventSourceHarvested), 2u);
  EXPECT_EQ(Count(played.log, kEventMaskDelivered), 1u);
  EXPECT_EQ(Count(played.log, kEventHeartPicked), 2u);
  EXPECT_GE(Count(played.log, kEventRosesCargoHome), 2u);
  EXPECT_EQ(Count(played.log, kEventResourcesExchanged), 1u);
}

}  // namespace
