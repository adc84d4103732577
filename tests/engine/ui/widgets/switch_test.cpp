// The switch and the arrow switch: positions from the keys "0" to "9", the
// shown position, cycling by clicks and keys with the press kept or ended,
// the arrows pressed on the switch's behalf, and the arrow switch's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/check_box.h"
#include "engine/ui/widgets/switch_select.h"
#include "widget_fixture.h"

namespace {

using platform::kKeyLeft;
using platform::kKeyMouseLeft;
using platform::kKeyReturn;
using platform::kKeyRight;
using widget_test::At;
using widget_test::WidgetTest;
using Names = std::vector<std::string>;

// A switch at (100, 50) with the positions "off", "on", "auto" ("3" is
// missing, so "4" is never read).
const char* kSwitch =
    "[w]\nx=100\ny=50\nxs=80\n0=off\n1=on\n2=auto\n4=never\n"
    "[off]\nx=5\ny=5\nys=30\n[on]\nxs=40\n[auto]\nname=Auto\n[never]\n";

TEST_F(WidgetTest, SwitchLoadsItsPositionsAndShowsTheLast) {
  auto* w = Load<UISwitchBase>(kSwitch);
  EXPECT_STREQ(w->GetTypeName(), "switch");
  ASSERT_EQ(w->GetChildCount(), 3);
  EXPECT_EQ(w->activeChild, 2);
  const char* names[3] = {"off", "on", "auto"};
  for (int i = 0; i < 3; ++i) {
    const UIWnd* p = w->PeekChild(i);
    EXPECT_EQ(p->GetName(), names[i]);
    EXPECT_EQ(p->state, kWndStateNormal);
    EXPECT_EQ(p->listener, w);
  }
  // Positions count from the switch; a position without a size takes the
  // switch's, and the switch takes the first size it lacks from a position.
  EXPECT_EQ(w->PeekChild(0)->x, 105);
  EXPECT_EQ(w->PeekChild(0)->y, 55);
  EXPECT_EQ(w->PeekChild(0)->xs, 80);
  EXPECT_EQ(w->ys, 30);
  EXPECT_EQ(w->PeekChild(1)->xs, 40);
  EXPECT_EQ(w->PeekChild(1)->ys, 30);
  EXPECT_EQ(w->PeekChild(2)->Text(), u"Auto");
}

TEST_F(WidgetTest, SwitchPositionsNamedAtLengthAreCut) {
  const std::string longName(40, 'p');
  auto* w =
      Load<UISwitchBase>("[w]\n0=" + longName + "\n[" + longName.substr(0, 31) + "]\nname=Cut\n");
  ASSERT_EQ(w->GetChildCount(), 1);
  EXPECT_EQ(w->PeekChild(0)->Text(), u"Cut");
}

// Each case starts with position 2 ("auto") shown and the switch active.
TEST_F(WidgetTest, SwitchCyclesByClicksAndKeys) {
  const int64_t inside = At(110, 60), outside = At(10, 10);
  struct Case {
    const char* what;
    uint32_t key;
    int64_t point;
    int down, up;  // results
    int shown, state;
    Names clicks;
  };
  const Case cases[] = {
      {"Enter", kKeyReturn, 0, 1, 1, 0, kWndStateActive, {"w"}},
      {"click", kKeyMouseLeft, inside, 1, 1, 0, kWndStateActive, {"w"}},
      // The arrow keys keep the press.
      {"Right", kKeyRight, 0, 1, 1, 0, kWndStatePress, {"w"}},
      {"Left", kKeyLeft, 0, 1, 1, 1, kWndStatePress, {"w"}},
      {"other key", platform::kKeySpace, 0, 0, 0, 2, kWndStateActive, {}},
      {"click outside", kKeyMouseLeft, outside, 0, 0, 2, kWndStateActive, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.clicks.clear();
    auto* w = Load<UISwitchBase>(kSwitch);
    w->state = kWndStateActive;
    EXPECT_EQ(w->OnKeyDown(c.key, c.point), c.down);
    if (c.down) {
      EXPECT_EQ(w->state, kWndStatePress);
      EXPECT_EQ(w->ActiveChild()->state, kWndStatePress);
    }
    EXPECT_EQ(w->OnKeyUp(c.key, c.point), c.up);
    EXPECT_EQ(w->activeChild, c.shown);
    EXPECT_EQ(w->state, c.state);
    // The shown position takes the switch's state when pressed or moved to.
    if (c.down) {
      EXPECT_EQ(w->ActiveChild()->state, c.state);
    }
    EXPECT_EQ(screen_.clicks, c.clicks);
    screen_.RemoveChild(w);
  }
}

// The check box's value is its tick: set without a click, toggled by a
// click, which is reported; a box without a ticked position stays empty.
TEST_F(WidgetTest, CheckBoxValueIsItsTick) {
  auto* box =
      Load<UICheckBox>("[w]\nx=10\ny=10\nxs=24\nys=24\n0=empty\n1=ticked\n[empty]\n[ticked]\n");
  EXPECT_EQ(box->GetValue(), 1.0f);  // a switch shows its last position
  for (const float value : {0.0f, 0.49f, std::nanf("")}) {
    box->SetValue(1.0f);
    box->SetValue(value);
    EXPECT_EQ(box->GetValue(), 0.0f) << value;
    EXPECT_EQ(box->activeChild, 0);
  }
  box->SetValue(0.5f);
  EXPECT_EQ(box->GetValue(), 1.0f);
  EXPECT_TRUE(screen_.clicks.empty());
  box->SetValue(0.0f);
  box->state = kWndStateActive;
  ASSERT_EQ(box->OnKeyDown(kKeyMouseLeft, At(20, 20)), 1);
  ASSERT_EQ(box->OnKeyUp(kKeyMouseLeft, At(20, 20)), 1);
  EXPECT_EQ(box->GetValue(), 1.0f);
  EXPECT_EQ(screen_.clicks, Names{"w"});
  ASSERT_EQ(box->OnKeyDown(kKeyReturn, 0), 1);
  ASSERT_EQ(box->OnKeyUp(kKeyReturn, 0), 1);
  EXPECT_EQ(box->GetValue(), 0.0f);
  auto* lone = Load<UICheckBox>("[w]\n0=empty\n[empty]\n");
  lone->SetValue(1.0f);
  EXPECT_EQ(lone->GetValue(), 0.0f);
}

TEST_F(WidgetTest, SwitchReleasedOutsideStaysPressedWithoutAClick) {
  auto* w = Load<UISwitchBase>(kSwitch);
  w->state = kWndStateActive;
  ASSERT_EQ(w->OnKeyDown(kKeyMouseLeft, At(110, 60)), 1);
  EXPECT_EQ(w->OnKeyUp(kKeyMouseLeft, At(10, 10)), 0);
  EXPECT_EQ(w->state, kWndStatePress);
  EXPECT_EQ(w->activeChild, 2);
  EXPECT_TRUE(screen_.clicks.empty());
  // A press held: more key downs do nothing, key-ups still step.
  EXPECT_EQ(w->OnKeyDown(kKeyRight, 0), 0);
  EXPECT_EQ(w->OnKeyUp(kKeyRight, 0), 1);
  EXPECT_EQ(w->OnKeyUp(kKeyRight, 0), 1);
  EXPECT_EQ(w->activeChild, 1);
  EXPECT_EQ(screen_.clicks.size(), 2u);
  UISetEditMode(true);
  EXPECT_EQ(w->OnKeyUp(kKeyRight, 0), 7);
  EXPECT_EQ(w->activeChild, 1);
}

TEST_F(WidgetTest, SwitchUpdatesAndDrawsOnlyTheShownPosition) {
  auto* w = Load<UISwitchBase>(kSwitch);
  EXPECT_EQ(w->Update(40), 0);
  EXPECT_EQ(w->clock, 40);
  EXPECT_EQ(w->PeekChild(2)->clock, 40);
  EXPECT_EQ(w->PeekChild(0)->clock, 0);
  w->SetHidden(true);
  w->Update(40);
  EXPECT_EQ(w->clock, 40);
  w->SetHidden(false);
  ASSERT_TRUE(grBeginFrame());
  EXPECT_EQ(w->Draw(), 0);
  grEndFrame(nullptr, nullptr);
}

TEST_F(WidgetTest, SwitchWithoutPositionsSelectsNothing) {
  auto* w = Load<UISwitchBase>("[w]\nxs=10\nys=10\n");
  EXPECT_EQ(w->GetChildCount(), 0);
  EXPECT_EQ(w->SelectNext(), 1);  // the click is still reported
  EXPECT_EQ(w->activeChild, -1);
  EXPECT_EQ(w->SelectPrevious(), 1);
  EXPECT_EQ(w->activeChild, -1);
  ASSERT_TRUE(grBeginFrame());
  EXPECT_EQ(w->Draw(), 0);
  grEndFrame(nullptr, nullptr);
}

// An arrow switch at (100, 50), 300 x 40, with arrows 40 wide; its font
// (read before the parts) goes to the parts.
const char* kSelect =
    "[w]\nx=100\ny=50\nxs=300\nys=40\n0=a\n1=b\nfont=data/fonts/w\n"
    "[left]\nxs=40\nys=40\n[right]\nx=-2\ny=3\nxs=40\nys=30\n[a]\nx=1\n[b]\n";

TEST_F(WidgetTest, ArrowSwitchPlacesItsPositionsBetweenTheArrows) {
  auto* w = Load<UISwitchSelect>(kSelect);
  EXPECT_STREQ(w->GetTypeName(), "switchselect");
  EXPECT_EQ(w->leftArrow.x, 100);
  EXPECT_EQ(w->rightArrow.x, 358);  // from the right edge
  EXPECT_EQ(w->rightArrow.y, 53);
  EXPECT_EQ(w->leftArrow.GetName(), "left");
  EXPECT_EQ(w->rightArrow.listener, w);
  ASSERT_EQ(w->GetChildCount(), 2);
  EXPECT_EQ(w->activeChild, 1);
  for (int i = 0; i < 2; ++i) {
    const UIWnd* p = w->PeekChild(i);
    EXPECT_EQ(p->xs, 220);
    EXPECT_EQ(p->ys, 40);
    EXPECT_EQ(p->x, 140 + (i == 0 ? 1 : 0));
    EXPECT_EQ(p->y, 50);
    EXPECT_EQ(p->font, w->font);
  }
  w->MoveBy(10, 20);
  EXPECT_EQ(w->leftArrow.x, 110);
  EXPECT_EQ(w->rightArrow.y, 73);
  EXPECT_EQ(w->PeekChild(1)->x, 150);
  EXPECT_EQ(w->x, 110);
}

TEST_F(WidgetTest, ArrowSwitchPressesItsArrowsOnItsBehalf) {
  struct Case {
    const char* what;
    uint32_t key;
    int64_t point;
    UIWndSprite UISwitchSelect::*arrow;
    int shown;
    Names clicks;
  };
  const Case cases[] = {
      {"Right", kKeyRight, 0, &UISwitchSelect::rightArrow, 0, {"right", "w"}},
      {"Left", kKeyLeft, 0, &UISwitchSelect::leftArrow, 0, {"left", "w"}},
      {"click on the right arrow",
       kKeyMouseLeft,
       At(370, 60),
       &UISwitchSelect::rightArrow,
       0,
       {"right", "w"}},
      {"click on the left arrow",
       kKeyMouseLeft,
       At(110, 60),
       &UISwitchSelect::leftArrow,
       0,
       {"left", "w"}},
      // Between the arrows: a switch's click, no arrow pressed.
      {"click between", kKeyMouseLeft, At(200, 60), nullptr, 0, {"w"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.clicks.clear();
    auto* w = Load<UISwitchSelect>(kSelect);
    w->SetState(kWndStateActive);
    EXPECT_EQ(w->leftArrow.state, kWndStateActive);
    EXPECT_EQ(w->ActiveChild()->state, kWndStateActive);
    EXPECT_EQ(w->OnKeyDown(c.key, c.point), 1);
    EXPECT_EQ(w->state, kWndStatePress);
    if (c.arrow) {
      EXPECT_EQ((w->*c.arrow).state, kWndStatePress);
    }
    EXPECT_EQ(w->OnKeyUp(c.key, c.point), 1);
    if (c.arrow) {
      EXPECT_EQ((w->*c.arrow).state, kWndStateActive);
    }
    EXPECT_EQ(w->activeChild, c.shown);
    EXPECT_EQ(screen_.clicks, c.clicks);
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, ArrowSwitchIgnoresKeysUnlessActiveAndDrawsItsParts) {
  auto* w = Load<UISwitchSelect>(kSelect);
  w->SetState(kWndStateNormal);
  EXPECT_EQ(w->OnKeyDown(kKeyRight, 0), 0);
  EXPECT_EQ(w->OnKeyUp(kKeyRight, 0), 0);
  EXPECT_EQ(w->rightArrow.state, kWndStateNormal);
  w->SetColor(0x80FFFFFF);
  ASSERT_TRUE(grBeginFrame());
  EXPECT_EQ(w->Draw(), 0);
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(w->leftArrow.colour, 0x80FFFFFFu);
}

}  // namespace
