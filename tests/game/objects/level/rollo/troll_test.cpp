// A troll idles for 6 to 10 loops of its look, drawn from the logged
// stream; fed, it opens its way in the arrival step, eats, sits fed and
// reports 101 when the work completes. The cloud stays unseen 6000 ms,
// fades in over 2000 ms and posts 102 when full; the second 101 it hears
// clears it in any state.
#include "game/objects/level/rollo/troll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/random.h"
#include "rollo_fixture.h"

namespace {

using Map::cTroll;
using Map::cTrollCloud;

const char kLevel[] =
    "[Troll]\ntype=troll\nsubType=troll\nx=500\ny=400\nanim0=walk\nanim1=glow\nanim2=glow\n"
    "anim3=walk\nisObstacle=1\nobstacleXS=30\nobstacleYS=20\n"
    "Person_Repair_Time=1000\nPerson_Repair_Time_Food=6\n"
    "[Cloud]\ntype=trollCloud\nx=512\ny=200\nanim0=walk\n";

class TrollTest : public rollo_test::RolloFamilyTest {
 protected:
  void SetUp() override {
    RolloFamilyTest::SetUp();
    Write("map.ini", kLevel);
  }
  static void Fed() { SendGameEvent(GameEvent(kEventTrollFed)); }
};

TEST_F(TrollTest, TheFirstIdleLastsSixToTenLoopsOfALoggedDraw) {
  for (int32_t seed : {1, 5, 7, 12, 40, 99}) {
    SCOPED_TRACE(seed);
    Random::Init(seed);
    const int32_t loops = Random::getPeriod(0, 4) + 6;
    Random::Init(seed);
    auto* troll = Load<cTroll>("", "Troll");
    EXPECT_EQ(troll->timer.period, loops * 400);
    EXPECT_EQ(StepUntil([&] { return troll->state == cTroll::kGesture; }, 5000), loops * 400);
    // One loop of the gesture, then a new idle of its own draw.
    EXPECT_EQ(StepUntil([&] { return troll->state == cTroll::kIdle; }, 1000), 200);
    EXPECT_EQ(troll->GetCurrentAnimation(), cTroll::kIdle);
    EXPECT_GE(troll->timer.period, 2400);
    EXPECT_LE(troll->timer.period, 4000);
    troll->Delete();
    Step(25);
  }
}

TEST_F(TrollTest, AFedTrollOpensItsWayAtTheArrivalEatsAndReportsWhenTheWorkCompletes) {
  auto* troll = Load<cTroll>("", "Troll");
  ASSERT_TRUE(troll->IsObstacle());
  troll->SetObstacle(true);  // as the level's link marks it
  cPathFinder* finder = GetPathFinder();
  EXPECT_NE(finder->CellFlags(50, 40, 0) & cPathFinder::kObstacle, 0);
  store->amounts[kResourceFood] = 5;
  EXPECT_FALSE(Order(*troll)) << "not enough food";
  store->amounts[kResourceFood] = 20;
  ASSERT_TRUE(Order(*troll));
  EXPECT_EQ(troll->operation.walkAnimation, 3);
  EXPECT_EQ(troll->operation.workAnimation, 16);
  EXPECT_TRUE(troll->TakesWorkersTogether());
  Arrive(*troll);
  // The way is open in the arrival step.
  EXPECT_FALSE(troll->IsObstacle());
  EXPECT_EQ(finder->CellFlags(50, 40, 0) & cPathFinder::kObstacle, 0);
  EXPECT_EQ(troll->state, cTroll::kEating);
  EXPECT_TRUE(troll->finished);
  EXPECT_EQ(StepUntil([&] { return troll->state == cTroll::kFed; }, 1000), 200);
  EXPECT_EQ(troll->GetCurrentAnimation(), cTroll::kFed);
  EXPECT_TRUE(Events(kEventTrollFed).empty()) << "the work still runs";
  EXPECT_NEAR(StepUntil([&] { return !Events(kEventTrollFed).empty(); }, 3000), 800, 50);
  EXPECT_EQ(Events(kEventTrollFed)[0].objectId, troll->GetId());
  Step(5000);
  EXPECT_EQ(Events(kEventTrollFed).size(), 1u);
  EXPECT_EQ(troll->state, cTroll::kFed);
}

// When two trolls are fed (ms after the load; -1 not at all): when 102
// comes (-1 never) and when the cloud is gone (-1 still there at 20 s).
TEST_F(TrollTest, TheCloudThickensUnseenThenClearsOnTheSecondFeedingInAnyState) {
  struct Case {
    int32_t first, second, third;
    int32_t full, gone;
  };
  const Case cases[] = {
      {-1, -1, -1, 8000, -1},          // never fed: full at 8 s and stays
      {1000, 3000, 5000, -1, 11000},   // both within 6 s: never full; a third changes nothing
      {7000, 7500, -1, -1, 15500},     // the second while it fades in
      {9000, 10000, -1, 8000, 18000},  // after it was full
      {500, -1, -1, 8000, -1},         // one troll alone changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    journal->events.clear();
    auto* cloud = Load<cTrollCloud>("", "Cloud");
    const int32_t id = cloud->GetId();
    int32_t full = -1, gone = -1;
    for (int32_t t = 0; t <= 20000; t += 25) {
      if (t == c.first || t == c.second || t == c.third) Fed();
      if (full < 0 && !Events(kEventTrollCloudGone).empty()) full = t;
      if (gone < 0 && !map_->FindById(id)) gone = t;
      if (gone < 0) {
        // Never seen in its first 6000 ms.
        if (t < 6000) {
          EXPECT_EQ(cloud->CloudAlpha(255), 0) << t;
        }
        if (t == 7000 && cloud->state == cTrollCloud::kThickening) {
          EXPECT_EQ(cloud->CloudAlpha(255), 128);
        }
      }
      Step(25);
    }
    EXPECT_EQ(full, c.full);
    if (c.gone < 0) {
      EXPECT_EQ(gone, -1);
    } else {
      EXPECT_NEAR(gone, c.gone, 25);
    }
    if (gone >= 0) continue;
    cloud->Delete();
    Step(25);
  }
}

}  // namespace
