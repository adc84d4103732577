// Catalogue level 22 played through the game's entry: the player clicks the
// food sack and a worker carries the food home, clicks the bonus a place
// keeps and it grows back after the place's period, and clicks the respawn
// sphere, which fills the bonus charge. The same run writes the same game
// log every time, drawn or not; pictures show the level at its start, a
// place sparkling while its bonus grows back, and after the pick-ups. Its
// files are this project's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "campaign_level_test.h"
#include "catalogue_bonuses_files.h"
#include "catalogue_fixture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/levels/model/bonus_controller.h"
#include "game/levels/model/game_model.h"
#include "game/levels/workers/workers_controller.h"
#include "game/map/map.h"
#include "game/objects/bonuses/bonus.h"
#include "game/objects/bonuses/bonus_ice_statue.h"
#include "game/objects/bonuses/bonus_place.h"
#include "game/objects/bonuses/bonus_respawn.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/level/kit/packed_point.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace {

using level_test::At;

namespace fs = std::filesystem;
using catalogue_bonuses::Picture;
using entry_test::EntryTest;

// QV_UPDATE_SAMPLE=1 in the environment writes the files into the sample
// folder instead of comparing them.
TEST(CatalogueBonusesFiles, AreTheMakersOwn) {
  const bool update = std::getenv("QV_UPDATE_SAMPLE") != nullptr;
  for (const catalogue_bonuses::File& file : catalogue_bonuses::MakeFiles()) {
    SCOPED_TRACE(file.path);
    const fs::path path = fs::path(QV_SAMPLE_DIR) / file.path;
    const bool picture = file.bytes.empty();
    if (update) {
      fs::create_directories(path.parent_path());
      ASSERT_TRUE(picture ? file.picture.Save(path.string())
                          : testing_support::WriteFile(path.string(), file.bytes));
    }
    if (picture) {
      Picture committed(0, 0);
      ASSERT_TRUE(testing_support::ReadPng(path.string(), &committed.argb, &committed.width,
                                           &committed.height));
      EXPECT_EQ(committed.width, file.picture.width);
      EXPECT_TRUE(committed.argb == file.picture.argb);
    } else {
      EXPECT_TRUE(testing_support::ReadFile(path.string()) == file.bytes);
    }
  }
  sample_files::CheckSample(QV_SAMPLE_DIR, {}, catalogue_bonuses::MakeBlocks());
}

// Every event of the numbers, with the logic step it came in.
class BonusJournal : public Game::cObserver {
 public:
  struct Seen {
    GameEvent event;
    int step;
  };
  void OnEvent(const GameEvent& e) override { seen.push_back({e, *step}); }
  const Seen* First(int id, int objectId = -2) const {
    for (const Seen& s : seen)
      if (s.event.id == id && (objectId == -2 || s.event.objectId == objectId)) return &s;
    return nullptr;
  }
  std::vector<Seen> seen;
  const int* step = nullptr;
};

class CatalogueBonuses : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
    Put("data/test.ini",
        "[main]\nGame_No_Menu=1\nGame_Test_Level=22\nGame_Log_On_Playback=1\n"
        "Game_Random_Seed=7\n");
  }

  // Frames of 25 ms (one logic step each), drawn when asked, until the
  // condition holds; false when it did not within `limit` steps. The story
  // dialog that waits for a key gets one, as a player gives it.
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
      auto* quest = view ? dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow()) : nullptr;
      if (quest && !quest->IsHidden() && quest->waitingForKey) {
        UIDispatchKeyDown(' ', 0);
        UIDispatchKeyUp(' ', 0);
      }
      ++step;
      EXPECT_TRUE(GameLogicStep());
      if (draw) DrawStep(step);
    }
    return condition();
  }
  void Steps(int count) {
    StepUntil([] { return false; }, count);
  }
  void Click(int x, int y) { UIDispatchKeyDown(1, At(x, y)); }
  static Map::cObject* Tagged(const char* tag) { return GetMap()->FindByTag(tag); }

  // The run every test takes, from a fresh game: the level ready and the
  // food sack faded in ("start"); the sack clicked and its food carried
  // home; the place's bonus clicked and, 3 s into its regrowth,
  // "respawning"; the sphere clicked and, a second after its harvest,
  // "picked". False (with a failure) when a stage did not come.
  bool Run(bool drawn, const std::function<void(const char*)>& moment) {
    draw = drawn;
    step = 0;
    journal.seen.clear();
    StartGame();
    const bool shown = StepUntil([] { return IsLevelViewShown(); }, 400);
    if (!shown) return false;
    journal.step = &step;
    GameEventManager* bus = GetGameEventManager();
    for (int id : {kEventBonusPlaceBonus, kEventSourceHarvested, kEventBonusPlaceGave,
                   kEventCargoStored, kEventResourcesAdded, kEventBonusRespawnUsed})
      bus->Subscribe(id, &journal);
    Game::cGameModel* model = Game::GetLevelModel();
    if (!StepUntil([&] { return model->state == Game::kLevelReady; }, 400)) return false;
    Steps(catalogue_bonuses::kPlacePeriodMs / 25 / 2);
    moment("start");

    auto* sack = dynamic_cast<Map::cBonus*>(Tagged("FoodSack"));
    if (!sack) return false;
    sackId = sack->GetId();
    Click(catalogue_bonuses::kFoodX, catalogue_bonuses::kFoodY);
    if (!StepUntil([&] { return journal.First(kEventCargoStored) != nullptr; }, 3000)) return false;
    foodAfterDelivery = GetResourceStore()->amounts[kResourceFood];

    auto* place = dynamic_cast<Map::cBonusPlace*>(Tagged("FoodPlace"));
    if (!place) return false;
    placeBonusId = place->GetCurrentBonusId();
    Click(catalogue_bonuses::kFoodPlaceX, catalogue_bonuses::kFoodPlaceY);
    if (!StepUntil([&] { return journal.First(kEventBonusPlaceGave) != nullptr; }, 3000))
      return false;
    Steps(3000 / 25);
    moment("respawning");
    if (!StepUntil([&] { return journal.First(kEventBonusPlaceBonus) != nullptr; }, 200))
      return false;
    regrownId = place->GetCurrentBonusId();

    Click(catalogue_bonuses::kSphereX, catalogue_bonuses::kSphereY);
    if (!StepUntil([&] { return journal.First(kEventBonusRespawnUsed) != nullptr; }, 3000))
      return false;
    if (Game::cBonusController* bonuses = Game::GetLevelBonusController())
      chargeAfterSphere = bonuses->chargeTimer.current;
    Steps(40);
    moment("picked");
    Steps(100);
    return true;
  }
  void Leave() {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    catalogue_test::ExpectFreshPathGrid();
    StopGame();
  }
  std::string RunLog(bool drawn) {
    EXPECT_TRUE(Run(drawn, [](const char*) {}));
    Leave();
    return testing_support::ReadFile(Path("log.txt"));
  }

  BonusJournal journal;
  int step = 0;
  bool draw = false;
  int32_t sackId = -1, placeBonusId = -1, regrownId = -1;
  int32_t foodAfterDelivery = -1, chargeAfterSphere = -1;
};

TEST_F(CatalogueBonuses, TheSackIsCarriedHomeThePlaceGrowsBackAndTheSphereFillsTheCharge) {
  ASSERT_TRUE(Run(false, [](const char*) {}));
  // The sack: picked, its food carried home and stored.
  const BonusJournal::Seen* picked = journal.First(kEventSourceHarvested, sackId);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->event.kind, kResourceFood);
  EXPECT_EQ(picked->event.amount, catalogue_bonuses::kFoodValue);
  const BonusJournal::Seen* stored = journal.First(kEventCargoStored);
  ASSERT_NE(stored, nullptr);
  EXPECT_GT(stored->step, picked->step);
  EXPECT_EQ(stored->event.kind, kResourceFood);
  EXPECT_EQ(stored->event.amount, catalogue_bonuses::kFoodValue);
  bool added = false;
  for (const BonusJournal::Seen& s : journal.seen)
    added |= s.event.id == kEventResourcesAdded && s.event.kind == kResourceFood &&
             s.event.amount == catalogue_bonuses::kFoodValue && s.step == stored->step;
  EXPECT_TRUE(added);
  EXPECT_EQ(foodAfterDelivery, catalogue_bonuses::kStartFood + catalogue_bonuses::kFoodValue);
  EXPECT_EQ(GetMap()->FindById(sackId), nullptr);

  // The place: its bonus picked, a new one a period later.
  const BonusJournal::Seen* gave = journal.First(kEventBonusPlaceGave);
  ASSERT_NE(gave, nullptr);
  EXPECT_EQ(gave->event.tag, GetNameId("FoodPlace"));
  EXPECT_EQ(gave->event.amount, catalogue_bonuses::kFoodPlaceValue);
  ASSERT_NE(journal.First(kEventSourceHarvested, placeBonusId), nullptr);
  const BonusJournal::Seen* regrown = journal.First(kEventBonusPlaceBonus);
  ASSERT_NE(regrown, nullptr);
  EXPECT_NEAR((regrown->step - gave->step) * 25, catalogue_bonuses::kPlacePeriodMs, 25);
  EXPECT_EQ(regrown->event.x, catalogue_bonuses::kFoodPlaceX);
  EXPECT_NE(regrownId, placeBonusId);
  EXPECT_NE(dynamic_cast<Map::cBonus*>(GetMap()->FindById(regrownId)), nullptr);

  // The sphere: harvested, the charge full, growing back.
  const BonusJournal::Seen* used = journal.First(kEventBonusRespawnUsed);
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->event.tag, GetNameId("Sphere"));
  EXPECT_EQ(chargeAfterSphere, catalogue_bonuses::kBonusMaxTimeMs);
  auto* sphere = dynamic_cast<Map::cBonusRespawn*>(Tagged("Sphere"));
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->GetState(), Map::cBonusRespawn::kGrowing);
  Leave();
}

TEST_F(CatalogueBonuses, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const std::string first = RunLog(false);
  const std::string second = RunLog(false);
  KeepPicturesForReadBack();
  const std::string drawn = RunLog(true);
  EXPECT_NE(first.find("[Event] 80"), std::string::npos);
  EXPECT_NE(first.find("[Event] 214"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// Pictures for people to look at: the start, a place sparkling, and after
// the pick-ups.
TEST_F(CatalogueBonuses, PicturesOfTheStartTheRespawningAndThePickUps) {
  KeepPicturesForReadBack();
  const fs::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  fs::create_directories(artifacts, error);
  std::map<std::string, std::vector<uint32_t>> at;
  ASSERT_TRUE(Run(true, [&](const char* moment) {
    int32_t width = 0, height = 0;
    grGetClientSize(&width, &height);
    ASSERT_TRUE(width == 1024 && height == 768) << "the window is " << width << " x " << height;
    GameRender();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &width, &height));
    ASSERT_TRUE(width == 1024 && height == 768);
    // The meadow shows where nothing stands (the HUD leaves the right edge
    // below the task panel free).
    EXPECT_EQ(pixels[static_cast<size_t>(300) * width + 1000] & 0xFFFFFF,
              catalogue_bonuses::kSnowyMeadow & 0xFFFFFF)
        << moment;
    const std::string name = std::string("catalogue_bonuses_") + moment + ".png";
    ASSERT_TRUE(testing_support::WritePng((artifacts / name).string(), pixels, width, height));
    at[moment] = std::move(pixels);
  }));
  Leave();
  ASSERT_EQ(at.size(), 3u);
  // The sack gone from where it lay and the place emptied, sparkling; then
  // the sphere used.
  using picture_checks::Around;
  using namespace catalogue_bonuses;
  EXPECT_TRUE(
      picture_checks::Changed(at["start"], at["respawning"], 1024, Around(kFoodX, kFoodY, 10)));
  EXPECT_TRUE(picture_checks::Changed(at["start"], at["respawning"], 1024,
                                      Around(kFoodPlaceX, kFoodPlaceY, 10)));
  EXPECT_TRUE(picture_checks::Changed(at["respawning"], at["picked"], 1024,
                                      Around(kSphereX, kSphereY, 10)));
}

// The level as the campaign plays it: its plan, and the four ice statues.
class CatalogueBonusesCampaign : public campaign_test::CampaignLevelTest {};

TEST_F(CatalogueBonusesCampaign, PlaysTheSameAndIsWonInEitherOrder) {
  const Run played = PlaysTheSameAndWinsInEitherOrder(catalogue_bonuses::Plan(), {.picture = true});
  EXPECT_NE(played.log.find("[Event] 20\n"), std::string::npos);
}

// Each statue clicked is broken by a worker; the second or the third holds
// the surprise (event 192, its freed look), every other one is empty
// (event 130, its broken look).
TEST_F(CatalogueBonusesCampaign, TheFourIceStatuesAreBrokenAndOneHidesTheSurprise) {
  Flags(catalogue_bonuses::kLevel);
  EnterLevel({kEventStatueSurprise, kEventSearchedEmpty});
  PassUntilReady();
  std::vector<Map::cBonusIceStatue*> statues;
  for (const char* tag : {"Statue1", "Statue2", "Statue3", "Statue4"}) {
    statues.push_back(dynamic_cast<Map::cBonusIceStatue*>(Tagged(tag)));
    ASSERT_NE(statues.back(), nullptr);
  }
  // Two workers: a statue is ordered once one is free (the normal mode's
  // orders wait for a free worker).
  for (int x : catalogue_bonuses::kStatueX) {
    ASSERT_TRUE(StepUntil(
        [] { return Game::GetLevelWorkers()->CountFreePersons(GetNameId("Worker"), false) > 0; },
        800));
    Click(x, catalogue_bonuses::kStatueY);
    Steps(1);
  }
  ASSERT_TRUE(StepUntil(
      [&] { return journal.Count(kEventStatueSurprise) + journal.Count(kEventSearchedEmpty) == 4; },
      2000));
  EXPECT_EQ(journal.Count(kEventStatueSurprise), 1);
  const int32_t surprised = journal.First(kEventStatueSurprise)->event.objectId;
  // The surprise's animation plays out, then rests.
  Steps(60);
  int withSurprise = 0;
  for (Map::cBonusIceStatue* statue : statues) {
    EXPECT_TRUE(statue->IsWorkedOn());
    const bool surprise = statue->GetId() == surprised;
    withSurprise += statue->HasSurprise();
    EXPECT_EQ(statue->HasSurprise(), surprise);
    // Broken, they stay: the surprise rests on its freed look (3), the others
    // on their broken one (2).
    EXPECT_EQ(Tagged(statue->GetTagName()), statue);
    EXPECT_EQ(statue->GetCurrentAnimation(), surprise ? 3 : 2);
  }
  EXPECT_EQ(withSurprise, 1);
  EXPECT_NE(statues[0]->GetId(), surprised);
  EXPECT_NE(statues[3]->GetId(), surprised);
}

}  // namespace
