// The campaign plans of the levels made before the campaign (1, 2 and 10):
// each won in task order and in reverse order, the same way drawn or not.
// Level 2 is the one a person could lose by repairing both mines first (its
// task order): its food now pays every order.
#include <gtest/gtest.h>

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

}  // namespace
