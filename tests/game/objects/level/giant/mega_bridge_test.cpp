// The mega bridge: the giant's blow breaks it after 1000 ms; each stage
// shows its own node on the bridge and on the handrail; the animated stages
// last their node (or end at once without one); the three works are taken
// only while it waits for them, move the workers' approach point, report
// their start and raise dust; rebuilt, it reports its action once and frees
// the way. Bridge and handrail find each other by id, and a gone handrail
// is skipped. The records and sections write back what they read.
#include "game/objects/level/giant/mega_bridge.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "animation_description.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_types.h"
#include "game/map/map.h"
#include "game/objects/level/giant/register_giant_classes.h"
#include "game/rules/game_event_ids.h"
#include "giant_fixture.h"

namespace {

using Map::cMegaBridge;
using Map::cMegaBridgeHandrail;

// The colour (red channel) of each stage's bridge node; its highlight child
// is blue, the handrail's nodes green.
int StageRed(int32_t stage) {
  return 20 + 20 * stage;
}
constexpr uint32_t kHighlight = 0x0000FF;

// A node drawn as an 8 x 8 square of one colour, alive for `length` s.
std::string Node(const std::string& name, uint32_t colour, float length,
                 const std::string& inner = "") {
  const std::string rgb = std::to_string((colour >> 16) & 0xFF) + " " +
                          std::to_string((colour >> 8) & 0xFF) + " " +
                          std::to_string(colour & 0xFF);
  return "<node name=\"" + name +
         "\" image=\"stone.png\">"
         "<channel name=\"Width\"><key time=\"0\" value=\"8\"/></channel>"
         "<channel name=\"Height\"><key time=\"0\" value=\"8\"/></channel>"
         "<channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"Alpha\"><key time=\"0\" value=\"1\"/><key time=\"" +
         std::to_string(length) +
         "\" value=\"1\"/></channel>"
         "<channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"" +
         rgb + "\"/></channel>" + inner + "</node>";
}

std::string Tree(const std::string& nodes) {
  return "<animation name=\"tree\">"
         "<channel name=\"Alpha\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel>"
         "<channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/></channel>" +
         nodes + "</animation>";
}

// Stage lengths: breaking 1.0 s, the building stages 0.5, 0.75 and 1.25 s.
const float kStageLength[cMegaBridge::kStageCount] = {2, 1.0f, 2, 0.5f, 2, 0.75f, 2, 1.25f, 2};

class MegaBridgeTest : public giant_test::GiantTest {
 protected:
  void SetUp() override {
    GiantTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventProgressWorkStarted});
    anim_test::WriteStrip("data/bridge/stone.png", 8, 8);
    WriteTree("data/bridge/bridge.anm2", BridgeNodes(""));
    std::string rail;
    for (const char* name : {"State_Initial_VeryTop", "State_Destruction_VeryTop",
                             "State_Construction2_VeryTop", "State_Construction3"})
      rail += Node(name, 0x00FF00 + (std::string(name).size() << 16), 2);
    WriteTree("data/bridge/handrail.anm2", rail);
    Write("data/maps/tiles/megabridge/handrail.ini",
          "[Handrail]\nanimationDirectory=data/bridge\nnewAnim=data/bridge/handrail.anm2\n");
    CreateMapFactoryAndFog(0);
    Map::RegisterGiantClasses();
  }
  void TearDown() override {
    ClearObjectClasses();
    DestroyMapFactoryAndFog();
    GiantTest::TearDown();
  }

  // The bridge's nine stage nodes, each with its highlight child, but for
  // the one named `missing`.
  static std::string BridgeNodes(const std::string& missing) {
    std::string nodes;
    for (int32_t stage = 0; stage < cMegaBridge::kStageCount - 1; ++stage) {
      const std::string name = cMegaBridge::BridgeNode(stage);
      if (name == missing) continue;
      nodes += Node(name, static_cast<uint32_t>(StageRed(stage)) << 16, kStageLength[stage],
                    Node(name + "H", kHighlight, kStageLength[stage]));
    }
    return nodes;
  }
  void WriteTree(const char* path, const std::string& nodes) {
    N_Animation root;
    std::string error;
    ASSERT_TRUE(ReadAnimationDescription(Tree(nodes), &root, &error)) << error;
    ASSERT_TRUE(SaveAnimation(path, root));
    platform::InvalidatePathCache();
  }

  cMegaBridge* LoadBridge() {
    cMegaBridge* bridge = Load<cMegaBridge>(
        "[Bridge]\ntype=megabridge\nsubType=bridge\nx=400\ny=300\nisObstacle=1\n"
        "obstacleXS=40\nobstacleYS=10\nsupportX=-60\nsupportY=10\nsupport1X=0\nsupport1Y=12\n"
        "support2X=60\nsupport2Y=14\nsupportsAmount=3\nanimationDirectory=data/bridge\n"
        "newAnim=data/bridge/bridge.anm2\nPerson_Repair_Time=1000\nPerson_Repair_Time_Ore=1\n"
        "Person_Uprade_Time=1000\nPerson_Uprade_Time_Ore=1\nPerson_Uprade2_Time=1000\n"
        "Person_Uprade2_Time_Ore=1\n",
        "Bridge");
    if (cMegaBridgeHandrail* handrail = bridge->FindHandrail()) handrail->AfterLoad();
    return bridge;
  }
  // The colours of the drawn squares, without their alpha.
  std::set<uint32_t> DrawnColours() {
    std::set<uint32_t> colours;
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { map_->Draw(); });
    for (size_t i = 0; i < v.size(); i += 4) colours.insert(v[i].diffuse & 0xFFFFFF);
    return colours;
  }
  static uint32_t RailColour(const char* name) {
    return 0x00FF00 + (static_cast<uint32_t>(std::string(name).size()) << 16);
  }
  static void Blow() { SendGameEvent(GameEvent(kEventGiantHitBridge)); }
  // Ordered, its worker arrived and done: true when the order was taken.
  bool Work(cMegaBridge& bridge) {
    if (!Order(bridge)) return false;
    Arrive(bridge);
    const int32_t before = bridge.state;
    EXPECT_GE(StepUntil([&] { return bridge.state != before; }, 3000), 0);
    Step(25);  // the worker leaves
    return true;
  }
};

TEST_F(MegaBridgeTest, BrokenByTheBlowItIsRebuiltInThreeWorksThroughItsNineStages) {
  cMegaBridge* bridge = LoadBridge();
  cMegaBridgeHandrail* handrail = bridge->FindHandrail();
  ASSERT_NE(handrail, nullptr);
  EXPECT_EQ(handrail->bridgeId, bridge->GetId());
  EXPECT_FALSE(handrail->HasFlag(Map::kFlagClickable));
  EXPECT_EQ(bridge->GetSupportsAmount(), 1);
  EXPECT_EQ(DrawnColours(), (std::set<uint32_t>{static_cast<uint32_t>(StageRed(0)) << 16,
                                                RailColour("State_Initial_VeryTop")}));
  // Highlighted (blinking), the stage's "H" child shows too.
  bridge->SetBlinking(true);
  EXPECT_TRUE(DrawnColours().count(kHighlight));
  bridge->SetBlinking(false);

  Blow();
  EXPECT_EQ(map_->ShakeAmplitude(), 15);
  EXPECT_EQ(StepUntil([&] { return bridge->state == cMegaBridge::kDestruction; }), 1000);
  EXPECT_EQ(StepUntil([&] { return bridge->state == cMegaBridge::kDestructed; }), 1000);
  EXPECT_EQ(DrawnColours(), (std::set<uint32_t>{static_cast<uint32_t>(StageRed(2)) << 16}))
      << "no handrail over the ruins";

  const IntPair approaches[] = {{-60, 10}, {0, 12}, {60, 14}};
  const int32_t playLengths[] = {500, 750, 1250};
  for (int work = 0; work < 3; ++work) {
    SCOPED_TRACE("work " + std::to_string(work));
    EXPECT_EQ(bridge->GetSupportOffset(0), approaches[work]);
    const int32_t waiting = bridge->state;
    ASSERT_TRUE(Work(*bridge));
    EXPECT_EQ(bridge->state, waiting + 1);
    // The stage's timer already ran in the step the work ended, and Work
    // stepped once more.
    EXPECT_EQ(StepUntil([&] { return bridge->state == waiting + 2; }), playLengths[work] - 50);
  }
  EXPECT_EQ(bridge->state, cMegaBridge::kRebuilt);
  EXPECT_EQ(DrawnColours(), (std::set<uint32_t>{static_cast<uint32_t>(StageRed(0)) << 16,
                                                RailColour("State_Initial_VeryTop")}));
  EXPECT_EQ(Events(kEventProgressWorkStarted).size(), 3u);
  EXPECT_EQ(Events(kEventProgressWorkStarted)[0].value1, 1000);
  EXPECT_EQ(EffectNames(), std::vector<std::string>(3, "RepairDust_big"));
  EXPECT_FALSE(bridge->IsObstacle());
  EXPECT_TRUE(bridge->finished);
  EXPECT_FALSE(Order(*bridge));
  Step(2000);
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, bridge->GetId());
}

TEST_F(MegaBridgeTest, OrdersAndSelectionAreTakenOnlyWhileItWaitsForWork) {
  cMegaBridge* bridge = LoadBridge();
  for (int32_t stage = 0; stage < cMegaBridge::kStageCount; ++stage) {
    SCOPED_TRACE(stage);
    bridge->SetStage(stage);
    const bool waits = stage == 2 || stage == 4 || stage == 6;
    EXPECT_EQ(bridge->IsWorkerOperation(), waits);
    EXPECT_EQ(bridge->OnSelect(0), waits);
    if (!waits) {
      EXPECT_EQ(bridge->EvaluateOrder(true), 1);
    }
  }
  // The store short of the work's cost: refused, the missing part named.
  bridge->finished = false;
  bridge->SetStage(cMegaBridge::kDestructed);
  store->amounts = {{0, 0, 0, 0}};
  EXPECT_EQ(bridge->EvaluateOrder(true), 1);
}

TEST_F(MegaBridgeTest, AStageWithoutItsNodeEndsAtOnceAndABlowRestartsTheTimer) {
  WriteTree("data/bridge/bridge.anm2", BridgeNodes("State_Construction1"));
  cMegaBridge* bridge = LoadBridge();
  bridge->SetStage(cMegaBridge::kDestructed);
  ASSERT_TRUE(Work(*bridge));
  EXPECT_EQ(bridge->state, cMegaBridge::kConstruction1Idle) << "the missing stage did not hold";

  // A blow in an animated stage ends it 1000 ms later, not at its node's
  // end; in a waiting stage the timer's end changes nothing.
  ASSERT_TRUE(Work(*bridge));
  ASSERT_EQ(bridge->state, cMegaBridge::kConstruction2);
  Blow();
  EXPECT_EQ(StepUntil([&] { return bridge->state != cMegaBridge::kConstruction2; }), 1000);
  Blow();
  Step(1500);
  EXPECT_EQ(bridge->state, cMegaBridge::kConstruction2Idle);
}

TEST_F(MegaBridgeTest, WithoutTreesOrHandrailTheBridgeStillBreaksAndIsRebuilt) {
  Write("data/maps/tiles/megabridge/handrail.ini", "");
  WriteTree("data/bridge/bridge.anm2", "");
  cMegaBridge* bridge = LoadBridge();
  // The handrail goes (a level script, a clean-up): the bridge skips it.
  map_->Remove(bridge->handrailId);
  EXPECT_EQ(bridge->FindHandrail(), nullptr);
  Blow();
  EXPECT_GE(StepUntil([&] { return bridge->state == cMegaBridge::kDestructed; }, 1200), 0);
  for (int work = 0; work < 3; ++work) {
    ASSERT_TRUE(Work(*bridge));
    Step(50);
  }
  EXPECT_EQ(bridge->state, cMegaBridge::kRebuilt);
  EXPECT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_TRUE(DrawnColours().empty());
}

TEST_F(MegaBridgeTest, RecordAndSectionWriteBackWhatTheyRead) {
  cMegaBridge* bridge = LoadBridge();
  const std::vector<uint8_t> record = Record(*bridge);
  cMegaBridge* copy = LoadRecord<cMegaBridge>(record);
  EXPECT_EQ(copy->newAnim, "data/bridge/bridge.anm2");
  EXPECT_EQ(copy->animationDirectory, "data/bridge");
  EXPECT_NE(copy->FindHandrail(), nullptr);
  EXPECT_EQ(Record(*copy), record);

  bridge->SaveToIni("saved.ini");
  EXPECT_STREQ(GetIniString("saved.ini", "Bridge", "newAnim", ""), "data/bridge/bridge.anm2");
  EXPECT_STREQ(GetIniString("saved.ini", "Bridge", "childScript", ""), "data/obstacles/icons.ini");
  // A record cut before its strings loads nothing more.
  std::vector<uint8_t> cut(record.begin(), record.end() - 10);
  BinReader reader;
  reader.Assign(cut.data(), cut.size());
  reader.ReadString();
  reader.ReadString();
  cMegaBridge broken;
  EXPECT_FALSE(broken.LoadBinary(reader));
}

}  // namespace
