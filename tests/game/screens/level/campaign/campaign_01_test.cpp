// The campaign plans of the levels made before the campaign (1, 2 and 10):
// each won in task order and in reverse order, the same way drawn or not;
// the check of what a person clicks, on a level spoilt for it.
// Level 2 is the one a person could lose by repairing both mines first (its
// task order): its food now pays every order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "catalogue_giant_files.h"
#include "game/levels/model/model_links.h"
#include "game/objects/subject_object.h"
#include "game/rules/resource_store.h"
#include "game/screens/flow/sample_flow_files.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/resource_interface.h"
#include "sample_level_files.h"

namespace {

using campaign_test::CampaignLevelTest;

TEST_F(CampaignLevelTest, Level1PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(sample_level::Plan());
}

TEST_F(CampaignLevelTest, Level2PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(sample_flow::Level2Plan());
}

TEST_F(CampaignLevelTest, Level10PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(catalogue_giant::Plan());
}

// The check each plan's run makes finds what a person cannot see or click,
// each fault on level 1 spoilt for it alone, and names the object and what
// a person meets: a broken mine with no broken look is not drawn; shrunk to
// a speck, it is not seen; under an opaque picture drawn after it, hardly
// any of it shows; partly under the HUD's time bar, a click there reaches
// the HUD; with a hit area three times its picture, a click on the ground
// far beside it takes it; a farm whose hit area stands above its picture
// answers no click on it.
TEST_F(CampaignLevelTest, ThePictureCheckFindsWhatAPersonCannotSeeOrClick) {
  struct Spoilt {
    const char* what;
    const char* from;
    const char* to;
    const char* object;
    const char* fault;
  };
  const Spoilt cases[] = {
      {"no broken look", "anim6=sample_mine_broken\n", "", "Mine1",
       "Mine1, a building OreGenerator is not drawn"},
      {"a speck", "anim6=sample_mine_broken\n", "anim6=sample_mine_broken\nobjectScale=0.05\n",
       "Mine1", "a person sees only a speck of Mine1"},
      {"under an opaque picture", "[Mine1]\n",
       "[Cover]\ntype=simple\nsubType=tree\nlayer=20\nx=760\ny=640\nanim0=sample_barn\n[Mine1]\n",
       "Mine1", "a person sees only 0% of Mine1, a building OreGenerator, the rest is under Cover"},
      {"partly under the HUD", "x=760\ny=560\nboundXS=60", "x=80\ny=230\nboundXS=60", "Mine1",
       "Mine1, a building OreGenerator reaches the HUD's Interface/TimeInterface"},
      {"a hit area three times its picture", "boundXS=60\nboundYS=50", "boundXS=180\nboundYS=150",
       "Mine1", "Mine1, a building OreGenerator takes clicks far past its picture"},
      {"a hit area above its picture", "anim0=sample_farm\n", "boundY=-150\nanim0=sample_farm\n",
       "Farm1", "of Farm1, a building FoodGenerator reaches nothing"},
  };
  const std::string original = testing_support::ReadFile(Path("data/maps/1/map.ini"));
  for (const Spoilt& spoilt : cases) {
    SCOPED_TRACE(spoilt.what);
    Flags(1);
    std::string map = original;
    const size_t at = map.find(spoilt.from);
    ASSERT_NE(at, std::string::npos) << spoilt.from;
    map.replace(at, std::string(spoilt.from).size(), spoilt.to);
    Put("data/maps/1/map.ini", map);
    EnterLevel({});
    PassUntilReady();
    const auto faults = PictureFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(std::string(faults[0].object->GetTagName()), spoilt.object);
    EXPECT_NE(faults[0].text.find(spoilt.fault), std::string::npos) << faults[0].text;
    StopGame();
  }
}

// Level 1 won while the mine's order waits for its worker, or while he
// walks to it: the order is taken back as the player's take-back would
// take it, so the result counts the 10 food the level started with, and
// the HUD's food reads 10, not the 7 the unserved repair left. (The win
// comes by the developers' word, at once, so that the order is met in the
// stage it stands.)
TEST_F(CampaignLevelTest, Level1WonWhileTheMinesOrderWaitsGivesItsFoodBack) {
  for (const bool walking : {false, true}) {
    SCOPED_TRACE(walking ? "its worker walking" : "waiting in the queue");
    Flags(1);
    EnterLevel({kEventAllTasksDone});
    PassUntilReady();
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    auto* mine = dynamic_cast<Map::cSubjectObject*>(Tagged("Mine1"));
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(catalogue_test::ClickOn(*mine));
    ASSERT_EQ(GetResourceStore()->amounts[kResourceFood], sample_level::kStartFood - 3);
    if (walking) {
      ASSERT_TRUE(
          StepUntil([&] { return mine->operation.state == Game::PersonOperation::kAssigned; }, 40));
      Steps(4);
      ASSERT_EQ(mine->operation.state, Game::PersonOperation::kAssigned);
    } else {
      ASSERT_TRUE(Game::GetModelOperationsQueue()->Contains(mine->GetId()));
    }
    model->ApplyAction({Game::kActionCheatWin, 0, 0, 0, -1, 0});
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 400));
    EXPECT_EQ(model->result.won, 1);
    EXPECT_EQ(model->result.storeAtEnd[kResourceFood], sample_level::kStartFood);
    Interface::UIInterface* hud = GetGameInterface();
    ASSERT_TRUE(hud && hud->ResourcePanel());
    const UIWnd* food = hud->ResourcePanel()->Value(kResourceFood);
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->Text() == u"10") << std::string(food->Text().begin(), food->Text().end());
    StopGame();
  }
}

}  // namespace
