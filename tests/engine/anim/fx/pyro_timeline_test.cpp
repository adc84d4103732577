// When an effect is over by its file's timing: the start delay, the
// shortest run, the emission up to its end or the stop, the longest life;
// the same step whatever the particle kit draws for its particles.
#include "engine/anim/fx/pyro_timeline.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/fx/simple_pyro.h"
#include "fx_fixture.h"

namespace {

using FxManager::cPyroTimeline;
using FxManager::cSimplePyro;

// Four particles at once whose lives the kit draws between 0.5 and 3 s.
constexpr char kRanged[] =
    "[effect]\n[emitter Ranged]\nduration = 0\nburst = 4\nlife = 0.5, 3\nsize = 8\n"
    "sprite = square 8\n";

class PyroTimeline : public fx_test::FxFixture {
 protected:
  void SetUp() override {
    FxFixture::SetUp();
    Put("data/fx/ranged.pyro", kRanged);
    Put("data/fx/pyroeffects.ini",
        std::string(fx_test::kRegistry) + "[Ranged]\nname=data/fx/ranged.pyro\n");
    BuildRegistry();
  }
};

TEST_F(PyroTimeline, TheEndComesFromTheFilesTiming) {
  const struct {
    const char* name;
    int32_t stopAt;  // ms after the start; -1: never stopped
    int64_t end;
  } cases[] = {
      // A burst of 1 s lives: the shortest run of 2 s holds it longer.
      {"Puff", -1, 2000},
      // An endless stream never ends until stopped; then its last particle
      // lives 1 s more, and never less than the shortest run.
      {"a", -1, cPyroTimeline::kNever},
      {"a", 500, 2000},
      {"a", 1500, 2500},
      // The start delay of 500 ms comes first; a stop before it ends the
      // emission at the delay.
      {"Delayed", 100, 2500},
      {"Delayed", 2000, 3000},
      // The longest of the drawn lives.
      {"Ranged", -1, 3000},
      // No file: the shortest run.
      {"c", -1, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " stopped at " << c.stopAt);
    cSimplePyro pyro(c.name);
    cPyroTimeline timeline;
    EXPECT_TRUE(timeline.IsOver(&pyro));  // never started
    timeline.Start();
    for (int32_t t = 0; t < 4000; t += 25) {
      if (t == c.stopAt) timeline.Stop();
      timeline.Advance(25);
    }
    EXPECT_EQ(timeline.EndMs(&pyro), c.end);
    EXPECT_EQ(timeline.IsOver(&pyro), c.end <= 4000);
  }
  // Without an effect nothing is waited for.
  cPyroTimeline started;
  started.Start();
  EXPECT_EQ(started.EndMs(nullptr), 0);
  EXPECT_TRUE(started.IsOver(nullptr));
}

// The kit's own end follows the lives it drew; the timeline's does not.
TEST_F(PyroTimeline, TheEndIsTheSameStepWhateverTheKitDraws) {
  std::set<int> kitEnds, timelineEnds;
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    GetPyroKitLibrary()->SetSeed(seed);
    cSimplePyro pyro("Ranged");
    cPyroTimeline timeline;
    pyro.Start();
    timeline.Start();
    int kitEnd = -1, timelineEnd = -1;
    for (int step = 1; step <= 200 && (kitEnd < 0 || timelineEnd < 0); ++step) {
      pyro.Update(25.0f);
      timeline.Advance(25);
      if (kitEnd < 0 && pyro.IsFinished(true)) kitEnd = step;
      if (timelineEnd < 0 && timeline.IsOver(&pyro)) timelineEnd = step;
    }
    kitEnds.insert(kitEnd);
    timelineEnds.insert(timelineEnd);
  }
  EXPECT_GT(kitEnds.size(), 1u);
  EXPECT_EQ(timelineEnds, std::set<int>{3000 / 25});
}

// A stop before the start or a second stop changes nothing; a reset forgets
// the run.
TEST_F(PyroTimeline, StopsCountOnceAndOnlyWhileRunning) {
  cSimplePyro pyro("a");
  cPyroTimeline timeline;
  timeline.Stop();
  EXPECT_FALSE(timeline.IsStopped());
  timeline.Advance(1000);
  EXPECT_EQ(timeline.RunMs(), -1);
  timeline.Start();
  timeline.Advance(1000);
  timeline.Stop();
  timeline.Advance(1000);
  timeline.Stop();
  EXPECT_EQ(timeline.StopMs(), 1000);
  EXPECT_EQ(timeline.EndMs(&pyro), 2000);
  EXPECT_TRUE(timeline.IsOver(&pyro));
  timeline.Reset();
  EXPECT_FALSE(timeline.IsRunning());
  EXPECT_TRUE(timeline.IsOver(&pyro));
}

}  // namespace
