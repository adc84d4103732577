// The developer edit mode on the widgets: a click only selects, arrows move
// and resize the selected widget, F2 writes its geometry back so that the
// next load puts it where it stands, and the file keeps everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace {

using edit_test::KeyParam;
using widget_test::At;

class EditMode : public edit_test::EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    RegisterEngineWidgets();
    UISetEditMode(true);
  }
  // Key down and up of the key through the screen, as the dispatch does.
  void Press(uint32_t key, int64_t lParam = 0) {
    screen_.OnKeyDown(key, lParam);
    screen_.OnKeyUp(key, lParam);
  }
};

TEST_F(EditMode, ClickOnlySelectsAndNothingIsPressed) {
  auto* button = Make<UIWndSprite>(10, 10, 50, 20, kWndStateNormal);
  auto* other = Make<UIWndSprite>(100, 10, 50, 20, kWndStateNormal);
  screen_.SelectChildAt(At(20, 15));
  ASSERT_EQ(button->state, kWndStateActive);
  Press(platform::kKeyMouseLeft, At(20, 15));
  EXPECT_TRUE(button->IsEditSelected());
  EXPECT_FALSE(other->IsEditSelected());
  EXPECT_EQ(button->state, kWndStateActive);
  EXPECT_TRUE(screen_.clicks.empty());
  // Enter reaches the selected window's edit keys, not its press.
  Press(platform::kKeyReturn);
  EXPECT_TRUE(screen_.clicks.empty());
  // A second click unselects it.
  Press(platform::kKeyMouseLeft, At(20, 15));
  EXPECT_FALSE(button->IsEditSelected());
  // Without the edit mode the same click presses the button.
  UISetEditMode(false);
  Press(platform::kKeyMouseLeft, At(20, 15));
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
}

TEST_F(EditMode, ArrowsMoveByOneOrTenAndAltResizes) {
  auto* button = Make<UIWndSprite>(10, 10, 50, 20);
  ui_test::LogWnd* inner = ui_test::AddLogChild(button, "inner", 12, 12, 5, 5);
  button->flags |= kWndFlagEditSelected;
  struct Step {
    uint32_t key;
    bool shift, alt;
    int x, y, xs, ys;
  };
  const std::vector<Step> steps = {
      {platform::kKeyRight, false, false, 11, 10, 50, 20},
      {platform::kKeyRight, true, false, 21, 10, 50, 20},
      {platform::kKeyUp, true, false, 21, 0, 50, 20},
      {platform::kKeyDown, false, false, 21, 1, 50, 20},
      {platform::kKeyRight, false, true, 21, 1, 51, 20},
      {platform::kKeyDown, true, true, 21, 1, 51, 30},
      {platform::kKeyLeft, false, false, 20, 1, 51, 30},
      {platform::kKeySpace, false, false, 20, 1, 51, 30},
  };
  for (const Step& s : steps) {
    edit_test::gShiftHeld = s.shift;
    screen_.OnKeyUp(s.key, KeyParam(s.alt));
    EXPECT_EQ(button->x, s.x) << s.key;
    EXPECT_EQ(button->y, s.y) << s.key;
    EXPECT_EQ(button->xs, s.xs) << s.key;
    EXPECT_EQ(button->ys, s.ys) << s.key;
  }
  EXPECT_EQ(inner->x, 12);
  EXPECT_EQ(inner->y, 12);
}

TEST_F(EditMode, OnlyTheFirstSelectedWindowInRoutingOrderMoves) {
  auto* first = Make<UIWndSprite>(10, 10, 50, 20);
  auto* last = Make<UIWndSprite>(100, 10, 50, 20);
  first->flags |= kWndFlagEditSelected;
  last->flags |= kWndFlagEditSelected;
  screen_.OnKeyUp(platform::kKeyRight, 0);
  EXPECT_EQ(last->x, 101);
  EXPECT_EQ(first->x, 10);
  last->flags &= static_cast<uint8_t>(~kWndFlagEditSelected);
  screen_.OnKeyUp(platform::kKeyRight, 0);
  EXPECT_EQ(first->x, 11);
}

TEST_F(EditMode, F2WritesTheGeometryAndUnselects) {
  const std::string file =
      "; buttons\n[btn]\ntype=sprite\ny = 7\nx = 5\n; the "
      "size\nxs=50\n\n[plain]\ntype=sprite\nx=1\ny=1\n";
  Put("layout.ini", file);
  UIWnd* btn = LoadChildWindow(&screen_, "layout.ini", "btn", 0);
  UIWnd* plain = LoadChildWindow(&screen_, "layout.ini", "plain", 0);
  ASSERT_NE(btn, nullptr);
  ASSERT_NE(plain, nullptr);
  // F2 on a window that was never selected does nothing.
  screen_.OnKeyUp(platform::kKeyF1 + 1, 0);
  EXPECT_EQ(Disk("layout.ini"), file);
  btn->flags |= kWndFlagEditSelected;
  screen_.OnKeyUp(platform::kKeyRight, 0);
  screen_.OnKeyUp(platform::kKeyRight, KeyParam(true));
  screen_.OnKeyUp(platform::kKeyDown, KeyParam(true));
  screen_.OnKeyUp(platform::kKeyF1 + 1, 0);
  EXPECT_FALSE(btn->IsEditSelected());
  // The comments and the order stay; the size goes only where the file had
  // one (ys was 0: its sprite's size).
  EXPECT_EQ(Disk("layout.ini"),
            "; buttons\n[btn]\ntype=sprite\ny = 7\nx = 6\n; the size\nxs=51\n\n[plain]\n"
            "type=sprite\nx=1\ny=1\n");
}

struct PlacementCase {
  const char* name;
  bool docked;
  int offset;
  std::string keys;
};

TEST_F(EditMode, EditedChildWrittenAndLoadedAgainStandsWhereItWasLeft) {
  const std::vector<PlacementCase> cases = {
      {"as the file says", false, 0, ""},
      {"relative to the parent", false, 1, ""},
      {"docked at the bottom, centred", true, 0, "dockY=1\ncenter_to_center_x=1\n"},
      {"docked at the top", true, 0, "dockY=-1\n"},
      {"docked at the middle", true, 0, ""},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put("panel.ini",
        "[Main]\nx=100\ny=200\nxs=400\nys=300\n[btn]\ntype=sprite\nx=-10\ny=-50\n"
        "xs=60\nys=20\n" +
            c.keys);
    auto load = [&](UIWnd* panel) {
      panel->Load("panel.ini", "Main");
      return c.docked ? LoadChildWindowDocked(panel, "panel.ini", "btn")
                      : LoadChildWindow(panel, "panel.ini", "btn", c.offset);
    };
    auto* panel = new UIWnd;
    screen_.AddChild(panel);
    UIWnd* btn = load(panel);
    ASSERT_NE(btn, nullptr);
    // Moved and widened (which moves a centred dock point), then saved.
    btn->flags |= kWndFlagEditSelected;
    edit_test::gShiftHeld = true;
    screen_.OnKeyUp(platform::kKeyRight, 0);
    screen_.OnKeyUp(platform::kKeyUp, 0);
    screen_.OnKeyUp(platform::kKeyRight, KeyParam(true));
    edit_test::gShiftHeld = false;
    screen_.OnKeyUp(platform::kKeyF1 + 1, 0);
    const int x = btn->x, y = btn->y, xs = btn->xs;
    screen_.RemoveChild(panel);
    ClearIniCache();
    auto* again = new UIWnd;
    screen_.AddChild(again);
    UIWnd* reloaded = load(again);
    EXPECT_EQ(reloaded->x, x);
    EXPECT_EQ(reloaded->y, y);
    EXPECT_EQ(reloaded->xs, xs);
    screen_.RemoveChild(again);
  }
}

}  // namespace
