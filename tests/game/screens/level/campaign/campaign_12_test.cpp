// Campaign level 12, "gifts of the meadow", played through the game's
// entry: the sacks and the lost worker carried home, the ring of stones
// growing its ore back, and the plan's win in either task order.
#include <gtest/gtest.h>

#include "campaign_12_files.h"
#include "campaign_level_test.h"
#include "game/objects/persons/person.h"

namespace {

TEST(Campaign12, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_12::MakeFiles(), campaign_12::MakeBlocks());
}

class Campaign12Level : public campaign_test::CampaignLevelTest {};

TEST_F(Campaign12Level, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(
      campaign_12::Plan(), {.atEndReverse =
                                [&] {
                                  // The lost worker brought home joined as a fourth worker.
                                  int workers = 0;
                                  for (Map::cPerson* person : All<Map::cPerson>())
                                    workers += person->kind == Map::kPersonWorker;
                                  EXPECT_EQ(workers, 4);
                                  EXPECT_EQ(GetResourceStore()->amounts[kResourceWorker], 4);
                                },
                            .picture = true});
  // The ring gave its ore twice (event 81).
  size_t gave = 0;
  for (size_t at = played.log.find("[Event] 81\n"); at != std::string::npos;
       at = played.log.find("[Event] 81\n", at + 1))
    ++gave;
  EXPECT_EQ(gave, 2u);
}

}  // namespace
