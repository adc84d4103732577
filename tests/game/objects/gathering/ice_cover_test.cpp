// Ice masks and ice roses: the cover breaks while the workers work, they
// wait by it, and 2400 ms after the work the heart comes out (the mask
// fades away) or the roses are gathered by a second operation the bush
// queues itself, first in the queue and only once it is paid for.
#include <gtest/gtest.h>

#include "game/objects/gathering/ice_cover.h"
#include "gathering_fixture.h"

namespace {

using gathering_test::FakePerson;
using gathering_test::GatheringTest;
using Map::cIceMask;
using Map::cIceRoses;

// The breaking work takes 1000 ms and costs 2 food. The repair's time of 1500 ms is what the
// roses' gathering uses later. Extra keys come last and stay in the same section.
std::string CoverIni(const char* type, const char* subType, const std::string& more = "") {
  return std::string("[Cover1]\ntype=") + type + "\nsubType=" + subType +
         "\nx=500\ny=400\nlayer=4\nanim0=walk\nanim1=glow\nanim2=walk\n"
         "isObstacle=1\nobstacleXS=10\nobstacleYS=10\n"
         "Person_Get_Resource_Time=1000\nPerson_Get_Resource_Time_Food=2\n"
         "Person_Repair_Time=1500\n" +
         more;
}

// Covers both classes through their common base. Break ends on the very step on which the cover
// stops being frozen, so the tests can count the 2400 ms wait from its return.
class IceCoverTest : public GatheringTest {
 protected:
  // Ordered, arrived, and stepped to the end of the breaking work.
  void Break(Map::cIceCover& cover) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Order(cover));
    Arrive(cover);
    // The broken look appears 350 ms into the work, and the cover stops being an obstacle by then,
    // well before the work is over.
    EXPECT_EQ(StepUntil([&] { return cover.GetCurrentAnimation() == 1; }), 350);
    EXPECT_FALSE(cover.IsObstacle());
    // The rest of the 1000 ms: 350 + 650.
    ASSERT_EQ(StepUntil([&] { return !cover.frozen; }), 650);
  }
  FakePerson& Worker(int32_t id) { return workers.people.at(id); }
};

TEST_F(IceCoverTest, TheMaskFreesItsHeartAndFadesAway) {
  cIceMask* mask = Load<cIceMask>(CoverIni("mask", "mask"), "Cover1");
  EXPECT_TRUE(mask->IsWorkerOperation());
  Break(*mask);
  // Taken while the operation still lists the worker; it is idle again by the time the worker is
  // checked for waiting.
  const int32_t breaker = mask->operation.workers.At(0);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"IceHeart_blow"});
  // One layer above the cover's own layer 4.
  EXPECT_EQ(effects[0].layer, 5);
  // The breakers wait by the mask.
  Step(25);
  EXPECT_EQ(mask->operation.state, Game::PersonOperation::kKept);
  EXPECT_FALSE(Worker(breaker).waiting || Worker(breaker).sentHome);

  // The step above has used 25 of the 2400 ms, which leaves 2375.
  EXPECT_EQ(StepUntil([&] { return !Events(kEventMaskDelivered).empty(); }), 2375);
  EXPECT_EQ(Events(kEventMaskDelivered)[0].objectId, mask->GetId());
  // The breakers are released to wait on the spot instead of being sent home.
  EXPECT_TRUE(Worker(breaker).waiting);
  EXPECT_FALSE(Worker(breaker).sentHome);
  EXPECT_EQ(mask->operation.state, Game::PersonOperation::kIdle);
  EXPECT_EQ(EffectNames(), (std::vector<std::string>{"IceHeart_blow", "UnfacedSpell"}));
  EXPECT_TRUE(mask->finished);
  EXPECT_FALSE(mask->HasFlag(Map::kFlagClickable));
  // Unlike the roses, the mask asks for no second operation.
  EXPECT_TRUE(queue.ids.empty());
  Step(500);
  const std::vector<sVertexXYZDST2> half = DrawnVertices([&] { map_->Draw(); });
  ASSERT_EQ(half.size(), 4u);
  // Halfway through a fade of 1000 ms, so the alpha is half of 255. The single quad is the mask
  // itself.
  EXPECT_NEAR(static_cast<int>(half[0].diffuse >> 24), 127, 1);

  // The id is copied first because the object is deleted at the end of the fade, after which the
  // pointer may not be used.
  const int32_t id = mask->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 500);
  ASSERT_EQ(Events(kEventObjectDeleted).size(), 1u);
}

TEST_F(IceCoverTest, TheMaskFromEitherMapFileDiffersOnlyInItsSecondEffect) {
  cIceMask* fromIni = Load<cIceMask>(CoverIni("mask", "mask"), "Cover1");
  cIceMask* fromBin = LoadRecord<cIceMask>(Record(*fromIni));
  // The two records are equal, so the difference in the second effect's name cannot come from the
  // record's data; it depends on which loader ran.
  EXPECT_EQ(Record(*fromBin), Record(*fromIni));
  EXPECT_EQ(fromIni->effects[0]->GetName(), std::string("IceHeart"));
  EXPECT_EQ(fromBin->effects[0]->GetName(), std::string("IceHeart"));
  EXPECT_EQ(fromIni->effects[1]->GetName(), std::string("Mask"));
  EXPECT_EQ(fromBin->effects[1]->GetName(), std::string("Heart"));
}

TEST_F(IceCoverTest, RosesAreGatheredFirstInTheQueueWithTheRepairsTime) {
  cIceRoses* roses = Load<cIceRoses>(CoverIni("roses_bush", "ice_roses_bush"), "Cover1");
  // An entry that is already waiting, so that joining at the front can be told from joining at the
  // back.
  queue.ids = {77};
  Break(*roses);
  // The fixture's 20 food less the 2 for the breaking.
  EXPECT_EQ(store->amounts[kResourceFood], 18);
  const int32_t breaker = roses->operation.workers.At(0);
  // The bush takes no order of the player's while its roses wait.
  EXPECT_FALSE(roses->IsWorkerOperation());
  EXPECT_FALSE(roses->RequestOperation(true));

  const int32_t released =
      StepUntil([&] { return roses->operation.state == Game::PersonOperation::kRequested; });
  // The full 2400 ms, as no step was made since Break returned.
  EXPECT_EQ(released, 2400);
  EXPECT_TRUE(Worker(breaker).waiting);
  EXPECT_EQ(queue.ids, (std::vector<int32_t>{roses->GetId(), 77}));
  // The gathering runs as a repair and so takes Person_Repair_Time and its prices. This section
  // names no repair price, which is why the food below is still 18.
  EXPECT_EQ(roses->operation.kind, kOperationRepair);
  // The gathering is free.
  EXPECT_EQ(store->amounts[kResourceFood], 18);
  ResourceAmounts gain, cost, hint;
  EXPECT_TRUE(roses->HasResourcesForOperation(gain, cost, hint));

  // Order is not used here: the bush has made the request itself, and only the calling of the
  // workers remains.
  roses->CallWorkers();
  // Each choice of a worker creates a new person, so the gatherer is not the breaker who was left
  // waiting.
  const int32_t gatherer = roses->operation.workers.At(0);
  Arrive(*roses);
  EXPECT_EQ(Worker(gatherer).goods, GetNameId("roses_bush"));
  // The first effect is the burst from the breaking.
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1].name, "ResourceCollecting");
  EXPECT_EQ(effects[1].durationMs, cIceRoses::kCollectMs);
  // The repair's time, not the 1000 ms of the breaking.
  EXPECT_EQ(StepUntil([&] { return !Events(kEventHeartPicked).empty(); }), 1500);
  EXPECT_EQ(Events(kEventHeartPicked)[0].objectId, roses->GetId());
  EXPECT_TRUE(Worker(gatherer).sentHome);
  EXPECT_EQ(roses->GetCurrentAnimation(), 2);
  EXPECT_TRUE(roses->finished);
  EXPECT_FALSE(roses->HasFlag(Map::kFlagClickable));
  // The bush is finished, so the gathering must not queue itself again and report a second time.
  Step(5000);
  EXPECT_EQ(Events(kEventHeartPicked).size(), 1u);
}

// Queued before it was paid, the bush waited in the queue for ever: its
// gathering is tried again each step until the store can pay it.
TEST_F(IceCoverTest, AGatheringTheStoreCannotPayWaitsOutsideTheQueue) {
  // The breaking costs only food and can be paid, but 25 gold for the gathering is more than the
  // store's starting amounts, which are 20 at most.
  cIceRoses* roses = Load<cIceRoses>(
      CoverIni("roses_bush", "stone_roses_bush", "Person_Repair_Time_Gold=25\n"), "Cover1");
  Break(*roses);
  Step(2400);
  // The wait is over, yet the request was not made: the operation stays idle and the gathering is
  // only marked as pending.
  EXPECT_EQ(roses->operation.state, Game::PersonOperation::kIdle);
  EXPECT_TRUE(roses->IsOwnOperationPending());
  EXPECT_TRUE(queue.ids.empty());
  Step(1000);
  EXPECT_TRUE(queue.ids.empty());
  // Exactly the price. The next single step must notice it, pay, and enter the queue, which brings
  // the gold to 0.
  store->amounts[kResourceGold] = 25;
  Step(25);
  EXPECT_EQ(queue.ids, std::vector<int32_t>{roses->GetId()});
  EXPECT_EQ(roses->operation.state, Game::PersonOperation::kRequested);
  EXPECT_EQ(store->amounts[kResourceGold], 0);
}

TEST_F(IceCoverTest, TheCoverBurstsAsItsSubTypeSays) {
  // The burst follows the subType and not the type: three kinds of rose bush give two different
  // effects or none.
  const struct {
    const char* type;
    const char* subType;
    const char* burst;  // null: none
  } cases[] = {
      {"mask", "mask", "IceHeart_blow"},
      {"roses_bush", "ice_roses_bush", "IceHeart_blow"},
      {"roses_bush", "stone_roses_bush", "StoneBlow"},
      {"roses_bush", "golden_roses_bush", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subType);
    // The list keeps growing otherwise, and the burst of the previous case would be compared with
    // this one.
    effects.clear();
    map_->Teardown();
    // One branch needs the cast, since pointers to the two classes have no common type of their
    // own; the other then converts to the base by itself.
    Map::cIceCover* cover =
        std::string(c.type) == "mask"
            ? static_cast<Map::cIceCover*>(Load<cIceMask>(CoverIni(c.type, c.subType), "Cover1"))
            : Load<cIceRoses>(CoverIni(c.type, c.subType), "Cover1");
    ASSERT_TRUE(Order(*cover));
    Arrive(*cover);
    // The moment at which the cover breaks, the same 350 ms as in Break; the work need not be
    // finished for the burst.
    Step(350);
    EXPECT_EQ(cover->GetCurrentAnimation(), 1);
    EXPECT_EQ(EffectNames(),
              c.burst ? std::vector<std::string>{c.burst} : std::vector<std::string>{});
  }
}

}  // namespace
