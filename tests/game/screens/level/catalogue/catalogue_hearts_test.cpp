// The heart holders played through the game's entry, one generated level
// each (the caves with the chest), each won by clicks when its heart is
// brought to the barn ("PickaHeart"): the bat heart after its two flights,
// the cage heart broken by the sparks of two evil stones, the jumping heart
// once the stone holding the fog is removed, the chest opened with the key
// one of three caves holds (for several seeds: the key moves), the ice heart
// frozen by a fireball. Each run writes the same game log twice and drawn;
// a picture of every holder closed, opening and empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_hearts_files.h"
#include "game/objects/level/hearts/locked_hearts.h"
#include "game/objects/level/hearts/moving_hearts.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_hearts::Holder;
using catalogue_test::CatalogueLevelTest;
using catalogue_test::Journal;

TEST(SampleCatalogueHearts, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_hearts::MakeFiles(),
                            catalogue_hearts::MakeBlocks());
}

constexpr std::initializer_list<int> kHeartsWatched = {
    kEventHeartPicked,  kEventHeartCargoHome,   kEventKeyFound,       kEventSearchedEmpty,
    kEventKeyCargoHome, kEventHeartChestOpened, kEventActionCompleted};

// A moment of a holder's run: its tag (the holder's name in the picture
// rows) and "closed", "opening" or "empty".
using HeartsMoment = std::function<void(const char* holder, const char* look)>;

class CatalogueHearts : public CatalogueLevelTest {
 protected:
  // The holder's level written as the run level of this working folder.
  void UseLevel(Holder holder, int seed = 7) {
    for (const sample_files::SampleFile& file :
         catalogue_hearts::LevelFiles(holder, catalogue_hearts::kRunLevel))
      Put(file.path, file.bytes);
    Put("data/test.ini",
        "[main]\nGame_No_Menu=1\nGame_Test_Level=" + std::to_string(catalogue_hearts::kRunLevel) +
            "\nGame_Log_On_Playback=1\nGame_Random_Seed=" + std::to_string(seed) + "\n");
  }
  template <class T>
  static T* Find(int32_t id) {
    cMap* map = GetMap();
    Map::cObject* object = map ? map->FindById(id) : nullptr;
    return object && !object->IsDeleted() ? dynamic_cast<T*>(object) : nullptr;
  }
  template <class T>
  static int32_t IdOf(const char* tag) {
    Map::cObject* object = Tagged(tag);
    EXPECT_TRUE(object && dynamic_cast<T*>(object)) << tag;
    return object ? object->GetId() : -1;
  }
  static bool Won() {
    Game::cGameModel* model = Game::GetLevelModel();
    return model && model->state == Game::kLevelOver && model->result.won == 1;
  }
  bool UntilWon() {
    return StepUntil([] { return Won(); }, 4000);
  }
  bool UntilEvent(int id, int limit = 2000) {
    return StepUntil([&] { return journal.First(id) != nullptr; }, limit);
  }
  // Clicks the object's picture where it is drawn now.
  static void ClickAt(Map::cObject& object) { EXPECT_TRUE(catalogue_test::ClickOn(object)); }

  // The holder's level played to the win; `moment` called at its looks.
  void Play(Holder holder, const HeartsMoment& moment) {
    EnterLevel(kHeartsWatched);
    WaitUntilReady();
    switch (holder) {
      case Holder::kBat:
        PlayBat(moment);
        break;
      case Holder::kCage:
        PlayCage(moment);
        break;
      case Holder::kJumping:
        PlayJumping(moment);
        break;
      case Holder::kCavesAndChest:
        PlayCavesAndChest(moment);
        break;
      case Holder::kIce:
        PlayIce(moment);
        break;
      case Holder::kAll:
        break;
    }
    won = UntilWon();
  }

  void PlayBat(const HeartsMoment& moment) {
    const int32_t id = IdOf<Map::cBatHeart>("BatHeart");
    moment("BatHeart", "closed");
    for (int flight = 0; flight < 2; ++flight) {
      auto* bat = Find<Map::cBatHeart>(id);
      ASSERT_NE(bat, nullptr);
      ClickAt(*bat);
      ASSERT_TRUE(StepUntil([&] { return bat->state == Map::cBatHeart::kFlying; }, 400));
      flightsSeen.push_back(step);
      if (flight == 0) {
        Steps(60);
        moment("BatHeart", "opening");
      }
      ASSERT_TRUE(StepUntil(
          [&] {
            return bat->state == Map::cBatHeart::kResting &&
                   bat->operation.state == Game::PersonOperation::kIdle;
          },
          800));
      landings.push_back(bat->GetIntPosition());
    }
    ClickAt(*Find<Map::cBatHeart>(id));
    ASSERT_TRUE(StepUntil([&] { return Find<Map::cBatHeart>(id) == nullptr; }, 800));
    moment("BatHeart", "empty");
  }

  void PlayCage(const HeartsMoment& moment) {
    const int32_t id = IdOf<Map::cCageHeart>("CageHeart");
    auto* cage = Find<Map::cCageHeart>(id);
    ASSERT_NE(cage, nullptr);
    moment("CageHeart", "closed");
    Click(catalogue_hearts::kStone1X, catalogue_hearts::kStone1Y);
    ASSERT_TRUE(StepUntil([&] { return cage->state == Map::cCageHeart::kCracked; }, 2000));
    moment("CageHeart", "opening");
    Click(catalogue_hearts::kStone2X, catalogue_hearts::kStone2Y);
    ASSERT_TRUE(StepUntil([&] { return cage->state == Map::cCageHeart::kOpen; }, 2000));
    ClickAt(*cage);
    ASSERT_TRUE(StepUntil([&] { return cage->state == Map::cCageHeart::kEmpty; }, 800));
    moment("CageHeart", "empty");
  }

  void PlayJumping(const HeartsMoment& moment) {
    const int32_t id = IdOf<Map::cJumpingHeart>("JumpingHeart");
    auto* jumper = Find<Map::cJumpingHeart>(id);
    ASSERT_NE(jumper, nullptr);
    Steps(40);
    hiddenUnderFog = jumper->state == Map::cJumpingHeart::kHidden;
    moment("JumpingHeart", "closed");
    Click(catalogue_hearts::kFogStoneX, catalogue_hearts::kFogStoneY);
    ASSERT_TRUE(StepUntil([&] { return jumper->state == Map::cJumpingHeart::kJumping; }, 2000));
    Steps(20);
    moment("JumpingHeart", "opening");
    ASSERT_TRUE(StepUntil([&] { return jumper->state == Map::cJumpingHeart::kLanded; }, 400));
    Click(catalogue_hearts::kJumpTargetX, catalogue_hearts::kJumpTargetY);
    ASSERT_TRUE(UntilEvent(kEventHeartPicked));
    ASSERT_TRUE(StepUntil([&] { return Find<Map::cJumpingHeart>(id) == nullptr; }, 400));
    moment("JumpingHeart", "empty");
  }

  void PlayCavesAndChest(const HeartsMoment& moment) {
    const int32_t chestId = IdOf<Map::cChestHeart>("Chest");
    auto* chest = Find<Map::cChestHeart>(chestId);
    ASSERT_NE(chest, nullptr);
    moment("Cave", "closed");
    moment("Chest", "closed");
    // A worker sent before the key is home finds the chest locked.
    ClickAt(*chest);
    ASSERT_TRUE(UntilEvent(kEventHeartChestOpened));
    for (int i = 0; i < 3; ++i) {
      const std::string tag = "Cave" + std::to_string(i + 1);
      auto* cave = Find<Map::cCaveWithKey>(IdOf<Map::cCaveWithKey>(tag.c_str()));
      ASSERT_NE(cave, nullptr);
      ASSERT_TRUE(
          StepUntil([&] { return chest->operation.state == Game::PersonOperation::kIdle; }, 400));
      ClickAt(*cave);
      ASSERT_TRUE(StepUntil([&] { return cave->stage == 1; }, 800));
      if (i == 0) {
        ASSERT_TRUE(StepUntil([&] { return cave->GetCurrentAnimation() == 1; }, 800));
        moment("Cave", "opening");
      }
      ASSERT_TRUE(StepUntil([&] { return cave->finished; }, 800));
      if (cave->hasKey) keyCave = tag;
      if (i == 2) moment("Cave", "empty");
    }
    EXPECT_TRUE(chest->closed);
    ASSERT_TRUE(UntilEvent(kEventKeyCargoHome));
    ClickAt(*chest);
    ASSERT_TRUE(StepUntil([&] { return !chest->closed; }, 400));
    moment("Chest", "opening");
    ASSERT_TRUE(StepUntil([&] { return chest->GetCurrentAnimation() == 3; }, 800));
    moment("Chest", "empty");
  }

  void PlayIce(const HeartsMoment& moment) {
    const int32_t id = IdOf<Map::cIceHeart>("IceHeart");
    auto* ice = Find<Map::cIceHeart>(id);
    ASSERT_NE(ice, nullptr);
    // A witch's fireball freezes it.
    GameEvent fireball(kEventEvilSmokeCast);
    fireball.tag = GetNameId("IceHeart");
    SendGameEvent(fireball);
    Steps(40);
    moment("IceHeart", "closed");
    ClickAt(*ice);
    ASSERT_TRUE(StepUntil([&] { return !ice->frozen; }, 800));
    moment("IceHeart", "opening");
    ASSERT_TRUE(UntilEvent(kEventHeartPicked, 800));
    ASSERT_TRUE(StepUntil([&] { return Find<Map::cIceHeart>(id) == nullptr; }, 400));
    moment("IceHeart", "empty");
  }

  bool won = false;
  bool hiddenUnderFog = false;
  std::string keyCave;
  std::vector<int> flightsSeen;
  std::vector<IntPair> landings;
};

const HeartsMoment kNoMoments = [](const char*, const char*) {};

TEST_F(CatalogueHearts, TheBatHeartFliesTwiceThenIsBroughtHome) {
  UseLevel(Holder::kBat);
  Play(Holder::kBat, kNoMoments);
  ASSERT_EQ(landings.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(landings[i].x, catalogue_hearts::kBatTargets[i][0]);
    EXPECT_EQ(landings[i].y, catalogue_hearts::kBatTargets[i][1]);
  }
  EXPECT_EQ(journal.Count(kEventHeartCargoHome), 1);
  EXPECT_TRUE(won);
}

TEST_F(CatalogueHearts, TheCageBreaksUnderTheSparksOfTwoEvilStones) {
  UseLevel(Holder::kCage);
  Play(Holder::kCage, kNoMoments);
  EXPECT_EQ(journal.Count(kEventActionCompleted), 2);
  EXPECT_EQ(journal.Count(kEventHeartCargoHome), 1);
  EXPECT_TRUE(won);
}

TEST_F(CatalogueHearts, TheJumpingHeartComesOutOnceTheFogLifts) {
  UseLevel(Holder::kJumping);
  Play(Holder::kJumping, kNoMoments);
  EXPECT_TRUE(hiddenUnderFog);
  EXPECT_EQ(journal.Count(kEventHeartPicked), 1);
  EXPECT_TRUE(won);
}

TEST_F(CatalogueHearts, TheFrozenIceHeartIsFreedAndBroughtHome) {
  UseLevel(Holder::kIce);
  Play(Holder::kIce, kNoMoments);
  EXPECT_EQ(journal.Count(kEventHeartPicked), 1);
  EXPECT_TRUE(won);
}

// The key lies in the second or the third cave opened, as the level's
// logged draw says: for each seed the level is won with the key wherever
// it is (seed 12 puts it in the second cave, the others in the third).
TEST_F(CatalogueHearts, OneOfTheCavesHoldsTheKeyToTheChestWhateverTheSeed) {
  std::set<std::string> keyCaves;
  for (const int seed : {7, 11, 12}) {
    SCOPED_TRACE(seed);
    UseLevel(Holder::kCavesAndChest, seed);
    keyCave.clear();
    won = false;
    ScriptedRunLog(false, [&] { Play(Holder::kCavesAndChest, kNoMoments); });
    EXPECT_TRUE(won);
    EXPECT_TRUE(keyCave == "Cave2" || keyCave == "Cave3") << keyCave;
    keyCaves.insert(keyCave);
  }
  EXPECT_EQ(keyCaves.size(), 2u);
}

// Each holder's run, one test each (the drawn runs are slow).
class CatalogueHeartsLog : public CatalogueHearts, public testing::WithParamInterface<Holder> {};

TEST_P(CatalogueHeartsLog, TheSameRunWritesTheSameGameLogTwiceAndDrawn) {
  const Holder holder = GetParam();
  UseLevel(holder);
  const auto run = [&] { Play(holder, kNoMoments); };
  const std::string first = ScriptedRunLog(false, run);
  EXPECT_TRUE(won);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 88"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

std::string HolderName(const testing::TestParamInfo<Holder>& info) {
  static const char* const kNames[] = {"Bat", "Cage", "Jumping", "CavesAndChest", "Ice"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Holders, CatalogueHeartsLog,
                         testing::Values(Holder::kBat, Holder::kCage, Holder::kJumping,
                                         Holder::kCavesAndChest, Holder::kIce),
                         HolderName);

// Every holder closed, opening and empty: one row each, the pictures cut
// around the holder. Only those moments are drawn.
TEST_F(CatalogueHearts, PictureOfEveryHolderClosedOpeningAndEmpty) {
  KeepPicturesForReadBack();
  constexpr int kTile = 200;
  const std::vector<std::string> rows = {"BatHeart", "CageHeart", "JumpingHeart",
                                         "Cave",     "Chest",     "IceHeart"};
  const std::vector<std::string> columns = {"closed", "opening", "empty"};
  std::vector<uint32_t> sheet(static_cast<size_t>(3 * kTile) * 6 * kTile, 0xFF000000);
  int tiles = 0;
  const auto centre = [](const std::string& holder) -> IntPair {
    if (holder == "BatHeart") return {catalogue_hearts::kBatX + 60, catalogue_hearts::kBatY - 60};
    if (holder == "CageHeart") return {catalogue_hearts::kCageX, catalogue_hearts::kCageY - 20};
    if (holder == "JumpingHeart")
      return {catalogue_hearts::kJumpX - 60, catalogue_hearts::kJumpY + 60};
    if (holder == "Cave") return {catalogue_hearts::kCaveX[0], catalogue_hearts::kCaveY};
    if (holder == "Chest") return {catalogue_hearts::kChestX, catalogue_hearts::kChestY};
    return {catalogue_hearts::kIceX, catalogue_hearts::kIceY};
  };
  std::map<std::string, std::vector<uint32_t>> cut;  // by holder and look
  const HeartsMoment moment = [&](const char* holder, const char* look) {
    const std::vector<uint32_t> pixels = FrameNow();
    ASSERT_FALSE(pixels.empty());
    const int row = static_cast<int>(std::find(rows.begin(), rows.end(), holder) - rows.begin());
    const int col =
        static_cast<int>(std::find(columns.begin(), columns.end(), look) - columns.begin());
    ASSERT_LT(row, 6);
    ASSERT_LT(col, 3);
    ++tiles;
    const IntPair c = centre(holder);
    const int left = std::clamp(c.x - kTile / 2, 0, 1024 - kTile);
    const int top = std::clamp(c.y - kTile / 2, 0, 768 - kTile);
    std::vector<uint32_t>& tile = cut[std::string(holder) + " " + look];
    tile.clear();
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        tile.push_back(pixels[static_cast<size_t>(top + y) * 1024 + left + x] | 0xFF000000);
        sheet[static_cast<size_t>(row * kTile + y) * (3 * kTile) + col * kTile + x] = tile.back();
      }
  };
  for (const Holder holder :
       {Holder::kBat, Holder::kCage, Holder::kJumping, Holder::kCavesAndChest, Holder::kIce}) {
    UseLevel(holder);
    ScriptedRunLog(false, [&] { Play(holder, moment); });
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(tiles, 18);
  // Every holder looks otherwise opening than closed, and empty than
  // opening.
  for (const std::string& holder : rows) {
    const picture_checks::Box all{0, 0, kTile, kTile};
    EXPECT_TRUE(picture_checks::Changed(cut[holder + " closed"], cut[holder + " opening"], kTile,
                                        all, 0.01))
        << holder;
    EXPECT_TRUE(
        picture_checks::Changed(cut[holder + " opening"], cut[holder + " empty"], kTile, all, 0.01))
        << holder;
  }
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(testing_support::WritePng((artifacts / "level_hearts.png").string(), sheet, 3 * kTile,
                                        6 * kTile));
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level35IsWonInEitherTaskOrder) {
  Flags(catalogue_hearts::kLevel);
  ExpectWonInEitherOrder(catalogue_hearts::Plan());
}

}  // namespace
