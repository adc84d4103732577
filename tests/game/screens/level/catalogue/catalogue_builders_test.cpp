// Level 39, "the builders", played through the game's entry: the master
// builder refuses the order until roses are home; the repaired well puts
// the rose bush out, its roses go home, the order is taken, the master
// gives his sign and his two builders build both houses, which fade in and
// win the level. The same run writes the same game log twice and drawn; a
// picture of a builder walking in his eight facings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue_builders_files.h"
#include "catalogue_fixture.h"
#include "game/objects/level/giant/builders.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using Map::cBuilder;
using Map::cHouse;
using Map::cMainBuilder;

TEST(SampleCatalogueBuilders, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_builders::MakeFiles(),
                            catalogue_builders::MakeBlocks());
}

constexpr std::initializer_list<int> kBuildersWatched = {
    kEventActionCompleted, kEventMainBuilderFinished, kEventBuildersWork, kEventRosesCargoHome};

struct BuildersRunSeen {
  bool refusedWithoutRoses = false;
  std::string waitingHint;
  int rosesHome = -1;
  int sign = -1;
  int works = 0;
  int housesBuilt = 0;
  bool builtHouseQuiet = true;
  bool won = false;
};

class CatalogueBuilders : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_builders::kLevel);
  }

  void PlayThrough() {
    seen = BuildersRunSeen{};
    EnterLevel(kBuildersWatched);
    WaitUntilReady();
    auto* master = dynamic_cast<cMainBuilder*>(Tagged("Master"));
    auto* house1 = dynamic_cast<cHouse*>(Tagged("House1"));
    auto* house2 = dynamic_cast<cHouse*>(Tagged("House2"));
    auto* built = dynamic_cast<cHouse*>(Tagged("HouseBuilt"));
    ASSERT_TRUE(master && house1 && house2 && built && Tagged("Builder1") && Tagged("Builder2"));
    if (const char* hint = master->GetWaitingHint()) seen.waitingHint = hint;
    Click(catalogue_builders::kMasterX, catalogue_builders::kMasterY);
    Steps(4);
    seen.refusedWithoutRoses =
        master->operation.state == Game::PersonOperation::kIdle && !master->finished;

    Click(catalogue_builders::kWellX, catalogue_builders::kWellY);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted) != nullptr; }, 2000));
    Steps(2);
    Click(catalogue_builders::kRosesX, catalogue_builders::kRosesY);
    ASSERT_TRUE(StepUntil([&] { return master->rosesDelivered; }, 3000));
    seen.rosesHome = step;
    Steps(2);
    Click(catalogue_builders::kMasterX, catalogue_builders::kMasterY);
    ASSERT_TRUE(
        StepUntil([&] { return journal.First(kEventMainBuilderFinished) != nullptr; }, 2000));
    seen.sign = step;
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 4000));
    seen.won = model->result.won == 1;
    seen.works = journal.Count(kEventBuildersWork);
    for (const catalogue_test::Journal::Seen& s : journal.seen) {
      if (s.event.id != kEventActionCompleted) continue;
      if (s.event.objectId == house1->GetId() || s.event.objectId == house2->GetId())
        ++seen.housesBuilt;
      if (s.event.objectId == built->GetId()) seen.builtHouseQuiet = false;
    }
  }

  BuildersRunSeen seen;
};

TEST_F(CatalogueBuilders, RosesThenTheOrderThenTheBuildersBuildBothHousesAndWin) {
  PlayThrough();
  EXPECT_EQ(seen.waitingHint, "Bring 1 rose to the master builder!");
  EXPECT_TRUE(seen.refusedWithoutRoses);
  EXPECT_GT(seen.sign, seen.rosesHome);
  // Each builder worked on both houses; a house is built once.
  EXPECT_GE(seen.works, 3);
  EXPECT_EQ(seen.housesBuilt, 2);
  EXPECT_TRUE(seen.builtHouseQuiet);
  EXPECT_TRUE(seen.won);
}

TEST_F(CatalogueBuilders, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough(); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 150"), std::string::npos);
  EXPECT_NE(first.find("[Event] 151"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// A builder walking in his eight facings (0 up, then clockwise), each
// tile twice the size.
TEST_F(CatalogueBuilders, PictureOfABuilderWalkingInEightFacings) {
  StartPictures();
  EnterLevel(kBuildersWatched);
  WaitUntilReady();
  auto* builder = dynamic_cast<cBuilder*>(Tagged("Builder1"));
  ASSERT_NE(builder, nullptr);
  int32_t width = 0, height = 0;
  grGetClientSize(&width, &height);
  ASSERT_TRUE(width == 1024 && height == 768) << "the window is " << width << " x " << height;
  constexpr int kTileW = 48, kTileH = 64, kZoom = 2;
  std::vector<uint32_t> sheet(static_cast<size_t>(8 * kTileW * kZoom) * kTileH * kZoom, 0xFF000000);
  const int left = catalogue_builders::kBuilder1X - kTileW / 2,
            top = catalogue_builders::kBuilder1Y - kTileH / 2;
  std::vector<uint32_t> previous;
  for (int d = 0; d < 8; ++d) {
    builder->state = cBuilder::kMove;
    builder->direction = d;
    builder->SetCellFrame(1);
    GameRender();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &width, &height));
    std::vector<uint32_t> tile;
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(top + y) * 1024 + (left + x)];
        tile.push_back(p);
        for (int zy = 0; zy < kZoom; ++zy)
          for (int zx = 0; zx < kZoom; ++zx)
            sheet[static_cast<size_t>(y * kZoom + zy) * (8 * kTileW * kZoom) +
                  (d * kTileW + x) * kZoom + zx] = p;
      }
    EXPECT_NE(tile, previous) << "facing " << d << " looks like the one before";
    previous = tile;
  }
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(testing_support::WritePng((artifacts / "builders_walk.png").string(), sheet,
                                        8 * kTileW * kZoom, kTileH * kZoom));
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level39IsWonInEitherTaskOrder) {
  Flags(catalogue_builders::kLevel);
  ExpectWonInEitherOrder(catalogue_builders::Plan());
}

}  // namespace
