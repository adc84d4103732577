// Catalogue level 31, "creatures", played through the game's entry: the
// wolf on the north road is driven away (event 80, its food carried home);
// the white wolf, fed, runs to the bend (event 104), the "SaveWolf" task is
// done and it howls; fed again it runs on to the hill and lies down for
// good; the food sack picked up calls the spider two seconds later; a
// fireball (event 188, sent here for the witches to come) calls the ghost.
// The same run writes the same game log and the same map, step by step,
// at every frame pace; pictures of the start, the wolf running and the
// wolf at rest.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue_creatures_files.h"
#include "catalogue_fixture.h"
#include "game/entry/map_digest.h"
#include "game/objects/creatures/moving_creature.h"
#include "game/objects/creatures/obstacle_creature.h"
#include "game/objects/creatures/simple_creature.h"
#include "game/objects/creatures/white_wolf.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace {

using catalogue_test::CatalogueLevelTest;
namespace creatures = catalogue_creatures;
using Map::cWhiteWolf;

TEST(SampleCatalogueCreatures, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, creatures::MakeFiles(), creatures::MakeBlocks());
}

constexpr std::initializer_list<int> kCreaturesWatched = {
    kEventSourceHarvested, kEventCreatureDrivenAway, kEventTaskCompleted,
    kEventWolvesAppear,    kEventCargoStored,        kEventCreatureClickedFirst};

class CatalogueCreatures : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(creatures::kLevel);
  }
  // Logic steps as the base takes them, each step's map digest noted.
  template <class Condition>
  bool Until(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      CatalogueLevelTest::StepUntil([] { return false; }, 1);
      digest.Record();
    }
    return condition();
  }
  void Wait(int steps) {
    Until([] { return false; }, steps);
  }
  cWhiteWolf* Wolf() { return dynamic_cast<cWhiteWolf*>(Tagged("Wolf1")); }
  bool WolfIn(int state, int limit) {
    return Until([&] { return Wolf() && Wolf()->GetState() == state; }, limit);
  }
  // Clicks on the object until a worker is free to take the order.
  bool Order(Map::cSubjectObject& object) {
    for (int i = 0; i < 40; ++i) {
      Click(object.GetIntPosition().x, object.GetIntPosition().y);
      if (object.operation.state != Game::PersonOperation::kIdle) return true;
      Wait(25);
    }
    return false;
  }
  // With `pictures`, the frame kept by its name, and where the white wolf
  // stood in it.
  void Picture(const char* name) {
    if (!pictures) return;
    SavePicture(name);
    frames[name] = last;
    if (cWhiteWolf* wolf = Wolf()) wolfAt[name] = wolf->GetIntPosition();
  }

  // The level played through; the checks along the way.
  void PlayThrough() {
    digest.Clear();
    EnterLevel(kCreaturesWatched);
    WaitUntilReady();
    Wait(40);
    Picture("catalogue_creatures_start.png");
    cWhiteWolf* wolf = Wolf();
    ASSERT_NE(wolf, nullptr);
    ASSERT_EQ(wolf->GetState(), cWhiteWolf::kStay);

    // The hammer's first click counts once.
    Click(creatures::kHammerX, creatures::kHammerY);
    Click(creatures::kHammerX, creatures::kHammerY);

    // The wolf on the north road, driven away.
    Click(creatures::kBeastX, creatures::kBeastY);
    ASSERT_TRUE(Until([&] { return journal.First(kEventSourceHarvested) != nullptr; }, 1200));

    // The white wolf fed: it runs to the bend.
    ASSERT_TRUE(Order(*wolf));
    ASSERT_TRUE(WolfIn(cWhiteWolf::kMove, 1200));
    Wait(20);
    Picture("catalogue_creatures_run.png");
    ASSERT_TRUE(WolfIn(cWhiteWolf::kHowl, 600));
    ASSERT_TRUE(WolfIn(cWhiteWolf::kStay, 400));
    // Fed again: on to the hill, where it lies down.
    ASSERT_TRUE(Order(*wolf));
    ASSERT_TRUE(WolfIn(cWhiteWolf::kLieDown, 2000));
    ASSERT_TRUE(WolfIn(cWhiteWolf::kRest, 200));

    // The sack picked up calls the spider; a fireball calls the ghost.
    Click(creatures::kSackX, creatures::kSackY);
    ASSERT_TRUE(Until([&] { return journal.First(kEventWolvesAppear) != nullptr; }, 1200));
    GameEvent fireball(kEventEvilSmokeCast);
    fireball.tag = GetNameId("Ghost1");
    SendGameEvent(fireball);
    Wait(100);
    Picture("catalogue_creatures_rest.png");
    // The spider driven away too: the level's last task.
    auto* spider = dynamic_cast<Map::cSubjectObject*>(Tagged("Spider1"));
    ASSERT_NE(spider, nullptr);
    const int32_t spiderId = spider->GetId();
    ASSERT_TRUE(Order(*spider));
    ASSERT_TRUE(Until([&] { return journal.First(kEventCreatureDrivenAway, spiderId); }, 1200));
    Wait(20);
  }

  entry_test::MapDigest digest;
  bool pictures = false;
  std::map<std::string, std::vector<uint32_t>> frames;
  std::map<std::string, IntPair> wolfAt;
};

TEST_F(CatalogueCreatures, TheWolvesAreFedAndDrivenAwayAndTheHiddenCreaturesCome) {
  PlayThrough();
  if (HasFatalFailure()) return;
  // The wolf on the north road gave its food.
  const catalogue_test::Journal::Seen* driven = journal.First(kEventSourceHarvested);
  ASSERT_NE(driven, nullptr);
  EXPECT_EQ(driven->event.tag, GetNameId("WolfBeast"));
  EXPECT_EQ(driven->event.kind, kResourceFood);
  EXPECT_EQ(Tagged("WolfBeast"), nullptr);
  EXPECT_EQ(journal.Count(kEventCreatureClickedFirst), 1);

  // The white wolf ran twice, each run announced with its tag.
  int runs = 0;
  for (const catalogue_test::Journal::Seen& s : journal.seen)
    runs += s.event.id == kEventCreatureDrivenAway && s.event.tag == GetNameId("Wolf1");
  EXPECT_EQ(runs, 2);
  const catalogue_test::Journal::Seen* saved = journal.First(kEventTaskCompleted);
  ASSERT_NE(saved, nullptr);
  cWhiteWolf* wolf = Wolf();
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->GetState(), cWhiteWolf::kRest);
  EXPECT_TRUE(wolf->finished);
  // The path ends in the middle of a cell of the path grid.
  EXPECT_NEAR(wolf->GetX(), creatures::kHillX, 10.0f);
  EXPECT_NEAR(wolf->GetY(), creatures::kHillY, 10.0f);
  EXPECT_TRUE(wolf->IsFlipX());
  EXPECT_EQ(GetResourceStore()->amounts[kResourceFood],
            creatures::kStartFood + creatures::kBeastFood + creatures::kSackFood -
                creatures::kFeedFood - creatures::kSecondFeedFood);

  // The spider came where it waited; the ghost at once.
  const catalogue_test::Journal::Seen* appeared = journal.First(kEventWolvesAppear);
  ASSERT_NE(appeared, nullptr);
  EXPECT_EQ(appeared->event.x, creatures::kSpiderX);
  // Driven away once it had come, two seconds after the sack.
  int spiderGone = -1;
  for (const catalogue_test::Journal::Seen& s : journal.seen)
    if (s.event.id == kEventCreatureDrivenAway && s.event.tag == GetNameId("Spider1"))
      spiderGone = s.step;
  EXPECT_GT(spiderGone, appeared->step + 2000 / 25);
  auto* ghost = dynamic_cast<Map::cObstacleCreature*>(Tagged("Ghost1"));
  ASSERT_NE(ghost, nullptr);
  EXPECT_FALSE(ghost->IsHidden());
  EXPECT_EQ(ghost->GetCreatureAlpha(), 255);

  // The animals live on.
  auto* fox = dynamic_cast<Map::cMovingCreature*>(Tagged("Fox1"));
  ASSERT_NE(fox, nullptr);
  EXPECT_LE(std::abs(fox->GetX() - creatures::kFoxX), 110.0f);
  EXPECT_NE(dynamic_cast<Map::cSimpleCreature*>(Tagged("Cat1")), nullptr);
}

TEST_F(CatalogueCreatures, TheSameRunWritesTheSameGameLogAndMapAtEveryFramePace) {
  const std::string first = ExpectSameRunAtEveryFramePace([&] { PlayThrough(); });
  EXPECT_NE(first.find("[Event] 104"), std::string::npos);
  EXPECT_NE(first.find("[Event] 189"), std::string::npos);
  EXPECT_GT(digest.Steps().size(), 500u);
}

TEST_F(CatalogueCreatures, PicturesOfTheStartTheRunAndTheRest) {
  StartPictures();
  pictures = true;
  PlayThrough();
  ASSERT_EQ(frames.size(), 3u);
  const auto& start = frames["catalogue_creatures_start.png"];
  const auto& run = frames["catalogue_creatures_run.png"];
  const auto& rest = frames["catalogue_creatures_rest.png"];
  // The white wolf left its place and shows where it runs; the ghost shows
  // once called.
  const IntPair from = wolfAt["catalogue_creatures_start.png"];
  const IntPair to = wolfAt["catalogue_creatures_run.png"];
  const Map::cObject* ghost = Tagged("Ghost1");
  ASSERT_NE(ghost, nullptr);
  const IntPair ghostAt = ghost->GetIntPosition();
  using picture_checks::Around;
  EXPECT_TRUE(picture_checks::Changed(start, run, 1024, Around(from.x, from.y, 12), 0.2));
  EXPECT_TRUE(picture_checks::Changed(start, run, 1024, Around(to.x, to.y, 12), 0.2));
  EXPECT_TRUE(picture_checks::Changed(run, rest, 1024, Around(ghostAt.x, ghostAt.y, 12), 0.2));
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level31IsWonInEitherTaskOrder) {
  Flags(catalogue_creatures::kLevel);
  ExpectWonInEitherOrder(catalogue_creatures::Plan());
}

}  // namespace
