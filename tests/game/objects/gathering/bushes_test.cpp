// Berry and food bushes: berries that come with the drums' rain and are
// picked once, a bush whose Food grows back, and what each shows while it
// changes.
#include <gtest/gtest.h>

#include "game/objects/gathering/berry.h"
#include "game/objects/gathering/food_bush.h"
#include "gathering_fixture.h"

namespace {

using gathering_test::GatheringTest;
using Map::cBerry;
using Map::cFoodBush;

// Slot 0 (the berries) is "walk" (16 x 8), slot 1 (the bush) "glow" (8 x 8).
std::string BerryIni(const std::string& more) {
  // The extra keys come last, and no other section header follows the first, so whatever a test
  // passes in lands in [Berry1] too. The picking work takes 1000 ms and costs 3 food.
  return "[Berry1]\ntype=berry\nsubType=berry\nx=300\ny=200\nlayer=2\nanim0=walk\nanim1=glow\n"
         "isObstacle=1\nobstacleXS=10\nobstacleYS=10\n"
         "Person_Get_Resource_Time=1000\nPerson_Get_Resource_Time_Food=3\n" +
         more;
}

// The alpha is the top byte of the 32-bit colour: 0x7FFFFFFF gives 127, 0xFFFFFFFF gives 255.
uint8_t AlphaOf(const sVertexXYZDST2& vertex) {
  return static_cast<uint8_t>(vertex.diffuse >> 24);
}

class BushesTest : public GatheringTest {};

TEST_F(BushesTest, BerriesAfterTheRainGrowInOverTwoSecondsAndOnlyThenTakeOrders) {
  cBerry* bush = Load<cBerry>(BerryIni("berriesAppear=1\nbushAppear=1\n"), "Berry1");
  EXPECT_EQ(bush->state, cBerry::kNoBerries);
  EXPECT_TRUE(bush->IsHidden());
  EXPECT_FALSE(bush->IsWorkerOperation());
  EXPECT_FALSE(Order(*bush));
  // Time alone must not start the growth; only the drums' event below does.
  Step(5000);
  EXPECT_EQ(bush->state, cBerry::kNoBerries);

  SendGameEvent(GameEvent(kEventDrumsSounded));
  EXPECT_EQ(bush->state, cBerry::kAppearing);
  EXPECT_FALSE(bush->IsHidden());
  EXPECT_FALSE(Order(*bush));
  Step(1000);
  // Half grown: the bush at half its size, the berries at half alpha.
  const std::vector<sVertexXYZDST2> half = DrawnVertices([&] { map_->Draw(); });
  // Two quads of four vertices each: the bush comes first, so index 4 is the first vertex of the
  // berries.
  ASSERT_EQ(half.size(), 8u);
  // Vertices 0 and 1 span the quad's width. The "glow" frame is 8 wide, so half size is 4.
  EXPECT_FLOAT_EQ(half[1].x - half[0].x, 4.0f);
  EXPECT_NEAR(AlphaOf(half[4]), 127, 1);

  // 1000 ms of the 2000 ms growth have been stepped already, which leaves exactly 1000.
  EXPECT_EQ(StepUntil([&] { return bush->state == cBerry::kReady; }), 1000);
  EXPECT_TRUE(bush->IsWorkerOperation());
  const std::vector<sVertexXYZDST2> full = DrawnVertices([&] { map_->Draw(); });
  ASSERT_EQ(full.size(), 8u);
  EXPECT_FLOAT_EQ(full[1].x - full[0].x, 8.0f);
  EXPECT_EQ(AlphaOf(full[4]), 255);
  // A second rain changes nothing.
  SendGameEvent(GameEvent(kEventDrumsSounded));
  // The state is read straight after the event, so a bush that went back to appearing would be
  // caught here before any step could hide it.
  EXPECT_EQ(bush->state, cBerry::kReady);
  EXPECT_TRUE(Order(*bush));
}

TEST_F(BushesTest, PickedBerriesFadeAndThePickersCarryThemHome) {
  cBerry* bush = Load<cBerry>(BerryIni(""), "Berry1");
  EXPECT_EQ(bush->state, cBerry::kReady);
  EXPECT_FALSE(bush->finished);
  ASSERT_TRUE(Order(*bush));
  // The price is taken with the order, before a worker arrives: the fixture's 20 food less 3
  // leaves 17.
  EXPECT_EQ(store->amounts[kResourceFood], 17);
  Arrive(*bush);
  EXPECT_EQ(bush->state, cBerry::kHarvesting);
  // The person is looked up while the operation still lists its worker. The reference stays good
  // afterwards, because entries of a std::map do not move when others are added.
  const gathering_test::FakePerson& picker = workers.people.at(bush->operation.workers.At(0));
  EXPECT_EQ(picker.goods, GetNameId("berry"));
  Step(500);
  const std::vector<sVertexXYZDST2> half = DrawnVertices([&] { map_->Draw(); });
  ASSERT_EQ(half.size(), 8u);
  // One 25 ms step of a 1000 ms fade changes the alpha by about 6.4, so the tolerance of 7 allows
  // the fade to be one step off.
  EXPECT_NEAR(AlphaOf(half[4]), 127, 7);

  // The other half of the 1000 ms work: the event comes when the work ends, not when the workers
  // arrive.
  ASSERT_EQ(StepUntil([&] { return !Events(kEventBerriesPicked).empty(); }), 500);
  const GameEvent picked = Events(kEventBerriesPicked)[0];
  EXPECT_EQ(picked.objectId, bush->GetId());
  EXPECT_EQ(picked.subType, GetNameId("berry"));
  EXPECT_EQ(picked.x, 300);
  EXPECT_TRUE(picker.sentHome);
  EXPECT_TRUE(bush->finished);
  EXPECT_FALSE(bush->IsObstacle());
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].name, "ResourceCollecting");
  // One layer above the bush, which lies on layer 2.
  EXPECT_EQ(effects[0].layer, 3);
  EXPECT_EQ(effects[0].durationMs, -1);
  // A result of 0 means the condition held before any step: the bush is already empty when the
  // picked event has been seen.
  EXPECT_EQ(StepUntil([&] { return bush->state == cBerry::kEmpty; }, 100), 0);
  // The empty bush shows only itself and takes no more orders.
  EXPECT_EQ(DrawnVertices([&] { map_->Draw(); }).size(), 4u);
  EXPECT_FALSE(Order(*bush));
  EXPECT_EQ(Events(kEventBerriesPicked).size(), 1u);
}

// The store starts with at most 20 of any kind, so a price of 30 gold cannot be met. A refused
// order has to leave the operation idle.
TEST_F(BushesTest, BerriesTheStoreCannotPayForAreRefused) {
  cBerry* bush = Load<cBerry>(BerryIni("Person_Get_Resource_Time_Gold=30\n"), "Berry1");
  EXPECT_FALSE(Order(*bush));
  EXPECT_EQ(bush->operation.state, Game::PersonOperation::kIdle);
  DestroyResourceStore();
  // The fixture's pointer would dangle once the store is destroyed. The calls below check that the
  // bush answers without a store instead of reading through it.
  store = nullptr;
  EXPECT_EQ(bush->EvaluateOrder(true), 1);
  ResourceAmounts gain, cost, hint;
  EXPECT_FALSE(bush->HasResourcesForOperation(gain, cost, hint));
}

// When a food bush can be picked again after its harvest: the growing
// period, then the 200 ms in which its Food fades in.
TEST_F(BushesTest, FoodBushGrowsBackAfterItsPeriodAndAFadeIn) {
  // Each round loads a new bush into the same map. A period of 0 leaves only the fade-in between
  // harvest and readiness.
  for (int32_t period : {0, 1000}) {
    SCOPED_TRACE(period);
    // Without this the second round would find the first round's harvest event at once and check
    // that one instead of its own.
    journal->events.clear();
    const std::string ini =
        "[Bush1]\ntype=FoodBush\nsubType=bush\nx=100\ny=100\nanim0=walk\n"
        "anim1=glow\ngatherValue=5\nPerson_Get_Resource_Time=500\n"
        "growingPeriod=" +
        std::to_string(period) + "\n";
    cFoodBush* bush = Load<cFoodBush>(ini, "Bush1");
    EXPECT_EQ(bush->resourceKind, kResourceFood);
    ResourceAmounts gain, cost, hint;
    EXPECT_TRUE(bush->HasResourcesForOperation(gain, cost, hint));
    EXPECT_EQ(gain[kResourceFood], 5);
    ASSERT_TRUE(Order(*bush));
    Arrive(*bush);
    // The bush counts as harvested from the arrival on, and the picker has the cargo from then
    // too; the event follows only when the work is done.
    EXPECT_EQ(bush->state, cFoodBush::kHarvested);
    EXPECT_EQ(bush->GetOperationState(), 4);
    const gathering_test::FakePerson& picker = workers.people.at(bush->operation.workers.At(0));
    EXPECT_EQ(picker.cargoKind, kResourceFood);
    EXPECT_EQ(picker.cargoAmount, 5);

    ASSERT_NE(StepUntil([&] { return !Events(kEventSourceHarvested).empty(); }), -1);
    const GameEvent harvested = Events(kEventSourceHarvested)[0];
    EXPECT_EQ(harvested.kind, kResourceFood);
    EXPECT_EQ(harvested.amount, 5);
    EXPECT_EQ(harvested.tag, GetNameId("Bush1"));
    EXPECT_TRUE(picker.sentHome);
    EXPECT_FALSE(Order(*bush));
    if (period > 0) {
      Step(period / 2);
      int32_t shown = 0, extra = 0;
      float fraction = 0;
      bush->GetProgress(shown, fraction, extra);
      EXPECT_EQ(shown, 1);
      // Half of the period gives 0.5. One step is 0.025 of it, so the tolerance covers two steps.
      EXPECT_NEAR(fraction, 0.5f, 0.05f);
      // Stops one step short of the period: 1000 - 500 - 25 = 475, which makes 975 ms in all.
      Step(period - period / 2 - 25);
    }
    const int32_t untilReady = StepUntil([&] { return bush->state == cFoodBush::kReady; });
    // With no period only the 200 ms fade remains. With 1000 ms, up to one 25 ms step of growing
    // comes before it, hence the upper bound of 225.
    EXPECT_GE(untilReady, 200);
    EXPECT_LE(untilReady, 225);
    EXPECT_TRUE(Order(*bush));
    // The bush stays on the map while the next round runs, so the order it has just taken is
    // withdrawn.
    bush->CancelOperation();
  }
}

}  // namespace
