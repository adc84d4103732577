// The rain drums: one order starts the ritual once; its timeline of events
// 96, 94 (once, 10,500 ms in) and 95, the darkness's alpha through it, the
// drums and berry bushes lifted above the darkness until it ends, and the
// drummer's sequence with its idle periods from the logged stream.
#include "game/objects/level/drums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/gathering/gathering_fixture.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/game_sounds.h"

namespace {

using Map::cDrums;

// The drummer's looks all "walk" (400 ms a period); a ritual for 2 Food.
const char kDrumsLevelIni[] =
    "[Drums]\ntype=drums\nsubType=drums\nx=400\ny=300\nlayer=3\nanim0=walk\nanim1=walk\n"
    "anim2=walk\nanim3=walk\nanim4=walk\nPerson_Repair_Time=20000\nPerson_Repair_Time_Food=2\n";

class DrumsTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    journal.emplace(
        std::initializer_list<int>{kEventDrumsSounded, kEventDrumsSecondPhase, kEventDrummerBurns});
    Write("map.ini", kDrumsLevelIni);
    drums = Load<cDrums>("", "Drums");
    ASSERT_NE(drums, nullptr);
  }
  cDrums* drums = nullptr;
};

TEST_F(DrumsTest, TheRitualDarkensRainsOnceAndBrightensWithTheBerriesAboveTheDarkness) {
  map_test::TestObject* berry = Add(50, 100, 100, 7);
  berry->SetType("berry");
  map_test::TestObject* other = Add(51, 120, 100, 7);
  EXPECT_EQ(drums->DarknessAlpha(), -1);
  ASSERT_TRUE(Order(*drums));
  Arrive(*drums);
  ASSERT_EQ(journal->Ids(), std::vector<int>{kEventDrummerBurns});
  EXPECT_EQ(drums->GetLayer(), cDrums::kLiftedLayer);
  EXPECT_EQ(berry->GetLayer(), cDrums::kLiftedLayer);
  EXPECT_EQ(other->GetLayer(), 7);
  EXPECT_FALSE(Order(*drums)) << "the ritual happens once";

  // (ms since the start, the darkness's alpha then)
  const std::pair<int32_t, int32_t> darkness[] = {{3000, 50},   {6000, 100}, {10000, 100},
                                                  {10500, 100}, {12500, 50}, {14000, -1}};
  int32_t now = 0;
  int32_t rain = -1, over = -1;
  for (const auto& [at, alpha] : darkness) {
    while (now < at) {
      Step(25);
      now += 25;
      if (rain < 0 && !Events(kEventDrumsSounded).empty()) rain = now;
      if (over < 0 && !Events(kEventDrumsSecondPhase).empty()) over = now;
    }
    EXPECT_EQ(drums->DarknessAlpha(), alpha) << at;
  }
  EXPECT_EQ(rain, 10500);
  EXPECT_EQ(over, 11000);
  EXPECT_EQ(EffectNames().at(1), "Rain");
  EXPECT_EQ(effects.at(1).layer, cDrums::kRainLayer);
  EXPECT_EQ(drums->GetLayer(), 0);
  EXPECT_EQ(berry->GetLayer(), 0) << "berries return to layer 0 wherever they stood";
  Step(20000);
  EXPECT_EQ(Events(kEventDrumsSounded).size(), 1u);
  EXPECT_EQ(drums->ritualState, cDrums::kOver);
}

TEST_F(DrumsTest, TheDrummerStartsBeatsFourTimesStrikesThenIdlesBetweenBeats) {
  EXPECT_EQ(drums->drumPhase, cDrums::kIdle);
  const int32_t period = drums->GetAnimation(0).GetPeriod();
  ASSERT_GT(period, 0);
  ASSERT_TRUE(Order(*drums));
  Arrive(*drums);
  struct Beat {
    int32_t phase;
    int32_t periods;
  };
  const Beat sequence[] = {{cDrums::kStart, 1}, {cDrums::kRitual, 4}, {cDrums::kFinalBlow, 1}};
  for (const Beat& beat : sequence) {
    EXPECT_EQ(drums->drumPhase, beat.phase);
    EXPECT_EQ(drums->GetCurrentAnimation(), beat.phase);
    EXPECT_EQ(drums->drumTimer.period, beat.periods * period);
    Step(beat.periods * period);
  }
  EXPECT_EQ(EffectNames().at(0), "HeadHit");
  EXPECT_EQ(effects.at(0).durationMs, -1);
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(drums->drumPhase, cDrums::kIdle);
    EXPECT_GE(drums->drumTimer.period, 6 * period);
    EXPECT_LE(drums->drumTimer.period, 10 * period);
    Step(drums->drumTimer.period);
    EXPECT_EQ(drums->drumPhase, cDrums::kBeat);
    Step(period);
  }
}

// The developers' key "1" places the rain sound point, where the rain's
// sound then pans; the base keys still move the support points.
TEST_F(DrumsTest, KeyOnePlacesTheRainSoundPointWhereTheRainSounds) {
  Write("data/obstacles/sounds.ini", "[drums]\nsound0=drumming\nsound1=rain\n");
  Write("map.ini", std::string(kDrumsLevelIni) +
                       "[Drums2]\ntype=drums\nsubType=drums\nx=400\ny=300\n" +
                       "anim0=walk\nPerson_Repair_Time=20000\n");
  cDrums* placed = Load<cDrums>("", "Drums2");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->rainSoundPoint, (IntPair{0, 0}));
  placed->OnEditorKey({900, 40}, '2');
  EXPECT_EQ(placed->rainSoundPoint, (IntPair{0, 0}));
  placed->OnEditorKey({900, 40}, cDrums::kEditorKeyRainSound);
  EXPECT_EQ(placed->rainSoundPoint, (IntPair{900, 40}));
  placed->OnEditorKey({420, 330}, 'p');
  EXPECT_EQ(placed->GetSupportOffset(1), (IntPair{20, 30}));
  EXPECT_EQ(placed->rainSoundPoint, (IntPair{900, 40}));

  RecordingGameSoundOutput sounds;
  ASSERT_TRUE(Order(*placed));
  Arrive(*placed);
  // The sound set plays what was started in the step after.
  Step(cDrums::kDarkeningMs + 25);
  std::vector<RecordingGameSoundOutput::Played> rain;
  for (const auto& played : sounds.played)
    if (played.name == "rain") rain.push_back(played);
  ASSERT_EQ(rain.size(), 1u);
  EXPECT_EQ(rain[0].pan, GetSoundPan(900));
}

}  // namespace
