// Catalogue level 38, "icons", played through the game's entry: pointing at
// the broken mine shows its hint window with the repair's cost after the
// wait and its focus marker; the repair order puts the work bar over the
// mine; the signpost points the hint arrow at it; the farm's upgrade ends
// with the trumpets and a second mark on its tablet; the barn shows a mark
// per free worker. The same run writes the same game log, drawn or not;
// pictures of the hint, the bar and the arrow.
#include <gtest/gtest.h>

#include <string>

#include "catalogue_fixture.h"
#include "catalogue_icons_files.h"
#include "engine/ui/ui_input.h"
#include "game/levels/workers/workers_controller.h"
#include "game/objects/buildings/building.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/icons/hint_markers.h"
#include "game/screens/icons/hint_window.h"
#include "game/screens/icons/object_info.h"
#include "game/screens/icons/operation_bar.h"
#include "game/screens/icons/upgrade_level.h"
#include "game/screens/icons/upgrade_trumpets.h"
#include "sample_level_files.h"

namespace {

using catalogue_test::CatalogueLevelTest;
namespace icons = catalogue_icons;

// Red, green and blue each within a few steps of the colour's.
bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>(pixel >> shift & 0xFF),
              b = static_cast<int>(colour >> shift & 0xFF);
    if (a - b > 6 || b - a > 6) return false;
  }
  return true;
}

TEST(SampleCatalogueIcons, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, icons::MakeFiles(), icons::MakeBlocks());
}

constexpr std::initializer_list<int> kIconsWatched = {kEventActionCompleted, kEventWorkOrdered,
                                                      kEventAllTasksDone};

class CatalogueIcons : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(icons::kLevel);
  }
  static void Point(int x, int y) {
    UIDispatchMouseMove(0, static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y)
                                                                                << 16);
  }
  template <class T>
  static T* Child(const char* tag, const char* subType) {
    Map::cObject* parent = Tagged(tag);
    return parent ? dynamic_cast<T*>(parent->FindChildBySubType(subType)) : nullptr;
  }
  static Icon::cObjectHintMarker* Arrow() {
    cMap* map = GetMap();
    return map ? dynamic_cast<Icon::cObjectHintMarker*>(map->FindByType("icon", "objectHintMarker"))
               : nullptr;
  }
  // The farm's upgrade ordered and done: its trumpets show.
  void UpgradeTheFarm() {
    auto* trumpets = Child<Icon::cUpgradeTrumpets>("Farm1", "UpgradeTrumpets");
    ASSERT_NE(trumpets, nullptr);
    Click(icons::kFarmX, icons::kFarmY);
    ASSERT_NE(journal.First(kEventWorkOrdered, Tagged("Farm1")->GetId()), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !trumpets->IsHidden(); }, 2000));
  }
  // The level played through: the arrow asked for, the farm upgraded, the
  // mine pointed at and repaired, the level won.
  void PlayThrough() {
    EnterLevel(kIconsWatched);
    WaitUntilReady();
    Click(icons::kSignX, icons::kSignY);
    UpgradeTheFarm();
    Steps(60);
    Point(icons::kMineX, icons::kMineY);
    Steps(30);
    Click(icons::kMineX, icons::kMineY);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventAllTasksDone); }, 2000));
    Steps(40);
  }
};

TEST_F(CatalogueIcons, TheMineShowsItsHintFocusAndBarAndTheFarmItsUpgrade) {
  EnterLevel(kIconsWatched);
  WaitUntilReady();
  auto* hint = Child<Icon::cObjectInfo>("Mine1", "hint");
  auto* focus = Child<Icon::cFocusMarker>("Mine1", "focusMarker");
  auto* bar = Child<Icon::cOperationBar>("Mine1", "bar");
  auto* farmLevel = Child<Icon::cUpgradeLevel>("Farm1", "upgradeLevel");
  auto* barnLevel = Child<Icon::cUpgradeLevel>("Barn1", "upgradeLevel");
  ASSERT_TRUE(hint && focus && bar && farmLevel && barnLevel);
  Icon::cHintInfo* window = hint->HintWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(hint->IsHidden());
  EXPECT_TRUE(focus->IsHidden());
  EXPECT_TRUE(bar->IsHidden());
  // The marks: the farm at its first level, the barn's two free workers.
  EXPECT_FALSE(farmLevel->IsHidden());
  EXPECT_EQ(farmLevel->Level(), 0);
  EXPECT_TRUE(barnLevel->IsForBarn());
  EXPECT_EQ(barnLevel->Level(), 1);

  // Pointed at, the mine is selected: the focus marker shows at once in the
  // look of an object ready for work, the hint after its wait and fade.
  Point(icons::kMineX, icons::kMineY);
  Steps(1);
  EXPECT_FALSE(hint->IsHidden());
  EXPECT_FALSE(focus->IsHidden());
  EXPECT_EQ(focus->State(), 0);
  Steps(25);
  GameRender();  // the window is filled by the info icon's draw
  EXPECT_FALSE(window->IsHidden());
  EXPECT_EQ(window->FindChild("Name")->Text(), u"Old mine");
  EXPECT_EQ(window->FindChild("Status")->Text(), u"Broken");
  UIWnd* food = window->ResourceIcon(kResourceFood, Icon::cHintInfo::kGroupSpend);
  ASSERT_NE(food, nullptr);
  EXPECT_FALSE(food->IsHidden());
  EXPECT_EQ(food->Text(), u"3");  // the repair's food
  // Centred on the hint icon, above it.
  EXPECT_EQ(window->x + window->xs / 2, icons::kMineX);
  EXPECT_LT(window->y, icons::kMineY + icons::kHintDy);

  // The order: the focus marker and the hint go, the bar fills over the
  // repair's time and hides with its end.
  Click(icons::kMineX, icons::kMineY);
  ASSERT_NE(journal.First(kEventWorkOrdered, Tagged("Mine1")->GetId()), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !bar->IsHidden(); }, 600));
  EXPECT_EQ(bar->BarTimer().period, icons::kMineRepairMs);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted); }, 200));
  EXPECT_TRUE(bar->IsHidden());
}

TEST_F(CatalogueIcons, TheSignpostPointsTheArrowAndTheUpgradeBlowsTheTrumpets) {
  EnterLevel(kIconsWatched);
  WaitUntilReady();
  Icon::cObjectHintMarker* arrow = Arrow();
  ASSERT_NE(arrow, nullptr);
  Click(icons::kSignX, icons::kSignY);
  ASSERT_EQ(arrow->Targets().size(), 1u);
  EXPECT_EQ(arrow->Targets()[0].objectId, Tagged("Mine1")->GetId());
  EXPECT_FALSE(arrow->Targets()[0].timer.IsFinished());
  // The arrow's 3000 ms end: its record is gone.
  EXPECT_TRUE(StepUntil([&] { return arrow->Targets().empty(); }, 3000 / 25 + 2));

  auto* farm = dynamic_cast<Map::cBuilding*>(Tagged("Farm1"));
  auto* trumpets = Child<Icon::cUpgradeTrumpets>("Farm1", "UpgradeTrumpets");
  auto* level = Child<Icon::cUpgradeLevel>("Farm1", "upgradeLevel");
  ASSERT_TRUE(farm && trumpets && level);
  UpgradeTheFarm();
  EXPECT_EQ(farm->upgradeLevel, 1);
  EXPECT_EQ(trumpets->MarkCount(), 2);
  EXPECT_TRUE(StepUntil([&] { return level->Level() == 1; }, 10));
  // 300 ms in, 2000 ms shown, 300 ms out.
  EXPECT_TRUE(StepUntil([&] { return trumpets->IsHidden(); }, (2000 + 300 + 300) / 25 + 4));
}

TEST_F(CatalogueIcons, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough(); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 50"), std::string::npos);
  EXPECT_GT(first.size(), 2000u);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

TEST_F(CatalogueIcons, PicturesOfTheArrowTheHintAndTheBar) {
  StartPictures();
  EnterLevel(kIconsWatched);
  WaitUntilReady();
  Click(icons::kSignX, icons::kSignY);
  Steps(20);
  SavePicture("catalogue_icons_arrow.png");
  // The mine stands right of the screen's middle: the arrow stands at its
  // left, mirrored to point at it, yellow.
  bool yellow = false;
  for (int x = icons::kMineX - 140; x < icons::kMineX - 20 && !yellow; ++x) {
    const uint32_t pixel = PixelAt(x, icons::kMineY);
    yellow = ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 170 && (pixel & 0xFF) < 120;
  }
  EXPECT_TRUE(yellow);

  Point(icons::kMineX, icons::kMineY);
  Steps(30);
  SavePicture("catalogue_icons_hint.png");
  // The window stands on the hint icon's point: its wood just above.
  EXPECT_TRUE(
      Near(PixelAt(icons::kMineX - icons::kHintHalfWidth + 10, icons::kMineY + icons::kHintDy - 6),
           icons::kWood))
      << std::hex
      << PixelAt(icons::kMineX - icons::kHintHalfWidth + 10, icons::kMineY + icons::kHintDy - 6);

  Click(icons::kMineX, icons::kMineY);
  auto* bar = Child<Icon::cOperationBar>("Mine1", "bar");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !bar->IsHidden(); }, 600));
  Steps(icons::kMineRepairMs / 25 / 2);
  SavePicture("catalogue_icons_bar.png");
  // Half the fill drawn: green at its left quarter, the frame's dark inside
  // at its right quarter.
  const int barY = icons::kMineY + icons::kBarDy;
  EXPECT_TRUE(Near(PixelAt(icons::kMineX - 12, barY + 2), icons::kBarFill))
      << std::hex << PixelAt(icons::kMineX - 12, barY + 2);
  EXPECT_FALSE(Near(PixelAt(icons::kMineX + 12, barY + 2), icons::kBarFill));
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level38IsWonInEitherTaskOrder) {
  Flags(catalogue_icons::kLevel);
  ExpectWonInEitherOrder(catalogue_icons::Plan());
}

}  // namespace
