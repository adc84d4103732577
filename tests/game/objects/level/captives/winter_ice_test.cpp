// The winter ice: blow, crack, blow, broken, each look played before the
// next order is taken; the heart order (event 99 only once it started, the
// bearers carrying the heart), its flight on one curve from the approach
// point, "IceGirlAppear" and event 45 with the fog; the glints' pauses from
// the logged stream, the same in a replay.
#include "game/objects/level/captives/winter_ice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captives_fixture.h"
#include "engine/anim/fx/bezier_pyro.h"

namespace {

using Map::cWinterIce;

// Looks "walk" (400 ms) but the blows' and the spell's (glow, 200 ms); the
// approach point 60 left of and 40 below the ice; blows of 1000 ms for 1 Ore,
// the heart 3000 ms for 1 Gold.
const char kWinterIceLevelIni[] =
    "[Ice]\ntype=WinterIce\nsubType=WinterIce\nx=400\ny=300\nlayer=2\nisFogArea=1\n"
    "fogAreaRadius=100\nsupportsAmount=1\nsupportX=-60\nsupportY=40\nanim0=walk\nanim1=glow\n"
    "anim2=walk\nanim3=glow\nanim4=walk\nanim5=glow\nanim6=walk\n"
    "Person_Repair_Time=1000\nPerson_Repair_Time_Ore=1\n"
    "Person_Get_Resource_Time=3000\nPerson_Get_Resource_Time_Gold=1\n";

class WinterIceTest : public captives_test::CaptivesTest {
 protected:
  void SetUp() override {
    CaptivesTest::SetUp();
    Write("map.ini", kWinterIceLevelIni);
    ice = Load<cWinterIce>("", "Ice");
    ASSERT_NE(ice, nullptr);
  }
  // One blow ordered and worked: the ms from the arrival to the look of
  // the blow and to the next state.
  std::pair<int32_t, int32_t> Blow() {
    EXPECT_TRUE(Order(*ice));
    Arrive(*ice);
    const int32_t state = ice->iceState;
    const int32_t hit = StepUntil([&] { return ice->iceState == state + 1; }, 2000);
    const int32_t next = StepUntil([&] { return ice->iceState == state + 2; }, 2000);
    Step(1000);  // the work ends
    return {hit, next};
  }
  cWinterIce* ice = nullptr;
};

TEST_F(WinterIceTest, TwoBlowsBreakTheIceThenTheHeartFliesInAndTheSpellBreaks) {
  EXPECT_TRUE(ice->IsWorkerOperation());
  EXPECT_FALSE(ice->TakesWorkersTogether());
  EXPECT_EQ(Blow(), (std::pair<int32_t, int32_t>{600, 200}));
  EXPECT_EQ(ice->iceState, cWinterIce::kCracked);
  EXPECT_EQ(ice->GetCurrentAnimation(), cWinterIce::kCracked);
  EXPECT_EQ(Blow(), (std::pair<int32_t, int32_t>{600, 200}));
  ASSERT_EQ(ice->iceState, cWinterIce::kBroken);
  EXPECT_EQ(EffectNames(), (std::vector<std::string>{"IceExplode1", "IceExplode2"}));
  EXPECT_EQ(effects[0].layer, 3);
  EXPECT_TRUE(Events(kEventWinterIceReacts).empty());

  // The heart: its bearers carry it, go together, and 99 goes out.
  EXPECT_TRUE(ice->TakesWorkersTogether());
  const int32_t gold = store->amounts[kResourceGold];
  ASSERT_TRUE(Order(*ice));
  EXPECT_EQ(store->amounts[kResourceGold], gold - 1);
  ASSERT_EQ(Events(kEventWinterIceReacts).size(), 1u);
  ASSERT_EQ(ice->operation.workers.Count(), 1);
  EXPECT_EQ(workers.people[ice->operation.workers.At(0)].goods, GetNameId("heart"));
  Arrive(*ice);
  auto* heart = dynamic_cast<FxManager::cBezierPyro*>(ice->effects[1].get());
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(StepUntil([&] { return heart->IsFlying(); }, 3000), 1400);
  // One curve from the approach point, raised by 50 over half its way.
  ASSERT_EQ(heart->Path().size(), 2u);
  EXPECT_EQ(heart->Path()[0].x, 340.0f);
  EXPECT_EQ(heart->Path()[0].y, 340.0f);
  EXPECT_EQ(heart->Path()[1].controlX, 370.0f);
  EXPECT_EQ(heart->Path()[1].controlY, 270.0f);
  EXPECT_EQ(heart->Path()[1].x, 400.0f);
  EXPECT_EQ(heart->Path()[1].y, 300.0f);
  EXPECT_EQ(heart->GetDuration(), 2000);
  EXPECT_EQ(StepUntil([&] { return EffectNames().size() == 3; }, 3000), 2000);
  EXPECT_EQ(effects[2].name, "IceGirlAppear");
  EXPECT_EQ(effects[2].layer, 52);
  EXPECT_EQ(StepUntil([&] { return !Events(kEventWinterIceBroke).empty(); }, 3000), 1900);
  EXPECT_EQ(ice->iceState, cWinterIce::kSpellBreaking);
  EXPECT_EQ(effects.back().name, "SunShine");
  EXPECT_EQ(Events(kEventFogRevealed).size(), 1u);
  EXPECT_EQ(StepUntil([&] { return ice->iceState == cWinterIce::kFree; }, 1000), 200);
  Step(4000);
  EXPECT_FALSE(Order(*ice));
  EXPECT_EQ(Events(kEventWinterIceBroke).size(), 1u);
}

TEST_F(WinterIceTest, TheHeartIsAnnouncedOnlyWhenItsOperationStarted) {
  struct Case {
    int gold;
    bool busy;
    int answer;
  };
  for (const Case& c : {Case{5, false, 0}, Case{0, false, 1}, Case{5, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.gold) + (c.busy ? " busy" : ""));
    cWinterIce* broken = Load<cWinterIce>("", "Ice");
    broken->iceState = cWinterIce::kBroken;
    store->amounts[kResourceGold] = c.gold;
    if (c.busy) broken->operation.Request(kOperationRepair, 100, {});
    journal->events.clear();
    EXPECT_EQ(broken->EvaluateOrder(true), c.answer);
    EXPECT_EQ(Events(kEventWinterIceReacts).size(), c.answer == 0 ? 1u : 0u);
    map_->Remove(broken->GetId());
  }
}

TEST_F(WinterIceTest, TheIceGlintsAfterLoggedPausesAndAReplayKeepsThem) {
  // Alone on the map: the replay draws only its own pauses.
  map_->Remove(ice->GetId());
  const auto run = [&] {
    Random::Init(5);
    cWinterIce* waiting = Load<cWinterIce>("", "Ice");
    std::vector<int32_t> toggles;
    bool on = waiting->shimmerOn;
    for (int32_t t = 25; t <= 15000; t += 25) {
      Step(25);
      if (waiting->shimmerOn != on) {
        on = waiting->shimmerOn;
        toggles.push_back(t);
      }
    }
    map_->Remove(waiting->GetId());
    return toggles;
  };
  const std::vector<int32_t> first = run();
  EXPECT_EQ(first, run());
  ASSERT_GE(first.size(), 4u);
  EXPECT_GE(first[0], 1000);
  EXPECT_LE(first[0], 4000);
  for (size_t i = 1; i < first.size(); ++i) {
    const int32_t lasted = first[i] - first[i - 1];
    if (i % 2 == 1) {
      EXPECT_EQ(lasted, 400) << "a glint plays the look once";
    } else {
      EXPECT_GE(lasted, 2000);
      EXPECT_LE(lasted, 3025);
    }
  }
}

}  // namespace
