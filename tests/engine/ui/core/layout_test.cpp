// The box and table layouts: where they put the windows a screen adds to
// them, what input they swallow, and that they own none of those windows.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/fonts/font_manager.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/box_layout.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/core/table_layout.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/widget_fixture.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/window/input_codes.h"

namespace {

using Core::UIBoxLayout;
using Core::UITableLayout;
using ui_test::AddLogChild;
using ui_test::LogWnd;
using Points = std::vector<std::pair<int, int>>;

class LayoutTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    RegisterCoreWidgets();
  }
  void TearDown() override {
    for (const char* const* k = kCoreWidgetKeywords; *k; ++k) UnregisterWidgetType(*k);
    WidgetTest::TearDown();
  }

  // A layout of class T made from `keys` by the child loader, under the
  // screen.
  template <class T>
  T* LoadLayout(const std::string& keys) {
    Put("layout.ini", "[lay]\n" + keys + "\n");
    auto* layout = dynamic_cast<T*>(LoadChildWindow(&screen_, "layout.ini", "lay", 0));
    EXPECT_NE(layout, nullptr);
    return layout;
  }
  // `count` windows of the screen, w x h each, at (0, 0), added to the
  // layout in order.
  std::vector<LogWnd*> Arranged(UIWnd* layout, int count, int w = 100, int h = 30) {
    std::vector<LogWnd*> windows;
    for (int i = 0; i < count; ++i) {
      windows.push_back(AddLogChild(&screen_, ("w" + std::to_string(i)).c_str(), 0, 0, w, h));
    }
    for (LogWnd* window : windows) layout->AddChild(window);
    return windows;
  }
  static Points PointsOf(const std::vector<LogWnd*>& windows) {
    Points points;
    for (const LogWnd* w : windows) points.emplace_back(w->x, w->y);
    return points;
  }
};

TEST_F(LayoutTest, LoadedLayoutsReadTheirKeysAndStartVisibleInStateZero) {
  auto* box = LoadLayout<UIBoxLayout>("type=box\nx=5\nstep=-3\norient=1\nlayout=1");
  EXPECT_EQ(box->x, 5);
  EXPECT_EQ(box->step, -3);
  EXPECT_EQ(box->orient, 1);
  EXPECT_EQ(box->layout, 1);
  EXPECT_FALSE(box->IsHidden());
  EXPECT_EQ(box->state, kWndStateIgnore);
  auto* table = LoadLayout<UITableLayout>("type=TABLE\nstepX=50\nstepY=20\nrows=2\nisIgnore=1");
  EXPECT_EQ(std::make_tuple(table->stepX, table->stepY, table->rows, table->layout),
            std::make_tuple(50, 20, 2, 0));
  EXPECT_TRUE(table->IsHidden());
  // Made in code, a layout is hidden and ignored until the file says else.
  UITableLayout made;
  EXPECT_TRUE(made.IsHidden());
  EXPECT_EQ(made.state, kWndStateIgnore);
  EXPECT_EQ(made.layout, 1);
}

TEST_F(LayoutTest, CentredRowOfThreeIsCentredOnTheBox) {
  auto* box = LoadLayout<UIBoxLayout>("type=box\nx=0\ny=40\nxs=500\nys=30\nstep=10");
  const std::vector<LogWnd*> windows = Arranged(box, 3);
  EXPECT_EQ(PointsOf(windows), (Points{{90, 40}, {200, 40}, {310, 40}}));
  // A hidden window takes no room, and keeps its place when shown until the
  // next arrangement.
  windows[1]->SetHidden(true);
  windows[1]->MoveTo(7, 7);
  box->Reset();
  EXPECT_EQ(PointsOf(windows), (Points{{145, 40}, {7, 7}, {255, 40}}));
  windows[1]->SetHidden(false);
  EXPECT_EQ(windows[1]->x, 7);
  box->Reset();
  EXPECT_EQ(windows[1]->x, 200);
}

TEST_F(LayoutTest, BoxFormsAndWhetherTheWindowsChildrenMoveAlong) {
  struct Case {
    const char* keys;
    Points windows, grandchild;
  };
  const Case cases[] = {
      // Centred: positions written straight, the window's child stays.
      {"layout=0\norient=0", {{125, 40}, {225, 40}}, {{3, 4}, {3, 4}}},
      // Packed row and column: moved with MoveBy, the child comes along.
      {"layout=1\norient=0", {{20, 40}, {120, 40}}, {{23, 44}, {123, 44}}},
      {"layout=1\norient=1", {{20, 40}, {20, 70}}, {{23, 44}, {23, 74}}},
      // No centred column, nor any other combination.
      {"layout=0\norient=1", {{0, 0}, {0, 0}}, {{3, 4}, {3, 4}}},
      {"layout=2\norient=0", {{0, 0}, {0, 0}}, {{3, 4}, {3, 4}}},
      {"layout=1\norient=2", {{0, 0}, {0, 0}}, {{3, 4}, {3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* box =
        LoadLayout<UIBoxLayout>(std::string("type=box\nx=20\ny=40\nxs=410\nys=30\n") + c.keys);
    auto* first = AddLogChild(&screen_, "first", 0, 0, 100, 30);
    auto* second = AddLogChild(&screen_, "second", 0, 0, 100, 30);
    auto* inner0 = AddLogChild(first, "inner", 3, 4, 5, 5);
    auto* inner1 = AddLogChild(second, "inner", 3, 4, 5, 5);
    box->AddChild(first);
    box->AddChild(second);
    EXPECT_EQ(PointsOf({first, second}), c.windows);
    EXPECT_EQ(PointsOf({inner0, inner1}), c.grandchild);
    for (UIWnd* w :
         {static_cast<UIWnd*>(box), static_cast<UIWnd*>(first), static_cast<UIWnd*>(second)}) {
      screen_.RemoveChild(w);
    }
  }
}

TEST_F(LayoutTest, TableFillsColumnsByItsLayout) {
  struct Case {
    const char* keys;
    int count;
    int hidden;  // index of a hidden window, or -1
    Points cells;
  };
  const Case cases[] = {
      // Right to left, two to a column: columns begin at x + 100.
      {"layout=2\nrows=2", 5, -1, {{110, 5}, {110, 25}, {60, 5}, {60, 25}, {10, 5}}},
      // The index rule with three rows.
      {"layout=1\nrows=3", 6, -1, {{10, 5}, {10, 25}, {60, 5}, {110, 5}, {110, 25}, {160, 5}}},
      {"layout=0\nrows=1", 3, -1, {{10, 5}, {10, 25}, {10, 45}}},
      {"layout=0\nrows=2", 4, -1, {{10, 5}, {10, 25}, {60, 5}, {60, 25}}},
      // A hidden window keeps its place and the cell goes to the next one,
      // but it still counts in the index.
      {"layout=0\nrows=2", 4, 1, {{10, 5}, {0, 0}, {10, 25}, {10, 45}}},
      // Right to left, a hidden window counts in the columns only.
      {"layout=2\nrows=2", 3, 0, {{0, 0}, {60, 5}, {60, 25}}},
      // No rows, or fewer than one, count as one.
      {"layout=0", 3, -1, {{10, 5}, {10, 25}, {10, 45}}},
      {"layout=2\nrows=-4", 2, -1, {{60, 5}, {10, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* table = LoadLayout<UITableLayout>(
        std::string("type=table\nx=10\ny=5\nstepX=50\nstepY=20\n") + c.keys);
    std::vector<LogWnd*> windows;
    for (int i = 0; i < c.count; ++i) {
      windows.push_back(AddLogChild(&screen_, "cell", 0, 0, 40, 15));
      if (i == c.hidden) windows.back()->SetHidden(true);
    }
    for (LogWnd* w : windows) table->AddChild(w);
    EXPECT_EQ(PointsOf(windows), c.cells);
    while (UIWnd* child = screen_.PeekChild(0)) screen_.RemoveChild(child);
  }
}

TEST_F(LayoutTest, MovingALayoutArrangesAgainButMoveToShiftsEverything) {
  auto* box = LoadLayout<UIBoxLayout>("type=box\nx=20\ny=40\nlayout=1\nstep=5");
  const std::vector<LogWnd*> windows = Arranged(box, 2);
  EXPECT_EQ(PointsOf(windows), (Points{{20, 40}, {125, 40}}));
  // MoveBy moves the box only, then the windows follow its new place.
  windows[0]->MoveTo(500, 500);
  box->MoveBy(10, 1);
  EXPECT_EQ(PointsOf(windows), (Points{{30, 41}, {135, 41}}));
  // MoveTo shifts the box and every window by the delta, arranging nothing.
  windows[0]->MoveTo(500, 500);
  box->MoveTo(40, 41);
  EXPECT_EQ(std::make_pair(int{box->x}, int{box->y}), std::make_pair(40, 41));
  EXPECT_EQ(PointsOf(windows), (Points{{510, 500}, {145, 41}}));
}

TEST_F(LayoutTest, SwallowsKeysAndPointerMovesButPassesCharactersAndWheel) {
  auto* box = LoadLayout<UIBoxLayout>("type=box");
  auto* window = Arranged(box, 1)[0];
  window->keyDownResult = window->keyUpResult = window->charResult = 1;
  window->moveResult = window->wheelResult = 1;
  ui_test::gLog.clear();
  EXPECT_EQ(box->ActiveChild(), window);
  EXPECT_EQ(box->OnKeyDown(platform::kKeyReturn, 0), 0);
  EXPECT_EQ(box->OnKeyUp(platform::kKeyReturn, 0), 0);
  EXPECT_EQ(box->OnMouseMove(0, 0), 0);
  EXPECT_TRUE(ui_test::gLog.empty());
  EXPECT_EQ(box->OnChar('a', 0), 1);
  EXPECT_EQ(box->OnMouseWheel(1.0f, 0, 0), 1);
  EXPECT_EQ(ui_test::gLog, (std::vector<std::string>{"char w0", "wheel w0"}));
  // Neither updated nor drawn through the layout; its clock stands still.
  ui_test::gLog.clear();
  EXPECT_EQ(box->Update(25), 0);
  EXPECT_EQ(box->clock, 0);
  ASSERT_TRUE(grBeginFrame());
  EXPECT_EQ(box->Draw(), 0);
  grEndFrame(nullptr, nullptr);
  EXPECT_TRUE(ui_test::gLog.empty());
}

TEST_F(LayoutTest, ArrangedWindowsKeepTheirFontAndTheirClicksReachTheScreen) {
  auto* box = LoadLayout<UIBoxLayout>("type=box");
  auto* window = AddLogChild(&screen_, "button", 0, 0, 10, 10);
  CGraphFont* own = GetFont("data/fonts/w", nullptr, nullptr);
  ASSERT_NE(own, nullptr);
  ReleaseFont(std::exchange(window->font, own));
  box->font = nullptr;  // the base would hand this to the window
  EXPECT_EQ(box->AddChild(window), window);
  EXPECT_EQ(window->font, own);
  EXPECT_EQ(box->AddChild(nullptr), nullptr);
  // The layout is the window's listener, and passes the click on.
  EXPECT_EQ(window->listener, box);
  window->OnClick(window);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"button"});
}

TEST_F(LayoutTest, LayoutsOwnNoneOfTheWindowsTheyArrange) {
  // Destroying the layout leaves the windows alive and without a listener.
  auto* box = LoadLayout<UIBoxLayout>("type=box");
  std::vector<LogWnd*> windows = Arranged(box, 2);
  screen_.RemoveChild(box);
  EXPECT_EQ(ui_test::gDeleted, 0);
  EXPECT_EQ(windows[0]->listener, nullptr);
  windows[0]->OnClick(windows[0]);  // goes nowhere, and safely
  EXPECT_EQ(screen_.GetChildCount(), 2);

  // A window destroyed by its owner leaves the layout at once, also while
  // its deletion waits for a dispatch to end.
  auto* table = LoadLayout<UITableLayout>("type=table\nrows=1\nstepY=10");
  for (LogWnd* w : windows) table->AddChild(w);
  {
    UIDispatchScope scope;
    screen_.RemoveChild(windows[0]);
    EXPECT_EQ(table->GetChildCount(), 1);
    EXPECT_EQ(table->PeekChild(0), windows[1]);
  }
  EXPECT_EQ(ui_test::gDeleted, 1);
  table->Reset();
  EXPECT_EQ(windows[1]->y, 0);
  // Removing a window from a layout only takes it out of the list.
  table->RemoveChild(windows[1]);
  EXPECT_EQ(table->GetChildCount(), 0);
  EXPECT_EQ(windows[1]->listener, nullptr);
  EXPECT_EQ(ui_test::gDeleted, 1);
  EXPECT_EQ(screen_.FindChild("w1"), windows[1]);

  // A screen destroyed with its layout and windows in any order deletes
  // each window once.
  auto* screen = new UIWnd;
  auto* early = AddLogChild(screen, "early", 0, 0, 5, 5);
  auto* layout = new UIBoxLayout;
  screen->AddChild(layout);
  auto* late = AddLogChild(screen, "late", 0, 0, 5, 5);
  layout->AddChild(early);
  layout->AddChild(late);
  UIDestroyWindow(screen);
  EXPECT_EQ(ui_test::gDeleted, 3);
}

TEST_F(LayoutTest, InBoundsModeTheBoxDrawsItsOutlineAndTheTableNothing) {
  auto* box = LoadLayout<UIBoxLayout>("type=box\nxs=10\nys=10");
  auto* table = LoadLayout<UITableLayout>("type=table\nxs=10\nys=10");
  auto* device = static_cast<platform::RecordingDevice*>(grDevice());
  auto drawsInFrame = [&](UIWnd* w) {
    EXPECT_TRUE(grBeginFrame());
    w->Draw();
    grEndFrame(nullptr, nullptr);
    return device->draws.size();
  };
  const size_t plain = drawsInFrame(box);
  EXPECT_EQ(drawsInFrame(table), plain);
  UISetBoundsMode(true);
  EXPECT_GT(drawsInFrame(box), plain);
  EXPECT_EQ(drawsInFrame(table), plain);
}

}  // namespace
