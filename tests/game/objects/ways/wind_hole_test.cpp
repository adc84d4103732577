// Wind holes: the area that slows walkers (its own rectangle, strict edges,
// only while open and only for the subType "windhole"), and the closing by
// the workers, after which the hole stays on the map as done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/objects/ways/wind_hole.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"
#include "ways_fixture.h"

namespace {

using Map::cPerson;
using Map::cWindHole;
using ways_test::WaysTest;

// A hole whose small bounds lie inside a wide wind area centred 10 right of
// and 5 above its position.
std::string Hole(const std::string& tag, const std::string& subType, int x, int y,
                 const std::string& more = "") {
  return "[" + tag + "]\ntype=windhole\nsubType=" + subType + "\nx=" + std::to_string(x) +
         "\ny=" + std::to_string(y) +
         "\nboundXS=5\nboundYS=5\naboundX=10\naboundY=-5\naboundXS=30\naboundYS=20\n"
         "anim0=walk\nanim1=glow\neffectName=Wind\nPerson_Repair_Time=500\n" +
         more;
}

TEST_F(WaysTest, TheWindAreaHasStrictEdgesAndOnlyAnOpenHoleHasOne) {
  LoadMap(Hole("Gust", "windhole", 400, 300) + Hole("Still", "windhole", 400, 500, "aboundXS=0\n"));
  auto* gust = Tagged<cWindHole>("Gust");
  auto* still = Tagged<cWindHole>("Still");
  ASSERT_NE(gust, nullptr);
  ASSERT_NE(still, nullptr);
  ASSERT_EQ(gust->As<IPersonSlowArea>(), static_cast<IPersonSlowArea*>(gust));
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case& c : {Case{410, 295, true}, Case{380, 295, false}, Case{381, 295, true},
                        Case{439, 295, true}, Case{440, 295, false}, Case{410, 275, false},
                        Case{410, 276, true}, Case{410, 314, true}, Case{410, 315, false}}) {
    EXPECT_EQ(gust->ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  for (int x = 360; x < 460; x += 5) EXPECT_FALSE(still->ContainsPoint(x, 495)) << x;
  gust->holeState = cWindHole::kClosed;
  EXPECT_FALSE(gust->ContainsPoint(410, 295));
}

TEST_F(WaysTest, WorkersCloseAHoleAndWalkersGoAtFullSpeedAgain) {
  LoadMap(Hole("Gust", "windhole", 300, 300) + Hole("Vent", "vent", 300, 500));
  auto* gust = Tagged<cWindHole>("Gust");
  auto* vent = Tagged<cWindHole>("Vent");
  ASSERT_NE(gust, nullptr);
  ASSERT_NE(vent, nullptr);
  EXPECT_EQ(gust->GetCurrentAnimation(), 0);
  ASSERT_TRUE(gust->effects[0]);
  // The spend hint shows even for a hole that costs nothing.
  const char *gain = "x", *spend = nullptr, *third = "x";
  gust->GetHintKeys(gain, spend, third);
  EXPECT_EQ(gain, nullptr);
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
  EXPECT_EQ(third, nullptr);
  ResourceAmounts none, cost, hint;
  EXPECT_TRUE(gust->HasResourcesForOperation(none, cost, hint));

  // The factors a walker from x 100 to 600 has on its way through each row.
  const auto walk = [&](int y) {
    cPerson* person = AddPerson(100, static_cast<float>(y));
    person->SetAnimationKind(Map::kAnimMove);
    person->StartWalk(Path({{100, y, 0}, {600, y, 0}}), -1, false, 0.0f);
    std::vector<std::pair<int, float>> factors;  // (x, factor) where it changed
    float last = 1.0f;
    StepUntil(
        [&] {
          if (person->speedFactor != last) {
            last = person->speedFactor;
            factors.emplace_back(person->GetIntPosition().x, last);
          }
          return person->state == Map::kPersonFree;
        },
        2000);
    map_->DeleteWithChildren(person->GetId());
    return factors;
  };
  const auto slowed = walk(300);
  ASSERT_EQ(slowed.size(), 2u);
  EXPECT_FLOAT_EQ(slowed[0].second, 0.3f);
  EXPECT_NEAR(slowed[0].first, 281, 3);  // the area, not the bounds
  EXPECT_FLOAT_EQ(slowed[1].second, 1.0f);
  EXPECT_NEAR(slowed[1].first, 340, 3);
  // Another subType slows nobody.
  EXPECT_TRUE(walk(495).empty());

  rules_fixture::EventJournal journal({kEventObjectDeleted, kEventActionCompleted});
  for (cWindHole* hole : {gust, vent}) {
    ASSERT_TRUE(OrderAndArrive(*hole));
    EXPECT_EQ(hole->operation.workAnimation, 8);
  }
  ASSERT_TRUE(StepUntil([&] { return vent->holeState == cWindHole::kClosed; }, 60));
  EXPECT_EQ(gust->holeState, cWindHole::kClosed);
  for (cWindHole* hole : {gust, vent}) {
    EXPECT_TRUE(hole->finished);
    EXPECT_EQ(hole->GetCurrentAnimation(), 1);
    EXPECT_FALSE(hole->RequestOperation(true));
  }
  ASSERT_EQ(journal.Ids(), (std::vector<int>{kEventObjectDeleted, kEventActionCompleted,
                                             kEventObjectDeleted, kEventActionCompleted}));
  const GameEvent& removed = journal.events[0];
  EXPECT_EQ(removed.objectId, -1);
  EXPECT_EQ(removed.tag, GetNameId("Gust"));
  EXPECT_EQ(removed.type, GetNameId("windhole"));
  EXPECT_EQ(removed.x, 300);
  EXPECT_EQ(removed.value1, 1);
  EXPECT_EQ(journal.events[1].value1, 1);
  // Reported removed, it stays, and slows nobody.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(Tagged<cWindHole>("Gust"), gust);
  EXPECT_TRUE(walk(300).empty());
}

}  // namespace
