// The brothers' walls and the dome: the walls take no order and leave 2000
// ms after their brother's event, opening the way; the dome falls on the
// sixth hit, tells the level once per breaking hit, fades from half
// transparent to nothing and goes.
#include "brothers_fixture.h"
#include "game/map/path_finder.h"
#include "game/objects/level/brothers/brother_walls.h"

namespace brothers_test {
namespace {

using StructuresTest = BrothersTest;

// One row for each wall: the event that removes it, the other brother's event, which must leave it
// alone, and the effect it spawns with the duration that effect must carry.
struct WallCase {
  const char* type;
  int event;
  int otherEvent;
  const char* effect;
  int32_t effectMs;
};

TEST_F(StructuresTest, AWallTakesNoOrderAndLeavesTwoSecondsAfterItsBrothersCast) {
  for (const WallCase& c :
       {WallCase{"stonewall", kEventStoneBrotherCast, kEventAirBrotherCast, "RepairDust_big", 1500},
        WallCase{"snowwall", kEventAirBrotherCast, kEventStoneBrotherCast, "Unsnow", -1}}) {
    SCOPED_TRACE(c.type);
    StartLevel();
    LoadMap(Section("Wall", c.type,
                    "isObstacle=1\nobstacleX=0\nobstacleY=0\nobstacleXS=40\nobstacleYS=20\n"
                    "Person_Repair_Time_Food=1\n"));
    auto* wall = Tagged<Map::cBrotherWall>("Wall");
    ASSERT_NE(wall, nullptr);
    // The id is kept because the wall leaves the map during the test; from then on only a lookup
    // by id can tell that it is gone.
    const int32_t id = wall->GetId();
    EXPECT_TRUE(wall->HasFlag(Map::kFlagClickable));
    const char *gain = nullptr, *spend = nullptr, *third = nullptr;
    wall->GetHintKeys(gain, spend, third);
    EXPECT_STREQ(gain, "#OBJECT_HINT_GET");
    EXPECT_EQ(spend, nullptr);
    // The wall is clickable and has a hint, yet the click starts nothing, and the 1 food named in
    // the section is not taken.
    EXPECT_FALSE(wall->RequestOperation(true));
    EXPECT_EQ(wall->operation.state, Game::PersonOperation::kIdle);
    EXPECT_EQ(store_->amounts[kResourceFood], 50);

    SendGameEvent(GameEvent(c.otherEvent));
    // 3000 ms is longer than the 2000 a wall needs to leave, so a wall that heeded the wrong event
    // would be gone by now.
    StepMs(3000);
    ASSERT_EQ(map_->FindById(id), wall);
    EXPECT_NE(GetPathFinder()->CellFlags(40, 30, 0) & cPathFinder::kObstacle, 0);

    SendGameEvent(GameEvent(c.event));
    // No step lies between the event and this check: the effect appears at once, while the wall
    // itself stays for 2000 ms more.
    ASSERT_EQ(SpawnedEffects(), std::vector<std::string>{c.effect});
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (auto* effect = dynamic_cast<together_test::NotedEffect*>(map_->ObjectAt(i))) {
        EXPECT_EQ(effect->duration, c.effectMs);
        EXPECT_EQ(effect->GetLayer(), 4);
      }
    EXPECT_EQ(MsUntil([&] { return map_->FindById(id) == nullptr; }), 2000);
    // The same cell was blocked before the cast, so this shows the way opening together with the
    // wall's removal.
    EXPECT_EQ(GetPathFinder()->CellFlags(40, 30, 0) & cPathFinder::kObstacle, 0);
  }
}

TEST_F(StructuresTest, TheSixthHitBreaksTheDomeWhichFadesOutAndGoes) {
  LoadMap(Section("Dome", "dome"));
  auto* dome = Tagged<Map::cDome>("Dome");
  ASSERT_NE(dome, nullptr);
  const int32_t id = dome->GetId();
  EXPECT_FALSE(dome->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(dome->RequestOperation(false));
  rules_fixture::EventJournal journal({kEventDomeChanged});
  // One hit short of breaking. The 3000 ms that follow would outlast the whole fade, so an alpha
  // still at 128 proves that none has begun.
  for (int hit = 1; hit <= 5; ++hit) SendGameEvent(GameEvent(kEventIceStoneThawed));
  StepMs(3000);
  EXPECT_TRUE(journal.events.empty());
  EXPECT_EQ(dome->Alpha(), 128);

  SendGameEvent(GameEvent(kEventIceStoneThawed));
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].objectId, id);
  EXPECT_EQ(journal.events[0].x, 400);
  StepMs(1000);
  // Half of the 2000 ms fade has passed: 128 * 1000 / 2000 = 64.
  EXPECT_EQ(dome->Alpha(), 64);
  // A hit while it fades breaks it again: the fade starts over.
  SendGameEvent(GameEvent(kEventIceStoneThawed));
  EXPECT_EQ(journal.events.size(), 2u);
  int32_t last = 128;
  const int32_t goneMs = MsUntil([&] {
    // The lookup comes first because the dome may be read only while the map still finds its id.
    const Map::cObject* still = map_->FindById(id);
    if (still) {
      EXPECT_LE(dome->Alpha(), last);
      last = dome->Alpha();
    }
    return still == nullptr;
  });
  // Counted from the seventh hit: a fade that had merely gone on would have ended after the
  // remaining 1000 ms.
  EXPECT_EQ(goneMs, 2000);
}

}  // namespace
}  // namespace brothers_test
