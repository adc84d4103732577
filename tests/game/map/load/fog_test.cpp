// The fog of war: the point test, instant and animated reveals and
// thickenings, the final fade, densities from map.bin, and the runs it
// draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "game/map/load/fog.h"
#include "game/map/load/load_fixture.h"
#include "game/map/load/map_file.h"
#include "game/rules/bin_stream.h"
#include "support/map_bin_writer.h"

namespace map_load_test {
namespace {

class FogTest : public LoadTest {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    fog_.Init(1024, 768);
    fog_.Fill(255);
  }

  // Event 34 or 35 as objects post them.
  void Post(int id, IntPair centre, int32_t r1, int32_t r2, int32_t duration, int32_t delay) {
    GameEvent event(id);
    event.x = centre.x;
    event.y = centre.y;
    event.value1 = r1;
    event.value2 = r2;
    event.value3 = duration;
    event.value4 = delay;
    event.value5 = 1;
    fog_.OnEvent(event);
  }

  std::vector<uint8_t> Densities() const {
    std::vector<uint8_t> all;
    for (int32_t i = 0; i < Map::cFog::kRows; ++i)
      for (int32_t j = 0; j < Map::cFog::kColumns; ++j)
        for (int32_t k = 0; k < 2; ++k) all.push_back(fog_.Density(i, j, k));
    return all;
  }

  Map::cFog fog_;
};

TEST_F(FogTest, ThePointTestReadsTheUpperVertexOfTheCell) {
  fog_.Fill(0);
  fog_.SetDensity(2, 3, 0, 246);
  fog_.SetDensity(2, 4, 0, 245);
  fog_.SetDensity(2, 5, 1, 255);
  EXPECT_TRUE(fog_.IsPointFogged({30, 20}));
  EXPECT_TRUE(fog_.IsPointFogged({39, 29}));
  EXPECT_FALSE(fog_.IsPointFogged({40, 20}));
  EXPECT_FALSE(fog_.IsPointFogged({50, 20}));  // only its lower vertex
  fog_.Fill(255);
  EXPECT_FALSE(fog_.IsPointFogged({-10, 100}));
  EXPECT_FALSE(fog_.IsPointFogged({100, 780}));
  EXPECT_FALSE(fog_.IsPointFogged({1040, 100}));
  EXPECT_TRUE(fog_.IsPointFogged({-5, -5}));  // truncates into column and row 0
  EXPECT_TRUE(fog_.IsPointFogged({1039, 779}));
}

TEST_F(FogTest, ARevealClearsItsCoreAndThinsToTheRim) {
  // The centre (0, 0) snaps to (5, 5); radius 50.
  fog_.RevealEllipse(true, {0, 0}, 50, 0);
  EXPECT_EQ(fog_.Density(0, 0, 0), 0);    // u = 0.02
  EXPECT_EQ(fog_.Density(0, 1, 1), 0);    // dx 5, dy 5
  EXPECT_EQ(fog_.Density(0, 3, 0), 17);   // u = 0.26: 255 x 0.0675
  EXPECT_EQ(fog_.Density(2, 4, 0), 109);  // u = 0.58: 255 x 0.4275
  EXPECT_EQ(fog_.Density(0, 5, 0), 177);  // u = 0.82
  EXPECT_EQ(fog_.Density(0, 6, 0), 255);  // u = 1.22: outside
  EXPECT_EQ(fog_.Density(20, 20, 0), 255);

  // Never raised: a smaller reveal at the same place changes nothing.
  const std::vector<uint8_t> before = Densities();
  fog_.RevealEllipse(true, {0, 0}, 40, 40);
  fog_.RevealEllipse(true, {4, 9}, 50, 50);
  EXPECT_EQ(Densities(), before);

  // A radius of 0 changes nothing; an ellipse off the grid changes nothing.
  fog_.RevealEllipse(true, {500, 500}, 0, 80);
  fog_.RevealEllipse(true, {-100000, 500}, 80, 80);
  fog_.RevealEllipse(true, {std::numeric_limits<int32_t>::max(), 0}, 1 << 30, 1 << 30);
  EXPECT_EQ(fog_.Density(50, 50, 0), 255);
}

TEST_F(FogTest, AThickeningFillsItsCoreAndLeavesClearVertices) {
  fog_.Fill(100);
  fog_.SetDensity(0, 1, 0, 0);
  fog_.RevealEllipse(false, {0, 0}, 50, 50);
  EXPECT_EQ(fog_.Density(0, 0, 0), 255);
  EXPECT_EQ(fog_.Density(0, 1, 0), 0);
  EXPECT_EQ(fog_.Density(0, 3, 0), 237);  // 255 x (1 - 0.0675)
  EXPECT_EQ(fog_.Density(0, 5, 0), 77);   // 255 x (1 - 0.6975)
  EXPECT_EQ(fog_.Density(0, 6, 0), 100);
}

TEST_F(FogTest, AnAnimatedRevealWaitsGrowsAndEnds) {
  Post(kEventFogRevealed, {500, 400}, 100, 60, 2000, 50);
  EXPECT_EQ(fog_.RevealedCount(), 1);
  EXPECT_EQ(fog_.RunningReveals(), 1);
  const std::vector<uint8_t> full = Densities();
  fog_.Update(25);
  fog_.Update(25);  // the delay ends: nothing yet
  EXPECT_EQ(Densities(), full);
  fog_.Update(25);  // radii 1.25 and 0.75 reach no vertex
  EXPECT_EQ(Densities(), full);
  for (int i = 0; i < 10; ++i) fog_.Update(25);  // radii 14 and 8
  EXPECT_EQ(fog_.Density(40, 50, 0), 91);        // u = 25 / 196 + 25 / 64
  EXPECT_EQ(fog_.Density(40, 58, 0), 255);
  int steps = 13;
  while (fog_.RunningReveals() > 0 && steps < 200) fog_.Update(25), ++steps;
  EXPECT_EQ(steps, 2 + 80);

  // It ended at the full radii, as an instant reveal does.
  Map::cFog instant;
  instant.Fill(255);
  instant.RevealEllipse(true, {500, 400}, 100, 60);
  for (int32_t j = 30; j < 70; ++j) EXPECT_EQ(fog_.Density(40, j, 1), instant.Density(40, j, 1));
}

TEST_F(FogTest, TheFinalFadeStartsAfterTheLastAreaIsRevealed) {
  fog_.SetFogAreaCount(3);
  Post(kEventFogRevealed, {100, 100}, 50, 50, 0, 0);
  Post(kEventFogRevealed, {300, 100}, 50, 50, 0, 0);
  Post(kEventFogRevealed, {500, 500}, 0, 0, 0, 0);  // no radius: not counted
  Post(kEventTotemRevealsFog, {700, 500}, 50, 50, 100, 0);
  // A logic step animates, then updates.
  for (int i = 0; i < 10; ++i) fog_.Animate(25), fog_.Update(25);
  EXPECT_FALSE(fog_.IsFading());  // two areas and a thickening

  Post(kEventFogRevealed, {500, 300}, 50, 50, 100, 0);  // the third, animated
  for (int i = 0; i < 5; ++i) fog_.Animate(25), fog_.Update(25);
  EXPECT_TRUE(fog_.AllAreasRevealed());
  EXPECT_FALSE(fog_.IsFading());
  EXPECT_EQ(fog_.Density(70, 10, 0), 255);
  fog_.Animate(25);
  EXPECT_TRUE(fog_.IsFading());
  EXPECT_EQ(fog_.Density(70, 10, 0), 242);  // trunc(255 x 0.95)
  fog_.Animate(25);
  EXPECT_EQ(fog_.Density(70, 10, 0), 229);  // trunc(242 x 0.95)
  int steps = 2;
  while (fog_.Density(70, 10, 0) != 0 && steps < 200) fog_.Animate(25), ++steps;
  EXPECT_LT(steps, 120);

  // A hidden fog does not fade.
  fog_.Fill(255);
  fog_.SetHidden(true);
  fog_.Animate(25);
  EXPECT_EQ(fog_.Density(70, 10, 0), 255);
}

TEST_F(FogTest, DensitiesLoadToTheNearestAndHeldToTheirRange) {
  const float values[] = {0.5f,
                          0.3f,
                          1.0f,
                          1.004f,
                          -0.5f,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  const uint8_t expected[] = {128, 76, 255, 255, 0, 0, 255};
  testing_support::MapBinWriter writer;
  for (int k = 0; k < 7; ++k) writer.SetFog(3, k, 1, values[k]);
  const std::vector<uint8_t> tail = writer.TailBytes();
  BinReader reader;
  reader.Assign(tail.data() + kPathGridBytes, size_t{kFogGridBytes});
  fog_.Fill(0);
  fog_.LoadFromStream(1, &reader);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(fog_.Density(3, k, 1), expected[k]) << values[k];
  EXPECT_EQ(fog_.Density(3, 0, 0), 0);
  EXPECT_EQ(reader.Remaining(), 0);

  // What the fog saves is what it loaded.
  BinWriter saved;
  fog_.SaveBinary(saved);
  ASSERT_EQ(saved.Bytes().size(), size_t{kFogGridBytes});
  Map::cFog copy;
  reader.Assign(saved.Bytes().data(), saved.Bytes().size());
  copy.LoadFromStream(1, &reader);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(copy.Density(3, k, 1), expected[k]);

  // A block cut short clears the fog.
  reader.Assign(saved.Bytes().data(), saved.Bytes().size() - 1);
  copy.LoadFromStream(1, &reader);
  EXPECT_EQ(copy.Density(3, 2, 1), 0);
}

TEST(FogRuns, FoggedVerticesAndTheirNeighboursGoInRuns) {
  const auto runs = [](std::vector<int32_t> fogged) {
    std::vector<uint32_t> colours(Map::cFog::kRowVertices, 0x00FFFFFFu);
    for (const int32_t v : fogged) colours[static_cast<size_t>(v)] = 0x01FFFFFFu;
    std::vector<std::pair<int32_t, int32_t>> out;
    Map::cFog::ForEachFoggedRun(
        colours.data(), Map::cFog::kRowVertices,
        [&](int32_t first, int32_t last) { out.emplace_back(first, last); });
    return out;
  };
  using Runs = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(runs({}), Runs{});
  EXPECT_EQ(runs({0}), (Runs{{0, 2}}));
  EXPECT_EQ(runs({207}), (Runs{{205, 207}}));
  // Two clear vertices between share a run; three end it.
  EXPECT_EQ(runs({10, 13}), (Runs{{8, 15}}));
  EXPECT_EQ(runs({10, 14}), (Runs{{8, 12}, {12, 16}}));
  EXPECT_EQ(runs({10, 11, 12, 40, 100, 103}), (Runs{{8, 14}, {38, 42}, {98, 105}}));
}

TEST_F(FogTest, ItDrawsOnlyWithAPictureAndFog) {
  anim_test::WriteStrip("data/maps/7/_backgray.png", 8, 8);
  anim_test::WriteStrip("data/maps/7/backgray.jpg", 8, 8);
  fog_.LoadFromStream(3, nullptr);  // no picture for level 3
  EXPECT_EQ(fog_.Background(), nullptr);
  fog_.LoadFromStream(7, nullptr);
  ASSERT_NE(fog_.Background(), nullptr);
  const MapDrawContext context;
  EXPECT_TRUE(DrawnVertices([&] { fog_.Draw(context); }).empty());  // clear
  fog_.SetDensity(5, 10, 0, 50);
  EXPECT_FALSE(DrawnVertices([&] { fog_.Draw(context); }).empty());
}

}  // namespace
}  // namespace map_load_test
