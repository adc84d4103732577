// Levels 3 to 5 of the campaign, the economy a player learns first: their
// files, their plans played the same way drawn or not and won in either task
// order, level 4's tip on the barn clear of its farm, and their pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign_03_files.h"
#include "campaign_level_test.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign03, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::MakeFiles(), levels::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level3PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level3::Plan());
}

TEST_F(CampaignLevelTest, Level4PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level4::Plan());
}

TEST_F(CampaignLevelTest, Level5PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(levels::level5::Plan());
}

// Level 4's tip on the barn as it opens, when the first workers come out:
// its panel covers nothing a person is to click, the farm's site above it
// (build/artifacts/level_04_tip.png).
TEST_F(CampaignLevelTest, Level4sTipOnTheBarnCoversNothingToClick) {
  Flags(levels::level4::kLevel);
  StartPictures();
  EnterLevel({});
  auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
  ASSERT_NE(view, nullptr);
  const Game::cTips& tips = view->Tips();
  ASSERT_TRUE(StepUntil([&] { return tips.IsShown(); }, 400));
  ASSERT_EQ(tips.Target(), GetNameId("Barn1"));
  SavePicture("level_04_tip.png");
  const catalogue_test::FrameSight frame;
  EXPECT_EQ(catalogue_test::TipFaults(frame, tips, ObjectsToClick()), std::vector<std::string>{});
}

TEST_F(CampaignLevelTest, PicturesOfLevels3To5) {
  for (const levels::Level& level : levels::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine});
    StopGame();
  }
}

}  // namespace
