// Campaign level 40, the torches: its files are the generator's own; a
// player wins it by clicks in the task panel's order (the same game log and
// map digests twice undrawn and once drawn) and in reverse; the torches go
// out under the exorcist's spell, and a worker is never sent to them.
#include <gtest/gtest.h>

#include "campaign_40_files.h"
#include "campaign_level_test.h"
#include "catalogue_fixture.h"
#include "game/objects/persons/person.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;

TEST(Campaign40Files, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, campaign_40::MakeFiles(), campaign_40::MakeBlocks());
}

class Campaign40 : public campaign_test::CampaignLevelTest {
 protected:
  void SetUp() override {
    CampaignLevelTest::SetUp();
    Flags(campaign_40::kLevel);
  }
};

TEST_F(Campaign40, APlayerWinsInEitherOrderAndTheRunsRepeat) {
  PlaysTheSameAndWinsInEitherOrder(campaign_40::Plan());
  PictureOfTheStart(campaign_40::kLevel);
}

// The exorcist comes from his hut, mends the well, carries its water to the
// torch and casts; the workers stay home; the torch reports its fire out
// (event 204) and its work done.
TEST_F(CatalogueLevelTest, Level40TheExorcistPutsATorchOutWithASpell) {
  Flags(campaign_40::kLevel);
  EnterLevel({kEventFireTorchChanged, kEventActionCompleted, kEventPersonSentHome});
  WaitUntilReady();
  journal.seen.clear();  // the workers' walk out of the barn at the start
  ASSERT_TRUE(RunPlan({campaign::ClickUntil("Well1", kEventActionCompleted, "Well1"),
                       campaign::ClickUntil("Torch1", kEventFireTorchChanged, "Torch1")}));
  EXPECT_NE(journal.First(kEventActionCompleted, Tagged("Torch1")->GetId()), nullptr);
  int exorcists = 0;
  for (const catalogue_test::Journal::Seen& s : journal.seen) {
    if (s.event.id != kEventPersonSentHome) continue;
    auto* person = dynamic_cast<Map::cPerson*>(GetMap()->FindById(s.event.objectId));
    ASSERT_NE(person, nullptr);
    EXPECT_STREQ(person->GetSubTypeName(), "Exorcist");
    ++exorcists;
  }
  EXPECT_GE(exorcists, 1);
}

}  // namespace
