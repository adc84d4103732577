// Totems and seids: the totem's fall 580 ms after the arrival whatever the
// work time, the fog and the events it sends, the green overlay after the
// crumble, a totem loaded fallen, the wells that block it, and the fireball
// that raises it; the seid's activation through its keyframed animations,
// its "Hover" layer, and a seid that has no activation to play.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "animation_description.h"
#include "engine/anim/anim_fixture.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/core/base/name_id.h"
#include "game/objects/stones/seid.h"
#include "game/objects/stones/totem.h"
#include "stones_fixture.h"

namespace {

using Map::cSeid;
using Map::cTotem;
using stones_test::StonesTest;

// Each test loads one totem at (400, 300), orders and steps it, or sends it an event, and then
// reads its state, its animation index, the journal and the map effects. Animation 0 is the
// standing totem and animation 1 its crumble, which also serves as the ruin once it has ended.
class TotemTest : public StonesTest {
 protected:
  // The extra keys go last, so a key already in the section is then there twice and the later one
  // has to win. With "Person_Repair_Time=200" the work takes 200 ms and not the 700 ms of Section.
  cTotem* LoadTotem(const std::string& more = "") {
    return Load<cTotem>(Section("Totem1", "totem", "totem",
                                "anim0=walk\nanim1=walk\nanim2=glow\nisObstacle=1\nobstacleXS=10\n"
                                "obstacleYS=10\nisFogArea=1\nfogAreaRadius=80\n"
                                "effectName=Evil\neffectName2=Eyes\n" +
                                    more),
                        "Totem1");
  }
  // The event goes to all listeners and names its target by tag only, so the totem itself has to
  // compare the tag with its own.
  static void Fireball(const char* tag) {
    GameEvent cast(kEventEvilSmokeCast);
    cast.tag = GetNameId(tag);
    SendGameEvent(cast);
  }
};

TEST_F(TotemTest, ItFalls580MsAfterTheArrivalWhateverTheWorkTime) {
  // 200 ms of work is over before the fall, while 700 and 3000 ms are still running at it, so a
  // fall tied to the end of the work would fail at least one case.
  for (int32_t workMs : {200, 700, 3000}) {
    SCOPED_TRACE(workMs);
    Fresh();
    cTotem* totem = LoadTotem("Person_Repair_Time=" + std::to_string(workMs) + "\n");
    EXPECT_EQ(totem->GetOperationState(), 0);
    ASSERT_TRUE(OrderAndArrive(*totem));
    // The time is checked as a range because the fall is only noticed at a step, which need not
    // land on 580 ms.
    const int32_t fell = StepUntil([&] { return totem->state == cTotem::kDestroyed; }, 2000);
    EXPECT_GE(fell, 575);
    EXPECT_LE(fell, 600);
    // The fall does not end the work: at about 580 ms the 200 ms case is done, and the other two
    // still have their worker busy.
    EXPECT_EQ(totem->operation.state == Game::PersonOperation::kWorking, workMs > 600);
    EXPECT_TRUE(totem->finished);
    EXPECT_EQ(totem->GetCurrentAnimation(), 1);
    // One event for each pass holds only because Fresh empties the journal; otherwise the second
    // work time would find two.
    ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
    EXPECT_EQ(Events(kEventActionCompleted)[0].tag, GetNameId("Totem1"));
    EXPECT_EQ(Events(kEventActionCompleted)[0].value1, 1);
    ASSERT_EQ(Events(kEventEvilRootDestroyed).size(), 1u);
    EXPECT_EQ(Events(kEventEvilRootDestroyed)[0].x, 400);
    EXPECT_EQ(Events(kEventEvilRootDestroyed)[0].y, 300);
    ASSERT_EQ(Events(kEventFogRevealed).size(), 1u);
    EXPECT_EQ(Events(kEventFogRevealed)[0].value1, 80);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].name, "StoneBlow");
    // The blow is placed relative to the totem's own layer, the sunshine on a fixed one.
    EXPECT_EQ(effects[0].layer, totem->GetLayer() + 2);
    EXPECT_EQ(effects[1].name, "SunShine");
    EXPECT_EQ(effects[1].layer, 52);
    EXPECT_EQ(effects[1].point, (IntPair{400, 300}));
    EXPECT_FALSE(totem->RequestOperation(true));

    // The crumble (400 ms) ends, then the overlay fades in over 2000 ms.
    EXPECT_EQ(totem->greenFade.current, 0.0f);
    // The fade waits for the crumble, so these 400 ms are spent first. Then 1000 of the fade's
    // 2000 ms give about 255 * 1000 / 2000 = 127, and the bounds allow for a few steps either way.
    // The last 1100 ms pass the end, where the value must stop at 255.
    Step(400);
    Step(1000);
    EXPECT_GT(totem->greenFade.current, 100.0f);
    EXPECT_LT(totem->greenFade.current, 155.0f);
    Step(1100);
    EXPECT_EQ(totem->greenFade.current, 255.0f);
    // A draw sends the totem's quad first and the overlay's second, so index 1 is the overlay.
    const std::vector<uint32_t> alphas = DrawnAlphas(*totem);
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_EQ(alphas[1], 255u);
  }
}

// A totem saved after its fall must come back as a ruin without playing the fall again, sending
// its overlay in or accepting work.
TEST_F(TotemTest, LoadedFallenItShowsItsRuinAndTakesNoOrders) {
  cTotem* totem = LoadTotem("state=2\n");
  EXPECT_EQ(totem->GetCurrentAnimation(), 1);
  const Core::cAnimation& crumble = totem->GetAnimation(1);
  EXPECT_TRUE(crumble.IsFinished());
  // The timer is put at the end of the period, so the last frame shows at once.
  EXPECT_EQ(crumble.Timer().current, crumble.GetPeriod());
  EXPECT_FALSE(totem->RequestOperation(true));
  EXPECT_EQ(totem->operation.state, Game::PersonOperation::kIdle);
  // 3000 ms is longer than the whole 2000 ms fade, so a fade started by the load would be at 255
  // by now.
  Step(3000);
  EXPECT_EQ(totem->greenFade.current, 0.0f);
  // The overlay is drawn, invisible.
  EXPECT_EQ(DrawnAlphas(*totem), (std::vector<uint32_t>{255, 0}));
}

TEST_F(TotemTest, WellsBlockEveryOrder) {
  cTotem* totem = LoadTotem("wells=1\n");
  // The same totem without the key gives 0 here, as the first test checks.
  EXPECT_EQ(totem->GetOperationState(), 3);
  EXPECT_FALSE(totem->RequestOperation(true));
  EXPECT_EQ(totem->GetSignToDraw(), Map::cSubjectObject::Sign::kNoAnimated);
  EXPECT_EQ(totem->operation.state, Game::PersonOperation::kIdle);
  // The refusal comes before the payment, so the 2 food of the work stay in the store.
  EXPECT_EQ(store->amounts[kResourceFood], 20);
}

// Only the tag decides: a foreign one changes nothing, and the totem's own raises it whether it
// stands or has fallen.
TEST_F(TotemTest, TheFireballOfItsTagRaisesItInAnyState) {
  struct Case {
    bool fallen;
    const char* tag;
    bool raised;
  };
  for (const Case& c : {Case{false, "Other", false}, Case{false, "Totem1", true},
                        Case{true, "Other", false}, Case{true, "Totem1", true}}) {
    SCOPED_TRACE(std::string(c.fallen ? "fallen, " : "standing, ") + c.tag);
    Fresh();
    cTotem* totem = LoadTotem();
    if (c.fallen) {
      ASSERT_TRUE(OrderAndArrive(*totem));
      ASSERT_NE(StepUntil([&] { return totem->state == cTotem::kDestroyed; }), -1);
      // Lets the crumble run out, so that the fireball meets a resting ruin and not a fall in
      // progress.
      Step(400);
      // A fallen totem no longer counts as a fog area; being raised has to give the flag back.
      EXPECT_FALSE(totem->HasFlag(Map::kFlagFogArea));
    }
    // Kept from before the event, so an ignored fireball can be shown to leave the animation
    // alone.
    const int32_t animation = totem->GetCurrentAnimation();
    Fireball(c.tag);
    if (!c.raised) {
      EXPECT_TRUE(Events(kEventTotemRevealsFog).empty());
      EXPECT_EQ(totem->GetCurrentAnimation(), animation);
      EXPECT_EQ(totem->state, c.fallen ? cTotem::kDestroyed : cTotem::kStanding);
      continue;
    }
    // The state changes within the event, while the animation still has to run back. For those 400
    // ms a totem that counts as standing shows animation 1.
    EXPECT_EQ(totem->state, cTotem::kStanding);
    ASSERT_EQ(Events(kEventTotemRevealsFog).size(), 1u);
    const GameEvent thicken = Events(kEventTotemRevealsFog)[0];
    EXPECT_EQ(thicken.objectId, totem->GetId());
    EXPECT_EQ(thicken.x, 400);
    EXPECT_EQ(thicken.value1, 1000);
    EXPECT_EQ(thicken.value3, 2000);
    EXPECT_EQ(thicken.value4, 50);
    EXPECT_TRUE(totem->HasFlag(Map::kFlagFogArea));
    // The crumble backwards, then the totem stands again, still finished.
    EXPECT_EQ(totem->GetCurrentAnimation(), 1);
    EXPECT_TRUE(totem->GetAnimation(1).HasFlag(Core::cAnimation::isReverse));
    // The 400 ms of the crumble and 25 ms more, so that the switch to animation 0 has happened
    // too.
    Step(425);
    EXPECT_EQ(totem->GetCurrentAnimation(), 0);
    // Raising does not undo work already done: a totem that had fallen stays finished, and one
    // never worked on stays unfinished.
    EXPECT_EQ(totem->finished, c.fallen);
  }
}

// One node a colour, so that a draw tells which were drawn.
std::string Node(const char* name, const char* colour, const std::string& inner = "") {
  // The second Alpha key repeats the first value, so the node looks the same all the time while
  // its keys reach to 0.5. The inner text goes before the closing tag and so becomes a child of
  // this node.
  return std::string("<node name=\"") + name +
         "\" image=\"seid.png\">"
         "<channel name=\"Width\"><key time=\"0\" value=\"8\"/></channel>"
         "<channel name=\"Height\"><key time=\"0\" value=\"8\"/></channel>"
         "<channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"Alpha\"><key time=\"0\" value=\"1\"/><key time=\"0.5\" value=\"1\"/>"
         "</channel><channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"" +
         colour + "\"/></channel>" + inner + "</node>";
}

// The diffuse colours without alpha, as DrawnColours returns them: "0 0 255" in the description is
// 0x0000FF and "255 255 0" is 0xFFFF00.
constexpr uint32_t kIdleColour = 0x0000FF, kHoverColour = 0xFFFF00;

// Writes the seid's three animations to disk, each with its own stone colour: blue idle, green
// activation, red active. Only the idle one has a yellow "Hover" child, so the colours of a draw
// tell which nodes were sent.
class SeidTest : public StonesTest {
 protected:
  void SetUp() override {
    StonesTest::SetUp();
    anim_test::WriteStrip("data/seid/seid.png", 8, 8);
    Save("idle", Node("stone", "0 0 255", Node("Hover", "255 255 0")));
    Save("activate", Node("stone", "0 255 0"));
    Save("active", Node("stone", "255 0 0"));
    // The files were only just written, so path lookups remembered from before must be dropped or
    // the load might miss them.
    platform::InvalidatePathCache();
  }
  // Turns a text description into the binary file the seid loads. A failed assertion leaves only
  // this function, and SetUp goes on.
  static void Save(const char* name, const std::string& nodes) {
    // The root channels are neutral, with alpha and scale 1 and white as colour, so the node
    // colours reach the vertices unchanged and can be compared exactly.
    const std::string description =
        std::string("<animation name=\"") + name +
        "\"><channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/></channel>" +
        nodes + "</animation>";
    N_Animation root;
    std::string error;
    ASSERT_TRUE(ReadAnimationDescription(description, &root, &error)) << error;
    ASSERT_TRUE(SaveAnimation((std::string("data/seid/") + name + ".anm2").c_str(), root));
  }
  cSeid* LoadSeid(const char* activation = "data/seid/activate.anm2") {
    return Load<cSeid>(Section("Seid1", "seid", "seid",
                               std::string("animationDirectory=data/seid\n"
                                           "newAnim0=data/seid/idle.anm2\nnewAnim1=") +
                                   activation + "\nnewAnim2=data/seid/active.anm2\n"),
                       "Seid1");
  }
  // One colour for each quad, taken from the first of its four vertices. A multiset ignores the
  // drawing order but still notices a node drawn twice.
  std::multiset<uint32_t> DrawnColours(cSeid& seid, int32_t alpha) {
    std::multiset<uint32_t> colours;
    MapDrawContext context{map_};
    context.alpha = alpha;
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { seid.Draw(context); });
    for (size_t i = 0; i < v.size(); i += 4) colours.insert(v[i].diffuse & 0xFFFFFF);
    return colours;
  }
};

// The end of the work sends the events and starts animation 1; the end of that animation, not a
// further order, makes the seid active.
TEST_F(SeidTest, TheWorkActivatesItOnceThenItStaysActive) {
  cSeid* seid = LoadSeid();
  ASSERT_NE(seid->CurrentAnimation(), nullptr);
  EXPECT_EQ(seid->Shown(), 0);
  ASSERT_TRUE(OrderAndArrive(*seid));
  ASSERT_NE(StepUntil([&] { return !Events(kEventSeidActivated).empty(); }, 2000), -1);
  EXPECT_EQ(Events(kEventSeidActivated)[0].x, 400);
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_EQ(Events(kEventActionCompleted)[0].value1, 1);
  EXPECT_EQ(seid->state, cSeid::kActivating);
  EXPECT_EQ(seid->Shown(), 1);
  EXPECT_TRUE(seid->finished);
  ASSERT_TRUE(seid->effects[0]);
  EXPECT_STREQ(seid->effects[0]->GetName(), "SeidActivation");
  EXPECT_FALSE(seid->RequestOperation(true));
  EXPECT_NE(StepUntil([&] { return seid->state == cSeid::kActive; }, 2000), -1);
  EXPECT_EQ(seid->Shown(), 2);
  // Long enough for the active animation to end several times: it must wrap round, which keeps
  // animTime below 1, and must not activate the seid again.
  Step(3000);
  EXPECT_EQ(seid->state, cSeid::kActive);
  EXPECT_LT(seid->animTime, 1.0f);
  EXPECT_EQ(Events(kEventSeidActivated).size(), 1u);
}

TEST_F(SeidTest, HoverShowsOnlyInTheFullDrawOfAHighlightedSeid) {
  cSeid* seid = LoadSeid();
  struct Case {
    bool selected;
    int32_t alpha;
    bool hover;
  };
  // Each condition is also tried alone: selected at alpha 128 and unselected at alpha 255 both
  // leave the layer out.
  for (const Case& c : {Case{false, 255, false}, Case{true, 255, true}, Case{true, 128, false},
                        Case{false, 128, false}}) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.alpha));
    seid->SetFlag(Map::kFlagSelected, c.selected);
    std::multiset<uint32_t> expected{kIdleColour};
    if (c.hover) expected.insert(kHoverColour);
    EXPECT_EQ(DrawnColours(*seid, c.alpha), expected);
  }
}

TEST_F(SeidTest, WithoutAnActivationToPlayItStaysActivating) {
  cSeid* seid = LoadSeid("");
  ASSERT_TRUE(OrderAndArrive(*seid));
  ASSERT_NE(StepUntil([&] { return seid->state == cSeid::kActivating; }, 2000), -1);
  // The step to active hangs on the end of the activation animation. With none loaded that end
  // never comes, and the draw sends no quads.
  Step(5000);
  EXPECT_EQ(seid->state, cSeid::kActivating);
  EXPECT_EQ(seid->CurrentAnimation(), nullptr);
  EXPECT_TRUE(DrawnColours(*seid, 255).empty());
}

}  // namespace
