// The big ice and the big spider: the count of free workers, the arrivals
// at every support point, the path test from the barn, the costs shown and
// what follows the last arrival.
#include "game/objects/together/big_obstacles.h"

#include "game/rules/game_event_ids.h"
#include "together_fixture.h"

namespace together_test {
namespace {

std::string Obstacle(const char* tag, const char* type, int supports, int food = 4) {
  return std::string("[") + tag + "]\ntype=" + type + "\nsubType=" + type +
         "\nx=500\ny=300\nboundXS=40\nboundYS=30\nsupportsAmount=" + std::to_string(supports) +
         "\nsupportX=-50\nsupportY=0\nsupport1X=50\nsupport1Y=0\nsupport2X=0\nsupport2Y=40\n"
         "anim0=walk\nanim1=walk\nanim2=walk\nPerson_Repair_Time=20000\n"
         "Person_Repair_Time_Food=" +
         std::to_string(food) + "\n";
}

using BigObstacleTest = TogetherTest;

TEST_F(BigObstacleTest, TheOrderNeedsAFreeWorkerPerSupportPointAndTheLastArrivalActs) {
  struct Case {
    const char* type;
    int supports;
    int workersNeeded;
  };
  // A count of 0 reads as one point; one past the three points an object
  // has is held to three.
  for (const Case& c : {Case{"bigice", 3, 3}, Case{"bigspider", 2, 2}, Case{"bigice", 0, 1},
                        Case{"bigspider", 7, 3}}) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.supports));
    StartLevel();
    store_->amounts = {{0, 50, 50, 50}};
    workers.homeId = AddPlain("building", "barn", 100, 600)->GetId();
    LoadMap(Obstacle("Big", c.type, c.supports));
    auto* big = Tagged<Map::cBigObstacle>("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->workersNeeded, c.workersNeeded);

    workers.freePersons = c.workersNeeded - 1;
    EXPECT_FALSE(big->RequestOperation(true));
    EXPECT_EQ(store_->amounts[kResourceFood], 50);
    workers.freePersons = c.workersNeeded;
    ASSERT_TRUE(big->RequestOperation(true));
    EXPECT_EQ(store_->amounts[kResourceFood], 46);
    // Nobody found: the call returns without workers.
    workers.noneFound = true;
    big->CallWorkers();
    EXPECT_EQ(big->operation.workers.Count(), 0);
    workers.noneFound = false;
    // One call sends every worker: the queue serves the object only while
    // enough workers are free, so the last of them could not come later.
    big->CallWorkers();
    ASSERT_EQ(big->operation.workers.Count(), c.workersNeeded);
    big->CallWorkers();
    ASSERT_EQ(big->operation.workers.Count(), c.workersNeeded);

    rules_fixture::EventJournal journal({kEventCreatureDrivenAway});
    for (int i = 0; i < c.workersNeeded; ++i) {
      EXPECT_TRUE(journal.events.empty()) << "arrival " << i;
      big->AssignWorker(big->operation.workers.At(i));
    }
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].tag, big->GetTag());
    EXPECT_EQ(journal.events[0].value1, 1);
    EXPECT_EQ(journal.events[0].x, 500);
    EXPECT_TRUE(big->finished);
  }
}

TEST_F(BigObstacleTest, TheIceShattersAfterTheLastArrivalAndGoesWithEvent27) {
  LoadMap(Obstacle("Ice", "bigice", 3));
  auto* ice = Tagged<Map::cBigIce>("Ice");
  ASSERT_NE(ice, nullptr);
  ASSERT_TRUE(ice->RequestOperation(true));
  ice->CallWorkers();
  const int32_t id = ice->GetId();
  rules_fixture::EventJournal journal({kEventCreatureDrivenAway, kEventActionCompleted});
  ArriveAll(*ice);
  ASSERT_EQ(journal.Ids(), std::vector<int>{kEventCreatureDrivenAway});
  const int32_t arrivedAt = Random::GetStepTime();

  // The ice is looked up each step: its last step removes it from the map.
  int32_t shatteredAt = -1;
  float shatterTime = 0.0f;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (auto* now = dynamic_cast<Map::cBigIce*>(map_->FindById(id))) {
          if (shatteredAt < 0 && now->breaking == 1) shatteredAt = Random::GetStepTime();
          shatterTime = now->shatterTime;
        }
        return journal.events.size() == 2;
      },
      200));
  EXPECT_EQ(shatteredAt - arrivedAt, 600);  // the first step past 580 ms
  EXPECT_EQ(Random::GetStepTime() - arrivedAt, 2100);
  EXPECT_EQ(journal.events[1].objectId, id);
  EXPECT_NEAR(shatterTime, 1.475f, 0.03f);  // as last seen, a step before the end
  EXPECT_EQ(map_->FindById(id), nullptr);
}

TEST_F(BigObstacleTest, TheSpiderIdlesUntilTheLastArrivalThenLeavesAndStays) {
  LoadMap(Obstacle("Spider", "bigspider", 2));
  auto* spider = Tagged<Map::cBigSpider>("Spider");
  ASSERT_NE(spider, nullptr);
  const int32_t move = spider->GetAnimation(Map::cBigSpider::kIdleMove).GetPeriod();
  ASSERT_GT(move, 0);
  // The move right after the start, then the rest, then the move again.
  Step();
  EXPECT_EQ(spider->GetCurrentAnimation(), Map::cBigSpider::kIdleMove);
  StepMs(move);
  EXPECT_EQ(spider->GetCurrentAnimation(), Map::cBigSpider::kResting);
  StepMs(Map::kBigSpiderRestMs - 25);
  EXPECT_EQ(spider->GetCurrentAnimation(), Map::cBigSpider::kResting);
  Step();
  EXPECT_EQ(spider->GetCurrentAnimation(), Map::cBigSpider::kIdleMove);

  ASSERT_TRUE(spider->RequestOperation(true));
  spider->CallWorkers();
  spider->CallWorkers();
  spider->AssignWorker(spider->operation.workers.At(0));
  EXPECT_FALSE(spider->drivenAway);
  spider->AssignWorker(spider->operation.workers.At(1));
  EXPECT_TRUE(spider->drivenAway);
  StepMs(575);
  EXPECT_NE(spider->GetCurrentAnimation(), Map::cBigSpider::kLeaving);
  Step();
  EXPECT_EQ(spider->GetCurrentAnimation(), Map::cBigSpider::kLeaving);
  EXPECT_TRUE(
      spider->GetAnimation(Map::cBigSpider::kLeaving).HasFlag(Core::cAnimation::StickOnEnd));
  StepMs(20000);
  EXPECT_EQ(spider->GetCurrentAnimation(), Map::cBigSpider::kLeaving);
  EXPECT_FALSE(spider->IsDeleted());
}

TEST_F(BigObstacleTest, EverySupportPointNeedsAPathFromTheBarn) {
  LoadMap(Obstacle("Ice", "bigice", 3));
  auto* ice = Tagged<Map::cBigIce>("Ice");
  ASSERT_NE(ice, nullptr);
  EXPECT_TRUE(ice->HasPathForWorkers(true, false));

  // A wall around the third support point (500, 340) only, on every level
  // of the grid.
  cPathFinder* finder = GetPathFinder();
  const auto wall = [&](bool set) {
    for (int32_t level = 0; level < cPathFinder::kLevels; ++level)
      for (int32_t x = 470; x <= 530; x += 10)
        for (int32_t y = 320; y <= 370; y += 10)
          if (x == 470 || x == 530 || y == 320 || y == 370)
            finder->MarkRect(9999, level, {x, y}, {x + 9, y + 9}, set);
  };
  wall(true);
  PathPoints path;
  ASSERT_FALSE(finder->FindPath(path, {100, 600}, {450, 300}, 3).Empty());
  EXPECT_FALSE(ice->HasPathForWorkers(true, false));
  EXPECT_FALSE(ice->RequestOperation(true));

  // Without a home for the worker type nobody can come.
  wall(false);
  ASSERT_TRUE(ice->HasPathForWorkers(true, false));
  workers.homeId = -1;
  EXPECT_FALSE(ice->HasPathForWorkers(true, false));
}

TEST_F(BigObstacleTest, TheCostShownCountsTheWorkersUntilTheHintShows) {
  LoadMap(Obstacle("Ice", "bigice", 3) + Obstacle("Free", "bigspider", 2, 0));
  auto* ice = Tagged<Map::cBigIce>("Ice");
  auto* free = Tagged<Map::cBigSpider>("Free");
  ASSERT_NE(ice, nullptr);
  ASSERT_NE(free, nullptr);
  ResourceAmounts gain, cost, hint;
  EXPECT_TRUE(ice->HasResourcesForOperation(gain, cost, hint));
  EXPECT_EQ(cost, (ResourceAmounts{{3, 4, 0, 0}}));
  ice->ShowSign(true);
  store_->amounts = {{0, 1, 0, 0}};
  cost = {};
  EXPECT_FALSE(ice->HasResourcesForOperation(gain, cost, hint));
  EXPECT_EQ(cost, (ResourceAmounts{{0, 3, 0, 0}}));
  EXPECT_EQ(ice->EvaluateOrder(true), 1);

  const char *g = "", *s = "", *t = "";
  ice->GetHintKeys(g, s, t);
  EXPECT_EQ(g, nullptr);
  EXPECT_STREQ(s, "#OBJECT_HINT_SPEND");
  EXPECT_EQ(t, nullptr);
  free->GetHintKeys(g, s, t);
  EXPECT_EQ(s, nullptr);
}

}  // namespace
}  // namespace together_test
