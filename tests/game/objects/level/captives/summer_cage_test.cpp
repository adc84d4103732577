// The summer cage: the totems' falls drop the side of their x, once each;
// only with both sides down is the cage offered; the opening 580 ms after
// the first blow with its effects, fog and one event 42; the captive's idle
// rhythm from the logged stream, the same in a replay.
#include "game/objects/level/captives/summer_cage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captives_fixture.h"

namespace {

using Map::cSummerCage;

// The cage at x 400; idles "walk" (400 ms) and "glow" (200 ms); the opening
// layer "walk"; an axe work of 2000 ms for 2 Ore.
const char kSummerCageLevelIni[] =
    "[Cage]\ntype=SummerCage\nsubType=SummerCage\nx=400\ny=300\nlayer=4\nisFogArea=1\n"
    "fogAreaRadius=100\nanim0=walk\nanim1=walk\nanim2=walk\nanim3=glow\nanim4=walk\n"
    "anim5=walk\nanim6=walk\nanim7=walk\nanim8=walk\n"
    "Person_Repair_Time=2000\nPerson_Repair_Time_Ore=2\n";

class SummerCageTest : public captives_test::CaptivesTest {
 protected:
  void SetUp() override {
    CaptivesTest::SetUp();
    Write("map.ini", kSummerCageLevelIni);
    cage = Load<cSummerCage>("", "Cage");
    ASSERT_NE(cage, nullptr);
  }
  static void TotemFalls(int x) {
    GameEvent fallen(kEventEvilRootDestroyed);
    fallen.x = x;
    fallen.y = 300;
    SendGameEvent(fallen);
  }
  cSummerCage* cage = nullptr;
};

TEST_F(SummerCageTest, ATotemDropsTheRootsOfItsSideOnceAndBothMakeTheCageClickable) {
  struct Case {
    int totemX;
    bool left;
  };
  // A totem at the cage's very x counts right. Each case has a cage of its
  // own.
  map_->Remove(cage->GetId());
  for (const Case& c : {Case{399, true}, Case{400, false}, Case{401, false}, Case{-5000, true}}) {
    SCOPED_TRACE(c.totemX);
    cSummerCage* fresh = Load<cSummerCage>("", "Cage");
    TotemFalls(c.totemX);
    EXPECT_EQ(fresh->leftDown, c.left);
    EXPECT_EQ(fresh->rightDown, !c.left);
    map_->Remove(fresh->GetId());
  }
  effects.clear();
  cage = Load<cSummerCage>("", "Cage");

  TotemFalls(200);
  EXPECT_TRUE(cage->leftDown);
  EXPECT_FALSE(cage->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(Order(*cage)) << "one side still holds";
  // The roots fade out over 500 ms.
  Step(250);
  EXPECT_NEAR(cage->leftFade.Alpha(), 127, 2);
  Step(250);
  EXPECT_FALSE(cage->leftFade.IsRunning());
  EXPECT_EQ(cage->leftFade.Alpha(), 0);

  // A second fall on the same side (a third totem) changes nothing.
  TotemFalls(100);
  EXPECT_FALSE(cage->leftFade.IsRunning());
  EXPECT_EQ(cage->state, cSummerCage::kClosed);
  TotemFalls(600);
  EXPECT_EQ(cage->state, cSummerCage::kFreed);
  EXPECT_TRUE(cage->HasFlag(Map::kFlagClickable));
  ASSERT_EQ(EffectNames(), (std::vector<std::string>{"CageHit", "CageHit"}));
  EXPECT_EQ(effects[0].layer, 5);
  EXPECT_EQ(effects[0].point, (IntPair{400, 300}));
}

TEST_F(SummerCageTest, TheFirstBlowOpensTheCage580msLaterOnceAndForAll) {
  TotemFalls(100);
  TotemFalls(700);
  effects.clear();
  const int32_t ore = store->amounts[kResourceOre];
  ASSERT_TRUE(Order(*cage));
  EXPECT_EQ(store->amounts[kResourceOre], ore - 2);
  Arrive(*cage);
  EXPECT_EQ(StepUntil([&] { return cage->state == cSummerCage::kOpening; }, 2000), 600);
  EXPECT_EQ(Events(kEventCageOpened).size(), 1u);
  EXPECT_EQ(Events(kEventCageOpened)[0].objectId, cage->GetId());
  EXPECT_EQ(Events(kEventFogRevealed).size(), 1u);
  ASSERT_EQ(EffectNames(), (std::vector<std::string>{"SunShine", "CageExplosion"}));
  EXPECT_EQ(effects[0].layer, 52);
  EXPECT_EQ(effects[1].layer, 5);
  EXPECT_EQ(cage->GetCurrentAnimation(), cSummerCage::kAnimOpening);
  EXPECT_FALSE(cage->IsWorkerOperation());

  // Open once the opening's layer (400 ms) has played.
  EXPECT_EQ(StepUntil([&] { return cage->state == cSummerCage::kOpen; }, 1000), 400);
  EXPECT_EQ(cage->GetCurrentAnimation(), cSummerCage::kAnimOpen);
  // Later totems and the end of the work change nothing; no second order.
  TotemFalls(100);
  TotemFalls(700);
  Step(3000);
  EXPECT_FALSE(Order(*cage));
  EXPECT_EQ(cage->state, cSummerCage::kOpen);
  EXPECT_EQ(Events(kEventCageOpened).size(), 1u);
}

TEST_F(SummerCageTest, TheDrawnLayersFollowTheState) {
  SpreadSlots(*cage);
  using Slots = std::vector<std::pair<int, int>>;
  EXPECT_EQ(DrawnSlots(*cage), (Slots{{0, 255}, {1, 255}, {2, 255}, {6, 255}, {5, 255}}));
  TotemFalls(100);
  Step(250);
  const Slots fading = DrawnSlots(*cage);
  ASSERT_EQ(fading.size(), 5u);
  EXPECT_EQ(fading[3], (std::pair<int, int>{6, 255}));
  EXPECT_EQ(fading[4].first, 5);
  EXPECT_NEAR(fading[4].second, 127, 3);
  TotemFalls(700);
  Step(500);
  EXPECT_EQ(DrawnSlots(*cage).size(), 3u) << "both sides gone";
  cage->Open();
  EXPECT_EQ(DrawnSlots(*cage), (Slots{{0, 255}, {4, 255}, {7, 255}}));
}

TEST_F(SummerCageTest, TheCaptiveIdlesFromTheLoggedStreamAndAReplayKeepsItsRhythm) {
  // Alone on the map: the replay draws only its own pauses.
  map_->Remove(cage->GetId());
  const auto run = [&] {
    Random::Init(11);
    cSummerCage* replay = Load<cSummerCage>("", "Cage");
    const int32_t before = Random::LogicState();
    auto switches = SlotSwitches(*replay, 12000);
    EXPECT_NE(Random::LogicState(), before) << "the pauses draw from the logic stream";
    map_->Remove(replay->GetId());
    return switches;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
  // One to four plays of the first idle (400 ms), then one of the second
  // (200 ms), and again.
  ASSERT_GE(first.size(), 4u);
  int32_t since = 0;
  for (const auto& [at, slot] : first) {
    const int32_t lasted = at - since;
    since = at;
    if (slot == cSummerCage::kAnimIdleVariant) {
      EXPECT_TRUE(lasted % 400 == 0 && lasted >= 400 && lasted <= 1600) << lasted;
    } else {
      EXPECT_EQ(slot, cSummerCage::kAnimIdle);
      EXPECT_EQ(lasted, 200);
    }
  }
}

}  // namespace
