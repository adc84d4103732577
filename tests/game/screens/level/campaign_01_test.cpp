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
#include "game/screens/flow/sample_flow_files.h"
#include "sample_level_files.h"

namespace {

using campaign_test::CampaignLevelTest;

QV_CAMPAIGN_PLAN(1, sample_level::Plan);
QV_CAMPAIGN_PLAN(2, sample_flow::Level2Plan);
QV_CAMPAIGN_PLAN(10, catalogue_giant::Plan);

TEST_F(CampaignLevelTest, Level1PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(sample_level::Plan());
}

TEST_F(CampaignLevelTest, Level2PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(sample_flow::Level2Plan());
}

TEST_F(CampaignLevelTest, Level10PlaysTheSameAndIsWonInEitherOrder) {
  PlaysTheSameAndWinsInEitherOrder(catalogue_giant::Plan());
}

// The check each plan's run makes finds what a person cannot click: a
// broken mine with no broken look is not drawn, and a click on the farm's
// picture misses a hit area set above it.
TEST_F(CampaignLevelTest, ThePictureCheckFindsWhatAPersonCannotClick) {
  Flags(1);
  std::string map = testing_support::ReadFile(Path("data/maps/1/map.ini"));
  const auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = map.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    map.replace(at, from.size(), to);
  };
  replace("anim6=sample_mine_broken\n", "");
  replace("anim0=sample_farm\n", "boundY=-150\nanim0=sample_farm\n");
  Put("data/maps/1/map.ini", map);
  EnterLevel({});
  PassUntilReady();
  const auto faults = PictureFaults();
  ASSERT_EQ(faults.size(), 2u);
  std::vector<std::string> tags;
  for (const auto& [object, fault] : faults) tags.push_back(object->GetTagName());
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<std::string>{"Farm1", "Mine1"}));
  for (const auto& [object, fault] : faults) {
    const bool mine = std::string(object->GetTagName()) == "Mine1";
    EXPECT_NE(fault.find(mine ? "is not drawn" : "reaches nothing"), std::string::npos) << fault;
  }
  StopGame();
}

}  // namespace
