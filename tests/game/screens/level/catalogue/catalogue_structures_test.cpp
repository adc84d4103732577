// Catalogue level 28, "level structures", played through the game's entry
// and won by clicks: the repaired well puts the rose bush out, the bush
// blooms and its roses go home by themselves; the castle, repaired, waits
// for them and is rebuilt, glowing; the doors open; the repaired gate wall
// clears the way into the garden, whose berries are picked; the drums' rain
// puts the drum fires out, the berry bush standing above the darkness. The
// same run writes the same game log twice and drawn; a picture of the
// structures on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_structures_files.h"
#include "game/objects/fire/well.h"
#include "game/objects/gathering/berry.h"
#include "game/objects/level/castle.h"
#include "game/objects/level/drums.h"
#include "game/objects/level/fire_roses.h"
#include "game/objects/level/repairable_gates.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using catalogue_test::Journal;

TEST(SampleCatalogueStructures, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_structures::MakeFiles(),
                            catalogue_structures::MakeBlocks());
}

constexpr std::initializer_list<int> kStructuresWatched = {
    kEventActionCompleted,  kEventDoorsOpened,    kEventDrumsSounded,
    kEventDrumsSecondPhase, kEventRosesCargoHome, kEventSourceHarvested};

// The steps at which the run saw things happen (-1: never).
struct StructuresRunSeen {
  bool berriesRefusedBehindTheBar = false;
  int rosesOut = -1;
  int rosesBloom = -1;
  int rosesHome = -1;
  int castleRepaired = -1;
  int castleRebuilt = -1;
  int doorsOpened = -1;
  int gateRepaired = -1;
  int barGone = -1;
  int berriesPicked = -1;
  int berryLayerInDarkness = -1;
  int darknessAlpha = -1;
  int rain = -1;
  int rainOver = -1;
  bool won = false;
};

class CatalogueStructures : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_structures::kLevel);
  }
  // The first event of the id naming the tag, or null.
  const Journal::Seen* FirstTagged(int id, const char* tag) const {
    for (const Journal::Seen& s : journal.seen)
      if (s.event.id == id && s.event.tag == GetNameId(tag)) return &s;
    return nullptr;
  }
  bool UntilTagged(int id, const char* tag, int limit) {
    return StepUntil([&] { return FirstTagged(id, tag) != nullptr; }, limit);
  }

  // The level played through, `moment` called at "start", "castle_fading",
  // "roses_bloom", "gate_fading", "castle_glowing" and "darkness"; what it
  // saw in `seen`.
  void PlayThrough(const std::function<void(const char*)>& moment) {
    seen = StructuresRunSeen{};
    EnterLevel(kStructuresWatched);
    WaitUntilReady();
    auto* castle = dynamic_cast<Map::cCastle*>(Tagged("Castle"));
    auto* roses = dynamic_cast<Map::cFireRoses*>(Tagged("FireRoses"));
    auto* gate = dynamic_cast<Map::cGatewall*>(Tagged("GateWall"));
    auto* drums = dynamic_cast<Map::cDrums*>(Tagged("Drums"));
    auto* berries = dynamic_cast<Map::cBerry*>(Tagged("Berries"));
    ASSERT_TRUE(castle && roses && gate && drums && berries && Tagged("Well") &&
                Tagged("GateBar") && Tagged("Doors") && Tagged("DrumFire1"));
    moment("start");
    // The berries behind the bar take no order: no way leads there (3).
    Click(catalogue_structures::kBerryX, catalogue_structures::kBerryY);
    Steps(3);
    seen.berriesRefusedBehindTheBar =
        berries->state == Map::cBerry::kReady && berries->GetOperationState() == 3;

    // The well first: the roses are put out with its water.
    Click(catalogue_structures::kWellX, catalogue_structures::kWellY);
    ASSERT_TRUE(UntilTagged(kEventActionCompleted, "Well", 2000));
    Steps(2);
    Click(catalogue_structures::kRosesX, catalogue_structures::kRosesY);
    Click(catalogue_structures::kCastleX, catalogue_structures::kCastleY);
    bool fadingShown = false;
    ASSERT_TRUE(StepUntil(
        [&] {
          if (!fadingShown && castle->state == Map::cCastle::kRepairing && castle->fadeStep >= 3) {
            fadingShown = true;
            moment("castle_fading");
          }
          if (seen.rosesOut < 0 && FirstTagged(kEventActionCompleted, "FireRoses"))
            seen.rosesOut = step;
          if (seen.rosesBloom < 0 && roses->GetCurrentAnimation() == Map::cFireRoses::kAnimRoses) {
            seen.rosesBloom = step;
            moment("roses_bloom");
          }
          if (seen.castleRepaired < 0 && castle->state == Map::cCastle::kRepaired)
            seen.castleRepaired = step;
          return seen.castleRepaired >= 0 && seen.rosesBloom >= 0;
        },
        4000));
    // The rebuilding waits for the roses.
    ASSERT_TRUE(StepUntil([&] { return !castle->WaitsForRoses(); }, 2000));
    seen.rosesHome = journal.First(kEventRosesCargoHome)->step;
    Steps(2);
    Click(catalogue_structures::kCastleX, catalogue_structures::kCastleY);
    ASSERT_TRUE(UntilTagged(kEventActionCompleted, "Castle", 2000));
    seen.castleRebuilt = step;

    Click(catalogue_structures::kDoorsX, catalogue_structures::kDoorsY);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventDoorsOpened) != nullptr; }, 2000));
    seen.doorsOpened = step;

    Click(catalogue_structures::kGateX, catalogue_structures::kGateY);
    fadingShown = false;
    ASSERT_TRUE(StepUntil(
        [&] {
          if (!fadingShown && gate->state == Map::cGatewall::kRepairing && gate->fadeStep >= 3) {
            fadingShown = true;
            moment("gate_fading");
          }
          return FirstTagged(kEventActionCompleted, "GateWall") != nullptr;
        },
        2000));
    seen.gateRepaired = step;
    ASSERT_TRUE(StepUntil([&] { return Tagged("GateBar") == nullptr; }, 400));
    seen.barGone = step;
    Click(catalogue_structures::kBerryX, catalogue_structures::kBerryY);
    ASSERT_TRUE(StepUntil([&] { return berries->state == Map::cBerry::kEmpty; }, 2000));
    seen.berriesPicked = step;
    // The gate opens 3 s after the repair; the castle glows.
    Steps(60);
    moment("castle_glowing");

    Click(catalogue_structures::kDrumsX, catalogue_structures::kDrumsY);
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(StepUntil(
        [&] {
          if (seen.darknessAlpha < 0 && drums->ritualState == Map::cDrums::kRainFalling) {
            seen.darknessAlpha = drums->DarknessAlpha();
            if (Map::cObject* bush = Tagged("Berries"))
              seen.berryLayerInDarkness = bush->GetLayer();
            moment("darkness");
          }
          return model->state == Game::kLevelOver;
        },
        2000));
    seen.won = model->result.won == 1;
    if (const Journal::Seen* rain = journal.First(kEventDrumsSounded)) seen.rain = rain->step;
    if (const Journal::Seen* over = journal.First(kEventDrumsSecondPhase))
      seen.rainOver = over->step;
  }

  StructuresRunSeen seen;
};

TEST_F(CatalogueStructures, ClicksRepairTheStructuresFeedTheCastleAndTheRainWinsTheLevel) {
  PlayThrough([](const char*) {});
  // The bush out, in bloom 1 s later, its roses home without an order.
  ASSERT_GE(seen.rosesOut, 0);
  EXPECT_NEAR((seen.rosesBloom - seen.rosesOut) * 25, Map::cFireRoses::kRosesDelayMs, 50);
  EXPECT_GT(seen.rosesHome, seen.rosesBloom);
  // The rebuilding waited for the roses; rebuilt, the castle is passable.
  EXPECT_GT(seen.castleRebuilt, seen.rosesHome);
  auto* castle = dynamic_cast<Map::cCastle*>(Tagged("Castle"));
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->state, Map::cCastle::kRebuilt);
  EXPECT_FALSE(castle->HasFlag(Map::kFlagObstacle));
  EXPECT_GE(castle->GlowAlpha(), 164);
  EXPECT_GE(seen.doorsOpened, 0);
  // The bar in the gap fades with the gate wall's repair, and only then the
  // berries behind it are reached.
  EXPECT_TRUE(seen.berriesRefusedBehindTheBar);
  EXPECT_GT(seen.barGone, seen.gateRepaired);
  EXPECT_GT(seen.berriesPicked, seen.barGone);
  auto* gate = dynamic_cast<Map::cGatewall*>(Tagged("GateWall"));
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->GetCurrentAnimation(), Map::cGatewall::kAnimGate);
  // The rain: the darkness full, the berry bush above it; the fires out.
  EXPECT_EQ(seen.darknessAlpha, Map::cDrums::kDarknessAlpha);
  EXPECT_EQ(seen.berryLayerInDarkness, Map::cDrums::kLiftedLayer);
  EXPECT_EQ((seen.rainOver - seen.rain) * 25, Map::cDrums::kRainFallMs - Map::cDrums::kRainHitMs);
  EXPECT_EQ(journal.Count(kEventDrumsSounded), 1);
  EXPECT_TRUE(seen.won);
}

// The drums' yard is shut by the castle ruin: the drums take no order
// until the castle is rebuilt, so that the rain cannot put the rose bush out
// before its roses are home.
TEST_F(CatalogueStructures, TheDrumsWaitBehindTheCastleRuin) {
  EnterLevel({kEventWorkOrdered, kEventNoPath});
  WaitUntilReady();
  auto* drums = dynamic_cast<Map::cDrums*>(Tagged("Drums"));
  ASSERT_NE(drums, nullptr);
  Click(catalogue_structures::kDrumsX, catalogue_structures::kDrumsY);
  Steps(200);
  EXPECT_NE(journal.First(kEventNoPath), nullptr);
  EXPECT_EQ(drums->ritualState, Map::cDrums::kWaiting);
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood], catalogue_structures::kStartFood);
}

TEST_F(CatalogueStructures, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough([](const char*) {}); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 94"), std::string::npos);
  EXPECT_NE(first.find("[Event] 194"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// One picture of six moments, each window shrunk to a third: the
// structures broken with the roses burning; the castle fading into its
// repair; the roses in bloom; the gate wall fading; everything repaired
// with the castle glowing; the drums' darkness with the berry bush above.
TEST_F(CatalogueStructures, PictureOfTheStructuresOnTheWay) {
  StartPictures();
  constexpr int kTileW = 1024 / 3, kTileH = 768 / 3;
  std::vector<uint32_t> sheet(static_cast<size_t>(3 * kTileW) * 2 * kTileH, 0xFF000000);
  int tile = 0;
  std::vector<uint32_t> before;
  PlayThrough([&](const char* moment) {
    const std::vector<uint32_t> pixels = FrameNow();
    ASSERT_FALSE(pixels.empty()) << moment;
    last = pixels;
    // Each moment looks other than the one before.
    if (!before.empty()) {
      EXPECT_TRUE(picture_checks::Changed(before, pixels, 1024, {0, 0, 1024, 768}, 0.01)) << moment;
    }
    before = pixels;
    if (std::string(moment) == "start") {
      // The meadow shows where nothing stands.
      EXPECT_EQ(PixelAt(700, 740) & 0xFFFFFF, catalogue_structures::kMeadow & 0xFFFFFF);
    }
    if (std::string(moment) == "darkness") {
      // The darkness lies over the meadow.
      EXPECT_NE(PixelAt(700, 740) & 0xFFFFFF, catalogue_structures::kMeadow & 0xFFFFFF);
    }
    const int col = tile % 3, row = tile / 3;
    ++tile;
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) {
        uint32_t sum[3] = {0, 0, 0};
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx) {
            const uint32_t p = pixels[static_cast<size_t>(y * 3 + dy) * 1024 + (x * 3 + dx)];
            sum[0] += (p >> 16) & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += p & 0xFF;
          }
        sheet[static_cast<size_t>(row * kTileH + y) * (3 * kTileW) + col * kTileW + x] =
            0xFF000000 | (sum[0] / 9) << 16 | (sum[1] / 9) << 8 | (sum[2] / 9);
      }
  });
  if (HasFatalFailure()) return;
  EXPECT_EQ(tile, 6);
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(testing_support::WritePng((artifacts / "level_structures.png").string(), sheet,
                                        3 * kTileW, 2 * kTileH));
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level28IsWonInEitherTaskOrder) {
  Flags(catalogue_structures::kLevel);
  ExpectWonInEitherOrder(catalogue_structures::Plan());
}

}  // namespace
