// Levels 52 and 51 of the campaign, the sixth episode and the story's end:
// their files, their plans played the same way drawn or not and won in
// either task order (level 51's gold after the witch's fight in both), the
// road from the finale won through the ending's comics to the win screen and
// the scores, and their pictures.
#include <gtest/gtest.h>

#include "campaign_51_files.h"
#include "campaign_level_test.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/final_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/sample_result_files.h"

namespace {

using campaign_test::CampaignLevelTest;
namespace levels = campaign_levels;

TEST(SampleCampaign51, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, levels::episode6_51::MakeFiles(),
                            levels::episode6_51::MakeBlocks());
}

TEST_F(CampaignLevelTest, Level51PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level51::Plan()));
}

TEST_F(CampaignLevelTest, Level52PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(levels::level52::Plan()));
}

// Both story levels open with their own dialog, its animation playing.
TEST_F(CampaignLevelTest, Levels51And52OpenWithTheirStoryDialogs) {
  for (int level : {51, 52}) {
    SCOPED_TRACE(level);
    Flags(level);
    ScriptedRunLog(false, [&] {
      EnterLevel({});
      auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
      ASSERT_NE(view, nullptr);
      auto* quest = dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow());
      ASSERT_NE(quest, nullptr);
      EXPECT_TRUE(StepUntil([&] { return !quest->IsHidden() && quest->animation; }, 40));
      EXPECT_EQ(quest->animFile, "data/anim/story" + std::to_string(level) + ".anm2");
    });
    StopGame();
  }
}

// The story's end: the finale won and its statistics confirmed, the
// ending's comics play, then the win screen shows (its cheers heard; a key
// does nothing for its first ten seconds) and leads to the main menu with
// the scores.
TEST_F(CampaignLevelTest, WinningTheFinaleLeadsThroughTheEndingToTheWinScreenAndTheScores) {
  using flow_test::ScreenAs;
  ForgetPlayers();
  Flags(levels::level51::kLevel);
  ScriptedRunLog(false, [&] {
    EnterLevel({kEventAllTasksDone});
    PassUntilReady();
    ASSERT_TRUE(RunPlan(levels::level51::Plan().taskOrder));
    // The screens' fades move on when drawn.
    draw = true;
    Interface::UIInterface* hud = GetGameInterface();
    ASSERT_TRUE(StepUntil([&] { return hud->resultShown != 0; }, 1200));
    auto* statistics = dynamic_cast<Interface::UILevelStatistics*>(hud->FindChild("Statistics"));
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] { return statistics->state == Interface::UILevelStatistics::kCounted; }, 4000));
    // The OK button pressed and let go where the pointer is.
    const int64_t ok = static_cast<int64_t>(sample_result::kOkX + 80) |
                       static_cast<int64_t>(sample_result::kOkY + 22) << 16;
    UIDispatchMessage(512, 0, ok);
    UIDispatchKeyDown(1, ok);
    UIDispatchMessage(257, 1, ok);
    ASSERT_TRUE(StepUntil([] { return ScreenAs<Menu::UIComics>() != nullptr; }, 400));
    auto* comics = ScreenAs<Menu::UIComics>();
    EXPECT_EQ(comics->number, 7);
    ASSERT_TRUE(StepUntil([&] { return comics->state == Menu::UIComics::kPlaying; }, 80));
    UIDispatchKeyDown(27, 0);
    UIDispatchKeyUp(27, 0);
    ASSERT_TRUE(StepUntil([] { return ScreenAs<Menu::UIWin>() != nullptr; }, 400));
    auto* win = ScreenAs<Menu::UIWin>();
    EXPECT_EQ(GetPlayerProfile().Current().level, kLevelCount);
    ASSERT_TRUE(StepUntil([&] { return win->fadeState == Core::UIMenuWithFade::kShown; }, 80));
    // Its ten seconds need no drawing.
    draw = false;
    UIDispatchKeyDown(' ', 0);
    UIDispatchKeyUp(' ', 0);
    ASSERT_TRUE(StepUntil([&] { return win->waitTimer.IsFinished(); }, 800));
    EXPECT_EQ(ScreenAs<Menu::UIWin>(), win) << "a key in its first ten seconds leaves it";
    EXPECT_EQ(win->cheers, Menu::UIWin::kCheers);
    draw = true;
    UIDispatchKeyDown(' ', 0);
    UIDispatchKeyUp(' ', 0);
    ASSERT_TRUE(StepUntil(
        [] {
          auto* menu = ScreenAs<Menu::UIMainMenu>();
          return menu && menu->DialogKindOpen() == Menu::UIMainMenu::kScores;
        },
        400));
  });
}

TEST_F(CampaignLevelTest, PicturesOfLevels51And52) {
  for (const levels::Level& level : levels::episode6_51::Levels()) {
    PictureOfTheStart(level.number);
    ExpectRoadsClearOfWater(level.number, level.ground.path,
                            {level.ground.water, level.ground.shine, levels::level52::kLakeWater,
                             levels::level52::kLakeShine});
    StopGame();
  }
}

}  // namespace
