// Campaign level 14, "fire in the hamlet", played through the game's
// entry: the well repaired and serving the house and both fires one at a
// time, the burnt house repaired, and the plan's win in either task order.
#include <gtest/gtest.h>

#include <string>

#include "campaign_14_files.h"
#include "campaign_level_test.h"
#include "game/levels/model/game_model.h"
#include "game/objects/fire/well.h"
#include "game/rules/resource_store.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/resource_interface.h"
#include "support/test_support.h"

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

// The level won 20 steps into the well's repair, the repair made to last
// 30 s (the sample's 2 s one ends before the win comes): the repair is paid
// back. The HUD's ore reads the 6 the level began with, as the result
// counts them, and the well stays broken as before the order.
TEST_F(Campaign14Level, WonDuringAWellsLongRepairItIsPaidBack) {
  Flags(14);
  const std::string map = testing_support::ReadFile(Path("data/maps/14/map.ini"));
  const std::string repair = "Person_Repair_Time=2000\nPerson_Repair_Time_Ore=3\n";
  const size_t at = map.find(repair);
  ASSERT_NE(at, std::string::npos);
  Put("data/maps/14/map.ini",
      std::string(map).replace(at, repair.size(),
                               "Person_Repair_Time=30000\nPerson_Repair_Time_Ore=3\n"));
  EnterLevel({});
  PassUntilReady();
  Game::cGameModel* model = Game::GetLevelModel();
  auto* well = dynamic_cast<Map::cWell*>(Tagged("Well"));
  ASSERT_TRUE(model && well);
  const int32_t ore = GetResourceStore()->amounts[kResourceOre];
  ASSERT_TRUE(catalogue_test::ClickOn(*well));
  ASSERT_EQ(GetResourceStore()->amounts[kResourceOre], ore - 3);
  ASSERT_TRUE(
      StepUntil([&] { return well->operation.state == Game::PersonOperation::kWorking; }, 400));
  Steps(20);
  model->ApplyAction({Game::kActionCheatWin, 0, 0, 0, -1, 0});
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 400));
  // Until the result shows, and beyond the repair's own time.
  Steps(40000 / 25);
  EXPECT_EQ(model->result.storeAtEnd[kResourceOre], ore);
  const Interface::UIInterface* hud = GetGameInterface();
  ASSERT_TRUE(hud && hud->ResourcePanel());
  const UIWnd* shown = hud->ResourcePanel()->Value(kResourceOre);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::string(shown->Text().begin(), shown->Text().end()), std::to_string(ore));
  EXPECT_FALSE(well->IsRepaired());
  EXPECT_EQ(well->GetCurrentAnimation(), 0) << "the well is not drawn as before the order";
  StopGame();
}

}  // namespace
