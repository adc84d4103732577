// Level 36, "the dragon", played through the game's entry: the fire brother
// freed (dialog 44), six ice stones thawed with his torches and broken by
// the workers, the dome falling at the sixth, the stone and air brothers
// bringing both walls down, the water brother's rain waking the dragon and
// three workers driving it off, which wins the level. The events come at
// the steps the level's data gives; the same run writes the same game log
// twice and drawn; a picture of the darkness over the dome and the dragon
// with a brother casting and the ice house thawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_brothers_files.h"
#include "catalogue_fixture.h"
#include "game/objects/level/brothers/brother_walls.h"
#include "game/objects/level/brothers/dragon.h"
#include "game/objects/level/brothers/event_npcs.h"
#include "game/objects/level/brothers/ice_house.h"
#include "game/objects/together/ice_figures.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;

TEST(SampleCatalogueBrothers, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_brothers::MakeFiles(),
                            catalogue_brothers::MakeBlocks());
}

constexpr std::initializer_list<int> kBrothersWatched = {
    kEventOpenDialog,         kEventIceStoneThawed, kEventDomeChanged,
    kEventStoneBrotherCast,   kEventAirBrotherCast, kEventWaterBrotherCast,
    kEventCreatureDrivenAway, kEventDragonDefeated, kEventObjectDeleted};

struct BrothersRunSeen {
  int stoneArrival = -1, airArrival = -1, waterArrival = -1, dragonArrival = -1;
  int stoneWallGone = -1, snowWallGone = -1, domeGone = -1;
  bool won = false;
};

class CatalogueBrothers : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_brothers::kLevel);
  }

  template <class T>
  static T* Get(const char* tag) {
    return dynamic_cast<T*>(Tagged(tag));
  }
  // Once the object can have its workers, the player's click on it; the
  // step at which `taken` then holds.
  template <class Taken>
  int Order(Map::cSubjectObject* object, int x, int y, Taken taken) {
    EXPECT_NE(object, nullptr);
    if (!object) return -1;
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (!StepUntil([&] { return object->HasEnoughWorkers(false); }, 800)) return -1;
      Click(x, y);
      Steps(1);
      if (taken()) return step;
    }
    return -1;
  }
  // The step at which the brother's worker arrived: he takes no more
  // clicks from then on.
  int Arrival(Map::cObject* brother) {
    return StepUntil([&] { return !brother->HasFlag(Map::kFlagClickable); }, 1200) ? step : -1;
  }

  void PlayThrough() {
    seen = BrothersRunSeen{};
    EnterLevel(kBrothersWatched);
    WaitUntilReady();
    auto* fire = Get<Map::cFireBrother>("FireBrother");
    auto* stoneBrother = Get<Map::cEventNPC>("StoneBrother");
    auto* airBrother = Get<Map::cEventNPC>("AirBrother");
    auto* waterBrother = Get<Map::cWaterBrother>("WaterBrother");
    auto* dragon = Get<Map::cDragon>("Dragon");
    ASSERT_TRUE(fire && stoneBrother && airBrother && waterBrother && dragon);
    const int32_t stoneWall = Tagged("StoneWall")->GetId();
    const int32_t snowWall = Tagged("SnowWall")->GetId();
    const int32_t dome = Tagged("Dome")->GetId();

    // Captive: a worker frees him.
    ASSERT_GE(Order(fire, catalogue_brothers::kFireX, catalogue_brothers::kFireY,
                    [&] { return fire->operation.state != Game::PersonOperation::kIdle; }),
              0);
    ASSERT_TRUE(StepUntil([&] { return fire->state == Map::cFireBrother::kFree; }, 800));

    // The stone and air brothers open the passes.
    ASSERT_GE(Order(stoneBrother, catalogue_brothers::kStoneBrotherX,
                    catalogue_brothers::kStoneBrotherY - 10,
                    [&] { return stoneBrother->operation.state != 0; }),
              0);
    seen.stoneArrival = Arrival(stoneBrother);
    ASSERT_GE(
        Order(airBrother, catalogue_brothers::kAirBrotherX, catalogue_brothers::kAirBrotherY - 10,
              [&] { return airBrother->operation.state != 0; }),
        0);
    seen.airArrival = Arrival(airBrother);

    // Each stone goes to the fire brother; his torches thaw them one by
    // one and the workers break them.
    for (int i = 0; i < 6; ++i) {
      const std::string tag = "IceStone" + std::to_string(i + 1);
      auto* stone = Get<Map::cIceStone>(tag.c_str());
      ASSERT_GE(Order(stone, catalogue_brothers::kStonesX[i], catalogue_brothers::kStonesY[i],
                      [&] { return stone->finished; }),
                0)
          << tag;
    }
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventDomeChanged) != nullptr; }, 4000));
    ASSERT_TRUE(StepUntil([&] { return !GetMap()->FindById(stoneWall); }, 400));
    ASSERT_TRUE(StepUntil([&] { return !GetMap()->FindById(snowWall); }, 400));
    ASSERT_TRUE(StepUntil([&] { return !GetMap()->FindById(dome); }, 400));
    if (const auto* gone = journal.First(kEventObjectDeleted, stoneWall))
      seen.stoneWallGone = gone->step;
    if (const auto* gone = journal.First(kEventObjectDeleted, snowWall))
      seen.snowWallGone = gone->step;
    if (const auto* gone = journal.First(kEventObjectDeleted, dome)) seen.domeGone = gone->step;

    // Behind the stone wall, the water brother's rain.
    ASSERT_GE(Order(waterBrother, catalogue_brothers::kWaterBrotherX,
                    catalogue_brothers::kWaterBrotherY - 10,
                    [&] { return waterBrother->operation.state != 0; }),
              0);
    seen.waterArrival = Arrival(waterBrother);
    ASSERT_TRUE(StepUntil([&] { return dragon->state == Map::cDragon::kAwake; }, 400));

    // Behind the snow wall, three workers at the dragon's sides.
    ASSERT_GE(Order(dragon, catalogue_brothers::kDragonX, catalogue_brothers::kDragonY - 40,
                    [&] { return dragon->operation.state != 0; }),
              0);
    ASSERT_TRUE(StepUntil([&] { return dragon->state == Map::cDragon::kBeaten; }, 1200));
    seen.dragonArrival = step;
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 800));
    seen.won = model->result.won == 1;
  }

  BrothersRunSeen seen;
};

// The step of the first event of the number, -1 without one.
int StepOf(const catalogue_test::Journal& journal, int id) {
  const auto* found = journal.First(id);
  return found ? found->step : -1;
}

TEST_F(CatalogueBrothers, TheBrothersBreakTheDomeAndWakeTheDragonThatThreeWorkersDriveOff) {
  PlayThrough();
  ASSERT_EQ(journal.Count(kEventOpenDialog), 1);
  EXPECT_EQ(journal.First(kEventOpenDialog)->event.value1, 44);
  EXPECT_EQ(journal.Count(kEventIceStoneThawed), 6);
  // The sixth hit breaks the dome in the same step; it fades for 2000 ms
  // (from that step or the next, as the map's order has it).
  int lastHit = -1;
  for (const auto& s : journal.seen)
    if (s.event.id == kEventIceStoneThawed) lastHit = s.step;
  EXPECT_EQ(StepOf(journal, kEventDomeChanged), lastHit);
  EXPECT_EQ(journal.Count(kEventDomeChanged), 1);
  EXPECT_NEAR(seen.domeGone - lastHit, 2000 / 25, 1);
  // The casts: the stone and air brothers' looks and a second between them,
  // the water brother's 6000 ms (each within the step of the arrival).
  const int castSteps = (catalogue_brothers::kCastMs + 1000 + catalogue_brothers::kCastHitMs) / 25;
  EXPECT_NEAR(StepOf(journal, kEventStoneBrotherCast) - seen.stoneArrival, castSteps, 1);
  EXPECT_NEAR(StepOf(journal, kEventAirBrotherCast) - seen.airArrival, castSteps, 1);
  EXPECT_NEAR(StepOf(journal, kEventWaterBrotherCast) - seen.waterArrival, 6000 / 25, 1);
  EXPECT_NEAR(seen.stoneWallGone - StepOf(journal, kEventStoneBrotherCast), 2000 / 25, 1);
  EXPECT_NEAR(seen.snowWallGone - StepOf(journal, kEventAirBrotherCast), 2000 / 25, 1);
  for (int id : {kEventStoneBrotherCast, kEventAirBrotherCast, kEventWaterBrotherCast,
                 kEventCreatureDrivenAway, kEventDragonDefeated})
    EXPECT_EQ(journal.Count(id), 1) << id;
  // Driven off when the third worker arrives; beaten 580 ms later.
  EXPECT_EQ(StepOf(journal, kEventCreatureDrivenAway), seen.dragonArrival);
  EXPECT_NEAR(StepOf(journal, kEventDragonDefeated) - seen.dragonArrival, 580 / 25, 1);
  EXPECT_TRUE(seen.won);
}

TEST_F(CatalogueBrothers, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough(); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 209"), std::string::npos);
  EXPECT_NE(first.find("[Event] 210"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// The water brother's darkness over the dome and the dragon while the stone
// brother casts and the ice house thaws.
TEST_F(CatalogueBrothers, PictureOfTheDarknessACastAndTheThawingHouse) {
  StartPictures();
  draw = false;
  EnterLevel(kBrothersWatched);
  WaitUntilReady();
  auto* stoneBrother = Get<Map::cEventNPC>("StoneBrother");
  auto* waterBrother = Get<Map::cWaterBrother>("WaterBrother");
  auto* house = Get<Map::cIceHouse>("IceHouse");
  ASSERT_TRUE(stoneBrother && waterBrother && house);
  // Put straight into their moments: the thaw half done, the casts begun.
  house->state = Map::cIceHouse::kThawing;
  house->fadeAlpha = 128;
  stoneBrother->StartCast();
  waterBrother->StartCast();
  Steps(catalogue_brothers::kCastMs / 25 + 50);
  ASSERT_EQ(waterBrother->stage, Map::cWaterBrother::kDark);
  SavePicture("level_brothers.png");
  // The snow south of the barn lies under the darkness.
  const uint32_t snow = PixelAt(60, 740);
  EXPECT_LT(snow & 0xFF, catalogue_brothers::kSnowField & 0xFF);
  EXPECT_GT(snow & 0xFF, 0u);
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level36IsWonInEitherTaskOrder) {
  Flags(catalogue_brothers::kLevel);
  ExpectWonInEitherOrder(catalogue_brothers::Plan());
}

// The story levels 35 and 36 open their dialog at the start: the story
// window plays its lines and waits for a key after each.
TEST_F(CatalogueLevelTest, StoryLevels35And36OpenTheirDialogs) {
  for (const int level : {35, 36}) {
    SCOPED_TRACE(level);
    Flags(level);
    EnterLevel({});
    auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
    ASSERT_NE(view, nullptr);
    auto* quest = dynamic_cast<Interface::UIQuestWnd*>(view->QuestWindow());
    ASSERT_NE(quest, nullptr);
    EXPECT_FALSE(quest->IsHidden());
    EXPECT_EQ(quest->animFile, "data/anim/story" + std::to_string(level) + ".anm2");
    EXPECT_TRUE(StepUntil([&] { return quest->waitingForKey != 0; }, 200));
    StopGame();
  }
}

}  // namespace
