// Moving creatures and butterflies: what each activity factor lets a
// creature do, how long a walk lasts and how fast it goes (also where the
// data would divide by zero), which slot faces a target, the butterfly's two
// draws per flight, the hiding slot, and saving at the home point.
#include "game/objects/creatures/moving_creature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "creatures_fixture.h"
#include "game/map/load/object_factory.h"
#include "game/rules/bin_stream.h"

namespace {

using creatures_test::CreaturesTest;
using Map::cMovingButterfly;
using Map::cMovingCreature;
using Map::FPointXY;

// Builds one map.ini section with its home point at 400,300. Idle and action spells of 100 to 300
// ms fit many changes into a short run. `more` goes last and must hold whole key=value lines.
std::string Animal(const std::string& tag, const std::string& subType, const std::string& more) {
  return "[" + tag + "]\ntype=creature\nsubType=" + subType +
         "\nx=400\ny=300\narealXS=120\narealYS=40\nidlePeriodMin=100\nidlePeriodMax=300\n"
         "actionPeriodMin=100\nactionPeriodMax=300\n" +
         more;
}

// A creature whose every target is the one the test sets.
struct Aimed : cMovingCreature {
  FPointXY target;
  // Replaces the drawn target, so the distance, period and pace of a walk can be worked out by
  // hand.
  FPointXY GetRandomTarget() override { return target; }
  using cMovingCreature::StartWalk;
};

// Factors below 2, negative ones included, leave only idling; 2 adds the action and 3 adds
// walking. Each case runs 2000 steps of 25 ms, 50 seconds, and collects the slots that were shown.
TEST_F(CreaturesTest, TheActivityFactorDecidesWhatACreatureDoes) {
  struct Case {
    int factor;
    bool acts, walks;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, false, false}, Case{-3, false, false},
                        Case{2, true, false}, Case{3, true, true}}) {
    SCOPED_TRACE(c.factor);
    LoadMap(Animal("Fox", "moving",
                   "anim0=walk\nanim1=act\nanim2=walk\nanim3=walk\nanim4=walk\nanim5=walk\n"
                   "anim6=walk\nactivityFactor=" +
                       std::to_string(c.factor) + "\n"));
    auto* fox = Tagged<cMovingCreature>("Fox");
    ASSERT_NE(fox, nullptr);
    EXPECT_FALSE(fox->HasFlag(Map::kFlagClickable));
    std::set<int> slots;
    for (int i = 0; i < 2000; ++i) {
      Step();
      slots.insert(fox->GetCurrentAnimation());
      // Always inside its area.
      ASSERT_LE(std::fabs(fox->GetX() - 400.0f), 120.0f);
      ASSERT_LE(std::fabs(fox->GetY() - 300.0f), 40.0f);
    }
    EXPECT_TRUE(slots.count(0));
    EXPECT_EQ(slots.count(1) == 1, c.acts);
    // Idle and action account for slots 0 and 1, so a third slot in the set can only come from a
    // walk.
    EXPECT_EQ(slots.size() > 2, c.walks);
    map_->Teardown();
  }
}

TEST_F(CreaturesTest, AWalkEndsAtTheEndOfALoopAndTakesExactlyThatLong) {
  struct Case {
    const char* look;       // the rightward slot
    float targetDx;         // from the creature, rightwards
    float speed;            // as loaded
    int32_t period;         // of the walk
    float pixelsPerSecond;  // its pace
  };
  // At 30 pixels a second, 100 pixels take 3333 ms. With the 500 ms stride that is rounded up to
  // seven whole loops, 3500 ms, and the pace drops to 100 / 3.5 = 28.57, so the walk still ends at
  // the target. Speeds of 0 and -4 give the same results as 30. Walking 0.01 pixels would take a
  // third of a millisecond, which becomes period 0 and pace 0.
  for (const Case& c : {Case{"", 100.0f, 30.0f, 3333, 100.0f / 3.333f},
                        Case{"stride", 100.0f, 30.0f, 3500, 100.0f / 3.5f},
                        Case{"stride", 100.0f, 0.0f, 3500, 100.0f / 3.5f},
                        Case{"", 100.0f, -4.0f, 3333, 100.0f / 3.333f},
                        Case{"", 0.01f, 30.0f, 0, 0.0f}, Case{"stride", 0.0f, 30.0f, 0, 0.0f}}) {
    SCOPED_TRACE(std::string(c.look) + " " + std::to_string(c.targetDx));
    Aimed fox;
    const std::string look = *c.look ? std::string("anim4=") + c.look + "\n" : "";
    WriteIni("fox.ini", Animal("Fox", "moving", look + "speed=" + std::to_string(c.speed) + "\n"));
    ASSERT_TRUE(fox.LoadFromIni("fox.ini", "Fox"));
    fox.AfterLoad();
    fox.target = {400.0f + c.targetDx, 300.0f};
    fox.StartWalk();
    EXPECT_EQ(fox.ActionTimer().period, c.period);
    EXPECT_NEAR(fox.Velocity().x, c.pixelsPerSecond, 0.01f);
    EXPECT_EQ(fox.Velocity().y, 0.0f);
    // A target at the creature's own place means zero distance over zero time, which as a float
    // division would give NaN.
    EXPECT_FALSE(std::isnan(fox.Velocity().x));
    if (c.period > 0) {
      // The step that ends the walk chooses the next spell instead of
      // walking: the creature stops within one step of the target.
      for (int t = 0; t < c.period; t += 25) fox.Animate(25);
      // For 3333 ms the loop takes 134 steps and the last does not move, so 133 steps cover about
      // 99.75 pixels: 0.25 short, where one step is 0.75. For 3500 ms the gap is one full step,
      // and the extra 0.01 absorbs float rounding.
      EXPECT_NEAR(fox.GetX(), 400.0f + c.targetDx, c.pixelsPerSecond * 0.025f + 0.01f);
    }
  }
}

TEST_F(CreaturesTest, TheSlotFacesTheTargetAndLeftwardSlotsAreMirrored) {
  struct Case {
    float dx, dy;  // target minus position (screen y down)
    int creature;
    bool creatureFlip;
    int butterfly;
    bool butterflyFlip;
  };
  // Slots 2 to 6 run from straight up, through sideways at 4, to straight down; a target to the
  // left uses the same slot mirrored. The butterfly has 0 for up and sideways and 1 for downward.
  // So -50,5 still counts as sideways, and 9,-50 as straight up.
  for (const Case& c : {Case{9, -50, 2, false, 0, false}, Case{-50, 5, 4, true, 0, true},
                        Case{-10, 0, 4, true, 0, true}, Case{0, 30, 6, false, 1, false},
                        Case{30, -30, 3, false, 0, false}, Case{-30, -30, 3, true, 0, true},
                        Case{30, 30, 5, false, 1, false}, Case{-30, 30, 5, true, 1, true},
                        Case{40, 0, 4, false, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    cMovingCreature creature;
    cMovingButterfly butterfly;
    for (cMovingCreature* animal : {&creature, static_cast<cMovingCreature*>(&butterfly)})
      animal->SetPosition(100.0f, 100.0f);
    // The call returns the slot and also sets the flip, so IsFlipX has to be read after it.
    EXPECT_EQ(creature.GetMoveAnimation({100.0f + c.dx, 100.0f + c.dy}), c.creature);
    EXPECT_EQ(creature.IsFlipX(), c.creatureFlip);
    EXPECT_EQ(butterfly.GetMoveAnimation({100.0f + c.dx, 100.0f + c.dy}), c.butterfly);
    EXPECT_EQ(butterfly.IsFlipX(), c.butterflyFlip);
  }
}

// How many draws of the logic stream lead from one state to the other (-1:
// more than 20).
int DrawsBetween(int32_t from, int32_t to) {
  auto state = static_cast<uint32_t>(from);
  for (int n = 0; n <= 20; ++n) {
    if (static_cast<int32_t>(state) == to) return n;
    // One draw of the stream. Both constants have to match the generator behind Random, or the
    // draws can no longer be counted.
    state = state * 214013u + 2531011u;
  }
  return -1;
}

TEST_F(CreaturesTest, AButterflyFliesAtOnceAndDrawsTwiceForEveryFlight) {
  LoadMap(Animal("Wing", "butterfly", "anim0=walk\nanim1=act\nactivityFactor=1\n"));
  auto* wing = Tagged<cMovingButterfly>("Wing");
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(wing->ActionTimer().period, 1);
  int flights = 0;
  for (int i = 0; i < 600; ++i) {
    const int32_t before = Random::LogicState();
    // Read before the step: the timer will complete in it if at most 25 ms are left.
    const bool arrives = wing->ActionTimer().period - wing->ActionTimer().current <= 25;
    Step();
    const int draws = DrawsBetween(before, Random::LogicState());
    EXPECT_EQ(draws, arrives ? 2 : 0) << i;
    flights += arrives;
    EXPECT_TRUE(wing->GetCurrentAnimation() == 0 || wing->GetCurrentAnimation() == 1);
  }
  // Guards against a run in which no flight ended and the draw check only compared zeros.
  EXPECT_GT(flights, 5);
}

TEST_F(CreaturesTest, TheHidingSlotHidesACreatureOncePlayedOut) {
  LoadMap(Animal("Fox", "moving", "anim0=walk\nanim9=hide\nactivityFactor=0\n"));
  auto* fox = Tagged<cMovingCreature>("Fox");
  ASSERT_NE(fox, nullptr);
  // Past the first idle spell, into a long one.
  fox->idlePeriodMin = fox->idlePeriodMax = 60000;
  Steps(20);
  EXPECT_FALSE(fox->IsHidden());
  // Idling would put slot 0 back at the end of a spell; the 60-second spell leaves the hiding look
  // time to play out.
  fox->SetCurrentAnimation(Map::cMovingCreature::kSlotHide, false);
  EXPECT_TRUE(StepUntil([&] { return fox->IsHidden(); }, 20));
  EXPECT_GE(fox->GetAnimation(9).GetPeriod(), 200);
}

TEST_F(CreaturesTest, ACreatureIsSavedAtItsHomePoint) {
  LoadMap(Animal("Fox", "moving",
                 "anim0=walk\nanim2=walk\nanim3=walk\nanim4=walk\nanim5=walk\nanim6=walk\n"
                 "activityFactor=9\nscale=0\nspeed=0\n"));
  auto* fox = Tagged<cMovingCreature>("Fox");
  ASSERT_NE(fox, nullptr);
  EXPECT_FLOAT_EQ(fox->scale, 1.0f);
  EXPECT_FLOAT_EQ(fox->speed, 30.0f);
  // It has to be away from home first, or saving the current position would pass as well.
  ASSERT_TRUE(StepUntil([&] { return fox->GetX() != 400.0f || fox->GetY() != 300.0f; }, 400));
  BinWriter first;
  fox->SaveBinary(first);
  first.WriteString("");
  // Saving moves the live creature back home; it does not just write the home point.
  EXPECT_EQ(fox->GetX(), 400.0f);
  EXPECT_EQ(fox->GetY(), 300.0f);
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  MapObjectList made;
  ASSERT_TRUE(GetObjectFactory()->CreateFromStream(reader, made, {0, 0}));
  EXPECT_EQ(made[0]->GetIntPosition(), (IntPair{400, 300}));
  BinWriter second;
  made[0]->SaveBinary(second);
  second.WriteString("");
  EXPECT_EQ(first.Bytes(), second.Bytes());

  fox->SaveToIni("saved.ini");
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  const std::string saved = testing_support::ReadFile("saved.ini");
  // Dropping the cache makes the reload read the file on disk instead of sections still held in
  // memory.
  ClearIniCache();
  map_->Teardown();
  LoadMapObjectFromIni("saved.ini", "Fox");
  map_->LinkAll();
  Tagged<cMovingCreature>("Fox")->SaveToIni("again.ini");
  ASSERT_GT(SaveIniIfLoaded("again.ini"), 0u);
  EXPECT_EQ(testing_support::ReadFile("again.ini"), saved);
  EXPECT_NE(saved.find("\nx=400\r\ny=300\r\n"), std::string::npos);
}

}  // namespace
