// Trees dead under the fog and alive once it lifts, their colour and size
// offsets, their quads; reflections and the magic tree.
#include <gtest/gtest.h>

#include <cmath>

#include "decor_fixture.h"
#include "engine/anim/fx/simple_pyro.h"
#include "game/objects/decor/trees.h"

namespace decor_test {
namespace {

using Map::cMagicTree;
using Map::cReflection;
using Map::cTree;

// Leaves (slot 0) "walk": 4 frames of 16 x 8 over 400 ms; trunk (slot 1)
// "glow": 2 frames of 8 x 8 over 200 ms. Live and dead colours differ.
constexpr char kColours[] =
    "LeavesLiveR=0\nLeavesLiveG=200\nLeavesLiveB=0\nLeavesDeadR=100\nLeavesDeadG=100\n"
    "LeavesDeadB=100\nTrunkLiveR=120\nTrunkLiveG=60\nTrunkLiveB=0\nTrunkDeadR=20\n"
    "TrunkDeadG=20\nTrunkDeadB=20\n";

class TreeTest : public DecorTest {
 protected:
  cTree* LoadTree(const std::string& more, int x = 400, int y = 300) {
    return dynamic_cast<cTree*>(
        LoadSections(Section("Tree", "simple", "tree", more, x, y), {"Tree"})[0]);
  }
  static uint32_t Rgb(uint32_t colour) { return colour & 0xFFFFFFu; }
  // The diffuse colour of the first vertex of each quad drawn.
  std::vector<uint32_t> QuadColours(Map::cObject& object) {
    const auto vertices = DrawnVertices([&] { object.Draw({map_}); });
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) out.push_back(vertices[i].diffuse);
    return out;
  }
};

// Each tree seeds a generator of its own: the three colour shifts and the
// size offset follow the formula from the seeds (seed 1 draws 41, 18467,
// 6334), a range of 0 gives no offset, and ranges that would divide by 0
// or overflow are held.
TEST_F(TreeTest, OffsetsComeFromTheTreesOwnSeeds) {
  struct Case {
    const char* keys;
    int32_t red, green, blue;
    float size;
  };
  const Case cases[] = {
      {"RandomSeed=1\nRandomMax=10\nScaleRandomSeed=1\nScaleRandomMax=1\n", -9, -3, 4, -0.59f},
      {"RandomSeed=1\nRandomMax=0\nScaleRandomSeed=1\nScaleRandomMax=0\n", 0, 0, 0, 0.0f},
      {"RandomSeed=77\nRandomMax=-5\nScaleRandomSeed=9\nScaleRandomMax=0\n", 0, 0, 0, 0.0f},
      // rand() mod 2 - 1 per channel.
      {"RandomSeed=1\nRandomMax=1\n", 0, 0, -1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    map_->Teardown();
    cTree* tree = LoadTree(c.keys);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->shift[0], c.red);
    EXPECT_EQ(tree->shift[1], c.green);
    EXPECT_EQ(tree->shift[2], c.blue);
    EXPECT_NEAR(tree->SizeOffset(), c.size, 1e-5f);
  }

  // Equal seeds, equal shifts; RandomMax 1 only ever -1 or 0; ScaleRandomMax
  // 1 from -1.00 to 0.99 in hundredths.
  for (int seed = 0; seed < 40; ++seed) {
    map_->Teardown();
    const std::string keys = "RandomSeed=" + std::to_string(seed) +
                             "\nRandomMax=1\nScaleRandomSeed=" + std::to_string(seed) +
                             "\nScaleRandomMax=1\n";
    cTree* a = LoadTree(keys);
    cTree* b = LoadTree(keys, 600, 300);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a->shift[i], b->shift[i]);
      EXPECT_TRUE(a->shift[i] == -1 || a->shift[i] == 0) << a->shift[i];
    }
    EXPECT_GE(a->SizeOffset(), -1.0f);
    EXPECT_LE(a->SizeOffset(), 0.99f + 1e-5f);
    EXPECT_NEAR(a->SizeOffset() * 100.0f, std::round(a->SizeOffset() * 100.0f), 1e-3f);
  }

  // Ranges at the ends of the int range: no division by 0, no overflow.
  map_->Teardown();
  cTree* wide = LoadTree(
      "RandomSeed=3\nRandomMax=2147483647\nScaleRandomSeed=3\n"
      "ScaleRandomMax=2147483647\n");
  EXPECT_LE(wide->randomMax, cTree::kRandomMaxLimit);
  for (int32_t s : wide->shift) EXPECT_LT(std::abs(s), cTree::kRandomMaxLimit + 1);
  EXPECT_TRUE(std::isfinite(wide->SizeOffset()));
  cTree* low = LoadTree("ScaleRandomSeed=3\nScaleRandomMax=-2147483647\n", 600, 300);
  EXPECT_TRUE(std::isfinite(low->SizeOffset()));
}

// Under the fog a tree stands dead; the fog lifting brings it to life in
// the logic step, undrawn: event 56 once, the sway running, the looks
// playing forward while the colours blend to the live ones. Fog coming back
// kills it again.
TEST_F(TreeTest, TheFogLiftingBringsATreeToLifeInTheLogicStep) {
  FillFog(1.0f);
  cTree* tree = LoadTree(std::string(kColours) + "anim0=glow\nanim1=glow\nampl=10\nperiod=1000\n");
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->InFog());
  EXPECT_EQ(tree->blendSlot, 1);
  uint32_t leaves = 0, trunk = 0;
  tree->CurrentColours(leaves, trunk);
  EXPECT_EQ(leaves, 0xFF646464u);
  EXPECT_EQ(trunk, 0xFF141414u);
  const float still = tree->SwayAngle();
  Step(20);
  EXPECT_FLOAT_EQ(tree->SwayAngle(), still);
  EXPECT_EQ(Count(kEventTreeStateChanged), 0);

  FillFog(0.0f);
  Step(1);
  EXPECT_FALSE(tree->InFog());
  EXPECT_EQ(Count(kEventTreeStateChanged), 1);
  Step(4);
  EXPECT_NE(tree->SwayAngle(), still);
  tree->CurrentColours(leaves, trunk);
  EXPECT_NE(leaves, 0xFF646464u);
  Step(20);
  uint32_t liveLeaves = 0, liveTrunk = 0;
  tree->CurrentColours(liveLeaves, liveTrunk);
  // Held on the last moment of the blend slot's look: just short of live.
  EXPECT_EQ(liveLeaves, 0xFF00C700u);
  EXPECT_EQ(liveTrunk, 0xFF773B00u);
  EXPECT_EQ(QuadColours(*tree), (std::vector<uint32_t>{liveTrunk, liveLeaves}));
  Step(40);
  EXPECT_EQ(Count(kEventTreeStateChanged), 1);

  FillFog(1.0f);
  Step(1);
  EXPECT_TRUE(tree->InFog());
  Step(20);
  tree->CurrentColours(leaves, trunk);
  EXPECT_EQ(leaves, 0xFF646464u);
  EXPECT_EQ(Count(kEventTreeStateChanged), 1);
}

// A tree with equal live and dead colours and no shift draws in them at
// every moment, dead or alive.
TEST_F(TreeTest, EqualColoursNeverChange) {
  FillFog(1.0f);
  cTree* tree = LoadTree(
      "LeavesLiveR=10\nLeavesLiveG=200\nLeavesLiveB=30\nLeavesDeadR=10\nLeavesDeadG=200\n"
      "LeavesDeadB=30\nTrunkLiveR=90\nTrunkLiveG=60\nTrunkLiveB=20\nTrunkDeadR=90\n"
      "TrunkDeadG=60\nTrunkDeadB=20\nRandomMax=0\nanim0=walk\nanim1=glow\n");
  const std::vector<uint32_t> expected{0xFF5A3C14u, 0xFF0AC81Eu};
  EXPECT_EQ(QuadColours(*tree), expected);
  FillFog(0.0f);
  for (int i = 0; i < 20; ++i) {
    Step(1);
    EXPECT_EQ(QuadColours(*tree), expected) << i;
  }
}

// DeleteOutsideFog: a tree outside the fog stays; one under it fades out
// within 200 ms of the fog lifting, with one event 56. A tree whose point
// lies off the fog grid is never fogged.
TEST_F(TreeTest, DeleteOutsideFogAndTreesOffTheGrid) {
  struct Case {
    bool fogged;
    int x;
    bool deleteOutsideFog;
    bool startsInFog;
    bool gone;
  };
  for (const Case& c : {Case{false, 400, true, false, false}, Case{true, 400, true, true, true},
                        Case{true, 5000, true, false, false}, Case{true, 5000, false, false, false},
                        Case{true, 400, false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.fogged) + " " + std::to_string(c.x) + " " +
                 std::to_string(c.deleteOutsideFog));
    map_->Teardown();
    journal->events.clear();
    FillFog(c.fogged ? 1.0f : 0.0f);
    cTree* tree = LoadTree(
        std::string("anim0=walk\nDeleteOutsideFog=") + (c.deleteOutsideFog ? "1" : "0") + "\n", c.x,
        300);
    EXPECT_EQ(tree->InFog(), c.startsInFog);
    FillFog(0.0f);
    Step(1);
    if (c.gone) {
      const auto alphas = QuadColours(*tree);
      ASSERT_EQ(alphas.size(), 1u);
      EXPECT_LT(alphas[0] >> 24, 255u);
    }
    Step(8);
    EXPECT_EQ(!InMap(tree), c.gone);
    EXPECT_EQ(Count(kEventTreeStateChanged), c.startsInFog ? 1 : 0);
  }
}

// The quad: slot 0's size (slot 1's for a trunk only) times the scale and
// size offset, twice as high above the point; with period 0 the top edge
// leans by sin(phase) x ampl x S for good. Mirrored trees swap the sides.
TEST_F(TreeTest, TheQuadLeansBySwayAndTakesItsSize) {
  struct Case {
    const char* looks;
    float width, height;
  };
  for (const Case& c : {Case{"anim0=walk\nanim1=glow\n", 16, 8}, Case{"anim1=glow\n", 8, 8}}) {
    SCOPED_TRACE(c.looks);
    map_->Teardown();
    cTree* tree = LoadTree(std::string(c.looks) + "ampl=10\nphase=0.5\nperiod=0\nscale=2\n");
    Step(10);
    EXPECT_FLOAT_EQ(tree->SwayAngle(), 0.5f);
    const auto v = DrawnVertices([&] { tree->Draw({map_}); });
    ASSERT_GE(v.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, topX = 1e9f, bottomX = 1e9f;
    for (size_t i = 0; i < 4; ++i) {
      minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
      minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    }
    for (size_t i = 0; i < 4; ++i) {
      if (v[i].y == minY) topX = std::min(topX, v[i].x);
      if (v[i].y == maxY) bottomX = std::min(bottomX, v[i].x);
    }
    const float lean = std::sin(0.5f) * 10.0f * 2.0f;
    EXPECT_NEAR(topX - bottomX, lean, 0.01f);
    EXPECT_NEAR(maxX - minX, c.width * 2.0f + lean, 0.01f);
    EXPECT_NEAR(maxY - minY, c.height * 2.0f, 0.01f);
    EXPECT_NEAR(maxY, 300.0f, 0.01f);
  }
}

// Both files keep every key; a negative period is written as its length;
// the ini saver writes nothing without a file or tag.
TEST_F(TreeTest, KeysAndRecordRoundTrip) {
  cTree* tree = LoadTree(std::string(kColours) +
                         "anim0=walk\nRandomSeed=4\nRandomMax=6\nScaleRandomSeed=5\n"
                         "ScaleRandomMax=1\nampl=3.5\nperiod=-700\nphase=0.25\nscale=1.5\n"
                         "DeleteOutsideFog=1\n");
  const std::vector<uint8_t> record = Record(*tree);
  cTree* copy = FromRecord<cTree>(record);
  EXPECT_EQ(Record(*copy), record);
  EXPECT_EQ(copy->leavesDead, tree->leavesDead);
  EXPECT_EQ(copy->sway.timer.period, 700);
  EXPECT_TRUE(copy->deleteOutsideFog);
  EXPECT_FLOAT_EQ(copy->SizeOffset(), tree->SizeOffset());

  tree->SaveToIni("out.ini");
  EXPECT_EQ(GetIniInt("out.ini", "Tree", "LeavesLiveG", 0), 200);
  EXPECT_EQ(GetIniInt("out.ini", "Tree", "TrunkDeadB", 0), 20);
  EXPECT_EQ(GetIniInt("out.ini", "Tree", "period", 0), 700);
  EXPECT_EQ(GetIniInt("out.ini", "Tree", "ScaleRandomMax", 0), 1);
  EXPECT_FLOAT_EQ(GetIniFloat("out.ini", "Tree", "ampl", 0), 3.5f);
  tree->SaveToIni("");

  // A record cut short fails.
  std::vector<uint8_t> cut = record;
  cut.resize(cut.size() - 3);
  BinReader reader;
  reader.Assign(cut.data(), cut.size());
  reader.ReadString();
  reader.ReadString();
  cTree broken;
  EXPECT_FALSE(broken.LoadBinary(reader));
}

// A reflection's alpha: 0 without the key, 255 above 255, else the low
// byte; both files keep it.
TEST_F(DecorTest, ReflectionsDrawAtTheirAlpha) {
  struct Case {
    const char* key;
    uint32_t alpha;
  };
  for (const Case& c : {Case{"", 0}, Case{"Alpha=128\n", 128}, Case{"Alpha=300\n", 255},
                        Case{"Alpha=-1\n", 255}, Case{"Alpha=-200\n", 56}}) {
    SCOPED_TRACE(c.key);
    map_->Teardown();
    auto* reflection = dynamic_cast<cReflection*>(
        LoadSections(Section("Water", "simple", "reflection", std::string("anim0=walk\n") + c.key),
                     {"Water"})[0]);
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(reflection->DrawAlpha()), c.alpha);
    const auto vertices = DrawnVertices([&] { map_->Draw(); });
    if (c.alpha == 0) continue;
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].diffuse >> 24, c.alpha);
    cReflection* copy = FromRecord<cReflection>(Record(*reflection));
    EXPECT_EQ(static_cast<uint32_t>(copy->DrawAlpha()), c.alpha);
  }
}

TEST_F(DecorTest, TheMagicTreeCarriesItsEffect) {
  auto* tree = dynamic_cast<cMagicTree*>(
      LoadSections(Section("Magic", "MagicTree", "", "anim0=walk\n", 320, 240), {"Magic"})[0]);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->Effect(), nullptr);
  EXPECT_STREQ(tree->Effect()->GetName(), "MagicTree");
  EXPECT_NE(tree->Effect()->GetState(), FxManager::cSimplePyro::kIdle);
  Step(2);
  EXPECT_FLOAT_EQ(tree->Effect()->GetPosition().x, 320.0f);
  EXPECT_FLOAT_EQ(tree->Effect()->GetPosition().y, 240.0f);
  EXPECT_FALSE(DrawnVertices([&] { map_->Draw(); }).empty());
}

}  // namespace
}  // namespace decor_test
