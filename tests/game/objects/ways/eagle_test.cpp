// Eagle transport: where the eagle comes in and goes out for a flight, how
// it is mirrored and drawn, a worker carried from the portal to the landing
// point and walking on, a worker that goes during the flight, and the
// flight after the level's end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/objects/ways/eagle.h"
#include "game/rules/game_event_ids.h"
#include "ways_fixture.h"

namespace {

using Map::cEagle;
using Map::cEaglePortal;
using Map::cPerson;
using Map::FloatPoint;
using ways_test::WaysTest;

class EagleTest : public WaysTest {
 protected:
  void SetUp() override {
    WaysTest::SetUp();
    WriteIni(Map::kEagleFile, "[eagle]\nanim0=walk\nanim3=glow\n");
  }
  // The portal at (400, 300) with its landing point 200 to the right.
  cEaglePortal* AddPortal() {
    LoadMap(
        "[Portal]\ntype=portal\nsubType=eagleportal\nx=400\ny=300\nboundXS=20\nboundYS=20\n"
        "supportX=200\nsupportY=0\nanim0=walk\n");
    return Tagged<cEaglePortal>("Portal");
  }
  // The one eagle in the map, or null.
  cEagle* FindEagle() const {
    for (int32_t i = 0; i < map_->Count(); ++i)
      if (auto* eagle = dynamic_cast<cEagle*>(map_->ObjectAt(i))) return eagle;
    return nullptr;
  }
};

TEST_F(EagleTest, EaglesComeInOnThePickUpsSideAlongTheLineAndFaceTheirWay) {
  cEaglePortal* portal = AddPortal();
  ASSERT_NE(portal, nullptr);
  ASSERT_NE(portal->As<IEaglePortal>(), nullptr);
  struct Case {
    FloatPoint pickup, landing;
    FloatPoint entry, exit;  // before the 30-pixel lift
    bool mirrored;
  };
  const Case cases[] = {
      {{100, 500}, {400, 300}, {-250, 733.333f}, {1274, -282.667f}, true},
      {{400, 300}, {100, 500}, {1274, -282.667f}, {-250, 733.333f}, false},
      // Straight below: in over the top edge just above the pick-up.
      {{300, 200}, {300, 500}, {300, -250}, {300, 1018}, false},
      // On the diagonal the side edges are taken.
      {{100, 100}, {300, 300}, {-250, -250}, {1274, 1274}, true},
  };
  rules_fixture::EventJournal journal({kEventEagleFlightStarts});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pickup.x) + "," + std::to_string(c.pickup.y));
    const int32_t id = GetObjectFactory()->NextId();
    portal->LaunchEagle(c.pickup.x, c.pickup.y, c.landing.x, c.landing.y, -1);
    cEagle* eagle = FindEagle();
    ASSERT_NE(eagle, nullptr);
    EXPECT_EQ(eagle->GetId(), id);
    EXPECT_EQ(GetObjectFactory()->NextId(), id + 1);
    EXPECT_NEAR(eagle->entryPoint.x, c.entry.x, 0.01f);
    EXPECT_NEAR(eagle->entryPoint.y, c.entry.y - 30, 0.01f);
    EXPECT_NEAR(eagle->exitPoint.x, c.exit.x, 0.01f);
    EXPECT_NEAR(eagle->exitPoint.y, c.exit.y - 30, 0.01f);
    EXPECT_EQ(eagle->pickupPoint.y, c.pickup.y - 30);
    EXPECT_EQ(eagle->dropPoint.y, c.landing.y - 30);
    EXPECT_EQ(eagle->GetX(), eagle->entryPoint.x);
    EXPECT_EQ(eagle->IsFlipX(), c.mirrored);
    EXPECT_EQ(eagle->flightState, cEagle::kToPickup);
    EXPECT_FALSE(eagle->HasFlag(Map::kFlagSaveable));
    ASSERT_FALSE(journal.events.empty());
    EXPECT_EQ(journal.events.back().objectId, id);
    EXPECT_EQ(journal.events.back().type, GetNameId("eagle"));
    EXPECT_EQ(journal.events.back().x, Map::TruncToInt(eagle->GetX()));
    // Drawn at 0.64 of its 16 x 8 frame (the scale of 0.8 counts twice),
    // on whole pixels.
    const auto rect = DrawnRectOf([&] { eagle->Draw({map_}); });
    EXPECT_NEAR(std::fabs(rect.w), 16 * 0.64f, 0.5f);
    EXPECT_NEAR(std::fabs(rect.h), 8 * 0.64f, 0.5f);
    EXPECT_EQ(rect.w < 0, c.mirrored);
    map_->DeleteWithChildren(*eagle);
    map_->Purge();
  }
}

TEST_F(EagleTest, AWorkerInThePortalIsCarriedToTheLandingPointAndWalksOn) {
  ASSERT_NE(AddPortal(), nullptr);
  cPerson* person = AddPerson(200, 300);
  person->SetAnimationKind(Map::kAnimMove);
  person->StartWalk(Path({{200, 300, 0}, {800, 300, 0}}), -1, false, 0.0f);
  ASSERT_TRUE(StepUntil([&] { return FindEagle() != nullptr; }, 200));
  cEagle* eagle = FindEagle();
  EXPECT_TRUE(person->inEaglePortal);
  const IntPair pickup = person->GetIntPosition();
  EXPECT_NEAR(pickup.x, 381, 3);
  EXPECT_EQ(eagle->carriedPersonId, person->GetId());

  // It waits in the portal until the eagle has it, then is not drawn.
  ASSERT_TRUE(StepUntil([&] { return eagle->flightState == cEagle::kCarrying; }, 100));
  EXPECT_EQ(person->GetIntPosition(), pickup);
  EXPECT_EQ(person->CurrentAnimation(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return eagle->flightState == cEagle::kFlyingOff; }, 100));
  EXPECT_NEAR(person->GetX(), 600, 10);
  EXPECT_NEAR(person->GetY(), 300, 6);  // on its new way from the landing point
  // Out of the portal it walks on to the end of its way; the eagle leaves.
  const int32_t eagleId = eagle->GetId();
  ASSERT_TRUE(StepUntil([&] { return person->state == Map::kPersonFree; }, 400));
  EXPECT_FALSE(person->inEaglePortal);
  EXPECT_NEAR(person->GetX(), 800, 5);
  ASSERT_TRUE(StepUntil([&] { return map_->FindById(eagleId) == nullptr; }, 200));
}

TEST_F(EagleTest, AnEagleWhoseWorkerIsGoneFliesOnAndLeaves) {
  cEaglePortal* portal = AddPortal();
  cPerson* person = AddPerson(380, 300);
  portal->LaunchEagle(380, 300, 600, 300, person->GetId());
  cEagle* eagle = FindEagle();
  ASSERT_NE(eagle, nullptr);
  const int32_t eagleId = eagle->GetId();
  map_->DeleteWithChildren(person->GetId());
  ASSERT_TRUE(StepUntil([&] { return map_->FindById(eagleId) == nullptr; }, 400));
}

TEST_F(EagleTest, AfterTheLevelTheFlightGoesOnButTheEagleStays) {
  cEaglePortal* portal = AddPortal();
  portal->LaunchEagle(380, 300, 600, 300, -1);
  cEagle* eagle = FindEagle();
  ASSERT_NE(eagle, nullptr);
  const int32_t time = eagle->GetAnimation(0).Timer().current;
  map_->IdleUpdate(25);
  // The animation runs at twice the speed.
  EXPECT_EQ(eagle->GetAnimation(0).Timer().current, time + 50);
  for (int i = 0; i < 400; ++i) map_->IdleUpdate(25);
  EXPECT_EQ(FindEagle(), eagle);
  EXPECT_EQ(eagle->flightState, cEagle::kFlyingOff);
  EXPECT_NEAR(eagle->GetX(), 1274, 20);
}

}  // namespace
