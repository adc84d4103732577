// Dry trees: cut by the workers with the chopping animation stretched over
// the work, the fall during which nothing else of the tree runs, and the
// trunk that lies across the road for good with its branches beside it and
// the road open to the path finder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/objects/ways/dry_tree.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"
#include "ways_fixture.h"

namespace {

using Map::cDryTree;
using ways_test::WaysTest;

// The tree stands on the road from (100, 400) to (500, 400); its fall (slot
// 2, "glow") lasts 200 ms. Its section's "personVisibleState" counts for
// nothing.
std::string TreeSection(bool flipped) {
  return std::string("[Tree]\ntype=brokenPath\nsubType=dryTree\nx=300\ny=400\n") +
         "boundXS=20\nboundYS=40\nboundY=-40\nisObstacle=1\nobstacleXS=20\nobstacleYS=40\n"
         "anim0=walk\nanim1=walk\nanim2=glow\nanim3=walk\npersonVisibleState=5\n"
         "Person_Repair_Time=1000\nPerson_Repair_Time_Food=2\nisFlipX=" +
         (flipped ? "1" : "0") + "\n";
}

TEST_F(WaysTest, ACutDryTreeFallsLiesAcrossTheRoadAndOpensIt) {
  WriteIni(Map::kDryTreeBranchesFile, "[branches]\nanim0=glow\nlayer=3\n");
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "mirrored" : "plain");
    StartLevel();
    LoadMap(TreeSection(flipped));
    auto* tree = Tagged<cDryTree>("Tree");
    ASSERT_NE(tree, nullptr);
    // A wall across the map with one gap on the ground, where the tree
    // stands (the grid's other levels are walled off whole).
    cPathFinder* paths = GetPathFinder();
    paths->MarkRect(999, 0, {250, -10}, {350, 370}, true);
    paths->MarkRect(999, 0, {250, 430}, {350, 778}, true);
    for (int32_t level : {1, 2}) paths->MarkRect(999, level, {250, -10}, {350, 778}, true);
    const auto pathLength = [&] {
      return paths->GetPathLength({100, 400}, {500, 400}, cPathFinder::kWalkMask);
    };
    EXPECT_EQ(pathLength(), -1);
    EXPECT_EQ(tree->personVisibleState, Map::kDryTreeWorkKind);
    EXPECT_TRUE(tree->IsObstacle());

    rules_fixture::EventJournal journal({kEventProgressWorkStarted, kEventActionCompleted});
    ASSERT_TRUE(OrderAndArrive(*tree));
    EXPECT_EQ(tree->operation.workAnimation, Map::kDryTreeWorkKind);
    ASSERT_EQ(journal.Ids(), (std::vector<int>{kEventProgressWorkStarted}));
    EXPECT_EQ(journal.events[0].value1, 1000);
    EXPECT_EQ(tree->GetCurrentAnimation(), cDryTree::kCut);
    EXPECT_EQ(tree->GetAnimation(cDryTree::kCut).GetPeriod(), 1000);

    ASSERT_TRUE(StepUntil([&] { return tree->GetCurrentAnimation() == cDryTree::kFalling; }, 60));
    // While it falls only the fall plays: no removal fade runs.
    tree->removalTimer.StartPeriod(100000);
    Step();
    EXPECT_EQ(tree->removalTimer.current, 0);
    tree->removalTimer.Stop();
    EXPECT_TRUE(tree->IsObstacle());
    ASSERT_TRUE(StepUntil([&] { return tree->GetCurrentAnimation() == cDryTree::kLying; }, 10));

    EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventProgressWorkStarted, kEventActionCompleted}));
    EXPECT_EQ(journal.events[1].objectId, tree->GetId());
    EXPECT_FALSE(tree->IsObstacle());
    EXPECT_FALSE(tree->HasFlag(Map::kFlagClickable));
    EXPECT_TRUE(tree->finished);
    EXPECT_EQ(tree->GetBoundOffset(), (IntPair{flipped ? -75 : 75, 60}));
    EXPECT_EQ(tree->GetBoundSize(), (IntPair{75, 30}));
    EXPECT_GT(pathLength(), 0);
    // The trunk lifts persons by 10 at its middle.
    EXPECT_NEAR(map_->GetBrokenPathHeightAt({flipped ? 225 : 375, 460}), 10.0f, 0.01f);

    const Map::cObject* branches = Tagged("branches");
    ASSERT_NE(branches, nullptr);
    EXPECT_EQ(branches->GetIntPosition(), (IntPair{300, 400}));
    EXPECT_EQ(branches->IsFlipX(), flipped);
    EXPECT_EQ(branches->GetLayer(), 3);
    EXPECT_FALSE(branches->HasFlag(Map::kFlagSaveable));
    // It lies there for good.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(Tagged<cDryTree>("Tree"), tree);
    EXPECT_EQ(tree->GetCurrentAnimation(), cDryTree::kLying);
  }
}

}  // namespace
