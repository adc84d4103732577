// Level 10, "the giant", played through the game's entry: the giant walks
// in, opens his dialog, breaks the bridge with his blow and walks off; the
// fog he held clears and the tentacles under it sink away, those deeper in
// the fog stay; three clicks rebuild the bridge and win the level. The same
// run writes the same game log twice and drawn; a picture of the bridge's
// nine stages with its handrail.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_giant_files.h"
#include "game/objects/level/giant/giant.h"
#include "game/objects/level/giant/mega_bridge.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using Map::cMegaBridge;

TEST(SampleCatalogueGiant, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_giant::MakeFiles(),
                            catalogue_giant::MakeBlocks());
}

constexpr std::initializer_list<int> kGiantWatched = {kEventActionCompleted, kEventGiantHitBridge,
                                                      kEventOpenDialog, kEventProgressWorkStarted,
                                                      kEventObjectDeleted};

struct GiantRunSeen {
  bool storyDialog = false;  // the level's own, at its start
  int dialog = -1;           // the giant's
  int blow = -1;
  int broken = -1;
  int giantGone = -1;
  int tentaclesLeaving = -1;
  bool deepTentaclesWaiting = false;
  int worksStarted = 0;
  int rebuilt = -1;
  bool won = false;
  int32_t levelScore = 0;  // the score of the level's actions, at its end
};

class CatalogueGiant : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_giant::kLevel);
  }

  // The level played through, `moment` called at "start", "strike",
  // "broken", "rebuilding" and "rebuilt".
  void PlayThrough(const std::function<void(const char*)>& moment) {
    seen = GiantRunSeen{};
    EnterLevel(kGiantWatched);
    // The level's own story dialog, opened as the level starts.
    seen.storyDialog = StoryShown() && QuestWindow()->animFile == "data/anim/story10.anm2";
    WaitUntilReady();
    auto* bridge = dynamic_cast<cMegaBridge*>(Tagged("Bridge"));
    auto* giant = dynamic_cast<Map::cGiant_10lvl*>(Tagged("Giant"));
    auto* tentacles = dynamic_cast<Map::cTentacles*>(Tagged("Tentacles1"));
    auto* deep = dynamic_cast<Map::cTentacles*>(Tagged("Tentacles2"));
    ASSERT_TRUE(bridge && giant && tentacles && deep && bridge->FindHandrail());
    const int32_t giantId = giant->GetId();
    moment("start");
    bool struck = false;
    ASSERT_TRUE(StepUntil(
        [&] {
          if (!struck && journal.First(kEventGiantHitBridge)) {
            struck = true;
            moment("strike");
          }
          return bridge->state == cMegaBridge::kDestructed;
        },
        800));
    seen.broken = step;
    moment("broken");
    // The giant goes and the fog he held clears over the near tentacles.
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventObjectDeleted, giantId); }, 800));
    seen.giantGone = step;
    ASSERT_TRUE(StepUntil(
        [&] { return tentacles->GetCurrentAnimation() == Map::cTentacles::kAnimLeaving; }, 40));
    seen.tentaclesLeaving = step;

    // Three works: the repair and the two upgrades.
    for (int work = 0; work < 3; ++work) {
      const int32_t waiting = bridge->state;
      EXPECT_TRUE(catalogue_test::ClickOn("Bridge"));
      ASSERT_TRUE(StepUntil([&] { return bridge->state == waiting + 1; }, 800)) << work;
      if (work == 1) moment("rebuilding");
      ASSERT_TRUE(StepUntil([&] { return bridge->state == waiting + 2; }, 200)) << work;
      Steps(2);
    }
    seen.rebuilt = step;
    moment("rebuilt");
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 400));
    seen.won = model->result.won == 1;
    seen.levelScore = model->result.levelScore;
    seen.deepTentaclesWaiting = deep->GetCurrentAnimation() == Map::cTentacles::kAnimWaiting;
    seen.worksStarted = journal.Count(kEventProgressWorkStarted);
    for (const auto& opened : journal.seen)
      if (opened.event.id == kEventOpenDialog && opened.event.value1 == 101 && seen.dialog < 0)
        seen.dialog = opened.step;
    if (const auto* blow = journal.First(kEventGiantHitBridge)) seen.blow = blow->step;
  }

  GiantRunSeen seen;
};

TEST_F(CatalogueGiant, TheGiantBreaksTheBridgeAndThreeWorksRebuildItToWinTheLevel) {
  PlayThrough([](const char*) {});
  EXPECT_TRUE(seen.storyDialog);
  EXPECT_GE(seen.dialog, 0);
  EXPECT_EQ(journal.Count(kEventGiantHitBridge), 1);
  // The blow starts the 1000 ms timer; the break lasts its node, 1.5 s.
  EXPECT_NEAR((seen.broken - seen.blow) * 25, 2500, 50);
  EXPECT_GT(seen.giantGone, seen.broken);
  EXPECT_LE(seen.tentaclesLeaving - seen.giantGone, 2);
  EXPECT_TRUE(seen.deepTentaclesWaiting);
  EXPECT_EQ(seen.worksStarted, 3);
  auto* bridge = dynamic_cast<cMegaBridge*>(Tagged("Bridge"));
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->state, cMegaBridge::kRebuilt);
  EXPECT_FALSE(bridge->IsObstacle());
  EXPECT_EQ(journal.Count(kEventActionCompleted), 1);
  EXPECT_TRUE(seen.won);
  // The rebuilt bridge scores as a bridge repaired: the level's actions are
  // worth something on its statistics.
  EXPECT_GT(seen.levelScore, 0);
}

TEST_F(CatalogueGiant, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough([](const char*) {}); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 152"), std::string::npos);
  EXPECT_NE(first.find("[Event] 27"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// The bridge's nine stages, one tile each (the animated ones half-way),
// with the handrail over the deck where the stage has one.
TEST_F(CatalogueGiant, PictureOfTheBridgesNineStages) {
  StartPictures();
  draw = false;
  EnterLevel(kGiantWatched);
  WaitUntilReady();
  auto* bridge = dynamic_cast<cMegaBridge*>(Tagged("Bridge"));
  ASSERT_NE(bridge, nullptr);
  // The giant gone, nothing stands before the bridge.
  ASSERT_TRUE(StepUntil([&] { return Tagged("Giant") == nullptr; }, 1000));
  int32_t width = 0, height = 0;
  grGetClientSize(&width, &height);
  ASSERT_TRUE(width == 1024 && height == 768) << "the window is " << width << " x " << height;
  constexpr int kTileW = 280, kTileH = 160;
  const int left = catalogue_giant::kBridgeX - kTileW / 2,
            top = catalogue_giant::kBridgeY - 50 - kTileH / 2;
  std::vector<uint32_t> sheet(static_cast<size_t>(3 * kTileW) * 3 * kTileH, 0xFF000000);
  for (int32_t stage = 0; stage < cMegaBridge::kStageCount; ++stage) {
    bridge->SetStage(stage);
    bridge->animTime = bridge->stageLength / 2;
    if (Map::cMegaBridgeHandrail* handrail = bridge->FindHandrail())
      handrail->animTime = handrail->topLength / 2;
    GameRender();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &width, &height));
    const int col = stage % 3, row = stage / 3;
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x)
        sheet[static_cast<size_t>(row * kTileH + y) * (3 * kTileW) + col * kTileW + x] =
            pixels[static_cast<size_t>(top + y) * 1024 + (left + x)];
    last = pixels;
    if (stage == cMegaBridge::kDestructed) {
      // The ruins leave the river open under the middle of the deck.
      EXPECT_EQ(PixelAt(catalogue_giant::kBridgeX, catalogue_giant::kBridgeY - 50) & 0xFFFFFF,
                catalogue_giant::kWater & 0xFFFFFF);
    }
    if (stage == cMegaBridge::kRebuilt) {
      EXPECT_NE(PixelAt(catalogue_giant::kBridgeX, catalogue_giant::kBridgeY - 50) & 0xFFFFFF,
                catalogue_giant::kWater & 0xFFFFFF);
    }
  }
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(testing_support::WritePng((artifacts / "megabridge_stages.png").string(), sheet,
                                        3 * kTileW, 3 * kTileH));
}

}  // namespace
