// Broken path pieces, big bridges and falling stalactites: the arch persons
// walk over, the repair from the order to the repaired (or vanished) piece
// with its cross-fade and dust, how each look is drawn, the bridge's back
// side, the stalactite's causes and falls, and the reveal a story starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/map/path_finder.h"
#include "game/objects/ways/big_bridge.h"
#include "game/objects/ways/broken_path_patch.h"
#include "game/objects/ways/dry_tree.h"
#include "game/objects/ways/falling_stalactite.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"
#include "ways_fixture.h"

namespace {

using Map::cBigBridge;
using Map::cBigBridgeBackSide;
using Map::cBrokenPathPatch;
using Map::cFallingStalactite;
using ways_test::WaysTest;

// A piece's section: slot 0 (the repaired look) is the 16-pixel "walk",
// slot 1 (the broken look) the 8-pixel "glow".
std::string Piece(const std::string& tag, const std::string& subType, int x, int y,
                  const std::string& more) {
  // The text in more comes after the default keys, and a key given again there wins: a piece with
  // Person_Repair_Time=1000 in more works for 1000 ms, not 7000, and boundXS=0 replaces the 50.
  return "[" + tag + "]\ntype=brokenPath\nsubType=" + subType + "\nx=" + std::to_string(x) +
         "\ny=" + std::to_string(y) +
         "\nboundXS=50\nboundYS=20\nobstacleXS=30\nobstacleYS=10\nanim0=walk\nanim1=glow\n"
         "Person_Repair_Time=7000\nPerson_Repair_Time_Food=5\n" +
         more;
}

// Adds two probes to the ways fixture: one reads a piece's look from the quads it sends, the other
// reads what the path grid holds. The tests therefore check what is drawn and what blocks the way,
// not only the fields of the piece.
class BrokenPathTest : public WaysTest {
 protected:
  // The alphas of the quads one draw of the object sends, in order.
  std::vector<uint32_t> DrawnAlphas(Map::cObject& object) {
    // The object is drawn once and its vertices are caught. Each quad has four of them, so the
    // loop takes the first of every four and reads the alpha from the top byte of its colour.
    const auto vertices = DrawnVertices([&] { object.Draw({map_}); });
    std::vector<uint32_t> alphas;
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) alphas.push_back(vertices[i].diffuse >> 24);
    return alphas;
  }
  // The obstacle id of the path grid's cell under the point.
  static int32_t GridObstacleAt(int x, int y) {
    // A grid cell is 10 pixels wide and high, so the point (500, 301) falls in cell (50, 30).
    return GetPathFinder()->CellObstacleId(x / 10, y / 10, 0);
  }
};

// The arch is a parabola along the piece. With heightMax=40 its middle is 20 high, half of
// heightMax, and it crosses zero 50 pixels away, at the end of the bounds. A concave piece has the
// same curve with its sign turned.
TEST_F(BrokenPathTest, ArchesLiftAndLowerPersonsAcrossTheirBounds) {
  LoadMap(Piece("Hump", "roadcrack", 300, 200, "heightMax=40\nisConvex=1\n") +
          // A section without "isConvex" is concave, although a new piece is
          // convex.
          Piece("Dip", "roadcrack", 300, 400, "heightMax=40\n") +
          Piece("Upright", "roadcrack", 700, 200,
                "heightMax=40\nisConvex=1\nangle=1\nimageAngle=0.5707963\n") +
          // No width: no arch (and no division by zero).
          Piece("Narrow", "roadcrack", 700, 400, "heightMax=40\nisConvex=1\nboundXS=0\n") +
          "[Tree]\ntype=brokenPath\nsubType=dryTree\nx=300\ny=600\nboundXS=20\nboundYS=40\n");
  EXPECT_TRUE(cBrokenPathPatch().isConvex);
  auto* tree = Tagged<Map::cDryTree>("Tree");
  ASSERT_NE(tree, nullptr);
  tree->Fell();  // the trunk lies from (300, 660) to (450, 660)

  struct Case {
    const char* tag;
    IntPair point;
    float height;
  };
  // At a distance d from the middle the hump gives 20 - 20 * (d / 50)^2: 20 at 0, 0 at 50 and -60
  // at 100. The object does not cut the curve off at its bounds. Upright has angle plus imageAngle
  // at a quarter turn, so its height changes with y and stays 20 when only x moves.
  const Case cases[] = {
      {"Hump", {300, 200}, 20.0f},   {"Hump", {250, 200}, 0.0f},     {"Hump", {350, 200}, 0.0f},
      {"Hump", {200, 200}, -60.0f},  {"Hump", {300, 215}, 20.0f},    {"Dip", {300, 400}, -20.0f},
      {"Dip", {350, 400}, 0.0f},     {"Dip", {400, 400}, 60.0f},     {"Upright", {700, 200}, 20.0f},
      {"Upright", {700, 250}, 0.0f}, {"Upright", {750, 200}, 20.0f}, {"Narrow", {700, 400}, 0.0f},
      {"Tree", {375, 660}, 10.0f},   {"Tree", {300, 660}, 0.0f},     {"Tree", {450, 660}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.point.x) + "," +
                 std::to_string(c.point.y));
    Map::cObject* object = Tagged(c.tag);
    ASSERT_NE(object, nullptr);
    EXPECT_NEAR(object->GetHeightAt(c.point, 0), c.height, 0.01f);
    // With 1 as the second argument the height is zero at each of these points, even where 0 gives
    // 60 or -60.
    EXPECT_EQ(object->GetHeightAt(c.point, 1), 0.0f);
  }
  // Persons ask the map, which asks the first piece under the point.
  EXPECT_NEAR(map_->GetBrokenPathHeightAt({300, 200}), 20.0f, 0.01f);
  EXPECT_NEAR(map_->GetBrokenPathHeightAt({375, 660}), 10.0f, 0.01f);
  // No piece lies under this point, and the map answers with level ground.
  EXPECT_EQ(map_->GetBrokenPathHeightAt({600, 600}), 0.0f);
}

// The fade is driven by hand here, so its steps can be read apart from the work that normally runs
// beside it.
TEST_F(BrokenPathTest, TheRepairFadesTheBrokenLookInSevenStepsThatStopAtNothing) {
  LoadMap(Piece("Bridge", "bridge", 500, 300, "isBroken=1\nisDrawAfterRepair=1\n"));
  auto* bridge = Tagged<cBrokenPathPatch>("Bridge");
  ASSERT_NE(bridge, nullptr);
  // The journal must exist before the order, since the event is sent while the workers arrive.
  rules_fixture::EventJournal journal({kEventProgressWorkStarted});
  ASSERT_TRUE(OrderAndArrive(*bridge));
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].value1, 7000);
  EXPECT_EQ(journal.events[0].objectId, bridge->GetId());
  EXPECT_EQ(journal.events[0].otherId, bridge->GetId());

  // The fade alone (no work step): 36 off every 1000 ms, never below 0.
  std::vector<int32_t> alphas;
  // Forty calls of 25 ms make one second. Seven steps take 7 * 36 = 252 off 255 and leave 3; the
  // eighth would give -33, so it stops at 0 and the ninth changes nothing.
  for (int second = 1; second <= 9; ++second) {
    for (int ms = 0; ms < 1000; ms += 25) bridge->Animate(25);
    alphas.push_back(bridge->fadeAlpha);
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{219, 183, 147, 111, 75, 39, 3, 0, 0}));
  // Faded out, only the repaired look shows, and fully.
  EXPECT_EQ(DrawnAlphas(*bridge), (std::vector<uint32_t>{255, 0}));
}

// Follows one repair from a refused order to the end for four kinds of piece. Whether the piece
// stays depends on isDrawAfterRepair, while the sunshine appears for the two statues whether they
// stay or go.
TEST_F(BrokenPathTest, ARepairedPieceLeavesTheGridTakesNoMoreOrdersAndStaysOrGoes) {
  struct Case {
    const char* subType;
    bool drawAfterRepair;
    bool sunShine;
  };
  for (const Case& c : {Case{"statue3", true, true}, Case{"roadcrack", false, false},
                        Case{"statue1", false, true}, Case{"bridge", true, false}}) {
    SCOPED_TRACE(c.subType);
    // Every case uses the same tag and place, so each needs a new level and an empty path grid;
    // otherwise the lookups by tag and cell could meet the piece of the case before.
    StartLevel();
    GetPathFinder()->LoadPathGrid({1024, 768}, nullptr);
    LoadMap(Piece("Piece", c.subType, 500, 301,
                  std::string("isBroken=1\nboundY=-10\nisDrawAfterRepair=") +
                      (c.drawAfterRepair ? "1" : "0") + "\nPerson_Repair_Time=1000\n"));
    auto* piece = Tagged<cBrokenPathPatch>("Piece");
    ASSERT_NE(piece, nullptr);
    const int32_t id = piece->GetId();
    EXPECT_TRUE(piece->IsObstacle());
    EXPECT_EQ(GridObstacleAt(500, 301), id);
    EXPECT_EQ(piece->GetCurrentAnimation(), 1);
    EXPECT_FALSE(piece->finished);

    // Too few resources: refused, nothing paid.
    store_->amounts[kResourceFood] = 4;
    EXPECT_FALSE(piece->RequestOperation(true));
    EXPECT_EQ(piece->operation.state, Game::PersonOperation::kIdle);
    EXPECT_EQ(piece->EvaluateOrder(true), 1);
    store_->amounts[kResourceFood] = 50;

    rules_fixture::EventJournal journal({kEventActionCompleted, kEventObjectDeleted});
    ASSERT_TRUE(OrderAndArrive(*piece));
    // The price is taken once for the whole order: 50 - 5 = 45.
    EXPECT_EQ(store_->amounts[kResourceFood], 45);
    // The dust over the centre of the bounds, one layer up, for the work.
    const std::vector<ways_test::NotedEffect*> dust = SpawnedEffects();
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_STREQ(dust[0]->GetTagName(), "RepairDust_small");
    // The piece stands at y 301 and boundY=-10 moves the centre of its bounds up, so the dust lies
    // at 291. The sunshine further down uses the piece's own position instead.
    EXPECT_EQ(dust[0]->GetIntPosition(), (IntPair{500, 291}));
    EXPECT_EQ(dust[0]->GetLayer(), piece->GetLayer() + 1);
    EXPECT_EQ(dust[0]->duration, 1000);
    Step();
    EXPECT_STREQ(piece->GetCantStartHint(), "#OBJECT_HINT_REPAIR");

    // The work of 1000 ms takes about 40 steps of 25 ms, so 100 steps leave room and still end the
    // test if the work never finishes.
    ASSERT_TRUE(StepUntil([&] { return !journal.events.empty(); }, 100));
    // This refers to an entry inside the journal, so it is read before the next step, which may
    // make the journal grow.
    const GameEvent& done = journal.events[0];
    EXPECT_EQ(done.id, kEventActionCompleted);
    EXPECT_EQ(done.objectId, id);
    EXPECT_EQ(done.tag, GetNameId("Piece"));
    EXPECT_EQ(done.subType, GetNameId(c.subType));
    EXPECT_EQ(done.x, 500);
    EXPECT_EQ(done.y, 301);
    // The cell is already free when the completion is reported, one step before a piece that goes
    // has left the map.
    EXPECT_NE(GridObstacleAt(500, 301), id);
    Step();
    // Looked up again by its tag, because the old pointer is no longer valid once the map has
    // removed the piece.
    piece = Tagged<cBrokenPathPatch>("Piece");
    ASSERT_EQ(piece != nullptr, c.drawAfterRepair);
    if (piece) {
      EXPECT_FALSE(piece->IsObstacle());
      EXPECT_FALSE(piece->HasFlag(Map::kFlagClickable));
      EXPECT_FALSE(piece->OnSelect(0));
      EXPECT_FALSE(piece->IsWorkerOperation());
      EXPECT_FALSE(piece->RequestOperation(true));
      EXPECT_TRUE(piece->finished);
      EXPECT_EQ(piece->GetCurrentAnimation(), 0);
      // The fade is back at full after the work, so the kept piece is drawn as a whole and not at
      // the alpha where the fade ended.
      EXPECT_EQ(piece->fadeAlpha, 255);
    } else {
      EXPECT_EQ(journal.events.back().id, kEventObjectDeleted);
    }
    int sunShines = 0;
    for (const ways_test::NotedEffect* effect : SpawnedEffects()) {
      if (std::string(effect->GetTagName()) != "SunShine") continue;
      ++sunShines;
      EXPECT_EQ(effect->GetLayer(), 52);
      EXPECT_EQ(effect->duration, -1);
      EXPECT_EQ(effect->GetIntPosition(), (IntPair{500, 301}));
    }
    EXPECT_EQ(sunShines, c.sunShine ? 1 : 0);
  }
}

// Sets the fields directly, without an order, so that each mix of state, angle and fade can be
// drawn by itself.
TEST_F(BrokenPathTest, LooksDrawnByStateAngleAndFade) {
  struct Case {
    const char* what;
    float angle;
    bool broken, drawAfterRepair;
    int32_t fadeAlpha;
    std::vector<uint32_t> alphas;  // of the quads drawn, in order
  };
  // While both looks show, the repaired one comes first with the rest of the alpha: 255 - 111 =
  // 144, then 111 for the broken one. A turned piece shows its repaired look even without
  // isDrawAfterRepair; an unturned one then shows nothing of it.
  const Case cases[] = {
      {"repaired and gone", 0.0f, false, false, 255, {}},
      {"repaired and turned", 0.5f, false, false, 255, {255}},
      {"repaired and kept", 0.0f, false, true, 255, {255}},
      {"fading under the repaired look", 0.0f, true, true, 111, {144, 111}},
      {"fading to nothing", 0.0f, true, false, 111, {111}},
      {"turned and fading", 0.5f, true, true, 111, {144, 111}},
      {"broken at rest", 0.0f, true, true, 255, {255}},
  };
  LoadMap(Piece("Piece", "roadcrack", 500, 300, ""));
  auto* piece = Tagged<cBrokenPathPatch>("Piece");
  ASSERT_NE(piece, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    piece->angle = c.angle;
    piece->isBroken = c.broken;
    piece->isDrawAfterRepair = c.drawAfterRepair;
    piece->fadeAlpha = c.fadeAlpha;
    // The slot has to follow isBroken, as it does in a loaded piece: 1 for the broken look, 0 for
    // the repaired one.
    piece->SetCurrentAnimation(c.broken ? 1 : 0, false);
    EXPECT_EQ(DrawnAlphas(*piece), c.alphas);
  }
}

// A reveal unhides the piece at once but starts it at alpha 0, then raises the alpha evenly over
// the given time.
TEST_F(BrokenPathTest, ARevealFadesAHiddenPieceIn) {
  LoadMap(Piece("Piece", "roadcrack", 500, 300, "isBroken=1\nisHidden=1\n"));
  auto* piece = Tagged<cBrokenPathPatch>("Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->IsHidden());
  Map::cObject plain;
  // A plain object does not offer the interface, so a caller has to check for null before it
  // reveals anything.
  EXPECT_EQ(plain.As<IPathReveal>(), nullptr);
  IPathReveal* reveal = piece->As<IPathReveal>();
  ASSERT_NE(reveal, nullptr);
  reveal->Reveal(700);
  EXPECT_FALSE(piece->IsHidden());
  // Holds both when no quad is sent and when quads are sent with alpha 0.
  for (uint32_t alpha : DrawnAlphas(*piece)) EXPECT_EQ(alpha, 0u);
  for (int ms = 0; ms < 350; ms += 25) piece->Animate(25);
  // Half of the 700 ms has passed: 255 * 350 / 700 = 127.5, cut down to 127.
  EXPECT_EQ(DrawnAlphas(*piece), (std::vector<uint32_t>{127}));
  for (int ms = 0; ms < 350; ms += 25) piece->Animate(25);
  EXPECT_EQ(DrawnAlphas(*piece), (std::vector<uint32_t>{255}));
}

// The back side is an object of its own that knows its bridge by id. It takes over flip, highlight
// and fade while the bridge exists, and must manage without it afterwards.
TEST_F(BrokenPathTest, TheBackSideFollowsItsBridgeAndOutlivesIt) {
  // Written before the map is loaded, because the bridge looks up the section named by its
  // backside key when it is made.
  WriteIni(Map::kBackSidesFile, "[Back1]\nanim0=walk\nanim1=glow\nlayer=-1\n");
  LoadMap(Piece("Bridge", "bigbridge", 500, 300,
                "isBroken=1\nisFlipX=1\nbackside=Back1\nPerson_Repair_Time=700\n"));
  auto* bridge = Tagged<cBigBridge>("Bridge");
  ASSERT_NE(bridge, nullptr);
  auto* back = dynamic_cast<cBigBridgeBackSide*>(bridge->BackSide());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetType(), Map::kNameSimple);
  EXPECT_EQ(back->GetSubType(), GetNameId("bigbridgebackside"));
  EXPECT_EQ(back->GetIntPosition(), (IntPair{500, 300}));
  EXPECT_TRUE(back->IsFlipX());
  EXPECT_FALSE(back->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(back->HasFlag(Map::kFlagSaveable));
  EXPECT_EQ(back->bridgeId, bridge->GetId());

  const auto drawnWidths = [&] {
    std::vector<float> widths;
    const auto v = DrawnVertices([&] { back->Draw({map_}); });
    // The width is the distance between the first two corners of a quad, taken without its sign
    // because a flipped picture may run from right to left. A width of 16 therefore means the
    // repaired look and 8 the broken one.
    for (size_t i = 0; i + 3 < v.size(); i += 4) widths.push_back(std::fabs(v[i + 1].x - v[i].x));
    return widths;
  };
  EXPECT_EQ(drawnWidths(), (std::vector<float>{8.0f}));  // the broken look
  bridge->Select(0);
  EXPECT_TRUE(back->IsHighlighted());
  bridge->Deselect(0);
  bridge->SetFlipX(false);
  EXPECT_FALSE(back->IsFlipX());

  ASSERT_TRUE(OrderAndArrive(*bridge));
  EXPECT_STREQ(SpawnedEffects().at(0)->GetTagName(), "RepairDust_big");
  ASSERT_TRUE(StepUntil([&] { return bridge->fadeAlpha < 255; }, 40));
  // One more step lets the back side take over the alpha that the bridge has now.
  Step();
  EXPECT_EQ(back->alpha, static_cast<float>(bridge->fadeAlpha));
  EXPECT_EQ(drawnWidths(), (std::vector<float>{16.0f, 8.0f}));  // both looks while it fades

  // Repaired without "isDrawAfterRepair", the bridge goes; its back side
  // stays with the repaired look.
  const int32_t backId = back->GetId();
  ASSERT_TRUE(StepUntil([&] { return Tagged("Bridge") == nullptr; }, 100));
  // Compares the pointer with what the map holds under the saved id before back is used again. The
  // bridge pointer must not be used from here on.
  ASSERT_EQ(map_->FindById(backId), back);
  EXPECT_EQ(back->alpha, 255.0f);
  EXPECT_EQ(drawnWidths(), (std::vector<float>{16.0f}));
  EXPECT_FALSE(back->IsHighlighted());
}

// Two stalactites cover both causes and both ends: one waits for the removal of its bonus and ends
// on the road as an obstacle to repair, the other falls to the drums and ends aside, out of the
// way.
TEST_F(BrokenPathTest, StalactitesFallOnTheirCauseOnlyAndLieOnTheRoadOrAside) {
  WriteIni("data/obstacles/sounds.ini", "");
  LoadMap(Piece("OnRoad", "fallingstalactite", 300, 300,
                "isBroken=1\nDeletingBonus=Crack1\nPerson_Repair_Time=500\n") +
          Piece("Aside", "fallingstalactite", 600, 300, "isBroken=1\n"));
  auto* onRoad = Tagged<cFallingStalactite>("OnRoad");
  auto* aside = Tagged<cFallingStalactite>("Aside");
  ASSERT_NE(onRoad, nullptr);
  ASSERT_NE(aside, nullptr);
  for (cFallingStalactite* s : {onRoad, aside}) {
    EXPECT_TRUE(s->IsHidden());
    EXPECT_FALSE(s->HasFlag(Map::kFlagClickable));
    EXPECT_TRUE(s->IsObstacle());
    EXPECT_EQ(s->fallState, cFallingStalactite::kWaiting);
  }
  // Without the key the id is 0. An event for an untagged object must not count as a match for it,
  // or the first removal of such an object would bring this one down.
  EXPECT_EQ(aside->deletingBonusId, 0u);

  // Removals of untagged objects (every flying message that fades) and of
  // other tags, and drums for another tag, drop nothing.
  GameEvent removed(kEventObjectDeleted);
  SendGameEvent(removed);
  removed.tag = GetNameId("Other");
  SendGameEvent(removed);
  GameEvent drums(kEventDrummerBurns);
  drums.tag = GetNameId("Elsewhere");
  SendGameEvent(drums);
  // These 60 steps last 1500 ms, longer than the delay of 1000 ms before a fall, so a fall started
  // by a wrong event would show here.
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(onRoad->fallState, cFallingStalactite::kWaiting);
  EXPECT_EQ(aside->fallState, cFallingStalactite::kWaiting);

  // Its bonus removed, the first falls 1000 ms later with a strong shake.
  removed.tag = GetNameId("Crack1");
  SendGameEvent(removed);
  // After 39 steps 975 ms have passed and it still hangs; the fortieth step completes the 1000 ms.
  for (int i = 0; i < 39; ++i) Step();
  EXPECT_EQ(onRoad->fallState, cFallingStalactite::kWaiting);
  Step();
  EXPECT_EQ(onRoad->fallState, cFallingStalactite::kFalling);
  EXPECT_FALSE(onRoad->IsHidden());
  EXPECT_EQ(onRoad->GetCurrentAnimation(), 0);
  EXPECT_EQ(map_->ShakeAmplitude(), 15);
  // After its fall (the 400 ms of its animation 0) it lies on the road.
  ASSERT_TRUE(StepUntil([&] { return onRoad->fallState != cFallingStalactite::kFalling; }, 20));
  EXPECT_EQ(onRoad->fallState, cFallingStalactite::kOnRoad);
  EXPECT_TRUE(onRoad->HasFlag(Map::kFlagClickable));
  EXPECT_TRUE(onRoad->IsObstacle());
  SendGameEvent(removed);  // a second cause does not lift it
  Step();
  EXPECT_EQ(onRoad->fallState, cFallingStalactite::kOnRoad);
  ASSERT_TRUE(OrderAndArrive(*onRoad));
  EXPECT_EQ(onRoad->fallState, cFallingStalactite::kRepairing);
  ASSERT_TRUE(StepUntil([&] { return Tagged("OnRoad") == nullptr; }, 60));

  // The drums drop the one without a bonus at once; it falls aside.
  drums.tag = GetNameId("Aside");
  SendGameEvent(drums);
  // No step lies between the event and this check: the drums start the fall inside the event
  // itself, without the delay that a removed bonus has.
  EXPECT_EQ(aside->fallState, cFallingStalactite::kFalling);
  ASSERT_TRUE(StepUntil([&] { return aside->fallState != cFallingStalactite::kFalling; }, 20));
  EXPECT_EQ(aside->fallState, cFallingStalactite::kAside);
  EXPECT_FALSE(aside->IsObstacle());
  // Once it lies aside, its cell in the path grid is released as well, not only its own obstacle
  // flag.
  EXPECT_NE(GridObstacleAt(600, 300), aside->GetId());
  EXPECT_FALSE(aside->HasFlag(Map::kFlagClickable));
}

// Saves both pieces, forgets everything held in memory and builds them again from the file, so a
// key that is not written or not read shows up as a wrong field.
TEST_F(BrokenPathTest, PiecesKeepTheirKeysThroughTheTextForm) {
  WriteIni(Map::kBackSidesFile, "[Back1]\nanim0=walk\n");
  const std::string keys =
      "isBroken=1\nisDrawAfterRepair=1\nangle=0.25\nimageAngle=-0.5\nheightMax=33\n"
      "isConvex=1\nisFlipY=1\n";
  LoadMap(Piece("Bridge", "bigbridge", 500, 300, keys + "backside=Back1\n") +
          Piece("Stone", "fallingstalactite", 300, 300, keys + "DeletingBonus=Gem\n"));
  Tagged("Bridge")->SaveToIni("saved.ini");
  Tagged("Stone")->SaveToIni("saved.ini");
  Tagged("Stone")->SaveToIni("");  // nothing, and no fault
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  StartLevel();
  // Without this the sections could be answered from the cache, and the saved file itself would
  // not be put to the test.
  ClearIniCache();
  MapObjectList made;
  GetObjectFactory()->CreateFromIni("saved.ini", "Bridge", made, {0, 0});
  GetObjectFactory()->CreateFromIni("saved.ini", "Stone", made, {0, 0});
  // The input has no childScript key, so this value can only have been written by the save.
  ASSERT_EQ(GetIniString("saved.ini", "Bridge", "childScript", ""),
            std::string(Map::kBrokenPathChildScript));
  for (Map::ObjectPtr& object : made) {
    auto* piece = dynamic_cast<cBrokenPathPatch*>(object.get());
    // Making the bridge also puts its back side into the list, and that is not a broken path
    // piece.
    if (!piece) continue;  // the back side
    SCOPED_TRACE(piece->GetTagName());
    EXPECT_TRUE(piece->isBroken);
    EXPECT_TRUE(piece->isDrawAfterRepair);
    EXPECT_FLOAT_EQ(piece->angle, 0.25f);
    EXPECT_FLOAT_EQ(piece->imageAngle, -0.5f);
    EXPECT_EQ(piece->heightMax, 33);
    EXPECT_TRUE(piece->isConvex);
    EXPECT_TRUE(piece->isFlipY);
    EXPECT_EQ(piece->operationTimes.GetTime(kOperationRepair), 7000);
  }
  // The list keeps the order of creation: the bridge comes first, and the stone, made by the
  // second call, is last. A back side in between does not disturb either end.
  EXPECT_STREQ(dynamic_cast<cBigBridge*>(made[0].get())->backside.c_str(), "Back1");
  EXPECT_STREQ(dynamic_cast<cFallingStalactite*>(made.back().get())->deletingBonus.c_str(), "Gem");
}

}  // namespace
