// Fishing places: catches until the stock is used up, the fish coming back
// between them, and the keyframed look that follows (the shown node, its
// highlighted child, nothing once used up).
#include <gtest/gtest.h>

#include <set>

#include "animation_description.h"
#include "engine/anim/anim_fixture.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/objects/gathering/fishing_place.h"
#include "gathering_fixture.h"

namespace {

using gathering_test::GatheringTest;
using Map::cFishingPlace;

// One node a colour, so that a draw tells which were drawn.
std::string Node(const char* name, const char* colour, const std::string& inner = "") {
  // Whatever is passed as inner is placed before the closing tag and so becomes a child of this
  // node. The colour is three decimal numbers, such as "0 0 255", and the quad is 8 x 8 at full
  // alpha.
  return std::string("<node name=\"") + name +
         "\" image=\"water.png\">"
         "<channel name=\"Width\"><key time=\"0\" value=\"8\"/></channel>"
         "<channel name=\"Height\"><key time=\"0\" value=\"8\"/></channel>"
         "<channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"Alpha\"><key time=\"0\" value=\"1\"/><key time=\"2\" value=\"1\"/>"
         "</channel><channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"" +
         colour + "\"/></channel>" + inner + "</node>";
}

// These are the colours given to the nodes in SetUp, written as red, green, blue: "255 255 0"
// becomes 0xFFFF00. The two places must be changed together, or DrawnColours can no longer tell
// the nodes apart.
constexpr uint32_t kComingColour = 0x0000FF, kComingLit = 0xFFFF00;
constexpr uint32_t kThereColour = 0x00FF00, kThereLit = 0xFF0000;

class FishingPlaceTest : public GatheringTest {
 protected:
  // Builds the animation from its text form and saves it with its image where LoadPlace expects
  // it. Each top node has a child of the same name with an H added, which is the one that shows
  // under highlighting.
  void SetUp() override {
    GatheringTest::SetUp();
    const std::string description =
        "<animation name=\"fishing\">"
        "<channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/></channel>" +
        Node("fishing0", "0 0 255", Node("fishing0H", "255 255 0")) +
        Node("fishing1", "0 255 0", Node("fishing1H", "255 0 0")) + "</animation>";
    N_Animation root;
    std::string error;
    ASSERT_TRUE(ReadAnimationDescription(description, &root, &error)) << error;
    anim_test::WriteStrip("data/fish/water.png", 8, 8);
    ASSERT_TRUE(SaveAnimation("data/fish/fishing.anm2", root));
    // The files are new on the disk, so cached path lookups are dropped before a place tries to
    // open them.
    platform::InvalidatePathCache();
  }

  // A stock of 30 at 10 a catch gives three catches. Each takes 500 ms of work, and the fish need
  // 1000 ms to come back. An empty file name gives a place without a keyframed animation.
  cFishingPlace* LoadPlace(const std::string& file = "data/fish/fishing.anm2") {
    return Load<cFishingPlace>(
        "[Fish1]\ntype=FishingPlace\nsubType=lake\nx=400\ny=300\nanim0=walk\n"
        "resourceMax=30\ngatherValue=10\ngrowingPeriod=1000\nPerson_Get_Resource_Time=500\n"
        "animationDirectory=data/fish\nnewAnim=" +
            file + "\n",
        "Fish1");
  }
  // The colours of the drawn quads, without their alpha.
  std::multiset<uint32_t> DrawnColours() {
    // A multiset keeps a colour drawn twice as two entries and leaves the drawing order out of the
    // comparison.
    std::multiset<uint32_t> colours;
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { map_->Draw(); });
    // Four vertices make a quad, and the first one's colour stands for the whole quad. The mask
    // removes the alpha byte: 0xFF00FF00 becomes 0x00FF00.
    for (size_t i = 0; i < v.size(); i += 4) colours.insert(v[i].diffuse & 0xFFFFFF);
    return colours;
  }
};

TEST_F(FishingPlaceTest, ThreeCatchesUseUpAStockOfThirty) {
  cFishingPlace* place = LoadPlace();
  ASSERT_NE(place->animation, nullptr);
  ASSERT_NE(place->CurrentNode(), nullptr);
  // A new place starts with its fish there, and without highlighting the node's child stays
  // undrawn.
  EXPECT_EQ(place->CurrentNode()->name, "fishing1");
  EXPECT_EQ(DrawnColours(), (std::multiset<uint32_t>{kThereColour}));
  ResourceAmounts gain, cost, stock;
  EXPECT_TRUE(place->HasResourcesForOperation(gain, cost, stock));
  EXPECT_EQ(gain[kResourceFood], 10);
  // The third amount reports what the place still holds, here the full 30, while the gain is that
  // of a single catch.
  EXPECT_EQ(stock[kResourceFood], 30);

  for (int catchNumber = 1; catchNumber <= 3; ++catchNumber) {
    SCOPED_TRACE(catchNumber);
    ASSERT_TRUE(Order(*place));
    Arrive(*place);
    EXPECT_EQ(place->state, cFishingPlace::kFishing);
    // Looked up now, while the operation lists its worker; the checks after the catch use the same
    // reference.
    const gathering_test::FakePerson& fisher = workers.people.at(place->operation.workers.At(0));
    EXPECT_EQ(fisher.cargoKind, kResourceFood);
    EXPECT_EQ(fisher.cargoAmount, 10);
    // A place that is being fished takes no second order.
    EXPECT_FALSE(place->RequestOperation(true));
    // Waits for the state to change rather than for a given state, because the first two catches
    // lead to kComingBack and the third to kUsedUp.
    ASSERT_NE(StepUntil([&] { return place->state != cFishingPlace::kFishing; }), -1);
    EXPECT_TRUE(fisher.sentHome);
    // The journal is not cleared between catches, so the number of events equals the catch number
    // and the last one belongs to this catch.
    ASSERT_EQ(Events(kEventSourceHarvested).size(), static_cast<size_t>(catchNumber));
    EXPECT_EQ(Events(kEventSourceHarvested).back().amount, 10);
    EXPECT_EQ(Events(kEventSourceHarvested).back().kind, kResourceFood);
    EXPECT_EQ(place->gathered, catchNumber * 10);
    // After the third catch 30 of 30 are gathered, so no fish come back and the checks below would
    // not hold.
    if (catchNumber == 3) break;
    EXPECT_EQ(place->state, cFishingPlace::kComingBack);
    EXPECT_EQ(place->CurrentNode()->name, "fishing0");
    EXPECT_EQ(DrawnColours(), (std::multiset<uint32_t>{kComingColour}));
    EXPECT_FALSE(place->RequestOperation(true));
    EXPECT_EQ(place->GetOperationState(), 4);
    const int32_t back = StepUntil([&] { return place->state == cFishingPlace::kFish; });
    // The growing period is 1000 ms, counted in steps of 25. The bounds let the return come up to
    // two steps early, but not late.
    EXPECT_GE(back, 950);
    EXPECT_LE(back, 1000);
    EXPECT_EQ(place->CurrentNode()->name, "fishing1");
  }
  EXPECT_EQ(place->state, cFishingPlace::kUsedUp);
  EXPECT_TRUE(place->finished);
  EXPECT_FALSE(place->IsWorkerOperation());
  EXPECT_FALSE(Order(*place));
  // A used up place draws no quad at all, neither a node nor its own "walk" animation.
  EXPECT_TRUE(DrawnColours().empty());
  // Twice the growing period: neither fish nor a further harvest event may turn up.
  Step(2000);
  EXPECT_EQ(Events(kEventSourceHarvested).size(), 3u);
}

TEST_F(FishingPlaceTest, TheShownNodeLightsUpWhileThePlaceIsHighlighted) {
  cFishingPlace* place = LoadPlace();
  place->SetFlag(Map::kFlagSelected, true);
  // The highlight adds the child's quad to the parent's and does not replace it, so both colours
  // are drawn.
  EXPECT_EQ(DrawnColours(), (std::multiset<uint32_t>{kThereColour, kThereLit}));
  // The lit node is lent for the draw only.
  place->SetFlag(Map::kFlagSelected, false);
  EXPECT_EQ(DrawnColours(), (std::multiset<uint32_t>{kThereColour}));
}

TEST_F(FishingPlaceTest, APlaceWithoutAnimationStillFishes) {
  cFishingPlace* place = LoadPlace("");
  EXPECT_EQ(place->animation, nullptr);
  // With its fish there, a place without the keyframed animation has nothing to show.
  EXPECT_TRUE(DrawnColours().empty());
  ASSERT_TRUE(Order(*place));
  Arrive(*place);
  // While fishing the object's own animation shows.
  EXPECT_EQ(DrawnColours().size(), 1u);
  // The state must advance at the end of the catch even though there is no node to switch to.
  EXPECT_NE(StepUntil([&] { return place->state == cFishingPlace::kComingBack; }), -1);
}

}  // namespace
