// Icons over map objects: the work bar, the hint arrow and the focus
// marker. When the bar fills and hides; when the arrow comes, on which side
// of its object it stands and how long; the focus marker's looks by its
// parent's state, its pulse, and its records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map_fixture.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/icons/hint_markers.h"
#include "game/screens/icons/operation_bar.h"
#include "support/test_support.h"

namespace {

using Icon::cFocusMarker;
using Icon::cObjectHintMarker;
using Icon::cOperationBar;

// The bar's frame is 40 x 10 and its fill 32 x 6. The arrow is 20 x 10; the focus looks are 10, 12,
// 14 and 16 wide, so a drawn width tells the look.
const char kIconsCatalogue[] =
    "<Animations>\n"
    "  <Animation id=\"ObjectHint_Arrow\" path=\"data/arrow.png\" period=\"100\" frames=\"1\" "
    "isLoop=\"1\"/>\n"
    "  <Animation id=\"focus0\" path=\"data/f0.png\" period=\"100\" frames=\"1\" isLoop=\"1\"/>\n"
    "  <Animation id=\"focus1\" path=\"data/f1.png\" period=\"100\" frames=\"1\" isLoop=\"1\"/>\n"
    "  <Animation id=\"focus2\" path=\"data/f2.png\" period=\"100\" frames=\"1\" isLoop=\"1\"/>\n"
    "  <Animation id=\"focus3\" path=\"data/f3.png\" period=\"100\" frames=\"1\" isLoop=\"1\"/>\n"
    "  <Animation id=\"barFrame\" path=\"data/frame.png\" period=\"100\" frames=\"1\" "
    "isLoop=\"1\"/>\n"
    "  <Animation id=\"barFill\" path=\"data/fill.png\" period=\"100\" frames=\"1\" "
    "isLoop=\"1\"/>\n"
    "</Animations>\n";

// A parent whose operation state the test sets.
class StateObject : public Map::cObject {
 public:
  int32_t GetOperationState() override { return state; }
  int32_t state = 4;
};

struct Quad {
  float cx = 0, cy = 0, w = 0, h = 0;
  bool mirrored = false;
};

class MarkersTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    anim_test::AnimFixture::SetUp();
    ResetRules();
    WriteCatalogue(kIconsCatalogue);
    anim_test::WriteStrip("data/arrow.png", 20, 10);
    for (int i = 0; i < 4; ++i)
      anim_test::WriteStrip("data/f" + std::to_string(i) + ".png", 10 + 2 * i, 8);
    anim_test::WriteStrip("data/frame.png", 40, 10);
    anim_test::WriteStrip("data/fill.png", 32, 6);
    Catalogue().Load();
    events_ = CreateGameEventManager();
    map_ = CreateMapContainer();
  }

  template <class T>
  T* AddObject(Map::ObjectPtr made, int32_t id, IntPair at) {
    T* object = static_cast<T*>(made.get());
    object->SetId(id);
    object->SetPositionFromPoint(at);
    map_->AddObject(std::move(made));
    return object;
  }
  static void WriteMap(const char* text) {
    ASSERT_TRUE(testing_support::WriteFile("map.ini", text));
    ClearIniCache();
  }
  StateObject* AddParent(int32_t id, IntPair at) {
    return AddObject<StateObject>(Map::MakeMapObject<StateObject>(nullptr), id, at);
  }
  cObjectHintMarker* AddArrow() {
    return AddObject<cObjectHintMarker>(Map::MakeMapObject<cObjectHintMarker>(nullptr), 1, {0, 0});
  }

  // The quads one draw of the object gave.
  std::vector<Quad> Drawn(Map::cObject& object, int32_t dx = 0) {
    MapDrawContext context;
    context.target = map_;
    context.dx = dx;
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { object.Draw(context); });
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
      quads.push_back({(v[i].x + v[i + 3].x) / 2.0f, (v[i].y + v[i + 3].y) / 2.0f,
                       std::fabs(v[i + 3].x - v[i].x), std::fabs(v[i + 3].y - v[i].y),
                       (v[i].u0 > v[i + 1].u0) != (v[i].x > v[i + 1].x)});
    }
    return quads;
  }
  static void Run(Map::cObject& object, int32_t ms) {
    for (; ms > 0; ms -= 25) {
      object.Animate(25);
      object.Update(25);
    }
  }
};

TEST_F(MarkersTest, TheArrowComesAtTheThirdAskingOrAtOnceWhenForcedAndLasts3000Ms) {
  cObjectHintMarker* arrow = AddArrow();
  EXPECT_EQ(arrow->GetLayer(), 100);
  EXPECT_FALSE(arrow->IsHidden());
  EXPECT_FALSE(arrow->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(arrow->HasFlag(Map::kFlagSaveable));
  EXPECT_EQ(arrow->As<IObjectHintMarker>(), static_cast<IObjectHintMarker*>(arrow));
  AddParent(10, {300, 200});
  AddParent(11, {700, 400});

  // Asked by the rules: twice nothing, the third time the arrow.
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(arrow->AddTarget(10, false));
    EXPECT_FALSE(arrow->AddTarget(10, false));
    EXPECT_TRUE(Drawn(*arrow).empty());
    EXPECT_TRUE(arrow->AddTarget(10, false));
    EXPECT_EQ(Drawn(*arrow).size(), 1u);
    Run(*arrow, 2975);
    EXPECT_EQ(Drawn(*arrow).size(), 1u);
    Run(*arrow, 25);
    EXPECT_TRUE(Drawn(*arrow).empty());
    // The record went with its arrow: the count starts again.
    EXPECT_TRUE(arrow->Targets().empty()) << round;
  }

  // Forced: at once, and again within the 3000 ms restarts them.
  EXPECT_TRUE(arrow->AddTarget(11, true));
  Run(*arrow, 2000);
  EXPECT_TRUE(arrow->AddTarget(11, true));
  Run(*arrow, 2975);
  EXPECT_EQ(Drawn(*arrow).size(), 1u);
  Run(*arrow, 25);
  EXPECT_TRUE(Drawn(*arrow).empty());

  // An id not in the map starts nothing, forced or not, and its record
  // shows nothing.
  EXPECT_FALSE(arrow->AddTarget(99, true));
  EXPECT_FALSE(arrow->AddTarget(99, true));
  EXPECT_FALSE(arrow->AddTarget(99, false));
  EXPECT_EQ(arrow->Targets().size(), 1u);
  EXPECT_TRUE(Drawn(*arrow).empty());
  // Two objects at once: an arrow each; the marker never leaves the map.
  EXPECT_TRUE(arrow->AddTarget(10, true));
  EXPECT_TRUE(arrow->AddTarget(11, true));
  EXPECT_EQ(Drawn(*arrow).size(), 2u);
  EXPECT_FALSE(arrow->Update(25));
}

TEST_F(MarkersTest, TheArrowStandsOnItsObjectsSideTowardsTheMiddleAndBobs) {
  AddParent(10, {600, 300});
  AddParent(11, {100, 200});
  struct Case {
    int32_t id, dx, runMs;
    float cx;  // the arrow's centre; its width is 20, the bob 30 at its top
    float cy;
    bool mirrored;
  };
  const Case cases[] = {
      {10, 0, 0, 580, 300, true},      // right of the middle: on the left, mirrored
      {11, 0, 0, 120, 200, false},     // left of it: on the right
      {10, 0, 500, 550, 300, true},    // a quarter of the bob: 30 further away
      {11, 0, 500, 150, 200, false},   //
      {10, 0, 1000, 580, 300, true},   // back at the object after 1000 ms
      {10, -200, 0, 420, 300, false},  // the shaken screen shows it left of the middle
  };
  for (const Case& c : cases) {
    cObjectHintMarker* fresh =
        AddObject<cObjectHintMarker>(Map::MakeMapObject<cObjectHintMarker>(nullptr),
                                     50 + static_cast<int32_t>(&c - cases), {0, 0});
    ASSERT_TRUE(fresh->AddTarget(c.id, true));
    Run(*fresh, c.runMs);
    const std::vector<Quad> quads = Drawn(*fresh, c.dx);
    ASSERT_EQ(quads.size(), 1u) << c.id << " dx " << c.dx;
    // The bob is truncated from a float sine: 29 or 30 at its top.
    EXPECT_NEAR(quads[0].cx, c.cx, 1.01f) << c.id << " after " << c.runMs << " dx " << c.dx;
    EXPECT_NEAR(quads[0].cy, c.cy, 0.01f);
    EXPECT_EQ(quads[0].mirrored, c.mirrored) << c.id << " dx " << c.dx;
    // The mirror was lent to that draw only.
    EXPECT_FALSE(fresh->GetAnimation(0).HasFlag(Core::cAnimation::isFlipX));
  }
}

TEST_F(MarkersTest, TheFocusMarkerShowsItsParentsStateWhileShownAndPulses) {
  StateObject* parent = AddParent(10, {400, 300});
  WriteMap(
      "[Focus]\ntype=icon\nsubType=focusMarker\nx=400\ny=310\nanim0=focus0\nanim1=focus1\n"
      "anim2=focus2\nanim3=focus3\n");
  auto made = Map::MakeMapObject<cFocusMarker>(nullptr);
  auto* marker = static_cast<cFocusMarker*>(made.get());
  ASSERT_TRUE(marker->LoadFromIni("map.ini", "Focus"));
  marker->SetParentId(parent->GetId());
  AddObject<cFocusMarker>(std::move(made), 20, {400, 310});
  marker->AfterLoad();
  EXPECT_TRUE(marker->IsHidden());
  EXPECT_FALSE(marker->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(marker->RequestOperation(true));

  // Hidden, it does not follow; and draws nothing before a state.
  parent->state = 2;
  Run(*marker, 25);
  EXPECT_EQ(marker->State(), cFocusMarker::kNoState);
  EXPECT_TRUE(Drawn(*marker).empty());

  marker->SetHidden(false);
  struct Case {
    int32_t state;
    float width;  // 0: nothing drawn
  };
  // Each look by its width; a state beside the four looks draws none.
  const Case cases[] = {{2, 14}, {0, 10}, {3, 16}, {1, 12}, {4, 0}, {-1, 0}, {7, 0}};
  for (const Case& c : cases) {
    parent->state = c.state;
    // Whole pulses: the scale is back at 1.
    Run(*marker, 1000);
    EXPECT_EQ(marker->State(), c.state);
    const std::vector<Quad> quads = Drawn(*marker);
    if (c.width == 0) {
      EXPECT_TRUE(quads.empty()) << c.state;
      continue;
    }
    ASSERT_EQ(quads.size(), 1u) << c.state;
    EXPECT_NEAR(quads[0].w, c.width, 0.01f) << c.state;
    EXPECT_NEAR(quads[0].cx, 400.0f, 0.01f);
    EXPECT_NEAR(quads[0].cy, 310.0f, 0.01f);
  }

  // Half a pulse shrinks it by a tenth, and it grows back.
  parent->state = 3;
  Run(*marker, 500);
  EXPECT_NEAR(marker->DrawScale(), 0.9f, 0.001f);
  ASSERT_EQ(Drawn(*marker).size(), 1u);
  EXPECT_NEAR(Drawn(*marker)[0].w, 16 * 0.9f, 0.5f);  // whole pixels
  Run(*marker, 500);
  EXPECT_NEAR(marker->DrawScale(), 1.0f, 0.01f);

  // A parent not in the map leaves the last state.
  marker->SetParentId(99);
  parent->state = 1;
  Run(*marker, 25);
  EXPECT_EQ(marker->State(), 3);
}

TEST_F(MarkersTest, FocusMarkerRecordsRoundTripAndTheScaleIsAlwaysAPositiveNumber) {
  WriteMap(
      "[Focus]\ntype=icon\nsubType=focusMarker\nx=120\ny=80\nanim0=focus0\nisSmall=5\n"
      "scale=1.5\nisGreen=1\nisSaveble=1\n"
      "[Plain]\ntype=icon\nsubType=focusMarker\nx=10\ny=20\nscale=0\n"
      "[Negative]\ntype=icon\nsubType=focusMarker\nscale=-2\n");
  const auto load = [&](const char* section) {
    auto made = Map::MakeMapObject<cFocusMarker>(nullptr);
    made->SetType("icon");
    made->SetSubType("focusMarker");
    made->SetTag(section);
    EXPECT_TRUE(made->LoadFromIni("map.ini", section));
    return made;
  };
  Map::ObjectPtr focus = load("Focus");
  auto* marker = static_cast<cFocusMarker*>(focus.get());
  EXPECT_TRUE(marker->IsSmall());
  EXPECT_FLOAT_EQ(marker->Scale(), 1.5f);
  EXPECT_EQ(marker->State(), 0);
  EXPECT_TRUE(marker->HasFlag(Map::kFlagSaveable));
  EXPECT_FLOAT_EQ(static_cast<cFocusMarker*>(load("Plain").get())->Scale(), 1.0f);
  EXPECT_FLOAT_EQ(static_cast<cFocusMarker*>(load("Negative").get())->Scale(), 1.0f);
  EXPECT_FALSE(load("Plain")->HasFlag(Map::kFlagSaveable));

  // map.bin: the record read back writes the same bytes.
  BinWriter first;
  marker->SaveBinary(first);
  const auto read = [](const std::vector<uint8_t>& bytes, size_t size, cFocusMarker& into) {
    BinReader reader;
    reader.Assign(bytes.data(), size);
    into.SetType(reader.ReadString());
    into.SetSubType(reader.ReadString());
    return into.LoadBinary(reader);
  };
  cFocusMarker copy;
  ASSERT_TRUE(read(first.Bytes(), first.Bytes().size(), copy));
  BinWriter second;
  copy.SaveBinary(second);
  EXPECT_EQ(second.Bytes(), first.Bytes());
  cFocusMarker cut;
  EXPECT_FALSE(read(first.Bytes(), first.Bytes().size() - 1, cut));

  // The record's tail: isSmall, scale, isGreen, isSaveble. A scale of 0,
  // below 0 or no number reads as 1; a green byte of 0 leaves the marker
  // without a look, so that its record too writes back as it was read.
  std::vector<uint8_t> bytes = first.Bytes();
  const size_t tail = bytes.size() - 10;
  EXPECT_EQ(bytes[tail], 1);
  for (float scale : {0.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
    std::memcpy(&bytes[tail + 4], &scale, 4);
    bytes[tail + 8] = 0;
    cFocusMarker odd;
    ASSERT_TRUE(read(bytes, bytes.size(), odd));
    EXPECT_FLOAT_EQ(odd.Scale(), 1.0f) << scale;
    EXPECT_EQ(odd.State(), cFocusMarker::kNoState);
    BinWriter written;
    odd.SaveBinary(written);
    EXPECT_EQ(written.Bytes()[tail + 8], 0);
  }
  bytes[tail + 8] = 7;
  cFocusMarker green;
  ASSERT_TRUE(read(bytes, bytes.size(), green));
  EXPECT_EQ(green.State(), 0);

  // map.ini: the section written back and read again writes the same file.
  marker->SaveToIni("first.ini");
  ASSERT_GT(SaveIniIfLoaded("first.ini"), 0u);
  Map::ObjectPtr again = Map::MakeMapObject<cFocusMarker>(nullptr);
  again->SetTag("Focus");
  // The factory reads the names before the class's keys.
  again->SetType(GetIniString("first.ini", "Focus", "type", ""));
  again->SetSubType(GetIniString("first.ini", "Focus", "subType", ""));
  ASSERT_TRUE(again->LoadFromIni("first.ini", "Focus"));
  again->SaveToIni("second.ini");
  ASSERT_GT(SaveIniIfLoaded("second.ini"), 0u);
  EXPECT_EQ(testing_support::ReadFile("second.ini"), testing_support::ReadFile("first.ini"));
  EXPECT_EQ(GetIniInt("first.ini", "Focus", "isGreen", 0), 1);
  EXPECT_EQ(GetIniInt("first.ini", "Focus", "isSaveble", 0), 1);

  // A clone keeps the size and scale, without a state.
  Map::ObjectPtr clone = marker->Clone();
  auto* cloned = dynamic_cast<cFocusMarker*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_TRUE(cloned->IsSmall());
  EXPECT_FLOAT_EQ(cloned->Scale(), 1.5f);
  EXPECT_EQ(cloned->State(), cFocusMarker::kNoState);
}

TEST_F(MarkersTest, TheOperationBarFillsOverItsParentsWorkAndHides) {
  AddParent(10, {300, 300});
  auto made = Map::MakeMapObject<cOperationBar>(nullptr);
  auto* bar = static_cast<cOperationBar*>(made.get());
  bar->SetAnimation(Catalogue().Get("barFrame"), 0);
  bar->SetAnimation(Catalogue().Get("barFill"), 1);
  bar->SetParentId(10);
  AddObject<cOperationBar>(std::move(made), 20, {300, 280});
  events_->Subscribe(kEventProgressWorkStarted, bar);
  EXPECT_TRUE(bar->IsHidden());
  EXPECT_FALSE(bar->HasFlag(Map::kFlagClickable));
  const auto workStarted = [&](int32_t objectId, int32_t ms) {
    GameEvent event(kEventProgressWorkStarted);
    event.objectId = event.otherId = objectId;
    event.value1 = ms;
    events_->Send(event);
  };
  // The fill's width, or -1 when the bar draws nothing; the frame is
  // centred on the icon, the fill starts at its left.
  const auto fillWidth = [&]() -> float {
    const std::vector<Quad> quads = Drawn(*bar);
    if (quads.empty()) return -1.0f;
    EXPECT_NEAR(quads[0].cx, 300.0f, 0.01f);
    EXPECT_NEAR(quads[0].cy, 280.0f, 0.01f);
    if (quads.size() < 2) return 0.0f;
    EXPECT_NEAR(quads[1].cx - quads[1].w / 2, 284.0f, 0.01f);
    return quads[1].w;
  };

  workStarted(11, 1000);  // another object's work
  EXPECT_TRUE(bar->IsHidden());
  workStarted(10, 1000);
  EXPECT_FALSE(bar->IsHidden());
  EXPECT_EQ(fillWidth(), 0.0f);
  Run(*bar, 500);
  EXPECT_EQ(fillWidth(), 16.0f);
  Run(*bar, 250);
  EXPECT_EQ(fillWidth(), 24.0f);
  // A second work restarts it from empty.
  workStarted(10, 2000);
  EXPECT_EQ(fillWidth(), 0.0f);
  Run(*bar, 1975);
  EXPECT_FALSE(bar->IsHidden());
  EXPECT_EQ(fillWidth(), 32.0f);
  EXPECT_FALSE(bar->Update(25));  // full: hidden, never removed
  EXPECT_TRUE(bar->IsHidden());
  EXPECT_EQ(fillWidth(), -1.0f);

  // A work of no length (or a broken negative one) shows an empty bar for
  // one step.
  for (int32_t ms : {0, -500}) {
    workStarted(10, ms);
    EXPECT_FALSE(bar->IsHidden()) << ms;
    EXPECT_EQ(fillWidth(), 0.0f) << ms;
    Run(*bar, 25);
    EXPECT_TRUE(bar->IsHidden()) << ms;
  }

  // A copy for another object keeps the class.
  Map::ObjectPtr copy = bar->Clone();
  ASSERT_NE(dynamic_cast<cOperationBar*>(copy.get()), nullptr);
}

}  // namespace
