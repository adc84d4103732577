// The giant's script: the walk in under footstep shakes, the dialog, the
// one blow on the bridge at the blow frame's time, the frozen pause and the
// walk off 400 pixels along his way; entries from any side and strikes of
// any length end. The tentacles leave once the fog over them clears.
#include "game/objects/level/giant/giant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/rules/game_event_ids.h"
#include "giant_fixture.h"

namespace {

using giant_test::GiantTest;
using Map::cGiant_10lvl;

std::string GiantIni(int entryX, int entryY) {
  return "[Giant]\ntype=giant_10lvl\nsubType=giant\nx=500\ny=300\nanim0=walk\nanim1=walk\n"
         "anim2=walk\nanim3=walk\nanimDelta2x=" +
         std::to_string(entryX) + "\nanimDelta2y=" + std::to_string(entryY) + "\n";
}

class GiantScriptTest : public giant_test::GiantTest {
 protected:
  // The walks loop 8 frames over 800 ms, the club rises over 600 ms, the
  // strike has 24 frames over `strikeMs` (1200: the blow, frame 19, at
  // 950 ms).
  cGiant_10lvl* LoadGiant(int entryX, int entryY, int32_t strikeMs = 1200) {
    cGiant_10lvl* giant = Load<cGiant_10lvl>(GiantIni(entryX, entryY), "Giant");
    Shape(*giant, cGiant_10lvl::kAnimStrike, strikeMs, 24);
    Shape(*giant, cGiant_10lvl::kAnimRaise, 600, 4);
    Shape(*giant, cGiant_10lvl::kAnimWalkIn, 800, 8);
    Shape(*giant, cGiant_10lvl::kAnimWalkAway, 800, 8);
    return giant;
  }
  void SetUp() override {
    GiantTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventOpenDialog, kEventGiantHitBridge});
  }
  // Steps until the giant is gone, noting the time of each new shake and
  // of each event, and the state the giant is in at each step.
  struct Run {
    std::vector<int32_t> shakes;
    std::vector<int32_t> stateStarts[7];
    int32_t goneAt = -1;
  };
  Run RunScript(cGiant_10lvl* giant, int32_t limit = 30000) {
    Run run;
    int32_t last = -1;
    int32_t previousAmplitude = 0;
    for (int32_t t = 25; t <= limit; t += 25) {
      Step(25);
      if (map_->ShakeAmplitude() == 3 && previousAmplitude != 3) run.shakes.push_back(t);
      previousAmplitude = map_->ShakeAmplitude();
      if (map_->FindById(1) == nullptr) {
        run.goneAt = t;
        break;
      }
      if (giant->state != last) run.stateStarts[giant->state].push_back(t);
      last = giant->state;
    }
    return run;
  }
};

TEST_F(GiantScriptTest, HeWalksInStrikesOnceAtTheBlowFramePausesAndWalksOff) {
  cGiant_10lvl* giant = LoadGiant(440, -110);
  ASSERT_NE(giant, nullptr);
  EXPECT_FALSE(giant->HasFlag(Map::kFlagClickable));
  EXPECT_EQ(giant->GetAnimationDelta(cGiant_10lvl::kAnimWalkIn), (IntPair{440, -110}));
  const Run run = RunScript(giant);
  ASSERT_GT(run.goneAt, 0) << "he leaves the map";

  // The walk in: about 220 steps, the offset shrinking to nothing.
  ASSERT_EQ(run.stateStarts[cGiant_10lvl::kRaising].size(), 1u);
  const int32_t raised = run.stateStarts[cGiant_10lvl::kRaising][0];
  EXPECT_NEAR(raised / 25, 220, 1);
  // Shakes 300 ms after each walk starts, then every half loop (400 ms),
  // none while he stands.
  const int32_t walkOff = run.stateStarts[cGiant_10lvl::kWalkingAway].at(0);
  std::vector<int32_t> walkIn, standing, away;
  for (int32_t t : run.shakes) (t < raised ? walkIn : t < walkOff ? standing : away).push_back(t);
  ASSERT_GE(walkIn.size(), 3u);
  EXPECT_EQ(walkIn[0], 300);
  for (size_t i = 1; i < walkIn.size(); ++i) EXPECT_EQ(walkIn[i] - walkIn[i - 1], 400);
  EXPECT_TRUE(standing.empty());
  ASSERT_GE(away.size(), 2u);
  EXPECT_EQ(away[0] - walkOff, 300 - 25);
  EXPECT_EQ(away[1] - away[0], 400);

  // The dialog as the strike starts; the blow 950 ms into the strike proper
  // (which starts 50 ms later); the pause of 3000 ms frozen.
  const std::vector<GameEvent> dialogs = Events(kEventOpenDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].value1, 101);
  ASSERT_EQ(Events(kEventGiantHitBridge).size(), 1u);
  const int32_t striking = run.stateStarts[cGiant_10lvl::kStriking].at(0);
  const int32_t pause = run.stateStarts[cGiant_10lvl::kPause].at(0);
  EXPECT_EQ(run.stateStarts[cGiant_10lvl::kStrikeStart].at(0), raised + 600);
  EXPECT_EQ(striking, raised + 650);
  EXPECT_EQ(pause - striking, 1200 - 50);
  EXPECT_EQ(walkOff - pause, 3000);
}

TEST_F(GiantScriptTest, TheBlowComesAtItsFrameIntoTheStrike) {
  cGiant_10lvl* giant = LoadGiant(22, 0);
  int32_t striking = -1, blow = -1;
  for (int32_t t = 25; t < 10000 && blow < 0; t += 25) {
    Step(25);
    if (giant->state == cGiant_10lvl::kStriking && striking < 0) striking = t;
    if (!Events(kEventGiantHitBridge).empty()) blow = t;
  }
  ASSERT_GT(striking, 0);
  // Frame 19 of 24 over 1200 ms: 950 ms.
  EXPECT_EQ(blow - striking, 950);
}

TEST_F(GiantScriptTest, EntriesFromAnySideAndStrikesOfAnyLengthEndCleanly) {
  struct Case {
    int x, y;
    int32_t strikeMs;
    int32_t maxMs;
  };
  const Case cases[] = {
      {0, 0, 1200, 6000},       // no walk at all
      {-300, 40, 1200, 12000},  // from the left: the walk-off goes left
      {0, 250, 1200, 12000},    // from below
      {300, 0, 100, 20000},     // the blow (79 ms) lies past the strike (50 ms)
      {300, 0, 0, 20000},       // a strike without length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                 std::to_string(c.strikeMs));
    journal->events.clear();
    map_->Teardown();
    cGiant_10lvl* giant = LoadGiant(c.x, c.y, c.strikeMs);
    const int32_t id = giant->GetId();
    int32_t gone = -1;
    for (int32_t t = 25; t <= c.maxMs; t += 25) {
      Step(25);
      if (!map_->FindById(id)) {
        gone = t;
        break;
      }
    }
    EXPECT_GT(gone, 0) << "he leaves the map";
    EXPECT_EQ(Events(kEventGiantHitBridge).size(), 1u) << "the bridge always breaks, once";
    EXPECT_EQ(Events(kEventOpenDialog).size(), 1u);
  }
}

TEST_F(GiantTest, TentaclesLeaveOnceTheFogOverThemClearsAndStayFadedOut) {
  CreateMapFactoryAndFog(0);
  CreateMapFactoryAndFog(1);
  Map::cFog* fog = GetFog();
  ASSERT_NE(fog, nullptr);
  fog->Fill(255);
  auto* hidden = Load<Map::cTentacles>(
      "[T1]\ntype=tentacles\nx=200\ny=200\nanim0=walk\nanim1=glow\n"
      "[T2]\ntype=tentacles\nx=700\ny=500\nanim0=walk\nanim1=glow\n",
      "T1");
  auto* uncovered = Load<Map::cTentacles>("", "T2");
  Step(500);
  EXPECT_EQ(hidden->GetCurrentAnimation(), Map::cTentacles::kAnimWaiting);
  EXPECT_EQ(uncovered->GetCurrentAnimation(), Map::cTentacles::kAnimWaiting);
  fog->RevealEllipse(true, {700, 500}, 80, 80);
  Step(25);
  EXPECT_EQ(uncovered->GetCurrentAnimation(), Map::cTentacles::kAnimLeaving);
  // They fade with their leaving look and stay faded once it has ended.
  Step(1000);
  EXPECT_EQ(hidden->GetCurrentAnimation(), Map::cTentacles::kAnimWaiting)
      << "never uncovered, they wait all level";
  EXPECT_TRUE(uncovered->GetAnimation(Map::cTentacles::kAnimLeaving).IsFinished());
  EXPECT_NE(map_->FindById(uncovered->GetId()), nullptr);
  DestroyMapFactoryAndFog();
}

}  // namespace
