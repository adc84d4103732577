// Caustic light drifting and breathing over the screen; flies jittering
// in their box and pushed by the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "decor_fixture.h"
#include "game/objects/decor/light.h"

namespace decor_test {
namespace {

using Fx::cCaustic;
using Fx::cFlies;

class LightTest : public DecorTest {
 protected:
  template <class T>
  T* LoadLight(const char* subType, const std::string& keys) {
    return dynamic_cast<T*>(LoadSections(Section("Light", "fx", subType, keys), {"Light"})[0]);
  }
};

// The drift runs one tile per period along the direction: along x for 0,
// along y for a quarter turn, from 1 down to 0 for a negative cosine; an
// axis with no share stands still.
TEST_F(LightTest, TheCausticDriftsAlongItsDirection) {
  struct Case {
    const char* dir;
    float x250, y250;  // after 250 ms of a 1000 ms period
    bool xMoves, yMoves;
  };
  for (const Case& c :
       {Case{"0", 0.25f, 0.0f, true, false}, Case{"1.5708", 1.0f, 0.25f, false, true},
        Case{"3.14159", 0.75f, 0.0f, true, false}, Case{"-1.5708", 1.0f, 0.75f, false, true}}) {
    SCOPED_TRACE(c.dir);
    map_->Teardown();
    cCaustic* caustic = LoadLight<cCaustic>(
        "caustic", std::string("anim0=walk\ncausticPeriod=1000\ncausticDir=") + c.dir + "\n");
    ASSERT_NE(caustic, nullptr);
    const float x0 = caustic->driftX.value, y0 = caustic->driftY.value;
    Step(10);
    EXPECT_NEAR(caustic->driftX.value, c.x250, 1e-3f);
    EXPECT_NEAR(caustic->driftY.value, c.y250, 1e-3f);
    EXPECT_EQ(std::fabs(caustic->driftX.value - x0) > 1e-3f, c.xMoves);
    EXPECT_EQ(std::fabs(caustic->driftY.value - y0) > 1e-3f, c.yMoves);
    // Looping: a whole period later it is where it was.
    Step(40);
    EXPECT_NEAR(caustic->driftX.value, c.x250, 1e-3f);
  }
  // "causticPeriod" 0 means 10000.
  map_->Teardown();
  EXPECT_EQ(LoadLight<cCaustic>("caustic", "causticPeriod=0\n")->causticPeriod, 10000);
}

// The opacity swings around "alpha" by "AlphaAmplitude", held to 0..255;
// with no amplitude it stays at "alpha".
TEST_F(LightTest, TheCausticsOpacityIsHeld) {
  struct Case {
    const char* keys;
    int opacity;
  };
  for (const Case& c :
       {Case{"alpha=128\nAlphaAmplitude=200\nAlphaPhase=1.5708\n", 255},
        Case{"alpha=128\nAlphaAmplitude=200\nAlphaPhase=-1.5708\n", 0},
        Case{"alpha=128\nAlphaAmplitude=100\nAlphaPhase=0.6\n", 184},
        Case{"alpha=128\nAlphaAmplitude=0\nAlphaPeriod=300\n", 128}, Case{"alpha=300\n", 44}}) {
    SCOPED_TRACE(c.keys);
    map_->Teardown();
    cCaustic* caustic = LoadLight<cCaustic>("caustic", std::string("anim0=walk\n") + c.keys);
    EXPECT_EQ(caustic->Opacity(), c.opacity);
    if (caustic->alphaAmplitude == 0.0f) {
      for (int i = 0; i < 20; ++i) {
        Step(1);
        EXPECT_EQ(caustic->Opacity(), c.opacity);
      }
    }
  }
}

// The tiles (16 x 8 at scale 8) cover the whole screen whatever the
// drift, in the opacity as a black colour's alpha; a tiny scale draws a
// bounded number of tiles.
TEST_F(LightTest, TheCausticTilesTheScreen) {
  cCaustic* caustic = LoadLight<cCaustic>(
      "caustic", "anim0=walk\nobjectScale=8\nalpha=90\ncausticPeriod=1000\ncausticDir=0.7\n");
  for (int round = 0; round < 3; ++round) {
    Step(13);
    const auto v = DrawnVertices([&] { map_->Draw(); });
    EXPECT_EQ(v.size(), 4u * 10 * 14);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& vertex : v) {
      minX = std::min(minX, vertex.x), maxX = std::max(maxX, vertex.x);
      minY = std::min(minY, vertex.y), maxY = std::max(maxY, vertex.y);
      EXPECT_EQ(vertex.diffuse, 90u << 24);
    }
    EXPECT_LE(minX, 0.0f);
    EXPECT_LE(minY, 0.0f);
    EXPECT_GE(maxX, 1024.0f);
    EXPECT_GE(maxY, 768.0f);
  }
  const std::vector<uint8_t> record = Record(*caustic);
  EXPECT_EQ(Record(*FromRecord<cCaustic>(record)), record);

  caustic->SetScale(0.0001f);
  const auto tiny = DrawnVertices([&] { caustic->Draw({map_}); });
  EXPECT_LE(tiny.size(), 4u * cCaustic::kMaxTiles * cCaustic::kMaxTiles);
  caustic->SetScale(-1.0f);
  EXPECT_TRUE(DrawnVertices([&] { caustic->Draw({map_}); }).empty());
}

TEST_F(LightTest, CausticKeysRoundTripWithThePeriodsLength) {
  cCaustic* caustic = LoadLight<cCaustic>(
      "caustic",
      "causticPeriod=700\ncausticDir=0.3\nalpha=12\nAlphaPhase=0.1\nAlphaPeriod=-900\n"
      "AlphaAmplitude=40\n");
  const std::vector<uint8_t> record = Record(*caustic);
  cCaustic* copy = FromRecord<cCaustic>(record);
  EXPECT_EQ(Record(*copy), record);
  EXPECT_EQ(copy->alphaWave.timer.period, 900);
  caustic->SaveToIni("out.ini");
  EXPECT_EQ(GetIniInt("out.ini", "Light", "AlphaPeriod", 0), 900);
  EXPECT_EQ(GetIniInt("out.ini", "Light", "alpha", 0), 12);
  EXPECT_EQ(GetIniInt("out.ini", "Light", "causticPeriod", 0), 700);
}

// The swarm: "amount" flies drawn as 2 x 2 squares of the colour without a
// look (those past 20 on one spot); none drawn and none pushed for an amount
// of 0, though the records still jitter; all held within the box.
TEST_F(LightTest, FliesJitterInTheirBoxAndDrawAsSquares) {
  struct Case {
    int amount;
    size_t squares;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{25, 25}}) {
    SCOPED_TRACE(c.amount);
    map_->Teardown();
    cFlies* flies =
        LoadLight<cFlies>("flies", "boundXS=20\nboundYS=10\nr=255\ng=0\nb=0\na=255\namount=" +
                                       std::to_string(c.amount) + "\n");
    ASSERT_NE(flies, nullptr);
    EXPECT_TRUE(flies->HasFlag(Map::kFlagClickable));
    EXPECT_EQ(flies->colour, 0xFFFF0000u);
    const auto v = DrawnVertices([&] { map_->Draw(); });
    ASSERT_EQ(v.size(), 4 * c.squares);
    for (size_t i = 0; i < c.squares; ++i) {
      EXPECT_EQ(v[4 * i].diffuse, 0xFFFF0000u);
      const float w =
          std::fabs(v[4 * i + 1].x - v[4 * i].x) + std::fabs(v[4 * i + 2].x - v[4 * i].x);
      EXPECT_NEAR(w, 2.0f, 0.01f);
      if (i >= 20) {
        EXPECT_FLOAT_EQ(v[4 * i].x, v[4 * 19].x);
      }
    }

    // The pointer's push moves only the first `amount` flies.
    FPoint before[cFlies::kFlies];
    std::copy(std::begin(flies->flies), std::end(flies->flies), before);
    flies->OnSelectedAgain((300 << 16) | 350);
    EXPECT_EQ(flies->pushPoint, (IntPair{350, 300}));
    flies->Update(25);
    EXPECT_FLOAT_EQ(flies->push, 0.7f);
    int moved = 0;
    for (int i = 0; i < cFlies::kFlies; ++i)
      moved += before[i].x != flies->flies[i].x || before[i].y != flies->flies[i].y;
    if (c.amount == 0) {
      EXPECT_EQ(moved, 0);
    }

    for (int i = 0; i < 100; ++i) {
      Step(1);
      for (const FPoint& fly : flies->flies) {
        // y takes the push after it is held.
        EXPECT_LE(std::fabs(fly.x), 20.0f);
        EXPECT_LE(std::fabs(fly.y), 11.0f);
      }
    }
    EXPECT_NE(std::memcmp(before, flies->flies, sizeof(before)), 0);
    EXPECT_LT(flies->push, 1e-3f);
  }
}

TEST_F(LightTest, FliesKeepAmountAndColourAndScatterWithTheirBox) {
  cFlies* flies = LoadLight<cFlies>(
      "flies", "anim0=glow\namount=7\nr=1\ng=2\nb=3\na=4\nboundXS=5\nboundYS=5\n");
  const std::vector<uint8_t> record = Record(*flies);
  cFlies* copy = FromRecord<cFlies>(record);
  EXPECT_EQ(copy->amount, 7);
  EXPECT_EQ(copy->colour, 0x04010203u);
  EXPECT_EQ(Record(*copy), record);
  flies->SetBoundSize({100, 100});
  float spread = 0;
  for (const FPoint& fly : flies->flies) spread = std::max(spread, std::fabs(fly.x));
  EXPECT_GT(spread, 5.0f);
  // With a look each fly is its additive frame.
  EXPECT_EQ(DrawnVertices([&] { flies->Draw({map_}); }).size(), 4u * 7);
}

}  // namespace
}  // namespace decor_test
