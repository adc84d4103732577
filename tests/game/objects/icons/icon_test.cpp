// Icons over map objects: where an icon is kept on screen and off the HUD,
// its glow, the click it hands to its parent; the floating icon's bob and
// the broken and upgrade looks a building gives it; the highlighter's
// target and hint arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buildings_fixture.h"
#include "engine/core/ini_cache.h"
#include "game/map/map_interfaces.h"
#include "game/objects/buildings/building.h"
#include "game/objects/icons/highlighter.h"
#include "game/objects/icons/icon.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace {

using Map::cFloatingIcon;
using Map::cHighlighter;
using Map::cIcon;

class IconTest : public buildings_test::BuildingsTest {
 protected:
  template <class T>
  T* AddIcon(IntPair at, IntPair halfSize, const char* animation = "walk") {
    Map::ObjectPtr made = Map::MakeMapObject<T>(nullptr);
    T* icon = static_cast<T*>(made.get());
    icon->SetId(nextId_++);
    icon->SetType(std::is_same_v<T, cFloatingIcon> ? "floatingicon" : "icon");
    icon->SetSubType("mark");
    icon->SetPositionFromPoint(at);
    icon->SetBoundSize(halfSize);
    icon->SetAnimation(Catalogue().Get(animation), 0);
    icon->SetAnimation(Catalogue().Get("glow"), 1);
    icon->SetCurrentAnimation(0, false);
    map_->AddObject(std::move(made));
    return icon;
  }
  // The quads one frame of the object's draw gave, each as its centre.
  std::vector<FPoint> DrawnCentres(Map::cObject& object, int32_t alpha = 255) {
    MapDrawContext context;
    context.target = map_;
    context.alpha = alpha;
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { object.Draw(context); });
    std::vector<FPoint> centres;
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      centres.push_back({(v[i].x + v[i + 3].x) / 2.0f, (v[i].y + v[i + 3].y) / 2.0f});
    return centres;
  }

  int32_t nextId_ = 100;
};

TEST_F(IconTest, AnIconIsKeptOnTheScreenAndOffTheHud) {
  struct Case {
    IntPair half, at, drawn;
  };
  const Case cases[] = {
      {{20, 20}, {300, 60}, {300, 70}},     // under the resource panel
      {{20, 20}, {1010, 400}, {994, 400}},  // off the right edge
      {{20, 20}, {10, 400}, {50, 400}},     // off the left panels
      {{20, 20}, {10, 90}, {105, 70}},
      {{120, 20}, {700, 30}, {700, 91}},  // too wide to pass beside the time panel
      {{20, 20}, {540, 30}, {559, 30}},   // beside the task panel
      {{20, 20}, {900, 30}, {900, 91}},   // under the time panel
      {{20, 20}, {760, 30}, {746, 30}},   // beside the time panel
      {{20, 20}, {600, 20}, {600, 25}},   // at the screen's top
      {{20, 20}, {500, 500}, {500, 500}},
      {{20, 20}, {3, 600}, {25, 600}},
  };
  for (const Case& c : cases) {
    cIcon icon;
    icon.SetBoundSize(c.half);
    const IntPair drawn = icon.ClampToScreen(c.at.x, c.at.y);
    EXPECT_EQ(drawn, c.drawn) << c.at.x << "," << c.at.y << " got " << drawn.x << "," << drawn.y;
  }
}

TEST_F(IconTest, AnIconDrawsAtItsClampedPointAndGlowsWhileActiveAtFullAlpha) {
  cIcon* icon = AddIcon<cIcon>({10, 400}, {20, 20});
  EXPECT_TRUE(icon->IsHidden());
  EXPECT_TRUE(icon->HasFlag(Map::kFlagClickable));
  EXPECT_FALSE(icon->HasFlag(Map::kFlagSaveable));
  icon->SetHidden(false);
  std::vector<FPoint> quads = DrawnCentres(*icon);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].x, 50.0f);
  EXPECT_FLOAT_EQ(quads[0].y, 400.0f);

  icon->Activate();
  EXPECT_TRUE(icon->IsHighlighted());
  EXPECT_EQ(DrawnCentres(*icon).size(), 2u);
  EXPECT_EQ(DrawnCentres(*icon, 128).size(), 1u);  // a fading icon does not glow
  icon->Deactivate();
  EXPECT_EQ(DrawnCentres(*icon).size(), 1u);
  icon->SetBlinking(true);
  EXPECT_EQ(DrawnCentres(*icon).size(), 2u);
  // An additive animation glows by itself.
  icon->SetCurrentAnimation(1, false);
  EXPECT_EQ(DrawnCentres(*icon).size(), 1u);

  // A copy made for a child keeps the class and the active flag.
  icon->Activate();
  Map::ObjectPtr copy = icon->Clone();
  auto* clone = dynamic_cast<cIcon*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsActive());
}

TEST_F(IconTest, AClickOnAVisibleIconGoesToItsParent) {
  rules_fixture::EventJournal journal({kEventIconClicked});
  cIcon* icon = AddIcon<cIcon>({300, 300}, {10, 10});
  icon->SetParentId(7);
  EXPECT_FALSE(icon->RequestOperation(true));
  EXPECT_TRUE(journal.events.empty());  // hidden
  icon->SetHidden(false);
  EXPECT_FALSE(icon->RequestOperation(true));
  ASSERT_EQ(journal.events.size(), 1u);
  const GameEvent& clicked = journal.events[0];
  EXPECT_EQ(clicked.objectId, icon->GetId());
  EXPECT_EQ(clicked.otherId, 7);
  EXPECT_EQ(clicked.type, GetNameId("mark"));
  EXPECT_EQ(clicked.value2, 1);
  // The floating icon leaves clicks to its building.
  cFloatingIcon* floating = AddIcon<cFloatingIcon>({300, 300}, {10, 10});
  floating->SetHidden(false);
  EXPECT_FALSE(floating->RequestOperation(true));
  EXPECT_EQ(journal.events.size(), 1u);
}

TEST_F(IconTest, AFloatingIconBobsWhereItWasClampedAndDrawsNothingHidden) {
  cFloatingIcon* icon = AddIcon<cFloatingIcon>({1010, 400}, {20, 20});
  EXPECT_FALSE(icon->HasFlag(Map::kFlagClickable));
  // Placed before its size was known: placed again, it is clamped.
  icon->SetPositionFromPoint({1010, 400});
  EXPECT_EQ(icon->GetIntPosition(), (IntPair{994, 400}));
  EXPECT_TRUE(DrawnCentres(*icon).empty());
  icon->SetHidden(false);
  // A quarter of the 2000 ms bob: the icon stands 3 pixels lower; at three
  // quarters 3 higher; a whole bob brings it back.
  const struct {
    int32_t ms;
    float dy;
  } moments[] = {{0, 0.0f}, {500, 3.0f}, {1000, 0.0f}, {1500, -3.0f}, {2000, 0.0f}};
  int32_t at = 0;
  for (const auto& m : moments) {
    for (; at < m.ms; at += 25) icon->Animate(25);
    const std::vector<FPoint> quads = DrawnCentres(*icon);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].y - 400.0f, m.dy, 0.05f) << m.ms;
    EXPECT_FLOAT_EQ(quads[0].x, 994.0f);
  }
  icon->Activate();
  EXPECT_EQ(DrawnCentres(*icon).size(), 2u);
  EXPECT_EQ(icon->GetOverlayColour(), cFloatingIcon::kOverlayColour);
  icon->Animate(250);
  Map::ObjectPtr copy = icon->Clone();
  auto* clone = dynamic_cast<cFloatingIcon*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsActive());
  EXPECT_FLOAT_EQ(clone->Bob().value, icon->Bob().value);
}

TEST_F(IconTest, ABuildingShowsGreysAndLightsItsFloatingIcons) {
  // The building loads as id 1; its icons hang under it as its children.
  cFloatingIcon* broken = AddIcon<cFloatingIcon>({100, 150}, {15, 15});
  broken->SetSubType("brokenicon");
  broken->SetParentId(1);
  cFloatingIcon* upgrade = AddIcon<cFloatingIcon>({100, 150}, {15, 15});
  upgrade->SetSubType("upgradeicon");
  upgrade->SetParentId(1);
  store->amounts = {{0, 2, 50, 50}};
  auto* house = Load<Map::cBuilding>(
      "[House]\ntype=building\nsubType=house\nx=100\ny=200\nstate=4\nisBreak=1\n"
      "upgradeLevelMax=1\nPerson_Repair_Time=1000\nPerson_Repair_Time_Food=5\n"
      "Person_Uprade_Time=1000\nPerson_Uprade_Time_Gold=3\n",
      "House");
  ASSERT_EQ(house->GetId(), 1);
  EXPECT_FALSE(broken->IsHidden());
  EXPECT_TRUE(upgrade->IsHidden());
  EXPECT_EQ(broken->GetCurrentAnimation(), 1);  // 2 food cannot pay a repair of 5
  store->amounts[kResourceFood] = 20;
  SendGameEvent(GameEvent(kEventStoreChanged));
  EXPECT_EQ(broken->GetCurrentAnimation(), 0);

  EXPECT_TRUE(house->OnSelect(0));
  EXPECT_TRUE(broken->IsActive());
  house->OnDeselect(0);
  EXPECT_FALSE(broken->IsActive());

  // Repaired: the broken icon goes, the upgrade icon shows.
  ASSERT_TRUE(OrderAndArrive(*house));
  EXPECT_TRUE(broken->IsHidden());
  StepUntilIdle(*house);
  Step(*house, 3000);
  EXPECT_TRUE(broken->IsHidden());
  EXPECT_FALSE(upgrade->IsHidden());
  EXPECT_EQ(upgrade->GetCurrentAnimation(), 0);
}

// The hint arrow: notes whom it was pointed at.
class FakeHintMarker : public Map::cObject, public IObjectHintMarker {
 public:
  bool AddTarget(int32_t objectId, bool force) override {
    targets.push_back(objectId);
    forced = force;
    return true;
  }
  void* FindInterface(NameId id) override {
    if (id == IObjectHintMarker::kInterface) return static_cast<IObjectHintMarker*>(this);
    return cObject::FindInterface(id);
  }
  std::vector<int32_t> targets;
  bool forced = false;
};

TEST_F(IconTest, AHighlighterBlinksItsTargetAndPointsTheArrowAtTheOther) {
  map_test::TestObject* tree = Add(50, 300, 300);
  tree->SetTag("Tree");
  map_test::TestObject* well = Add(51, 600, 300);
  well->SetTag("Well");
  Map::ObjectPtr made = Map::MakeMapObject<FakeHintMarker>(nullptr);
  auto* marker = static_cast<FakeHintMarker*>(made.get());
  marker->SetType("icon");
  marker->SetSubType("objectHintMarker");
  map_->AddObject(std::move(made));

  auto* highlighter = Load<cHighlighter>(
      "[Mark]\ntype=highlighter\nx=300\ny=250\ntarget=Tree\narrow=Well\n", "Mark");
  EXPECT_TRUE(highlighter->HasFlag(Map::kFlagClickable));
  EXPECT_EQ(highlighter->TargetId(), 50);
  EXPECT_TRUE(highlighter->OnSelect(0));
  EXPECT_TRUE(tree->HasFlag(Map::kFlagBlinking));
  highlighter->OnDeselect(0);
  EXPECT_FALSE(tree->HasFlag(Map::kFlagBlinking));

  EXPECT_FALSE(highlighter->RequestOperation(true));
  EXPECT_EQ(marker->targets, (std::vector<int32_t>{51}));
  EXPECT_TRUE(marker->forced);
  EXPECT_TRUE(well->HasFlag(Map::kFlagBlinking));

  // The target is held by id: once it is gone, selecting blinks nothing.
  map_->DeleteWithChildren(*tree);
  map_->Purge();
  EXPECT_TRUE(highlighter->OnSelect(0));
  highlighter->OnDeselect(0);

  // Names of no object do nothing.
  auto* lost = Load<cHighlighter>(
      "[Lost]\ntype=highlighter\nx=300\ny=250\ntarget=Nothing\narrow=Nowhere\n", "Lost");
  EXPECT_EQ(lost->TargetId(), -1);
  EXPECT_TRUE(lost->OnSelect(0));
  EXPECT_FALSE(lost->RequestOperation(true));
  EXPECT_EQ(marker->targets.size(), 1u);
}

TEST_F(IconTest, AHighlighterRecordRoundTrips) {
  auto* highlighter = Load<cHighlighter>(
      "[Mark]\ntype=highlighter\nx=300\ny=250\ntarget=Tree\narrow=Well\n", "Mark");
  BinWriter first;
  highlighter->SaveBinary(first);
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  cHighlighter copy;
  copy.SetType(reader.ReadString());
  copy.SetSubType(reader.ReadString());
  ASSERT_TRUE(copy.LoadBinary(reader));
  EXPECT_EQ(copy.GetTargetName(), "Tree");
  EXPECT_EQ(copy.GetArrowName(), "Well");
  BinWriter second;
  copy.SaveBinary(second);
  EXPECT_EQ(second.Bytes(), first.Bytes());
  BinReader cut;
  cut.Assign(first.Bytes().data(), first.Bytes().size() - 2);
  cut.ReadString();
  cut.ReadString();
  cHighlighter broken;
  EXPECT_FALSE(broken.LoadBinary(cut));

  // The section written back, its child list named, is on disk at once.
  highlighter->SaveToIni("saved.ini");
  ClearIniCache();
  EXPECT_STREQ(GetIniString("saved.ini", "Mark", "target", ""), "Tree");
  EXPECT_STREQ(GetIniString("saved.ini", "Mark", "arrow", ""), "Well");
  EXPECT_STREQ(GetIniString("saved.ini", "Mark", "childScript", ""), "data/bonus/icons.ini");
}

}  // namespace
