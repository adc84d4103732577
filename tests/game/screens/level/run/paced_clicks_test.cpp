// Clicks at a slow frame pace, as a person's reach the game on a machine
// whose frames come far apart: the pointer's move, the press and the
// release in one pass of the engine's main loop, through its window
// procedure, each press read only after the steps of the pass that followed
// the frame the person looked at (catalogue_fixture.h). The paces run from
// ten frames a second to one frame every 400 ms, longer than the global
// map's double click (and, for the story dialog, one a second).
//
// Plans whose every click is answered and that are won (level 47's
// necromancer looked at while the pointer's highlight fills his frame); the
// upper mine of level 2 answering a press that came as the bonus tip
// opened; the farm site of level 4 answering a press half a second after
// the click that ended the story dialog.
#include <gtest/gtest.h>

#include <string>

#include "campaign_level_test.h"
#include "campaign_plans.h"
#include "game/levels/view/tips.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/hud/quest_window.h"

namespace paced_clicks {

// Ten frames a second, and two and a half.
constexpr int kPaces[] = {100, 400};
// Half a second: a press that long after what it answers.
constexpr int kHalfSecondMs = 500;

class PacedClicks : public campaign_test::CampaignLevelTest {
 protected:
  static Game::cTips* Tips() {
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    return view ? &view->Tips() : nullptr;
  }
  // The object's highlight box on the finished frame: the highlight fills
  // the whole frame of its picture, which otherwise shows its shape alone.
  static bool HighlightShown(const Map::cObject& object) {
    const catalogue_test::FrameSight frame;
    const CapturedPicture picture = frame.Of(object).picture;
    return picture.Shown() &&
           picture.pixels == (picture.right - picture.left) * (picture.bottom - picture.top);
  }
};

class PacedPlans : public PacedClicks, public ::testing::WithParamInterface<int> {};

TEST_P(PacedPlans, EveryClickIsAnsweredAndTheLevelWon) {
  const int level = GetParam();
  const campaign::LevelPlan plan = campaign::Plans().at(level)();
  for (const int frameMs : kPaces) {
    SCOPED_TRACE("a frame every " + std::to_string(frameMs) + " ms");
    PlayAtFramePace(frameMs);
    const Run run = Play(level, plan.taskOrder, false);
    EXPECT_TRUE(run.won) << "level " << level;
    if (HasFailure()) std::printf("%s", run.terminal.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PacedPlans, ::testing::Values(2, 4, 47),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// Level 2 as a person met it: the farm built ("Built!"), they head for the
// upper mine, and before their press reaches the game the build's score
// has charged the Worker bonus and its tip has opened (at a slow frame
// pace the press comes when it has stood for longer than a person's glance
// at a tip that has just opened). The press is the
// mine's (its order, its yes sign seen, its repair done), the tip closes,
// and the highlight box stands on the mine, not on the farm the pointer
// left.
TEST_F(PacedClicks, TheUpperMineAnswersAPressThatCameAsTheBonusTipOpened) {
  for (const int frameMs : kPaces) {
    SCOPED_TRACE("a frame every " + std::to_string(frameMs) + " ms");
    ForgetPlayers();
    Flags(2);
    PlayAtFramePace(frameMs);
    ScriptedRunLog(false, [&] {
      EnterLevel({kEventBuildingBuilt, kEventActionCompleted});
      PassUntilReady();
      ASSERT_TRUE(ClickMove(campaign::Click("Farm1")));
      ASSERT_TRUE(StepUntil([&] { return journal.First(kEventBuildingBuilt) != nullptr; }, 4000));
      // The bonus bar fills on after the build: the person, who has not
      // seen the tip, presses half a second after the last frame without it.
      ASSERT_TRUE(StepUntil([] { return Tips()->IsShown(); }, 400)) << "no bonus tip";
      for (int pass = 0; pass < kHalfSecondMs / frameMs; ++pass) ASSERT_TRUE(Advance());
      Map::cObject* mine = Tagged("Mine2");
      Map::cObject* farm = Tagged("Farm1");
      IntPair at;
      ASSERT_EQ(catalogue_test::ClickPointOf(*mine, &at), "");
      const ClickAnswer before = AnswerOf(*mine);
      catalogue_test::LeftClick(at.x, at.y);
      const ClickAnswer after = AnswerOf(*mine);
      EXPECT_TRUE(after.queued) << "the press on the mine gave no order";
      EXPECT_EQ(SignFault(*mine, before, after), "");
      EXPECT_FALSE(Tips()->IsShown());
      EXPECT_TRUE(HighlightShown(*mine));
      EXPECT_FALSE(HighlightShown(*farm));
      EXPECT_TRUE(
          StepUntil([&] { return journal.First(kEventActionCompleted, mine->GetId()); }, 800));
    });
  }
}

// Level 4: the click that ends the story dialog's last line, then half a
// second later a press on the farm site (shown above the dialog's board
// all along). At one frame a second a single pass reads both: the dialog
// still plays its close, which no press moves on, and the press is the
// farm site's, its order or (no worker out of the barn yet) its refusal.
TEST_F(PacedClicks, TheFarmSiteAnswersAPressHalfASecondAfterTheClickThatEndedTheStory) {
  for (const int frameMs : {100, 400, 1000}) {
    SCOPED_TRACE("a frame every " + std::to_string(frameMs) + " ms");
    ForgetPlayers();
    Flags(4);
    PlayAtFramePace(frameMs);
    ScriptedRunLog(false, [&] {
      EnterLevel({});
      Interface::UIQuestWnd* quest = QuestWindow();
      ASSERT_NE(quest, nullptr);
      // Each line is ended by a click on the board once it waits for one.
      for (int line = 0; line < 2; ++line) {
        ASSERT_TRUE(StepUntil([&] { return quest->waitingForKey != 0; }, 400)) << "line " << line;
        catalogue_test::LeftClick(512, 580);
      }
      for (int pass = 0; pass < kHalfSecondMs / frameMs; ++pass) ASSERT_TRUE(Advance());
      Map::cObject* farm = Tagged("Farm1");
      const CapturedPicture picture = catalogue_test::PictureOf(*farm);
      ASSERT_TRUE(picture.Shown());
      const ClickAnswer before = AnswerOf(*farm);
      catalogue_test::LeftClick(picture.centreX, picture.centreY);
      EXPECT_TRUE(Answered(before, AnswerOf(*farm))) << "the press on the farm site is lost";
    });
  }
}

}  // namespace paced_clicks
