// The witches played through the game's entry. Level 47: a fireball at the
// spider the sack was hiding, the two necromancers driven off, the witch's
// flight into the ridge's gap, a warrior and an exorcist beating her (also
// with the exorcist busy with the ghost when she calls him), the gold behind
// her place fetched to win. The four scripted witches on their own levels:
// the totem raised and the smoke set off (level 1), the ice heart frozen
// and then taken (33), eight fires lit (8), the snowslip after the wolf
// (37). Every run writes the same game log and map digest at every frame pace;
// a scene played again looks as at its first play; a picture of the
// fireballs' arcs and the bats leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "catalogue_fixture.h"
#include "catalogue_witches_files.h"
#include "game/entry/map_digest.h"
#include "game/map/path_finder.h"
#include "game/objects/effects/map_effect.h"
#include "game/objects/level/hearts/locked_hearts.h"
#include "game/objects/level/witches/witch_47.h"
#include "game/objects/level/witches/witch_scenes.h"
#include "game/objects/stones/totem.h"
#include "game/rules/game_event_ids.h"

namespace {

using campaign_test::CampaignLevelTest;
using catalogue_test::CatalogueLevelTest;
using catalogue_witches::Scene;
using Map::cWitch_47lvl;

TEST_F(CampaignLevelTest, Level47PlaysTheSameAndIsWonInItsOrder) {
  ExpectWonInsideTheGoldTime(PlaysTheSameAndWinsInEitherOrder(catalogue_witches::Witch47Plan()));
}

// The level opens with its story dialog playing; the gold cannot be fetched
// before the witch is beaten, the fight its story asks for: the gap is
// closed at the start, still closed by the other necromancer once one is
// driven off, and by the witch once both are.
TEST_F(CatalogueLevelTest, Level47OpensWithItsDialogAndItsGoldIsOutOfReachUntilTheFight) {
  Flags(catalogue_witches::kLevel);
  ScriptedRunLog(false, [&] {
    EnterLevel({kEventNoPath, kEventCreatureDrivenAway, kEventWitch47Acts});
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    ASSERT_NE(view, nullptr);
    auto* quest = dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow());
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(StepUntil([&] { return !quest->IsHidden() && quest->animation; }, 40));
    PassUntilReady();
    EXPECT_TRUE(catalogue_test::ClickOn("Gold1"));
    Steps(2);
    EXPECT_EQ(journal.Count(kEventNoPath), 1);
    for (const char* necro : {"Necro_SE1", "Necro_SE2"}) {
      SCOPED_TRACE(necro);
      const int driven = journal.Count(kEventCreatureDrivenAway);
      EXPECT_TRUE(catalogue_test::ClickOn(necro));
      ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventCreatureDrivenAway) > driven; }, 800));
      // With both gone the witch flies into the gap: her obstacle closes it
      // at once, and she stands there after her flight.
      if (journal.First(kEventWitch47Acts)) Steps(Map::cWitch_47lvl::kFlightMs / 25 + 4);
      const int refused = journal.Count(kEventNoPath);
      EXPECT_TRUE(catalogue_test::ClickOn("Gold1"));
      Steps(2);
      EXPECT_EQ(journal.Count(kEventNoPath), refused + 1);
    }
    EXPECT_NE(journal.First(kEventWitch47Acts), nullptr);
  });
}

TEST(SampleCatalogueWitches, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_witches::MakeFiles(),
                            catalogue_witches::MakeBlocks());
}

constexpr std::initializer_list<int> kWitchesWatched = {
    kEventEvilSmokeCast, kEventWolvesAppear,    kEventCreatureDrivenAway, kEventWitch47Acts,
    kEventWitchFlewAway, kEventWitch33Acts,     kEventSnowSlides,         kEventObjectDeleted,
    kEventHeartPicked,   kEventSourceHarvested, kEventTotemRevealsFog,    kEventTaskCompleted};

class CatalogueWitches : public CatalogueLevelTest {
 protected:
  // Steps until the condition holds, the map's digest recorded after each.
  template <class Condition>
  bool Until(Condition condition, int limit) {
    return StepUntil(
        [&] {
          if (step > recorded) {
            digest.Record();
            recorded = step;
          }
          return condition();
        },
        limit);
  }
  bool UntilEvent(int id, int limit) {
    return Until([&] { return journal.First(id) != nullptr; }, limit);
  }
  static bool Won() {
    Game::cGameModel* model = Game::GetLevelModel();
    return model && model->state == Game::kLevelOver && model->result.won == 1;
  }
  static void ClickAt(Map::cObject& object) { EXPECT_TRUE(catalogue_test::ClickOn(object)); }
  void Enter() {
    recorded = 0;
    digest.Clear();
    EnterLevel(kWitchesWatched);
    // Levels 8 and 47 open with their story dialog.
    PassUntilReady();
  }
  // At every frame pace: the same log and digest each time.
  void ExpectSameRuns(const std::function<void()>& play, const char* mustLog) {
    const std::string first = ExpectSameRunAtEveryFramePace(play);
    EXPECT_NE(first.find(mustLog), std::string::npos) << mustLog;
  }

  entry_test::MapDigest digest;
  int recorded = 0;
};

// --- Level 47 ---

struct FightSeen {
  int fireballs = 0;
  int flightStep = -1, atPlaceStep = -1, beatenStep = -1, goneStep = -1;
  bool obstacleAtPlaceDuringFlight = false;
  bool clickableBefore = true;
  bool exorcistWaited = false;
  bool placeFreeAfter = false;
  bool won = false;
};

class CatalogueWitch47 : public CatalogueWitches {
 protected:
  void SetUp() override {
    CatalogueWitches::SetUp();
    Flags(catalogue_witches::kLevel);
  }
  cWitch_47lvl* Witch() { return dynamic_cast<cWitch_47lvl*>(Tagged("Witch")); }

  // The level played to the win; with `busyExorcist` the exorcist is sent
  // to the ghost right after the witch's order. `moment` is called at
  // "fireball" (one in the air) and "bats" (the bats flying off).
  void PlayFight(bool busyExorcist, const std::function<void(const char*)>& moment) {
    seen = FightSeen{};
    Enter();
    cWitch_47lvl* witch = Witch();
    ASSERT_NE(witch, nullptr);
    const int32_t witchId = witch->GetId();
    // The sack taken, the spider it hid comes out and gets a fireball.
    ClickAt(*Tagged("Sack1"));
    ASSERT_TRUE(UntilEvent(kEventWolvesAppear, 1200));
    ASSERT_TRUE(Until([&] { return witch->fireballs[0].effect->IsFlying(); }, 80));
    Steps(16);
    moment("fireball");
    seen.clickableBefore = witch->HasFlag(Map::kFlagClickable);

    // Both necromancers driven off: she flies down into the gap.
    ClickAt(*Tagged("Necro_SE1"));
    Steps(2);
    ClickAt(*Tagged("Necro_SE2"));
    ASSERT_TRUE(UntilEvent(kEventWitch47Acts, 2400));
    seen.flightStep = step;
    // The gap is hers in the path grid at once.
    const cPathFinder* finder = GetPathFinder();
    seen.obstacleAtPlaceDuringFlight =
        finder &&
        finder->CellObstacleId(catalogue_witches::kFightX / cPathFinder::kCellSize,
                               catalogue_witches::kFightY / cPathFinder::kCellSize, 0) == witchId;
    seen.clickableBefore = seen.clickableBefore || witch->HasFlag(Map::kFlagClickable);
    ASSERT_TRUE(Until([&] { return witch->HasFlag(Map::kFlagClickable); }, 200));
    seen.atPlaceStep = step;

    // The fight.
    ClickAt(*Tagged("Witch"));
    if (busyExorcist) {
      Steps(1);
      ClickAt(*Tagged("Ghost1"));
      ASSERT_TRUE(Until([&] { return witch->exorcistWanted; }, 40));
      ASSERT_TRUE(Until([&] { return !witch->exorcistOperation.workers.Empty(); }, 2000));
      seen.exorcistWaited = true;
    }
    ASSERT_TRUE(UntilEvent(kEventWitchFlewAway, 2400));
    seen.beatenStep = step;
    ASSERT_TRUE(Until([&] { return witch->state == cWitch_47lvl::kLeaving; }, 80));
    Steps(40);
    moment("bats");
    ASSERT_TRUE(Until([&] { return journal.First(kEventObjectDeleted, witchId) != nullptr; }, 400));
    seen.goneStep = step;
    seen.placeFreeAfter = GetMap()->FindById(witchId) == nullptr;

    // The gold behind her place.
    ClickAt(*Tagged("Gold1"));
    seen.won = Until([] { return Won(); }, 3000);
    seen.fireballs = journal.Count(kEventWolvesAppear);
  }

  FightSeen seen;
};

TEST_F(CatalogueWitch47, AWarriorAndAnExorcistBeatTheWitchAndTheGoldIsFetched) {
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "the exorcist busy when called" : "both free");
    ScriptedRunLog(false, [&] { PlayFight(busy, [](const char*) {}); });
    EXPECT_EQ(seen.fireballs, 1);
    EXPECT_FALSE(seen.clickableBefore);
    EXPECT_TRUE(seen.obstacleAtPlaceDuringFlight);
    EXPECT_NEAR((seen.atPlaceStep - seen.flightStep) * 25, cWitch_47lvl::kFlightMs, 50);
    EXPECT_EQ(seen.exorcistWaited, busy);
    EXPECT_NEAR((seen.goneStep - seen.beatenStep) * 25, 1000 + 3000 + 2000, 50);
    EXPECT_TRUE(seen.placeFreeAfter);
    EXPECT_TRUE(seen.won);
  }
}

class CatalogueWitch47Log : public CatalogueWitch47, public testing::WithParamInterface<bool> {};

TEST_P(CatalogueWitch47Log, TheSameFightWritesTheSameGameLogAtEveryFramePace) {
  ExpectSameRuns([&] { PlayFight(GetParam(), [](const char*) {}); }, "[Event] 97");
}

INSTANTIATE_TEST_SUITE_P(Exorcist, CatalogueWitch47Log, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Busy" : "Free");
                         });

// --- The scripted witches ---

class CatalogueWitchScenes : public CatalogueWitches, public testing::WithParamInterface<Scene> {
 protected:
  // Levels 33 and 37 are the sample's own; the others are written here.
  void UseScene(Scene scene) {
    if (!catalogue_witches::InSample(scene))
      for (const sample_files::SampleFile& file : catalogue_witches::SceneFiles(scene))
        Put(file.path, file.bytes);
    Flags(static_cast<int>(scene));
  }
  // The tags of the spell hits, in order.
  std::vector<NameId> Hits() const {
    std::vector<NameId> tags;
    for (const auto& s : journal.seen)
      if (s.event.id == kEventEvilSmokeCast) tags.push_back(s.event.tag);
    return tags;
  }
  bool UntilWitchGone(int limit) {
    return Until([] { return Tagged("Witch") == nullptr; }, limit);
  }

  void PlayTotem() {
    auto* totem = dynamic_cast<Map::cTotem*>(Tagged("Totem11"));
    auto* smoke = dynamic_cast<Map::cEffect*>(Tagged("EvilSmoke1"));
    ASSERT_TRUE(totem && smoke && smoke->StartsOnEffect());
    ASSERT_TRUE(UntilWitchGone(800));
    EXPECT_EQ(Hits(), (std::vector<NameId>{GetNameId("Totem11"), GetNameId("EvilSmoke1")}));
    // The totem rises (its fog thickens) in the step the fireball lands.
    ASSERT_NE(journal.First(kEventTotemRevealsFog, totem->GetId()), nullptr);
    EXPECT_EQ(journal.First(kEventTotemRevealsFog, totem->GetId())->step,
              journal.First(kEventEvilSmokeCast)->step);
    EXPECT_FALSE(smoke->StartsOnEffect());
  }
  void PlayIce() {
    auto* heart = dynamic_cast<Map::cIceHeart*>(Tagged("IceHeart1"));
    ASSERT_NE(heart, nullptr);
    ASSERT_TRUE(UntilEvent(kEventWitch33Acts, 800));
    EXPECT_EQ(Hits(), (std::vector<NameId>{GetNameId("IceHeart1"), GetNameId("EvilSmoke1")}));
    EXPECT_TRUE(heart->frozen);
    EXPECT_TRUE(UntilWitchGone(4));
    ClickAt(*heart);
    ASSERT_TRUE(UntilEvent(kEventHeartPicked, 1200));
    // The heart's task done (the level has more).
    EXPECT_TRUE(Until([&] { return journal.First(kEventTaskCompleted) != nullptr; }, 3000));
  }
  void PlayFires() {
    ASSERT_TRUE(UntilWitchGone(1200));
    std::vector<NameId> expected;
    for (int n : {3, 4, 5, 8, 1, 2, 6, 7})
      expected.push_back(GetNameId(("Fire" + std::to_string(n)).c_str()));
    EXPECT_EQ(Hits(), expected);
    for (int n = 1; n <= 8; ++n) {
      auto* fire = dynamic_cast<Map::cEffect*>(Tagged(("Fire" + std::to_string(n)).c_str()));
      ASSERT_NE(fire, nullptr) << n;
      EXPECT_FALSE(fire->StartsOnEffect()) << n;
    }
  }
  void PlaySnowslip() {
    auto* witch = dynamic_cast<Map::cWitch_37lvl*>(Tagged("Witch"));
    ASSERT_NE(witch, nullptr);
    Steps(80);
    EXPECT_EQ(witch->state, Map::cWitch_37lvl::kWaiting);
    ClickAt(*Tagged("Wolf_SE1"));
    ASSERT_TRUE(UntilEvent(kEventCreatureDrivenAway, 1200));
    ASSERT_TRUE(UntilEvent(kEventSnowSlides, 600));
    EXPECT_NEAR(
        journal.First(kEventSnowSlides)->step - journal.First(kEventCreatureDrivenAway)->step,
        (3000 + 2200 + 1500 + 3000) / 25, 1);
    for (const char* tag : catalogue_witches::kPatchTags) {
      Map::cObject* patch = Tagged(tag);
      ASSERT_NE(patch, nullptr) << tag;
      EXPECT_FALSE(patch->IsHidden()) << tag;
    }
    EXPECT_TRUE(UntilWitchGone(4));
  }
  void Play(Scene scene) {
    Enter();
    switch (scene) {
      case Scene::kTotem:
        PlayTotem();
        break;
      case Scene::kIce:
        PlayIce();
        break;
      case Scene::kFires:
        PlayFires();
        break;
      case Scene::kSnowslip:
        PlaySnowslip();
        break;
    }
  }
};

TEST_P(CatalogueWitchScenes, TheSceneRunsAndWritesTheSameGameLogAtEveryFramePace) {
  UseScene(GetParam());
  ExpectSameRuns([&] { Play(GetParam()); },
                 GetParam() == Scene::kSnowslip ? "[Event] 57" : "[Event] 188");
}

INSTANTIATE_TEST_SUITE_P(Levels, CatalogueWitchScenes,
                         testing::Values(Scene::kTotem, Scene::kIce, Scene::kFires,
                                         Scene::kSnowslip),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return "Level" + std::to_string(static_cast<int>(info.param));
                         });

// A scene played again in one process looks as its first play did, whatever
// was played between: the frames of the fires the witch lit, her smoke over
// them drifting, are the same pixels after the totem's scene (which makes
// particles of its own) as before it.
using CatalogueWitchScenesAgain = CatalogueWitchScenes;
TEST_F(CatalogueWitchScenesAgain, TheFiresSceneLooksTheSameWhateverWasPlayedBefore) {
  const auto play = [&](Scene scene) {
    std::vector<std::vector<uint32_t>> frames;
    journal.seen.clear();
    step = 0;
    UseScene(scene);
    StartPictures();
    draw = false;
    Enter();
    EXPECT_TRUE(UntilEvent(kEventEvilSmokeCast, 1200));
    for (int i = 0; i < 3; ++i) {
      Steps(12);
      frames.push_back(FrameNow());
    }
    StopGame();
    return frames;
  };
  const std::vector<std::vector<uint32_t>> first = play(Scene::kFires);
  play(Scene::kTotem);
  const std::vector<std::vector<uint32_t>> again = play(Scene::kFires);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(again.size(), 3u);
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i].size(), 1024u * 768u);
    ASSERT_EQ(again[i].size(), 1024u * 768u);
    // The smoke moves from frame to frame: the frames show it.
    if (i > 0) {
      EXPECT_NE(first[i], first[i - 1]);
    }
    // Where the frames differ, and how many pixels do.
    size_t differ = 0;
    int left = 1024, top = 768, right = 0, bottom = 0;
    for (size_t p = 0; p < first[i].size(); ++p) {
      if (first[i][p] == again[i][p]) continue;
      ++differ;
      const int x = static_cast<int>(p % 1024), y = static_cast<int>(p / 1024);
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
    EXPECT_EQ(differ, 0u) << "frame " << i << ": pixels unlike the first play's within "
                          << catalogue_test::Rect(left, top, right, bottom);
  }
}

// The fireball's arc from the witch to the spider (the frames of its flight
// laid over one another) and the bats leaving with her.
TEST_F(CatalogueWitch47, PictureOfTheFireballsArcAndTheBatsLeaving) {
  StartPictures();
  draw = false;
  std::vector<uint32_t> arc, bats, base;
  const auto frame = [&] { return FrameNow(); };
  PlayFight(false, [&](const char* moment) {
    if (std::string(moment) == "fireball") {
      // The flight so far and to its end, every other step laid over the
      // first frame where it changed.
      arc = frame();
      base = arc;
      for (int i = 0; i < 24; ++i) {
        Steps(2);
        const std::vector<uint32_t> now = frame();
        for (size_t p = 0; p < now.size() && p < arc.size(); ++p)
          if (now[p] != base[p]) arc[p] = now[p];
      }
    } else {
      bats = frame();
    }
  });
  ASSERT_EQ(arc.size(), 1024u * 768u);
  ASSERT_EQ(bats.size(), 1024u * 768u);
  // The fireball's trail crosses from the witch to the spider; the witch is
  // gone from her place when the bats leave.
  using namespace catalogue_witches;
  const picture_checks::Box flight{kSpiderX + 20, kWitchY, kWitchX - 20, kSpiderY};
  EXPECT_TRUE(picture_checks::Changed(base, arc, 1024, flight, 0.05));
  EXPECT_TRUE(
      picture_checks::Changed(base, bats, 1024, picture_checks::Around(kWitchX, kWitchY, 15)));
  std::vector<uint32_t> sheet(2048u * 768u);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      sheet[static_cast<size_t>(y) * 2048 + x] = arc[static_cast<size_t>(y) * 1024 + x];
      sheet[static_cast<size_t>(y) * 2048 + 1024 + x] = bats[static_cast<size_t>(y) * 1024 + x];
    }
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(
      testing_support::WritePng((artifacts / "witch_scenes.png").string(), sheet, 2048, 768));
}

}  // namespace
