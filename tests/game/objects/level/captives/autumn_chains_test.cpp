// The autumn chains and rocks: a rock takes one order and sends only its
// position; any rock left of the deer frees the left chain (at its x, the
// right), once; a chain falls for its look's length, then fades over
// 2000 ms; the feeding with berries, "DeerEats", and event 43 after the fed
// look, once; the chains' draw order.
#include "game/objects/level/captives/autumn_chains.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captives_fixture.h"

namespace {

using Map::cAutumnChains;
using Map::cAutumnRock;

// The deer at x 500 (looks "walk", 400 ms; the left chain falls over
// "glow", 200 ms); a rock at x 300 smashed in 1000 ms for 1 Ore (its
// crumbling "walk"); the feeding 1500 ms for 2 Food.
const char kAutumnChainsLevelIni[] =
    "[Deer]\ntype=AutumnChains\nsubType=AutumnChains\nx=500\ny=300\nlayer=2\nisFogArea=1\n"
    "fogAreaRadius=100\nanim0=walk\nanim1=walk\nanim2=walk\nanim3=walk\nanim4=walk\n"
    "anim5=walk\nanim6=walk\nanim7=walk\nanim8=walk\nanim9=walk\nanim10=walk\nanim11=glow\n"
    "anim12=walk\nanim13=walk\nanim14=walk\n"
    "Person_Repair_Time=1500\nPerson_Repair_Time_Food=2\n"
    "[Rock]\ntype=AutumnRock\nsubType=AutumnRock\nx=300\ny=310\nanim0=walk\nanim1=walk\n"
    "anim2=walk\nPerson_Repair_Time=1000\nPerson_Repair_Time_Ore=1\n";

class AutumnChainsTest : public captives_test::CaptivesTest {
 protected:
  void SetUp() override {
    CaptivesTest::SetUp();
    Write("map.ini", kAutumnChainsLevelIni);
    deer = Load<cAutumnChains>("", "Deer");
    ASSERT_NE(deer, nullptr);
  }
  static void RockFalls(int x) {
    GameEvent moved(kEventAutumnRockMoved);
    moved.x = x;
    moved.y = 310;
    SendGameEvent(moved);
  }
  cAutumnChains* deer = nullptr;
};

TEST_F(AutumnChainsTest, ARockTakesOneOrderAndCrumblesSendingOnlyItsPosition) {
  cAutumnRock* rock = Load<cAutumnRock>("", "Rock");
  ASSERT_TRUE(Order(*rock));
  EXPECT_FALSE(Order(*rock)) << "ordered once";
  Arrive(*rock);
  EXPECT_EQ(StepUntil([&] { return !Events(kEventAutumnRockMoved).empty(); }, 2000), 600);
  const GameEvent moved = Events(kEventAutumnRockMoved)[0];
  EXPECT_EQ(moved.objectId, -1);
  EXPECT_EQ(moved.tag, 0u);
  EXPECT_EQ(moved.x, 300);
  EXPECT_EQ(moved.y, 310);
  EXPECT_EQ(rock->state, cAutumnRock::kCrumbling);
  EXPECT_EQ(rock->GetCurrentAnimation(), cAutumnRock::kAnimCrumbling);
  EXPECT_EQ(StepUntil([&] { return rock->state == cAutumnRock::kRubble; }, 1000), 400);
  Step(2000);
  EXPECT_FALSE(Order(*rock));
  EXPECT_EQ(Events(kEventAutumnRockMoved).size(), 1u);
  // The rock left of the deer freed the left chain.
  EXPECT_NE(deer->leftState, cAutumnChains::kChainOn);
  EXPECT_EQ(deer->rightState, cAutumnChains::kChainOn);
}

TEST_F(AutumnChainsTest, AChainFallsOnceThenFadesAndBothGoneOfferTheFeeding) {
  struct Case {
    int rockX;
    bool left;
  };
  map_->Remove(deer->GetId());
  for (const Case& c : {Case{499, true}, Case{500, false}, Case{-3000, true}, Case{900, false}}) {
    SCOPED_TRACE(c.rockX);
    cAutumnChains* fresh = Load<cAutumnChains>("", "Deer");
    RockFalls(c.rockX);
    EXPECT_EQ(fresh->leftState, c.left ? cAutumnChains::kFalling : cAutumnChains::kChainOn);
    EXPECT_EQ(fresh->rightState, c.left ? cAutumnChains::kChainOn : cAutumnChains::kFalling);
    map_->Remove(fresh->GetId());
  }
  deer = Load<cAutumnChains>("", "Deer");

  RockFalls(100);
  EXPECT_EQ(deer->GetCurrentAnimation(), cAutumnChains::kAnimIdle);
  // The left chain falls over its look's 200 ms, then fades over 2000 ms.
  EXPECT_EQ(StepUntil([&] { return deer->leftState == cAutumnChains::kFading; }, 1000), 200);
  Step(1000);
  EXPECT_NEAR(deer->leftFade.Alpha(), 127, 3);
  // A second rock on that side plays nothing again.
  RockFalls(200);
  EXPECT_EQ(deer->leftState, cAutumnChains::kFading);
  EXPECT_EQ(StepUntil([&] { return deer->leftState == cAutumnChains::kGone; }, 2000), 1000);
  EXPECT_FALSE(deer->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(Order(*deer));
  RockFalls(800);
  EXPECT_EQ(StepUntil([&] { return deer->state == cAutumnChains::kUnchained; }, 4000), 2400);
  EXPECT_TRUE(deer->HasFlag(Map::kFlagClickable));
  EXPECT_EQ(deer->leftState, cAutumnChains::kGone);
}

TEST_F(AutumnChainsTest, TheFedDeerFreesTheSpiritOnceItsFedLookHasPlayed) {
  RockFalls(100);
  RockFalls(900);
  ASSERT_GE(StepUntil([&] { return deer->state == cAutumnChains::kUnchained; }, 4000), 0);
  effects.clear();
  ASSERT_TRUE(Order(*deer));
  EXPECT_TRUE(deer->TakesWorkersTogether());
  ASSERT_EQ(deer->operation.workers.Count(), 1);
  EXPECT_EQ(workers.people[deer->operation.workers.At(0)].goods, GetNameId("berry"));
  Arrive(*deer);
  EXPECT_EQ(deer->state, cAutumnChains::kFed);
  EXPECT_EQ(deer->GetCurrentAnimation(), cAutumnChains::kAnimEatingStarts);
  EXPECT_EQ(
      StepUntil([&] { return deer->GetCurrentAnimation() == cAutumnChains::kAnimEating; }, 1000),
      400);
  // The deer eats until the feeding is done (1500 ms), then shows its fed
  // look (400 ms); then the spirit.
  EXPECT_EQ(StepUntil([&] { return deer->GetCurrentAnimation() == cAutumnChains::kAnimFed; }, 3000),
            1100);
  EXPECT_TRUE(Events(kEventChainsBroken).empty());
  EXPECT_EQ(StepUntil([&] { return !Events(kEventChainsBroken).empty(); }, 1000), 400);
  EXPECT_EQ(Events(kEventChainsBroken)[0].objectId, deer->GetId());
  EXPECT_EQ(deer->GetCurrentAnimation(), cAutumnChains::kAnimSpirit);
  EXPECT_EQ(EffectNames(), (std::vector<std::string>{"ChainsGirlAppear", "SunShine"}));
  EXPECT_EQ(effects[0].layer, 3);
  EXPECT_EQ(effects[1].layer, 52);
  EXPECT_EQ(Events(kEventFogRevealed).size(), 1u);
  EXPECT_EQ(
      StepUntil([&] { return deer->GetCurrentAnimation() == cAutumnChains::kAnimFree; }, 1000),
      400);
  Step(5000);
  EXPECT_FALSE(Order(*deer));
  EXPECT_EQ(Events(kEventChainsBroken).size(), 1u);
}

TEST_F(AutumnChainsTest, TheChainsDrawUnderAndOverTheDeerInTheirOrder) {
  SpreadSlots(*deer);
  using Slots = std::vector<std::pair<int, int>>;
  deer->idleVariant = false;
  // Chained: the deer, the left chain at rest, the right chain at rest.
  EXPECT_EQ(DrawnSlots(*deer), (Slots{{0, 255}, {10, 255}, {14, 255}, {8, 255}, {13, 255}}));
  deer->idleVariant = true;
  EXPECT_EQ(DrawnSlots(*deer), (Slots{{0, 255}, {10, 255}, {14, 255}, {7, 255}, {12, 255}}));
  // Both falling: the falling chains first, under the deer.
  deer->HitSide(true);
  deer->HitSide(false);
  EXPECT_EQ(DrawnSlots(*deer), (Slots{{11, 255}, {9, 255}, {0, 255}, {14, 255}, {13, 255}}));
  // Fading: the same with the fades' alphas.
  deer->leftState = deer->rightState = cAutumnChains::kFading;
  deer->leftFade.Run(2000, 100.0f, 0.0f);
  deer->rightFade.Run(2000, 60.0f, 0.0f);
  EXPECT_EQ(DrawnSlots(*deer), (Slots{{11, 100}, {9, 60}, {0, 255}, {14, 100}, {13, 60}}));
  deer->leftState = deer->rightState = cAutumnChains::kGone;
  EXPECT_EQ(DrawnSlots(*deer), (Slots{{0, 255}}));
}

}  // namespace
