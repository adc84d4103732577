// Catalogue level 26, "stones", played through the game's entry: the totem
// knocked down lifts the fog around it and a fireball raises it again; the
// stone man smashed and the fallen arch built bring the brother totem its
// parts, and it is built and activates; the seid awakens and the evil stone
// frees its spring. The same run writes the same game log twice and drawn;
// pictures of the start, the fallen totem and the activated stones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_stones_files.h"
#include "game/map/load/fog.h"
#include "game/map/load/map_load.h"
#include "game/objects/stones/brother_totem.h"
#include "game/objects/stones/prop.h"
#include "game/objects/stones/seid.h"
#include "game/objects/stones/stone_and_spring.h"
#include "game/objects/stones/stone_man.h"
#include "game/objects/stones/totem.h"
#include "game/rules/game_event_ids.h"
#include "sample_level_files.h"
#include "support/picture_checks.h"

namespace {

using catalogue_test::CatalogueLevelTest;
namespace stones = catalogue_stones;

TEST(SampleCatalogueStones, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, stones::MakeFiles(), stones::MakeBlocks());
}

constexpr std::initializer_list<int> kStonesWatched = {kEventActionCompleted,   kEventFogRevealed,
                                                       kEventEvilRootDestroyed, kEventSeidActivated,
                                                       kEventTotemRevealsFog,   kEventAllTasksDone};

// The fog's density at a map point (0 clear .. 255 full).
int FogAt(int x, int y) {
  Map::cFog* fog = GetFog();
  return fog ? fog->Density(y / Map::cFog::kCellSize, x / Map::cFog::kCellSize, 0) : -1;
}

class CatalogueStones : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(stones::kLevel);
  }
  template <class T>
  static T* Get(const char* tag) {
    return dynamic_cast<T*>(Tagged(tag));
  }
  static void Fireball(const char* tag) {
    GameEvent cast(kEventEvilSmokeCast);
    cast.tag = GetNameId(tag);
    SendGameEvent(cast);
  }
  // Clicks the object until the order is taken (the workers may all be
  // busy), then waits for its event 27.
  void ClickAndWait(int x, int y, const char* tag) {
    auto* subject = Get<Map::cSubjectObject>(tag);
    ASSERT_NE(subject, nullptr) << tag;
    const auto done = [&] {
      for (const catalogue_test::Journal::Seen& s : journal.seen)
        if (s.event.id == kEventActionCompleted && s.event.tag == GetNameId(tag)) return true;
      return false;
    };
    ASSERT_TRUE(StepUntil(
        [&] {
          if (subject->operation.state == Game::PersonOperation::kIdle && !subject->finished)
            Click(x, y);
          return subject->operation.state != Game::PersonOperation::kIdle || done();
        },
        1000))
        << tag;
    ASSERT_TRUE(StepUntil(done, 2000)) << tag;
  }
  // The totem knocked down, the brother totem's parts done, the brother
  // totem built, the seid and the evil stone worked.
  void PlayThrough() {
    EnterLevel(kStonesWatched);
    WaitUntilReady();
    ClickAndWait(stones::kTotemX, stones::kTotemY, "Totem1");
    ClickAndWait(stones::kManX, stones::kManY, "Man1");
    ClickAndWait(stones::kPropX, stones::kPropY, "Prop1");
    ClickAndWait(stones::kBrotherX, stones::kBrotherY, "Brother1");
    ClickAndWait(stones::kSeidX, stones::kSeidY, "Seid1");
    ClickAndWait(stones::kStoneX, stones::kStoneY, "Stone1");
    Steps(120);
  }
};

TEST_F(CatalogueStones, TheTotemLiftsTheFogAndTheBrotherTotemActivates) {
  EnterLevel(kStonesWatched);
  WaitUntilReady();
  auto* totem = Get<Map::cTotem>("Totem1");
  auto* brother = Get<Map::cBrotherTotem>("Brother1");
  auto* man = Get<Map::cStoneMan>("Man1");
  auto* prop = Get<Map::cProp>("Prop1");
  auto* seid = Get<Map::cSeid>("Seid1");
  auto* stone = Get<Map::cStoneAndSpring>("Stone1");
  ASSERT_TRUE(totem && brother && man && prop && seid && stone);
  EXPECT_GT(FogAt(stones::kTotemX + 60, stones::kTotemY), 200);
  EXPECT_EQ(FogAt(stones::kBarnX, stones::kBarnY), 0);
  EXPECT_EQ(brother->GetOperationState(), 3);
  // The brother totem first: its parts are missing, the arrow points at
  // the stone man.
  Click(stones::kBrotherX, stones::kBrotherY);
  EXPECT_EQ(brother->totemState, Map::cBrotherTotem::kWaiting);
  EXPECT_TRUE(man->HasFlag(Map::kFlagBlinking));

  ClickAndWait(stones::kTotemX, stones::kTotemY, "Totem1");
  EXPECT_EQ(totem->state, Map::cTotem::kDestroyed);
  ASSERT_NE(journal.First(kEventEvilRootDestroyed), nullptr);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventFogRevealed, totem->GetId()); }, 200));
  Steps(120);
  EXPECT_LT(FogAt(stones::kTotemX + 60, stones::kTotemY), 60);
  // The fireball raises it; the fog is told, and its area waits to be
  // revealed again.
  Fireball("Totem1");
  ASSERT_NE(journal.First(kEventTotemRevealsFog), nullptr);
  EXPECT_EQ(journal.First(kEventTotemRevealsFog)->event.objectId, totem->GetId());
  EXPECT_EQ(totem->state, Map::cTotem::kStanding);
  EXPECT_TRUE(totem->HasFlag(Map::kFlagFogArea));
  Steps(60);
  EXPECT_EQ(totem->GetCurrentAnimation(), 0);

  ClickAndWait(stones::kManX, stones::kManY, "Man1");
  ClickAndWait(stones::kPropX, stones::kPropY, "Prop1");
  EXPECT_EQ(brother->partsRemaining, 0);
  EXPECT_EQ(prop->stage, Map::cProp::kBuilt);
  ClickAndWait(stones::kBrotherX, stones::kBrotherY, "Brother1");
  Steps(2);
  EXPECT_EQ(brother->totemState, Map::cBrotherTotem::kActivated);
  ASSERT_TRUE(StepUntil([&] { return brother->GetCurrentAnimation() == 3; }, 100));

  ClickAndWait(stones::kSeidX, stones::kSeidY, "Seid1");
  EXPECT_NE(journal.First(kEventSeidActivated), nullptr);
  ASSERT_TRUE(StepUntil([&] { return seid->state == Map::cSeid::kActive; }, 200));
  ClickAndWait(stones::kStoneX, stones::kStoneY, "Stone1");
  EXPECT_FALSE(stone->IsBroken());
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventFogRevealed, stone->GetId()); }, 200));
}

TEST_F(CatalogueStones, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough(); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Random - getPeriod ]"), std::string::npos);
  EXPECT_GT(first.size(), 2000u);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

TEST_F(CatalogueStones, PicturesOfTheStartTheFallenTotemAndTheActivatedStones) {
  StartPictures();
  EnterLevel(kStonesWatched);
  WaitUntilReady();
  SavePicture("catalogue_stones_start.png");
  // The meadow clear in the west, the fog over the east.
  EXPECT_EQ(PixelAt(200, 700) & 0xFFFFFF, stones::kMeadow & 0xFFFFFF);
  EXPECT_NE(PixelAt(980, 150) & 0xFFFFFF, stones::kMeadow & 0xFFFFFF);

  const std::vector<uint32_t> start = last;

  ClickAndWait(stones::kTotemX, stones::kTotemY, "Totem1");
  Steps(160);
  SavePicture("catalogue_stones_fallen.png");
  using picture_checks::Around;
  // The totem lies fallen.
  EXPECT_TRUE(
      picture_checks::Changed(start, last, 1024, Around(stones::kTotemX, stones::kTotemY, 15)));
  const std::vector<uint32_t> fallen = last;

  ClickAndWait(stones::kManX, stones::kManY, "Man1");
  ClickAndWait(stones::kPropX, stones::kPropY, "Prop1");
  ClickAndWait(stones::kBrotherX, stones::kBrotherY, "Brother1");
  ClickAndWait(stones::kSeidX, stones::kSeidY, "Seid1");
  Steps(60);
  SavePicture("catalogue_stones_activated.png");
  // Each stone shows itself activated.
  for (const auto& [x, y] : {std::pair{stones::kManX, stones::kManY},
                             {stones::kPropX, stones::kPropY},
                             {stones::kBrotherX, stones::kBrotherY},
                             {stones::kSeidX, stones::kSeidY}}) {
    EXPECT_TRUE(picture_checks::Changed(fallen, last, 1024, Around(x, y, 15))) << x << "," << y;
  }
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level26IsWonInEitherTaskOrder) {
  Flags(catalogue_stones::kLevel);
  ExpectWonInEitherOrder(catalogue_stones::Plan());
}

}  // namespace
