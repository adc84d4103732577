// Rain and snow: falls and logged pauses, the overlay's fade, the rain's
// sound volume, the defaults of the two files, the developer stints and
// switching off.
#include <gtest/gtest.h>

#include "decor_fixture.h"
#include "engine/anim/fx/simple_pyro.h"
#include "game/objects/decor/weather.h"
#include "game/rules/developer_flags.h"

namespace decor_test {
namespace {

using Fx::cRain;
using Fx::cSnow;
using Fx::cWeather;

class WeatherTest : public DecorTest {
 protected:
  template <class T>
  T* LoadWeather(const char* subType, const std::string& keys) {
    return dynamic_cast<T*>(LoadSections(Section("Weather", "fx", subType, keys), {"Weather"})[0]);
  }
};

// Every pause lies between the bounds (given in either order) and is a
// logged draw; falls last their period.
TEST_F(WeatherTest, PausesAreLoggedDrawsWithinTheirBounds) {
  struct Case {
    const char* subType;
    int start, stop;
    const char* keys;
  };
  const Case cases[] = {
      {"rain", kEventRainStarted, kEventRainStopped,
       "period=2000\nstartPeriodMin=4000\nstartPeriodMax=8000\n"},
      {"rain", kEventRainStarted, kEventRainStopped,
       "period=2000\nstartPeriodMin=8000\nstartPeriodMax=4000\n"},
      {"snow", kEventSnowfallStarted, kEventSnowfallStopped,
       "period=2000\nstartPeriodMin=4000\nstartPeriodMax=8000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    map_->Teardown();
    journal->events.clear();
    GameLogOpen("log.txt");
    GameLogEnable();
    const int before = Occurrences(GameLogText(), "[Random - getPeriod ]");
    cWeather* weather = LoadWeather<cWeather>(c.subType, c.keys);
    ASSERT_NE(weather, nullptr);
    EXPECT_TRUE(weather->IsHidden());
    int32_t last = 0;
    for (int fall = 1; fall <= 4; ++fall) {
      const int32_t pause = MsUntilEvent(c.start, fall, 10000);
      EXPECT_GE(pause, 4000) << fall;
      EXPECT_LE(pause, 8000 + 25) << fall;
      EXPECT_FALSE(weather->IsHidden());
      last = MsUntilEvent(c.stop, fall, 3000);
      EXPECT_NEAR(last, 2000, 25) << fall;
    }
    EXPECT_EQ(Occurrences(GameLogText(), "[Random - getPeriod ]") - before, 5);
    GameLogClose();
  }
}

// A 15000 ms fall with fadePeriod 0.2 darkens over 3000 ms, holds, and
// clears over 3000 ms once it stops; the rain's sound follows the overlay
// from silent to full.
TEST_F(WeatherTest, TheOverlayDarkensHoldsAndClears) {
  auto* rain =
      LoadWeather<cRain>("rain",
                         "period=15000\nfadePeriod=0.2\ndarkOpacity=30\nstartPeriodMin=60000\n"
                         "startPeriodMax=60000\n");
  ASSERT_NE(rain, nullptr);
  rain->StartFall(15000);
  EXPECT_EQ(Count(kEventRainStarted), 1);
  EXPECT_EQ(rain->OverlayAlpha(), 0);
  EXPECT_FLOAT_EQ(rain->SoundVolume(), 0.0f);
  Step(60);
  EXPECT_NEAR(rain->OverlayAlpha(), 15, 1);
  Step(60);
  EXPECT_EQ(rain->OverlayAlpha(), 30);
  EXPECT_FLOAT_EQ(rain->SoundVolume(), 1.0f);
  Step(479);
  EXPECT_EQ(rain->OverlayAlpha(), 30);
  EXPECT_EQ(Count(kEventRainStopped), 0);
  const int32_t stop = MsUntilEvent(kEventRainStopped, 1, 500);
  EXPECT_NE(stop, -1);
  Step(60);
  EXPECT_NEAR(rain->OverlayAlpha(), 15, 1);
  Step(61);
  EXPECT_EQ(rain->OverlayAlpha(), 0);
  EXPECT_FLOAT_EQ(rain->SoundVolume(), 0.0f);

  // Drawn: the screen filled with black at the overlay's alpha.
  rain->darkRamp.value = 20.0f;
  rain->SetHidden(false);
  const auto vertices = DrawnVertices([&] { rain->Draw({map_}); });
  ASSERT_GE(vertices.size(), 4u);
  EXPECT_EQ(vertices.back().diffuse, 0x14000000u);
}

// "fadePeriod" 0 means the class's default in map.ini (0.2, 0.33) but stays
// 0 in map.bin, where the overlay then jumps to its end at once; a
// "darkOpacity" of 0 from map.bin leaves the rain silent, never divided by.
TEST_F(WeatherTest, DefaultsOfTheTwoFiles) {
  cRain* rain = LoadWeather<cRain>("rain", "fadePeriod=0\ndarkOpacity=0\n");
  EXPECT_FLOAT_EQ(rain->fadePeriod, 0.2f);
  EXPECT_EQ(rain->darkOpacity, 30);
  EXPECT_EQ(rain->GetLayer(), cWeather::kLayer);
  map_->Teardown();
  cSnow* snow = LoadWeather<cSnow>("snow", "fadePeriod=0\n");
  EXPECT_FLOAT_EQ(snow->fadePeriod, 0.33f);

  // The same values through map.bin.
  std::vector<uint8_t> record;
  {
    cRain source;
    source.SetType("fx");
    source.SetSubType("rain");
    source.period = 1000;
    source.fadePeriod = 0.0f;
    source.darkOpacity = 40;
    record = Record(source);
  }
  // Cut short, the record still gives layer 80 (the round trip of a
  // damaged record keeps it).
  {
    std::vector<uint8_t> cut(record.begin(), record.begin() + 20);
    BinReader reader;
    reader.Assign(cut.data(), cut.size());
    reader.ReadString();
    reader.ReadString();
    cRain broken;
    EXPECT_FALSE(broken.LoadBinary(reader));
    EXPECT_EQ(broken.GetLayer(), cWeather::kLayer);
  }
  cRain* fromBin = FromRecord<cRain>(record);
  EXPECT_FLOAT_EQ(fromBin->fadePeriod, 0.0f);
  EXPECT_EQ(fromBin->GetLayer(), cWeather::kLayer);
  EXPECT_EQ(Record(*fromBin), record);
  ASSERT_NE(MsUntilEvent(kEventRainStarted, 1, 100), -1);
  Step(1);
  EXPECT_EQ(fromBin->OverlayAlpha(), 40);

  fromBin->darkOpacity = 0;
  fromBin->darkRamp.value = 25.0f;
  EXPECT_FLOAT_EQ(fromBin->SoundVolume(), 0.0f);
  fromBin->darkOpacity = -5;
  EXPECT_FLOAT_EQ(fromBin->SoundVolume(), 0.0f);
  fromBin->darkOpacity = 10;
  EXPECT_FLOAT_EQ(fromBin->SoundVolume(), 1.0f);
}

// With Game_Rain the falls follow each other without pauses: rain in
// 10000 ms stints after a first 10000 ms wait, snow in 100000 ms stints
// from the start. No pause is drawn.
TEST_F(WeatherTest, DeveloperStints) {
  SetDeveloperFlag(Game_Rain, 1);
  const int32_t state = Random::LogicState();
  cRain* rain = LoadWeather<cRain>("rain", "period=3000\nstartPeriodMin=50000\n");
  EXPECT_TRUE(rain->IsHidden());
  EXPECT_EQ(Count(kEventRainStarted), 1);
  EXPECT_NEAR(MsUntilEvent(kEventRainStarted, 2, 11000), 10000, 25);
  EXPECT_NEAR(MsUntilEvent(kEventRainStopped, 1, 4000), 3000, 25);
  EXPECT_EQ(Count(kEventRainStarted), 3);
  EXPECT_NEAR(MsUntilEvent(kEventRainStopped, 2, 11000), 10000, 25);
  EXPECT_EQ(Count(kEventRainStarted), 4);
  EXPECT_EQ(Random::LogicState(), state);

  map_->Teardown();
  journal->events.clear();
  cSnow* snow = LoadWeather<cSnow>("snow", "period=3000\n");
  EXPECT_FALSE(snow->IsHidden());
  ASSERT_EQ(Count(kEventSnowfallStarted), 1);
  EXPECT_EQ(journal->events[0].value1, cSnow::kDevStintMs);
  EXPECT_NEAR(MsUntilEvent(kEventSnowfallStopped, 1, 101000), 100000, 25);
  EXPECT_EQ(Count(kEventSnowfallStarted), 2);
  EXPECT_EQ(Random::LogicState(), state);
}

// Switching a snow off ends its fall (event 54, the effect dying out);
// switching a rain off changes nothing.
TEST_F(WeatherTest, SwitchingOff) {
  cSnow* snow =
      LoadWeather<cSnow>("snow", "period=20000\nstartPeriodMin=60000\nstartPeriodMax=60000\n");
  snow->StartFall(20000);
  ASSERT_EQ(Count(kEventSnowfallStarted), 1);
  EXPECT_EQ(journal->events.back().value1, 20000);
  Step(10);
  snow->SetEnabled(false);
  EXPECT_EQ(Count(kEventSnowfallStopped), 1);
  EXPECT_FALSE(snow->IsFalling());
  EXPECT_EQ(snow->Effect()->GetState(), FxManager::cSimplePyro::kStopping);
  snow->SetEnabled(false);
  EXPECT_EQ(Count(kEventSnowfallStopped), 2);
  // Once the overlay has cleared it hides.
  EXPECT_NE(StepUntil([&] { return snow->IsHidden(); }, 400), -1);
  snow->SetEnabled(false);
  EXPECT_EQ(Count(kEventSnowfallStopped), 2);

  map_->Teardown();
  cRain* rain = LoadWeather<cRain>("rain", "period=20000\n");
  ASSERT_NE(MsUntilEvent(kEventRainStarted, 1, 100), -1);
  rain->SetEnabled(false);
  EXPECT_TRUE(rain->IsFalling());
  EXPECT_EQ(Count(kEventRainStopped), 0);
}

// A rain without its particle effect (no file) still stops and pauses.
TEST_F(WeatherTest, ARainWithoutItsEffectStillPauses) {
  WriteIni("data/fx/pyroeffects.ini", "[Puff]\nname=data/fx/puff.pyro\n");
  FxManager::cPyroManager::Reset();
  FxManager::cPyroManager::BuildRegistry();
  cRain* rain = LoadWeather<cRain>("rain", "period=1000\nstartPeriodMin=500\nstartPeriodMax=500\n");
  EXPECT_NEAR(MsUntilEvent(kEventRainStarted, 1, 1000), 500, 25);
  EXPECT_NEAR(MsUntilEvent(kEventRainStopped, 1, 2000), 1000, 25);
  EXPECT_NE(MsUntilEvent(kEventRainStarted, 2, 2000), -1);
  EXPECT_FALSE(rain->IsHidden());
}

}  // namespace
}  // namespace decor_test
