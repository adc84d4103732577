// The upgrade level marks: how many marks stand where for a building's
// level and for the barn's free workers, when they are not drawn, when a
// click orders the upgrade and when selecting them shows the upgrade hint;
// the trumpets' fades, stay and marks.
#include "game/screens/icons/upgrade_level.h"
#include "game/screens/icons/upgrade_trumpets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "buildings_fixture.h"

namespace {

using Icon::cUpgradeLevel;

// Workers whose count of free ones the test sets, and whether they reach.
struct CountingWorkers : buildings_test::FakeWorkers {
  int CountPersons(uint32_t, bool freeOnly) override { return freeOnly ? freeCount : persons; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return reachable; }
  int freeCount = 0;
  bool reachable = true;
};

class UpgradeLevelTest : public buildings_test::BuildingsTest {
 protected:
  void SetUp() override {
    BuildingsTest::SetUp();
    Game::SetPersonOperationWorkers(&counting);
  }
  // A built house (at most two upgrades, tablet 10 right of and 20 below
  // the icon) with its marks at (300, 200): mark "walk" (16 wide), tablet
  // "glow" (8 wide).
  cUpgradeLevel* Marks(const std::string& houseKeys, bool forBarn = false) {
    house = Load<Map::cBuilding>(
        "[House]\ntype=building\nsubType=house\nx=300\ny=260\nstate=0\nupgradeLevelMax=2\n"
        "upgradeTabletDeltaX=10\nupgradeTabletDeltaY=20\n"
        "Person_Uprade_Time=1000\nPerson_Uprade2_Time=1000\n" +
            houseKeys,
        "House");
    Write("icons.ini", std::string("[Marks]\ntype=icon\nsubType=upgradeLevel\nx=300\ny=200\n") +
                           "anim0=walk\nanim1=glow\nisForBarn=" + (forBarn ? "1" : "0") + "\n");
    auto made = Map::MakeMapObject<cUpgradeLevel>(nullptr);
    cUpgradeLevel* icon = static_cast<cUpgradeLevel*>(made.get());
    icon->SetId(90);
    EXPECT_TRUE(icon->LoadFromIni("icons.ini", "Marks"));
    icon->SetParentId(house->GetId());
    map_->AddObject(std::move(made));
    icon->AfterLoad();
    return icon;
  }
  // The drawn quads' centres, and their widths.
  struct Quad {
    float cx, cy, w;
  };
  std::vector<Quad> Drawn(Map::cObject& object) {
    MapDrawContext context;
    context.target = map_;
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { object.Draw(context); });
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      quads.push_back(
          {(v[i].x + v[i + 3].x) / 2, (v[i].y + v[i + 3].y) / 2, std::fabs(v[i + 3].x - v[i].x)});
    return quads;
  }

  CountingWorkers counting;
  Map::cBuilding* house = nullptr;
};

TEST_F(UpgradeLevelTest, ABuildingShowsItsLevelPlusOneMarksOnItsTablet) {
  struct Case {
    int32_t level;
    std::vector<std::pair<int, int>> marks;  // offsets from the tablet (310, 220), drawn order
  };
  const Case cases[] = {
      {0, {{2, -5}}},
      {1, {{-5, -5}, {11, -4}}},
      {2, {{-8, -6}, {12, -4}, {2, -5}}},
      // Past the three rows: the last row, not memory beyond it.
      {4, {{-8, -6}, {12, -4}, {2, -5}}},
  };
  cUpgradeLevel* icon = Marks("");
  EXPECT_FALSE(icon->IsHidden());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    house->upgradeLevel = c.level;
    icon->Update(25);
    EXPECT_EQ(icon->Level(), c.level);
    const std::vector<Quad> quads = Drawn(*icon);
    ASSERT_EQ(quads.size(), c.marks.size() + 1);
    EXPECT_FLOAT_EQ(quads[0].w, 8);
    EXPECT_FLOAT_EQ(quads[0].cx, 310);
    EXPECT_FLOAT_EQ(quads[0].cy, 220);
    for (size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_FLOAT_EQ(quads[i + 1].w, 16);
      EXPECT_FLOAT_EQ(quads[i + 1].cx, 310.0f + c.marks[i].first);
      EXPECT_FLOAT_EQ(quads[i + 1].cy, 220.0f + c.marks[i].second);
    }
  }
  // Nothing over a building site, a broken or a repaired building.
  for (int32_t state : {Map::kBuildingUnbuilt, Map::kBuildingBroken}) {
    Map::cBuilding* site = Load<Map::cBuilding>(
        "[Site]\ntype=building\nsubType=house\nx=500\ny=300\nstate=" + std::to_string(state) +
            "\nisBreak=1\n",
        "Site");
    icon->SetParentId(site->GetId());
    EXPECT_TRUE(Drawn(*icon).empty()) << state;
  }
  // No building: nothing.
  icon->SetParentId(-1);
  EXPECT_TRUE(Drawn(*icon).empty());
}

TEST_F(UpgradeLevelTest, TheBarnShowsOneMarkPerFreeWorkerCentredOnTheIcon) {
  cUpgradeLevel* icon = Marks("", true);
  counting.persons = 5;
  icon->Update(25);
  EXPECT_EQ(icon->Level(), 4);
  for (int free : {0, 1, 3}) {
    SCOPED_TRACE(free);
    counting.freeCount = free;
    const std::vector<Quad> quads = Drawn(*icon);
    ASSERT_EQ(quads.size(), static_cast<size_t>(free));
    for (int i = 0; i < free; ++i) {
      EXPECT_FLOAT_EQ(quads[i].cx, 300.0f - 16 * free + 16 + 32 * i);
      EXPECT_FLOAT_EQ(quads[i].cy, 200);
    }
  }
}

TEST_F(UpgradeLevelTest, OnlyThePlayersClickOnAnUpgradableBuildingOrdersAndSelectingShowsTheHint) {
  cUpgradeLevel* icon = Marks("");
  auto hint = map_test::MakeTest(91);
  Map::cObject* hintIcon = hint.get();
  hintIcon->SetSubType("upgradeHint");
  hintIcon->SetParentId(house->GetId());
  hintIcon->SetFlag(Map::kFlagHidden, true);
  map_->AddObject(std::move(hint));
  rules_fixture::EventJournal clicks({kEventIconClicked});
  struct Case {
    const char* what;
    bool byPlayer;
    int32_t level;
    bool reachable;
    bool upgradable;
  };
  const Case cases[] = {
      {"the player's click", true, 0, true, true},
      {"not the player's", false, 0, true, true},
      {"fully upgraded", true, 2, true, false},
      {"no worker reaches it", true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.events.clear();
    house->upgradeLevel = c.level;
    counting.reachable = c.reachable;
    EXPECT_FALSE(icon->RequestOperation(c.byPlayer));
    const bool ordered = c.byPlayer && c.upgradable;
    ASSERT_EQ(clicks.events.size(), ordered ? 1u : 0u);
    if (ordered) {
      EXPECT_EQ(clicks.events[0].objectId, icon->GetId());
      EXPECT_EQ(clicks.events[0].otherId, house->GetId());
    }
    EXPECT_TRUE(icon->OnSelect(0));
    EXPECT_EQ(hintIcon->IsHidden(), !c.upgradable);
    icon->OnDeselect(0);
    EXPECT_TRUE(hintIcon->IsHidden());
  }
  // While upgradable the click box follows the last mark.
  counting.reachable = true;
  house->upgradeLevel = 1;
  icon->Update(25);
  EXPECT_EQ(icon->GetBoundOffset().x, 11);
}

TEST_F(UpgradeLevelTest, TrumpetsFadeIn300MsStay2000MsFromTheShowAndFadeOut) {
  Marks("");
  Write("icons.ini",
        "[Trumpets]\ntype=icon\nsubType=UpgradeTrumpets\nx=300\ny=200\nanim0=glow\n"
        "anim1=glow\nanim2=walk\n");
  auto made = Map::MakeMapObject<Icon::cUpgradeTrumpets>(nullptr);
  auto* trumpets = static_cast<Icon::cUpgradeTrumpets*>(made.get());
  trumpets->SetId(95);
  ASSERT_TRUE(trumpets->LoadFromIni("icons.ini", "Trumpets"));
  trumpets->SetParentId(house->GetId());
  map_->AddObject(std::move(made));
  EXPECT_TRUE(trumpets->IsHidden());
  EXPECT_FALSE(trumpets->RequestOperation(true));
  struct Case {
    int32_t level;
    int marks;
  };
  for (const Case& c : {Case{0, 1}, Case{2, 3}, Case{5, 3}}) {
    SCOPED_TRACE(c.level);
    house->upgradeLevel = c.level;
    trumpets->SetHidden(false);
    EXPECT_EQ(trumpets->MarkCount(), c.level + 1);
    // Time from the show -> (hidden, alpha).
    int32_t t = 0;
    const auto runTo = [&](int32_t ms) {
      for (; t < ms; t += 25) trumpets->Update(25);
    };
    runTo(150);
    EXPECT_FALSE(trumpets->IsHidden());
    EXPECT_NEAR(trumpets->DrawAlpha(), 127, 1);
    // The base, at most three marks (a level past the rows keeps the last
    // row), the trumpets.
    const std::vector<Quad> quads = Drawn(*trumpets);
    ASSERT_EQ(quads.size(), static_cast<size_t>(std::min(c.marks, 3) + 2));
    if (c.marks == 3) {
      EXPECT_FLOAT_EQ(quads[3].cx, 302);
      EXPECT_FLOAT_EQ(quads[3].cy, 190);
    }
    runTo(1975);
    EXPECT_EQ(trumpets->DrawAlpha(), 255);
    runTo(2150);
    EXPECT_FALSE(trumpets->IsHidden());
    EXPECT_LT(trumpets->DrawAlpha(), 255);
    runTo(2300);
    EXPECT_TRUE(trumpets->IsHidden());
  }
}

}  // namespace
