// Caves: workers clear the block, which fades by 36 every seventh of the
// work, reports its action and is gone; the cover named after it fades away
// over 2000 ms.
#include <gtest/gtest.h>

#include "gates_fixture.h"

namespace {

using gates_test::GatesTest;
using Map::cCaveBlock;
using Map::cCaveCover;

TEST_F(GatesTest, AClearedBlockTakesItsCoverWithIt) {
  cCaveBlock* block = Load<cCaveBlock>("", "Block");
  cCaveCover* cover = Load<cCaveCover>("", "Cover");
  cCaveCover* elsewhere = Load<cCaveCover>("", "Elsewhere");
  ASSERT_TRUE(Order(*block));
  EXPECT_EQ(block->operation.kind, kOperationRepair);
  Arrive(*block);
  EXPECT_EQ(block->blockState, cCaveBlock::kClearing);
  const GameEvent started = Events(kEventProgressWorkStarted).at(0);
  EXPECT_EQ(started.objectId, block->GetId());
  EXPECT_EQ(started.value1, 700);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_small"});
  // Being cleared, it is no longer selected.
  block->Select(0);
  EXPECT_FALSE(block->IsSelected());
  Step(300);
  EXPECT_EQ(DrawnAlpha(*block), 255 - 3 * 36);

  const int32_t id = block->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 400);
  const GameEvent cleared = Events(kEventActionCompleted).at(0);
  EXPECT_EQ(cleared.objectId, id);
  EXPECT_EQ(cleared.tag, NameIdOf("Block"));

  Step(1000);
  EXPECT_NEAR(DrawnAlpha(*cover), 127, 1);
  EXPECT_EQ(DrawnAlpha(*elsewhere), 255);
  const int32_t coverId = cover->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(coverId) == nullptr; }), 1000);
  Step(3000);
  EXPECT_EQ(map_->FindById(elsewhere->GetId()), elsewhere);
}

TEST_F(GatesTest, ABlockFadesNoFurtherThanClear) {
  cCaveBlock* block = Load<cCaveBlock>("", "Block");
  block->workersNeeded = 2;
  ASSERT_TRUE(Order(*block));
  block->CallWorkers();
  GameEvent arrived(kEventPersonTripFinished);
  arrived.objectId = block->operation.workers.At(0);
  arrived.otherId = block->GetId();
  SendGameEvent(arrived);
  // The first clearer fades it while the second is still on the way.
  Step(3000);
  EXPECT_EQ(block->fadeAlpha, 0);
  const int drawn = DrawnAlpha(*block);
  EXPECT_LE(drawn, 0);
}

}  // namespace
