// Catalogue level 32, "decor and weather", played through the game's entry:
// a gopher hit hands over to another; the rain falls and stops on its
// logged pauses, then the snow; the repaired mine lifts the fog, the trees
// under it come to life (event 56, the ghost tree fading away) and the bats
// fly out of it; the farm built wins the level. The same run writes the
// same game log and map digests twice and drawn; a lost run brings the
// flying witch. Pictures of the fog, the trees alive, the rain, the snow
// and the witch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue_decor_files.h"
#include "catalogue_fixture.h"
#include "game/entry/map_digest.h"
#include "game/map/load/map_load.h"
#include "game/objects/decor/backdrop.h"
#include "game/objects/decor/creatures.h"
#include "game/objects/decor/light.h"
#include "game/objects/decor/trees.h"
#include "game/objects/decor/weather.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using catalogue_test::Journal;

TEST(SampleCatalogueDecor, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_decor::MakeFiles(),
                            catalogue_decor::MakeBlocks());
}

constexpr std::initializer_list<int> kDecorWatched = {
    kEventActionCompleted, kEventTreeStateChanged, kEventRainStarted, kEventRainStopped,
    kEventSnowfallStarted, kEventSnowfallStopped,  kEventFogRevealed};

// What the run saw (steps; -1 never).
struct DecorRunSeen {
  int fogTreesDeadAtStart = 0;
  int westTreesAliveAtStart = 0;
  bool gopherHandedOver = false;
  int rainStarted = -1;
  int rainStopped = -1;
  int snowStarted = -1;
  int mineRepaired = -1;
  int treesAlive = -1;
  int batsFlying = -1;
  int batsGone = -1;
  bool ghostGone = false;
  int treeEvents = 0;
  bool won = false;
};

class CatalogueDecor : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_decor::kLevel);
  }
  // StepUntil with the map's digest kept after every step.
  template <class Condition>
  bool Until(Condition condition, int limit) {
    return StepUntil(
        [&] {
          digest.Record();
          return condition();
        },
        limit);
  }
  int Seen(int id) const { return journal.Count(id); }

  // The level played through and won, `moment` called at "fog", "rain",
  // "alive" and "snow".
  void PlayThrough(const std::function<void(const char*)>& moment) {
    seen = DecorRunSeen{};
    digest.Clear();
    EnterLevel(kDecorWatched);
    WaitUntilReady();
    const std::vector<Map::cTree*> trees = All<Map::cTree>();
    auto* bats = dynamic_cast<Map::cBats*>(Tagged("Bats1"));
    const std::vector<Map::cGopher*> gophers = All<Map::cGopher>();
    ASSERT_EQ(trees.size(),
              std::size(catalogue_decor::kFogTrees) + std::size(catalogue_decor::kWestTrees));
    ASSERT_TRUE(bats && gophers.size() == 3 && Tagged("Rain1") && Tagged("Snow1") &&
                Tagged("Frost1") && Tagged("MagicTree1") && Tagged("Flies1") &&
                Tagged("GhostTree"));
    for (Map::cTree* tree : trees) {
      if (tree->GetX() > catalogue_decor::kFogFrom) seen.fogTreesDeadAtStart += tree->InFog();
      if (tree->GetX() < catalogue_decor::kFogFrom) seen.westTreesAliveAtStart += !tree->InFog();
    }
    moment("fog");

    // The gopher out is hit; once back in its hole another comes out.
    Map::cGopher* out = nullptr;
    ASSERT_TRUE(Until(
        [&] {
          for (Map::cGopher* g : gophers)
            if (g->isActive && g->GetCurrentAnimation() == Map::cGopher::kWaiting) out = g;
          return out != nullptr;
        },
        200));
    Click(static_cast<int>(out->GetX()), static_cast<int>(out->GetY()));
    ASSERT_TRUE(Until([&] { return !out->isActive; }, 10));
    ASSERT_TRUE(Until(
        [&] {
          for (Map::cGopher* g : gophers)
            if (g != out && g->isActive) return true;
          return false;
        },
        100));
    seen.gopherHandedOver = true;

    // A whole rain: its start, the overlay full, its stop.
    ASSERT_TRUE(Until([&] { return Seen(kEventRainStarted) > 0; }, 400));
    seen.rainStarted = journal.First(kEventRainStarted)->step;
    Steps(30);
    moment("rain");
    ASSERT_TRUE(Until([&] { return Seen(kEventRainStopped) > 0; }, 400));
    seen.rainStopped = journal.First(kEventRainStopped)->step;

    // The mine repaired: the fog lifts, the trees come alive, the bats fly.
    Click(catalogue_decor::kMineX, catalogue_decor::kMineY);
    ASSERT_TRUE(Until(
        [&] {
          if (seen.batsFlying < 0 && bats->IsFlying()) seen.batsFlying = step;
          return seen.batsFlying >= 0;
        },
        1200));
    seen.mineRepaired = journal.First(kEventActionCompleted)->step;
    Steps(20);
    moment("alive");
    ASSERT_TRUE(Until(
        [&] {
          if (seen.treesAlive < 0 && Seen(kEventTreeStateChanged) >= 8) seen.treesAlive = step;
          if (seen.batsGone < 0 && Tagged("Bats1") == nullptr) seen.batsGone = step;
          return seen.treesAlive >= 0 && seen.batsGone >= 0;
        },
        400));
    seen.ghostGone = Tagged("GhostTree") == nullptr;

    // Then the snow.
    ASSERT_TRUE(Until([&] { return Seen(kEventSnowfallStarted) > 0; }, 1000));
    seen.snowStarted = journal.First(kEventSnowfallStarted)->step;
    Steps(30);
    moment("snow");

    Click(catalogue_decor::kFarmX, catalogue_decor::kFarmY);
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(Until([&] { return model->state == Game::kLevelOver; }, 2000));
    seen.won = model->result.won == 1;
    seen.treeEvents = Seen(kEventTreeStateChanged);
  }

  DecorRunSeen seen;
  entry_test::MapDigest digest;
};

TEST_F(CatalogueDecor, TheMineLiftsTheFogTheTreesLiveTheBatsFlyAndTheWeatherTurns) {
  PlayThrough([](const char*) {});
  EXPECT_EQ(seen.fogTreesDeadAtStart, static_cast<int>(std::size(catalogue_decor::kFogTrees)));
  EXPECT_EQ(seen.westTreesAliveAtStart, static_cast<int>(std::size(catalogue_decor::kWestTrees)));
  EXPECT_TRUE(seen.gopherHandedOver);
  // The rain fell for its period.
  EXPECT_NEAR((seen.rainStopped - seen.rainStarted) * 25, catalogue_decor::kRainMs, 25);
  // The bats burst out 100 ms after the repair and are gone after their
  // flight; every fogged tree came alive once (the ghost tree went).
  EXPECT_NEAR((seen.batsFlying - seen.mineRepaired) * 25, Map::cBats::kStartDelayMs, 50);
  EXPECT_NEAR((seen.batsGone - seen.batsFlying) * 25, catalogue_decor::kBatsMs, 50);
  EXPECT_GE(seen.treesAlive, seen.mineRepaired);
  EXPECT_EQ(seen.treeEvents, static_cast<int>(std::size(catalogue_decor::kFogTrees)));
  EXPECT_TRUE(seen.ghostGone);
  for (Map::cTree* tree : All<Map::cTree>()) EXPECT_FALSE(tree->InFog());
  EXPECT_GT(seen.snowStarted, seen.rainStopped);
  EXPECT_TRUE(seen.won);
}

TEST_F(CatalogueDecor, TheSameRunWritesTheSameGameLogAtEveryFramePace) {
  const std::string first = ExpectSameRunAtEveryFramePace([&] { PlayThrough([](const char*) {}); });
  // The weather's pauses are logged draws.
  EXPECT_NE(first.find("[Random - getPeriod ]"), std::string::npos);
  EXPECT_NE(first.find("[Event] 51"), std::string::npos);
  EXPECT_NE(first.find("[Event] 56"), std::string::npos);
  EXPECT_GT(digest.Steps().size(), 400u);
}

// The level lost (the developers' typed "loose", which ends it as its clock
// running out does): the witch comes and flies her track back and forth.
TEST_F(CatalogueDecor, ALostLevelBringsTheFlyingWitch) {
  EnterLevel(kDecorWatched);
  WaitUntilReady();
  Game::cGameModel* model = Game::GetLevelModel();
  EXPECT_TRUE(All<Map::cFlyingWitch>().empty());
  Click(600, 730);
  Steps(catalogue_decor::kGoldTimeMs / 25 + 4);
  model->ApplyAction({Game::kActionCheatLose, 0, 0, 0, -1, 0});
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 10));
  EXPECT_EQ(model->result.won, 0);
  const std::vector<Map::cFlyingWitch*> witches = All<Map::cFlyingWitch>();
  ASSERT_EQ(witches.size(), 1u);
  ASSERT_NE(witches[0]->Animation(), nullptr);
  EXPECT_FLOAT_EQ(witches[0]->turnTime, 4.0f);
  Steps(20);
  EXPECT_NEAR(witches[0]->playTime, 0.5f, 0.05f);
  // The frost has long been full.
  auto* frost = dynamic_cast<Map::cColdEffect*>(Tagged("Frost1"));
  ASSERT_NE(frost, nullptr);
  EXPECT_EQ(frost->FrostAlpha(), 255);
}

// The fog with the dead trees; the rain's darkness; the trees alive with
// the bats out; the snow; and the witch over the lost level.
TEST_F(CatalogueDecor, PicturesOfTheDecor) {
  StartPictures();
  std::map<std::string, std::vector<uint32_t>> at;
  PlayThrough([&](const char* moment) {
    SavePicture((std::string("catalogue_decor_") + moment + ".png").c_str());
    at[moment] = last;
  });
  if (HasFatalFailure()) return;
  StopGame();
  digest.Clear();
  using picture_checks::Box;
  const Box east{catalogue_decor::kFogFrom + 80, 0, 1024, 768};
  const Box west{0, 0, catalogue_decor::kFogFrom - 20, 768};
  const Box map{0, 0, 1024, 768};
  // The rain darkens the clear west; the fog over the east lifts with the
  // mine's repair; the snow falls.
  EXPECT_TRUE(picture_checks::Changed(at["fog"], at["rain"], 1024, west, 0.5));
  EXPECT_TRUE(picture_checks::Changed(at["fog"], at["alive"], 1024, east, 0.5));
  EXPECT_TRUE(picture_checks::Changed(at["alive"], at["snow"], 1024, map, 0.01));

  StartPictures();
  EnterLevel(kDecorWatched);
  WaitUntilReady();
  draw = false;
  Click(600, 730);
  Steps(catalogue_decor::kGoldTimeMs / 25 / 2);
  Game::cGameModel* model = Game::GetLevelModel();
  model->ApplyAction({Game::kActionCheatLose, 0, 0, 0, -1, 0});
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 10));
  draw = true;
  Steps(50);
  SavePicture("catalogue_decor_witch.png");
  // The witch flies over the lost level: the same moment drawn without her
  // differs.
  const std::vector<Map::cFlyingWitch*> witches = All<Map::cFlyingWitch>();
  ASSERT_EQ(witches.size(), 1u);
  witches[0]->SetHidden(true);
  const std::vector<uint32_t> without = FrameNow();
  witches[0]->SetHidden(false);
  EXPECT_TRUE(picture_checks::Changed(without, last, 1024, {0, 0, 1024, 768}, 0.001));
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level32IsWonInEitherTaskOrder) {
  Flags(catalogue_decor::kLevel);
  ExpectWonInEitherOrder(catalogue_decor::Plan());
}

}  // namespace
