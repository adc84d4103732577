// The bat heart carried from target to target, the jumping heart that
// leaps out once its fog lifts, and the cage heart broken by the sparks of
// removed evil stones.
#include <gtest/gtest.h>

#include "game/map/load/fog.h"
#include "game/map/load/map_load.h"
#include "game/objects/level/hearts/moving_hearts.h"
#include "hearts_fixture.h"

namespace {

using hearts_test::HeartsTest;
using Map::cBatHeart;
using Map::cCageHeart;
using Map::cJumpingHeart;

std::string BatKeys(int stagesMax) {
  return "stagesMax=" + std::to_string(stagesMax) +
         "\ntarget1X=700\ntarget1Y=400\ntarget2X=700\ntarget2Y=600\n"
         "target3X=300\ntarget3Y=600\ntarget4X=300\ntarget4Y=200\n";
}

class BatHeartTest : public HeartsTest {
 protected:
  cBatHeart* LoadBat(int stagesMax) {
    return Load<cBatHeart>(Heart("Heart1", "BatHeart", BatKeys(stagesMax)), "Heart1");
  }
  // One order and its worker's arrival; true when the bats came (a flight
  // follows), false when the worker took the heart.
  bool Send(cBatHeart& bat) {
    EXPECT_TRUE(Order(bat));
    Arrive(bat);
    return bat.state == cBatHeart::kBatsArriving;
  }
};

TEST_F(BatHeartTest, FliesStagesMaxTimesAtMostFourBeforeAWorkerTakesIt) {
  const struct { int stagesMax, flights; } cases[] = {{0, 0}, {3, 3}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stagesMax);
    map_->Teardown();
    cBatHeart* bat = LoadBat(c.stagesMax);
    const int32_t id = bat->GetId();
    int flights = 0;
    while (Send(*bat)) {
      ++flights;
      ASSERT_LE(flights, 4);
      // Landed and the bats gone, it takes orders again once the bringer's
      // work is over.
      ASSERT_GE(StepUntil([&] {
                  return bat->state == cBatHeart::kResting &&
                         bat->operation.state == Game::PersonOperation::kIdle;
                }),
                0);
      EXPECT_EQ(bat->stage, flights);
      EXPECT_EQ(bat->GetLayer(), 4);
    }
    EXPECT_EQ(flights, c.flights);
    const int32_t taker = FirstWorker(*bat);
    EXPECT_EQ(Worker(taker).goods, GetNameId("heart"));
    EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 300);
    // Still at work when the heart left, the taker is sent home with it.
    EXPECT_TRUE(Worker(taker).sentHome);
  }
}

TEST_F(BatHeartTest, TheBatsComeThenTheHeartFliesOnACurveToItsTargetAlreadyBlocked) {
  cBatHeart* bat = LoadBat(2);
  ASSERT_TRUE(Send(*bat));
  EXPECT_EQ(bat->GetLayer(), 6);
  EXPECT_TRUE(bat->finished);
  EXPECT_FALSE(bat->RequestOperation(true));
  ASSERT_EQ(StepUntil([&] { return bat->state == cBatHeart::kFlying; }), 500);
  // The obstacle left its start and stands at the target from the start.
  ASSERT_EQ(finder.marks.size(), 2u);
  EXPECT_FALSE(finder.marks[0].set);
  EXPECT_TRUE(finder.marks[1].set);
  EXPECT_EQ(finder.marks[1].from.x, 690);
  EXPECT_EQ(finder.marks[1].to.x, 710);
  // Half-way the curve from (500, 400) to (700, 400) is 50 px up.
  Step(1525);
  EXPECT_NEAR(bat->GetX(), 600.0f, 2.0f);
  EXPECT_NEAR(bat->GetY(), 350.0f, 1.0f);
  EXPECT_NEAR(bat->effects[1]->GetPosition().y, 350.0f, 1.0f);
  ASSERT_EQ(StepUntil([&] { return bat->state == cBatHeart::kLanded; }), 1475);
  EXPECT_EQ(bat->GetIntPosition().x, 700);
  EXPECT_EQ(bat->GetIntPosition().y, 400);
  EXPECT_EQ(bat->stage, 1);
}

TEST_F(BatHeartTest, EachMapFileStartsItsOwnBats) {
  cBatHeart* fromIni = LoadBat(3);
  cBatHeart* fromBin = LoadRecord<cBatHeart>(Record(*fromIni));
  EXPECT_EQ(Record(*fromBin), Record(*fromIni));
  EXPECT_EQ(fromBin->stagesMax, 3);
  EXPECT_EQ(fromBin->targets[3].y, 200);
  EXPECT_STREQ(fromIni->effects[1]->GetName(), "HeartBats");
  EXPECT_STREQ(fromBin->effects[1]->GetName(), "WitchBatsExplosion");
  for (cBatHeart* bat : {fromIni, fromBin}) {
    EXPECT_STREQ(bat->effects[0]->GetName(), "Heart");
    EXPECT_NE(bat->effects[0]->GetState(), 0);
  }
}

// A heart whose bats never report their end stayed finished and could never
// be ordered again.
TEST_F(BatHeartTest, WithoutItsBatsEffectTheLandingEndsAtOnce) {
  cBatHeart* bat = LoadBat(1);
  bat->effects[1].reset();
  ASSERT_TRUE(Send(*bat));
  ASSERT_EQ(StepUntil([&] { return bat->state == cBatHeart::kLanded; }), 3500);
  Step(25);
  EXPECT_EQ(bat->state, cBatHeart::kResting);
  EXPECT_FALSE(bat->finished);
}

// The order was answered as accepted whatever became of the operation.
TEST_F(BatHeartTest, AnOrderWhoseOperationCannotStartIsRefused) {
  cBatHeart* bat = LoadBat(1);
  DestroyResourceStore();
  store = nullptr;
  EXPECT_EQ(bat->EvaluateOrder(true), 1);
  EXPECT_EQ(bat->operation.state, Game::PersonOperation::kIdle);
}

class JumpingHeartTest : public HeartsTest {
 protected:
  void SetUp() override {
    HeartsTest::SetUp();
    CreateMapFactoryAndFog(1);
  }
  void TearDown() override {
    DestroyMapFactoryAndFog();
    HeartsTest::TearDown();
  }
  // The whole map under fog.
  static void FogEverything() {
    std::vector<uint8_t> bytes;
    BinWriter writer;
    for (int32_t i = 0; i < Map::cFog::kFileBytes / 4; ++i) writer.WriteFloat(1.0f);
    bytes = writer.Bytes();
    BinReader reader;
    reader.Assign(bytes.data(), bytes.size());
    GetFog()->LoadFromStream(0, &reader);
  }
  cJumpingHeart* LoadJumper() {
    return Load<cJumpingHeart>(Heart("Heart1", "JumpingHeart", "targetPosX=600\ntargetPosY=500\n"),
                               "Heart1");
  }
};

TEST_F(JumpingHeartTest, OnceUnfoggedItJumpsGrowingToItsTargetAndFadesAwayWhenTaken) {
  Map::cFog* fog = GetFog();
  ASSERT_NE(fog, nullptr);
  FogEverything();
  cJumpingHeart* jumper = LoadJumper();
  Step(3000);
  EXPECT_EQ(jumper->state, cJumpingHeart::kHidden);
  EXPECT_FALSE(jumper->IsWorkerOperation());
  EXPECT_TRUE(DrawnVertices([&] { map_->Draw(); }).empty());

  fog->RevealEllipse(true, {500, 400}, 60, 60);
  Step(25);
  EXPECT_EQ(StepUntil([&] { return jumper->state == cJumpingHeart::kJumping; }), 2000);
  // Half-way through the jump it is drawn at half its size.
  Step(500);
  const std::vector<sVertexXYZDST2> half = DrawnVertices([&] { map_->Draw(); });
  ASSERT_EQ(half.size(), 4u);
  EXPECT_NEAR(half[1].x - half[0].x, 8.0f, 0.5f);
  ASSERT_EQ(StepUntil([&] { return jumper->state == cJumpingHeart::kLanded; }), 500);
  EXPECT_EQ(jumper->GetIntPosition().x, 600);
  EXPECT_EQ(jumper->GetIntPosition().y, 500);
  EXPECT_EQ(jumper->GetLayer(), 3);
  EXPECT_TRUE(jumper->HasFlag(Map::kFlagClickable));

  ASSERT_TRUE(Order(*jumper));
  const int32_t taker = FirstWorker(*jumper);
  Arrive(*jumper);
  EXPECT_EQ(Worker(taker).goods, GetNameId("heart"));
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"ResourceCollecting"});
  EXPECT_EQ(effects[0].durationMs, 1000);
  ASSERT_GE(StepUntil([&] { return !Events(kEventHeartPicked).empty(); }), 0);
  EXPECT_TRUE(Worker(taker).sentHome);
  EXPECT_EQ(Events(kEventHeartPicked)[0].x, 600);
  const int32_t id = jumper->GetId();
  // The fade's first step is the step the heart was taken in.
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 975);
  EXPECT_EQ(Events(kEventHeartPicked).size(), 1u);
}

TEST_F(JumpingHeartTest, UnderFogForGoodItNeverShowsNorTakesAnOrder) {
  FogEverything();
  cJumpingHeart* jumper = LoadJumper();
  Step(10000);
  EXPECT_EQ(jumper->state, cJumpingHeart::kHidden);
  EXPECT_FALSE(jumper->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(Order(*jumper));
}

class CageHeartTest : public HeartsTest {
 protected:
  cCageHeart* LoadCage() { return Load<cCageHeart>(Heart("Cage1", "CageHeart"), "Cage1"); }
  // An evil stone at (x, y) is removed (event 27) or ordered (event 107).
  void StoneEvent(int id, int x = 100, int y = 100, const char* type = "evilstone") {
    GameEvent event(id);
    event.type = GetNameId(type);
    event.subType = GetNameId(type);
    event.x = x;
    event.y = y;
    SendGameEvent(event);
  }
  int Count(const char* name) const {
    int n = 0;
    for (const auto& effect : effects) n += effect.name == name;
    return n;
  }
};

TEST_F(CageHeartTest, EachSparkDealsOneBlowAndTheSecondOpensTheCage) {
  cCageHeart* cage = LoadCage();
  StoneEvent(kEventActionCompleted, 100, 100, "mossstone");
  Step(3000);
  EXPECT_EQ(cage->state, cCageHeart::kClosed);

  StoneEvent(kEventActionCompleted, 100, 100);
  ASSERT_EQ(Count("CageMagicSparkle"), 1);
  EXPECT_EQ(effects[0].durationMs, 2000);
  EXPECT_EQ(effects[0].layer, 5);
  Step(1000);
  ASSERT_EQ(StepUntil([&] { return cage->state == cCageHeart::kFirstBlow; }), 1000);
  EXPECT_EQ(Count("CageMagicExplosion"), 1);
  EXPECT_EQ(StepUntil([&] { return cage->state == cCageHeart::kCracked; }), 200);
  Step(3000);
  EXPECT_EQ(cage->state, cCageHeart::kCracked);

  StoneEvent(kEventActionCompleted, 900, 100);
  ASSERT_EQ(StepUntil([&] { return cage->state == cCageHeart::kSecondBlow; }), 2000);
  EXPECT_EQ(Count("CageMagicExplosion"), 2);
  ASSERT_EQ(StepUntil([&] { return cage->state == cCageHeart::kOpen; }), 200);
  EXPECT_EQ(cage->GetCurrentAnimation(), 4);
  EXPECT_NE(cage->effects[0]->GetState(), 0);

  ASSERT_TRUE(Order(*cage));
  const int32_t taker = FirstWorker(*cage);
  Arrive(*cage);
  EXPECT_EQ(cage->state, cCageHeart::kTaking);
  EXPECT_EQ(Worker(taker).goods, GetNameId("heart"));
  EXPECT_EQ(StepUntil([&] { return cage->state == cCageHeart::kEmpty; }), 300);
  EXPECT_EQ(cage->GetCurrentAnimation(), 6);
  EXPECT_TRUE(cage->finished);
  ASSERT_GE(StepUntil([&] { return Worker(taker).sentHome; }), 0);
  EXPECT_TRUE(Own(kEventHeartCageOpened).empty());
}

TEST_F(CageHeartTest, TheSparkFliesFromTheStoneToTheCageFoundByIdEachStep) {
  cCageHeart* cage = LoadCage();
  StoneEvent(kEventActionCompleted, 100, 200);
  Map::cObject* spark = map_->FindById(cage->sparkId);
  ASSERT_NE(spark, nullptr);
  Step(1000);
  // Half-way: 0.25 of the stone, 0.5 of (100, 200), 0.25 of the cage.
  EXPECT_EQ(spark->GetIntPosition().x, 200);
  EXPECT_EQ(spark->GetIntPosition().y, 250);
  // The spark ends itself early: the cage forgets it and goes on.
  map_->DeleteWithChildren(*spark);
  Step(25);
  EXPECT_EQ(cage->sparkId, -1);
  EXPECT_EQ(StepUntil([&] { return cage->state == cCageHeart::kFirstBlow; }), 975);
}

// A stone removed while a spark flies restarts the flight; the blow the
// first spark owed falls once the cage is cracked, so that two stones
// always open it.
TEST_F(CageHeartTest, ASecondSparkWhileTheFirstFliesRestartsTheFlightAndStillOpensTheCage) {
  cCageHeart* cage = LoadCage();
  StoneEvent(kEventActionCompleted, 100, 100);
  Step(1500);
  StoneEvent(kEventActionCompleted, 900, 100);
  Step(1000);
  EXPECT_EQ(cage->state, cCageHeart::kClosed);
  ASSERT_EQ(StepUntil([&] { return cage->state == cCageHeart::kFirstBlow; }), 1000);
  EXPECT_GE(StepUntil([&] { return cage->state == cCageHeart::kOpen; }), 0);
}

TEST_F(CageHeartTest, WorkersHackAtTheClosedCageUntilTwoEvilStonesAreOrdered) {
  cCageHeart* cage = LoadCage();
  cage->FindChildBySubType("x");  // no children: hiding them must not fault
  ASSERT_TRUE(Order(*cage));
  EXPECT_EQ(cage->operation.kind, kOperationRepair);
  EXPECT_EQ(cage->operation.workAnimation, 9);
  Arrive(*cage);
  EXPECT_EQ(cage->state, cCageHeart::kClosed);
  ASSERT_GE(StepUntil([&] { return !Own(kEventHeartCageOpened).empty(); }), 0);
  EXPECT_EQ(cage->state, cCageHeart::kClosed);
  Step(50);

  StoneEvent(kEventWorkOrdered);
  EXPECT_FALSE(cage->finished);
  StoneEvent(kEventWorkOrdered);
  EXPECT_TRUE(cage->finished);
  EXPECT_FALSE(Order(*cage));
}

}  // namespace
