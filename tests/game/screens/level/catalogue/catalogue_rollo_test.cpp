// The catalogue's levels 29, 42 and 43 and the merman's level with its
// bargain (written as level 25 into the runs' own folders), played through
// the game's entry: Rollo fetches the merman behind the cut-scene's bars
// and leaves at the exit; the Unfaced's quest of masks, hydras and torches;
// two trolls fed to open the way to a sack while their cloud thickens and
// clears. Each is won, and writes the same game log twice and drawn.
// Pictures: Rollo's eight facings and the merman taken; the trolls' cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "catalogue_fixture.h"
#include "catalogue_rollo_files.h"
#include "game/objects/fire/water_source.h"
#include "game/objects/level/rollo/hydra_merman.h"
#include "game/objects/level/rollo/rollo.h"
#include "game/objects/level/rollo/stone_masks.h"
#include "game/objects/level/rollo/troll.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using Map::cRollo_25;

using campaign_test::CampaignLevelTest;

TEST_F(CampaignLevelTest, Level42PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(catalogue_rollo::UnfacedPlan()));
}

TEST_F(CampaignLevelTest, Level43PlaysTheSameAndIsWonInEitherOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(catalogue_rollo::TrollPlan()));
}

TEST(SampleCatalogueRollo, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_rollo::MakeFiles(),
                            catalogue_rollo::MakeBlocks());
}

constexpr std::initializer_list<int> kRolloWatched = {
    kEventOpenDialog,       kEventPause,         kEventResume,           kEventTrollFed,
    kEventTrollCloudGone,   kEventSearchedEmpty, kEventMaskDelivered,    kEventCinematicBarsBegin,
    kEventCinematicBarsEnd, kEventMermanActs,    kEventRolloAtExit,      kEventHydraDefeated,
    kEventUnfacedThanks,    kEventUnfacedCasts,  kEventFireTorchChanged, kEventSoulFreed,
    kEventObjectDeleted,    kEventAllTasksDone};

// A moment of a run, by name.
using RolloMoment = std::function<void(const char*)>;

class CatalogueRollo : public CatalogueLevelTest {
 protected:
  // The merman's level with its bargain, as this folder's level 25.
  void UseRunLevel() {
    for (const sample_files::SampleFile& file :
         catalogue_rollo::MermanLevelFiles(false, catalogue_rollo::kRunLevel))
      Put(file.path, file.bytes);
    Flags(catalogue_rollo::kRunLevel);
  }
  static bool Won() {
    Game::cGameModel* model = Game::GetLevelModel();
    return model && model->state == Game::kLevelOver && model->result.won == 1;
  }
  bool UntilCount(int id, int count, int limit = 1200) {
    return StepUntil([&] { return journal.Count(id) >= count; }, limit);
  }
  static void ClickAt(const char* tag) { EXPECT_TRUE(catalogue_test::ClickOn(tag)); }

  // The merman's level (29, or the run's with the bargain) to the win and
  // Rollo's exit.
  void PlayMerman(bool done, const RolloMoment& moment) {
    EnterLevel(kRolloWatched);
    WaitUntilReady();
    auto* rollo = dynamic_cast<cRollo_25*>(Tagged("Rollo"));
    auto* merman = dynamic_cast<Map::cMerman*>(Tagged("Merman"));
    ASSERT_TRUE(rollo && merman);
    const int32_t rolloId = rollo->GetId();
    EXPECT_EQ(merman->done, done ? 1 : 0);
    // On level 29 the merman told Rollo at the load that the barn reaches it.
    EXPECT_FALSE(rollo->blocked);
    moment("start");
    if (!done) {
      EXPECT_FALSE(rollo->HasFlag(Map::kFlagClickable));
      ClickAt("Merman");
      ASSERT_TRUE(UntilCount(kEventMermanActs, 1));
    }
    EXPECT_TRUE(rollo->HasFlag(Map::kFlagClickable));
    ClickAt("Rollo");
    ASSERT_TRUE(StepUntil([&] { return rollo->state == cRollo_25::kToMerman; }, 1200));
    seen.walk = step;
    ASSERT_TRUE(UntilCount(kEventCinematicBarsBegin, 1, 100));
    seen.bars = step;
    Steps(4);
    seen.paused = Game::GetLevelModel()->pauseScale == 0.0f;
    moment("walking");
    ASSERT_TRUE(StepUntil([&] { return rollo->state == cRollo_25::kWithMerman; }, 1200));
    seen.taken = step;
    const int storyBefore = storySteps;
    moment("taken");
    // The story dialog he opens there holds the level while it is shown.
    ASSERT_TRUE(UntilCount(kEventCinematicBarsEnd, 1, 400));
    seen.barsEnd = step;
    seen.held = storySteps - storyBefore;
    seen.beaten = journal.First(kEventRolloAtExit) ? journal.First(kEventRolloAtExit)->step : -1;
    ASSERT_TRUE(StepUntil([] { return Won(); }, 1200));
    ASSERT_TRUE(UntilCount(kEventResume, 1, 400));
    seen.running = Game::GetLevelModel()->pauseScale == 1.0f;
    // He walks on to the exit after the level and leaves.
    ASSERT_TRUE(StepUntil([&] { return GetMap()->FindById(rolloId) == nullptr; }, 1200));
    seen.gone = step;
  }

  // Five workers: the masks at once, then the hydras and the well, then
  // the torches, which the repaired well serves one at a time.
  void PlayUnfaced(const RolloMoment& moment) {
    EnterLevel(kRolloWatched);
    WaitUntilReady();
    moment("start");
    for (int i = 0; i < 5; ++i) {
      ClickAt(("Mask" + std::to_string(i + 1)).c_str());
      Steps(2);
    }
    ASSERT_TRUE(StepUntil(
        [&] {
          return journal.Count(kEventSearchedEmpty) + journal.Count(kEventMaskDelivered) == 5;
        },
        1600));
    moment("masks");
    for (int i = 0; i < 3; ++i) {
      ClickAt(("Hydra" + std::to_string(i + 1)).c_str());
      Steps(2);
    }
    ClickAt("Well");
    ASSERT_TRUE(UntilCount(kEventHydraDefeated, 3)) << journal.Count(kEventHydraDefeated);
    moment("hydras");
    auto* well = Tagged("Well");
    ASSERT_NE(well, nullptr);
    auto* water = well->As<Map::IWaterSource>();
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(StepUntil([&] { return water->IsRepaired(); }, 1200));
    for (int i = 0; i < 4; ++i) {
      ClickAt(("Torch" + std::to_string(i + 1)).c_str());
      Steps(2);
    }
    ASSERT_TRUE(UntilCount(kEventFireTorchChanged, 4, 3000))
        << journal.Count(kEventFireTorchChanged);
    moment("torches");
    ASSERT_TRUE(StepUntil([] { return Won(); }, 1200));
  }

  void PlayTrolls(const RolloMoment& moment) {
    EnterLevel(kRolloWatched);
    WaitUntilReady();
    auto* cloud = dynamic_cast<Map::cTrollCloud*>(Tagged("Cloud"));
    ASSERT_NE(cloud, nullptr);
    const int32_t cloudId = cloud->GetId();
    moment("start");
    ASSERT_TRUE(UntilCount(kEventTrollCloudGone, 1, 600));
    seen.cloudFull = step;
    moment("cloud");
    for (int i = 0; i < 2; ++i) {
      ClickAt(("Troll" + std::to_string(i + 1)).c_str());
      ASSERT_TRUE(UntilCount(kEventTrollFed, i + 1)) << i;
    }
    seen.clearing = cloud->state == Map::cTrollCloud::kClearing;
    ClickAt("Sack");
    ASSERT_TRUE(StepUntil([] { return Won(); }, 1200));
    // Cleared: it fades out over 8 s (on the map while it does).
    Map::cObject* left = GetMap()->FindById(cloudId);
    seen.clearing = seen.clearing && (!left || cloud->state == Map::cTrollCloud::kClearing);
  }

  struct Seen {
    int walk = -1, bars = -1, taken = -1, barsEnd = -1, beaten = -1, gone = -1, cloudFull = -1;
    int held = 0;  // steps a story dialog held the level between taken and barsEnd
    bool paused = false, running = false, clearing = false;
  } seen;
};

TEST_F(CatalogueRollo, RolloFetchesTheMermanBehindTheBarsAndTheLevelIsWon) {
  UseRunLevel();
  PlayMerman(false, [](const char*) {});
  ASSERT_EQ(journal.Count(kEventOpenDialog), 2);
  EXPECT_EQ(journal.seen.front().event.id, kEventOpenDialog);
  std::vector<int> dialogs;
  for (const auto& s : journal.seen)
    if (s.event.id == kEventOpenDialog) dialogs.push_back(s.event.value1);
  EXPECT_EQ(dialogs, (std::vector<int>{26, 262}));
  // 500 ms into the walk the bars come and the clock halts.
  EXPECT_EQ((seen.bars - seen.walk) * 25, 500);
  EXPECT_TRUE(seen.paused);
  EXPECT_EQ(seen.beaten, seen.barsEnd) << "198 and 196 in one step";
  EXPECT_EQ((seen.barsEnd - seen.taken - seen.held) * 25, 1200) << "one loop of his taking look";
  EXPECT_TRUE(seen.running) << "the bars ended and the clock runs again";
  EXPECT_EQ(journal.Count(kEventCinematicBarsBegin), 1);
  EXPECT_EQ(journal.Count(kEventCinematicBarsEnd), 1);
  EXPECT_GT(seen.gone, seen.barsEnd);
}

TEST_F(CatalogueRollo, OnLevel29RolloGoesAtOnceAndNoDialogOpens) {
  Flags(catalogue_rollo::kMermanLevel);
  PlayMerman(true, [](const char*) {});
  EXPECT_EQ(journal.Count(kEventOpenDialog), 0);
  EXPECT_EQ(journal.Count(kEventMermanActs), 0);
  EXPECT_EQ(seen.beaten, seen.barsEnd);
  EXPECT_TRUE(seen.running);
}

TEST_F(CatalogueRollo, TheUnfacedsQuestIsWon) {
  Flags(catalogue_rollo::kUnfacedLevel);
  PlayUnfaced([](const char*) {});
  EXPECT_EQ(journal.Count(kEventMaskDelivered), 1);
  EXPECT_EQ(journal.Count(kEventSearchedEmpty), 4);
  EXPECT_EQ(journal.Count(kEventUnfacedThanks), 1);
  EXPECT_EQ(journal.Count(kEventUnfacedCasts), 1);
  EXPECT_EQ(journal.Count(kEventSoulFreed), 3);
}

TEST_F(CatalogueRollo, TheTrollsAreFedAndTheirCloudClears) {
  Flags(catalogue_rollo::kTrollLevel);
  PlayTrolls([](const char*) {});
  EXPECT_EQ(journal.Count(kEventTrollCloudGone), 1);
  EXPECT_TRUE(seen.clearing);
  EXPECT_EQ(journal.Count(kEventTrollFed), 2);
}

// Each level's run writes the same game log twice and drawn.
class CatalogueRolloLogs : public CatalogueRollo {
 protected:
  void Compare(const std::function<void()>& setUp, const std::function<void()>& play,
               const char* mark) {
    setUp();
    const std::string first = ScriptedRunLog(false, play);
    const std::string second = ScriptedRunLog(false, play);
    KeepPicturesForReadBack();
    const std::string drawn = ScriptedRunLog(true, play);
    EXPECT_NE(first.find(mark), std::string::npos);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == drawn);
  }
};

TEST_F(CatalogueRolloLogs, TheMermansLevel) {
  Compare([&] { UseRunLevel(); }, [&] { PlayMerman(false, [](const char*) {}); }, "[Event] 198");
}

TEST_F(CatalogueRolloLogs, Level29) {
  Compare([&] { Flags(catalogue_rollo::kMermanLevel); },
          [&] { PlayMerman(true, [](const char*) {}); }, "[Event] 196");
}

TEST_F(CatalogueRolloLogs, TheUnfacedsLevel) {
  Compare([&] { Flags(catalogue_rollo::kUnfacedLevel); }, [&] { PlayUnfaced([](const char*) {}); },
          "[Event] 201");
}

TEST_F(CatalogueRolloLogs, TheTrollsLevel) {
  Compare([&] { Flags(catalogue_rollo::kTrollLevel); }, [&] { PlayTrolls([](const char*) {}); },
          "[Event] 102");
}

// Rollo in his eight facings and, last, with the merman taken.
TEST_F(CatalogueRollo, PictureOfRollosFacingsAndTheMermanTaken) {
  UseRunLevel();
  StartPictures();
  draw = false;
  constexpr int kTileW = 180, kTileH = 150;
  std::vector<uint32_t> sheet(static_cast<size_t>(3 * kTileW) * 3 * kTileH, 0xFF000000);
  int tile = 0;
  // Each tile shows Rollo otherwise than the one before: another facing, then
  // the merman taken.
  std::vector<uint32_t> previous;
  const auto cut = [&](IntPair at) {
    const std::vector<uint32_t> pixels = FrameNow();
    ASSERT_FALSE(pixels.empty());
    const int left = std::clamp(at.x - kTileW / 2, 0, 1024 - kTileW);
    const int top = std::clamp(at.y - kTileH + 30, 0, 768 - kTileH);
    const int col = tile % 3, row = tile / 3;
    std::vector<uint32_t> cutOut;
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(top + y) * 1024 + (left + x)];
        sheet[static_cast<size_t>(row * kTileH + y) * (3 * kTileW) + col * kTileW + x] = p;
        cutOut.push_back(p);
      }
    if (!previous.empty()) {
      EXPECT_TRUE(picture_checks::Changed(previous, cutOut, kTileW, {0, 0, kTileW, kTileH}, 0.002))
          << "tile " << tile;
    }
    previous = cutOut;
    ++tile;
  };
  PlayMerman(false, [&](const char* moment) {
    auto* rollo = dynamic_cast<cRollo_25*>(Tagged("Rollo"));
    ASSERT_NE(rollo, nullptr) << moment;
    if (std::string(moment) == "start") {
      const int32_t was = rollo->GetCurrentAnimation();
      for (int d = 0; d < 8; ++d) {
        rollo->SetCurrentAnimation(cRollo_25::kAnimWalk + d, false);
        cut(rollo->GetIntPosition());
      }
      rollo->SetCurrentAnimation(was, false);
    }
    if (std::string(moment) == "taken") {
      Steps(20);
      cut(rollo->GetIntPosition());
    }
  });
  ASSERT_EQ(tile, 9);
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(testing_support::WritePng((artifacts / "level_rollo.png").string(), sheet, 3 * kTileW,
                                        3 * kTileH));
}

// The cloud full over the sky: the trolls to feed stand clear below it,
// their grey hulks on the finished frame (their pipes' smoke rising over
// their heads), and a click on any part of a troll's picture reaches it.
TEST_F(CatalogueRollo, PictureOfTheTrollCloud) {
  Flags(catalogue_rollo::kTrollLevel);
  StartPictures();
  draw = false;
  PlayTrolls([&](const char* moment) {
    if (std::string(moment) != "cloud") return;
    Steps(4);
    SavePicture("troll_cloud.png");
    for (const char* tag : {"Troll1", "Troll2"}) {
      SCOPED_TRACE(tag);
      Map::cObject* troll = Tagged(tag);
      ASSERT_NE(troll, nullptr);
      const IntPair at = troll->GetIntPosition();
      // The skin of its body and head (about 1000 pixels of its picture).
      int skin = 0;
      for (int y = at.y - 30; y < at.y + 30; ++y)
        for (int x = at.x - 30; x < at.x + 30; ++x) {
          const uint32_t p = PixelAt(x, y);
          int off = 0;
          for (int shift : {0, 8, 16})
            off = std::max(off,
                           std::abs(static_cast<int>(p >> shift & 0xFF) -
                                    static_cast<int>(catalogue_rollo::kTrollSkin >> shift & 0xFF)));
          skin += off <= 12 ? 1 : 0;
        }
      EXPECT_GT(skin, 800) << tag << " is hidden on the frame";
      const CapturedPicture picture = catalogue_test::PictureOf(*troll);
      ASSERT_TRUE(picture.Shown());
      const IntPair points[] = {{picture.centreX, picture.top + 2},
                                {picture.centreX, picture.bottom - 3},
                                {picture.left + 3, picture.centreY + 4},
                                {picture.centreX, picture.centreY}};
      for (const IntPair& point : points)
        EXPECT_EQ(catalogue_test::ObjectForClick(point), troll)
            << "a click at " << point.x << "," << point.y << " reaches "
            << catalogue_test::Named(catalogue_test::ObjectForClick(point));
    }
    // The cloud greys the meadow over the pass.
    const uint32_t pixel = PixelAt(catalogue_rollo::kCloudX - 200, catalogue_rollo::kCloudY);
    EXPECT_NE(
        pixel & 0xFFFFFF,
        catalogue_rollo::TrollGround().argb[static_cast<size_t>(catalogue_rollo::kCloudY) * 1024 +
                                            catalogue_rollo::kCloudX - 200] &
            0xFFFFFF);
  });
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level29IsWonInEitherTaskOrder) {
  Flags(catalogue_rollo::kMermanLevel);
  ExpectWonInEitherOrder(catalogue_rollo::MermanPlan());
}

}  // namespace
