// Props, evil stones and stone men: the prop's build with its cross-fade
// and the flicker of its glow on the logged stream, the evil stone's fade
// over its spring and the fog revealed after its removal by subType, and
// the stone man frozen until 580 ms after a worker arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/name_id.h"
#include "game/objects/stones/prop.h"
#include "game/objects/stones/stone_and_spring.h"
#include "game/objects/stones/stone_man.h"
#include "game/rules/random.h"
#include "stones_fixture.h"

namespace {

using Map::cProp;
using Map::cStoneAndSpring;
using Map::cStoneMan;
using stones_test::StonesTest;

// Gives the state that one draw leaves behind, so a test can tell how many draws were made. The
// sum is done unsigned, where overflow wraps around; in signed arithmetic it would be undefined.
// State 1 gives 214013 + 2531011 = 2745024.
int32_t NextLogicState(int32_t state) {
  return static_cast<int32_t>(static_cast<uint32_t>(state) * 214013u + 2531011u);
}

class PropTest : public StonesTest {
 protected:
  // Animation 0 is the broken look, 1 the built one and 2 the glow drawn over it; the obstacle
  // keys let the build be seen to clear the way.
  cProp* LoadProp() {
    return Load<cProp>(Section("Prop1", "prop", "fence",
                               "anim0=walk\nanim1=walk\nanim2=glow\nisObstacle=1\n"
                               "obstacleXS=10\nobstacleYS=10\n"),
                       "Prop1");
  }
};

TEST_F(PropTest, OneBuildWhateverTheWorkersTheFadeThenTheBuiltProp) {
  for (int32_t workers : {1, 2}) {
    SCOPED_TRACE(workers);
    // Each round needs the full 20 food and an empty journal, since the checks below count from
    // there.
    Fresh();
    cProp* prop = LoadProp();
    EXPECT_TRUE(prop->IsObstacle());
    EXPECT_TRUE(prop->IsBroken());
    prop->workersNeeded = workers;
    ASSERT_TRUE(OrderAndArrive(*prop));
    // The cost is taken once for the order, not per worker: 18 food is left with one worker and
    // with two.
    EXPECT_EQ(store->amounts[kResourceFood], 20 - 2);
    // Every arrival shows the work; only the first starts the build.
    ASSERT_EQ(Events(kEventProgressWorkStarted).size(), static_cast<size_t>(workers));
    EXPECT_EQ(Events(kEventProgressWorkStarted)[0].value1, 700);
    EXPECT_EQ(Events(kEventProgressWorkStarted)[0].type, 0);
    // One dust effect per arrival, lasting as long as the 700 ms of work and placed one layer
    // above the prop.
    EXPECT_EQ(EffectNames(), std::vector<std::string>(workers, "RepairDust_big"));
    EXPECT_EQ(effects[0].durationMs, 700);
    EXPECT_EQ(effects[0].layer, prop->GetLayer() + 1);
    EXPECT_EQ(prop->stage, cProp::kBuilding);
    EXPECT_TRUE(Events(kEventActionCompleted).empty());

    // 36 off the broken look every 100 ms; the built look shows through.
    Step(200);
    // Two fade steps have passed: 255 - 72 = 183 for the broken look, and the remaining 72 for the
    // built look.
    EXPECT_EQ(prop->fadeAlpha, 255 - 2 * 36);
    EXPECT_EQ(DrawnAlphas(*prop), (std::vector<uint32_t>{183, 72}));

    ASSERT_NE(StepUntil([&] { return prop->stage == cProp::kBuilt; }, 1000), -1);
    ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
    EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, prop->GetId());
    EXPECT_EQ(Events(kEventActionCompleted)[0].tag, GetNameId("Prop1"));
    EXPECT_FALSE(prop->IsObstacle());
    EXPECT_TRUE(prop->finished);
    EXPECT_EQ(prop->GetCurrentAnimation(), 1);
    EXPECT_FALSE(Order(*prop));
    // Much longer than the 700 ms of work, so a second completion from another worker would have
    // shown up by now.
    Step(3000);
    EXPECT_EQ(prop->stage, cProp::kBuilt);
    EXPECT_EQ(Events(kEventActionCompleted).size(), 1u);
    // The built look whole, the glow over it.
    const std::vector<uint32_t> alphas = DrawnAlphas(*prop);
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_EQ(alphas[0], 255u);
    // The glow keeps flickering, so its alpha is compared with the prop's present value and not
    // with a fixed number.
    EXPECT_EQ(alphas[1], static_cast<uint32_t>(prop->GlowAlpha()));
  }
}

// The glow must draw from the logic stream in a fixed pattern: two draws when it flickers, none
// otherwise. An extra draw would shift the random values of everything that draws after it and
// break a replay.
TEST_F(PropTest, TheGlowFlickersOnTwoLoggedDrawsAStepAndReplaysAlike) {
  const auto run = [&] {
    map_->Teardown();
    // Seeding comes before loading, so draws made during the load or the build are repeated in the
    // second run too.
    Random::Init(11);
    cProp* prop = LoadProp();
    EXPECT_TRUE(OrderAndArrive(*prop));
    EXPECT_NE(StepUntil([&] { return prop->stage == cProp::kBuilt; }, 1000), -1);
    std::vector<int32_t> glow;
    int flickers = 0;
    for (int i = 0; i < 400; ++i) {
      // State, step and alpha are noted before the 25 ms step, since a flicker is recognised only
      // by comparing them afterwards.
      const int32_t state = Random::LogicState();
      const int32_t step = prop->fadeStep, alpha = prop->fadeAlpha;
      Step(25);
      // Once the prop is built, the fade fields drive the glow. A change in either marks a
      // flicker; if neither changes, the stream must stand exactly where it was.
      if (prop->fadeStep != step || prop->fadeAlpha != alpha) {
        ++flickers;
        EXPECT_EQ(Random::LogicState(), NextLogicState(NextLogicState(state)));
        EXPECT_GE(prop->fadeTimer.period, 200);
        EXPECT_LE(prop->fadeTimer.period, 500);
      } else {
        EXPECT_EQ(Random::LogicState(), state);
      }
      glow.push_back(prop->GlowAlpha());
      EXPECT_GE(prop->GlowAlpha(), 0);
      EXPECT_LE(prop->GlowAlpha(), 255);
    }
    // 400 steps of 25 ms make 10000 ms, and at the longest period of 500 ms that still holds 20
    // flickers.
    EXPECT_GE(flickers, 20);
    return glow;
  };
  const std::vector<int32_t> first = run();
  EXPECT_EQ(run(), first);
  // The glow swings between its bright and its dim band.
  bool bright = false, dim = false;
  // Both flags are gathered over the whole run: one sample of 245 or more and one below 200 are
  // enough.
  for (int32_t alpha : first) bright |= alpha >= 245, dim |= alpha < 200;
  EXPECT_TRUE(bright);
  EXPECT_TRUE(dim);
}

TEST_F(StonesTest, EvilStonesFadeOverTheirSpringAndRevealTheFogByTheirKind) {
  struct Case {
    const char* subType;
    bool evilEffect;
    int32_t revealAfterMs;
  };
  for (const Case& c : {Case{"evilstone", true, 2300}, Case{"mossstone", false, 1}}) {
    SCOPED_TRACE(c.subType);
    Fresh();
    // The fog radius of 60 set here comes back as value1 of the fog event at the end; effname
    // names the effect of the spring.
    auto* stone = Load<cStoneAndSpring>(
        Section("Stone1", "evilstone", c.subType,
                "anim0=walk\nanim1=walk\nisObstacle=1\nobstacleXS=10\nobstacleYS=10\n"
                "isFogArea=1\nfogAreaRadius=60\neffname=Spring\n"),
        "Stone1");
    EXPECT_TRUE(stone->IsBroken());
    EXPECT_EQ(stone->revealDelay, c.revealAfterMs);
    ASSERT_TRUE(stone->effects[0]);
    EXPECT_STREQ(stone->effects[0]->GetName(), "Spring");
    // Slot 0 holds the spring for both kinds, while slot 1 is filled for the evilstone subType
    // alone and must be empty for the other.
    EXPECT_EQ(static_cast<bool>(stone->effects[1]), c.evilEffect);
    if (c.evilEffect) {
      EXPECT_STREQ(stone->effects[1]->GetName(), "EvilStone");
      EXPECT_EQ(stone->effects[1]->GetState(), FxManager::cSimplePyro::kRunning);
    }

    ASSERT_TRUE(OrderAndArrive(*stone));
    ASSERT_EQ(Events(kEventProgressWorkStarted).size(), 1u);
    // The work event carries the subType's name id as its type, where a prop sends 0.
    EXPECT_EQ(Events(kEventProgressWorkStarted)[0].type, GetNameId(c.subType));
    EXPECT_EQ(Events(kEventProgressWorkStarted)[0].objectId, stone->GetId());
    EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_small"});
    if (c.evilEffect) {
      // The evil effect stops when the work starts, not when the stone is gone.
      EXPECT_NE(stone->effects[1]->GetState(), FxManager::cSimplePyro::kRunning);
    }
    Step(200);
    EXPECT_STREQ(stone->GetCantStartHint(), "#OBJECT_HINT_REPAIR");
    // The spring under the fading stone.
    EXPECT_EQ(DrawnAlphas(*stone), (std::vector<uint32_t>{72, 183}));

    ASSERT_NE(StepUntil([&] { return !Events(kEventActionCompleted).empty(); }, 1000), -1);
    EXPECT_FALSE(stone->IsBroken());
    EXPECT_FALSE(stone->IsObstacle());
    EXPECT_FALSE(stone->HasFlag(Map::kFlagClickable));
    EXPECT_FALSE(stone->OnSelect(0));
    EXPECT_TRUE(stone->finished);
    EXPECT_EQ(stone->GetCurrentAnimation(), 0);
    EXPECT_EQ(stone->effects[0]->GetState(), FxManager::cSimplePyro::kRunning);
    EXPECT_EQ(DrawnAlphas(*stone), (std::vector<uint32_t>{255}));
    // The wait begins at the completion event, so the evil stone's fog must open between 2275 and
    // 2325 ms after it.
    const int32_t revealed = StepUntil([&] { return !Events(kEventFogRevealed).empty(); }, 5000);
    EXPECT_GE(revealed, c.revealAfterMs - 25);
    EXPECT_LE(revealed, c.revealAfterMs + 25);
    EXPECT_EQ(Events(kEventFogRevealed)[0].value1, 60);
  }
}

TEST_F(StonesTest, AStoneManStandsFrozenUntil580MsAfterTheArrivalThenBreaks) {
  auto* man = Load<cStoneMan>(Section("Man1", "stoneman", "man",
                                      "anim0=walk\nanim1=glow\n"
                                      "Person_Repair_Time=2000\n"),
                              "Man1");
  // Time passing without a worker must not move the animation on from frame 0.
  Step(500);
  EXPECT_EQ(man->GetAnimation(0).GetCurrentFrame(), 0);
  ASSERT_TRUE(OrderAndArrive(*man));
  // The break hangs on its own delay after the arrival, not on the 2000 ms of work, so it comes
  // long before the workers are done.
  const int32_t broke = StepUntil([&] { return !Events(kEventActionCompleted).empty(); }, 2000);
  EXPECT_GE(broke, 575);
  EXPECT_LE(broke, 600);
  EXPECT_EQ(man->GetAnimation(0).GetCurrentFrame(), 0);
  const GameEvent done = Events(kEventActionCompleted)[0];
  // The event names the stone man by tag only and leaves the object id at -1, unlike the prop's,
  // so a listener has to match the tag.
  EXPECT_EQ(done.objectId, -1);
  EXPECT_EQ(done.tag, GetNameId("Man1"));
  EXPECT_EQ(done.value1, 1);
  EXPECT_EQ(man->state, cStoneMan::kBroken);
  EXPECT_TRUE(man->finished);
  EXPECT_FALSE(Order(*man));
  // The break plays its period, then the broken statue shows; the workers
  // work on.
  Step(200);
  EXPECT_EQ(man->GetCurrentAnimation(), 0);
  EXPECT_EQ(man->GetAnimation(0).GetCurrentFrame(), 2);
  Step(200);
  EXPECT_EQ(man->GetCurrentAnimation(), 1);
  // About 1000 of the 2000 ms have passed. The statue is already broken, yet the operation must
  // run to its end, and that end must not post a second completion.
  EXPECT_EQ(man->operation.state, Game::PersonOperation::kWorking);
  EXPECT_NE(StepUntil([&] { return man->operation.state == Game::PersonOperation::kIdle; }), -1);
  EXPECT_EQ(Events(kEventActionCompleted).size(), 1u);
}

}  // namespace
