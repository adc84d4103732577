// The scroll window: value and offset, drags, flicks that glide and slow
// releases that stop dead, the spring back into bounds, wheel notches, the
// keep-in-bounds clamp, appearing, clipping; and the hover container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animated_fixture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/animated/scroll_wnd.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace {

using Core::UIScrollWnd;
using Core::UIWndWithMouseTest;
using ui_test::AddLogChild;
using ui_test::LogWnd;
using widget_test::At;

class ScrollWindow : public animated_test::AnimatedTest {
 protected:
  // A vertical window (0, 0, 200, 300) over 1000 pixels of content, with a
  // child at (10, 10, 50, 20).
  UIScrollWnd* MakeScroll(const std::string& keys = "") {
    auto* scroll = Load<UIScrollWnd>("[w]\nx=0\ny=0\nxs=200\nys=300\npadYS=1000\n" + keys);
    child_ = AddLogChild(scroll, "item", 10, 10, 50, 20);
    // The pointer over empty space: no child is active.
    scroll->OnMouseMove(0, At(150, 250));
    return scroll;
  }
  // Steps of 25 ms for `ms` milliseconds.
  static void Run(UIScrollWnd* scroll, int ms) {
    for (int t = 0; t < ms; t += 25) scroll->Update(25);
  }
  LogWnd* child_ = nullptr;
};

TEST_F(ScrollWindow, ValueRunsFromTheStartOfTheContentToItsEnd) {
  UIScrollWnd* scroll = MakeScroll();
  EXPECT_EQ(scroll->horizontal, 0);
  EXPECT_FLOAT_EQ(scroll->GetValue(), 1.0f);
  struct Case {
    float value;
    int offset;
  };
  for (const Case c :
       {Case{0.5f, -350}, Case{0.005f, -700}, Case{0.0f, -700}, Case{1.0f, 0}, Case{0.25f, -525}}) {
    SCOPED_TRACE(c.value);
    scroll->SetValue(c.value);
    EXPECT_EQ(scroll->offsetY, c.offset);
    EXPECT_EQ(child_->y, 10 + c.offset);
    EXPECT_EQ(child_->x, 10);
    EXPECT_NEAR(scroll->GetValue(), c.offset / 700.0f + 1.0f, 1e-5f);
  }
  // Every movement is told to the listener.
  EXPECT_EQ(screen_.clicks.size(), 5u);
  EXPECT_EQ(screen_.clicks.back(), "w");
  // Standing still within its bounds tells nobody anything.
  Run(scroll, 100);
  EXPECT_EQ(screen_.clicks.size(), 5u);
  // Content no longer than the window goes back to its start whatever the
  // value, and reads as standing there.
  scroll->SetContentSize(0, 300);
  scroll->SetValue(0.3f);
  EXPECT_EQ(scroll->offsetY, 0);
  EXPECT_FLOAT_EQ(scroll->GetValue(), 1.0f);
  // Shorter content, also dragged along, reads as standing at its start.
  scroll->SetContentSize(0, 100);
  scroll->ScrollBy(0, -50);
  EXPECT_EQ(scroll->offsetY, -50);
  EXPECT_FLOAT_EQ(scroll->GetValue(), 1.0f);
}

TEST_F(ScrollWindow, HorizontalWindowMovesAlongXOnly) {
  auto* scroll = Load<UIScrollWnd>("[w]\nxs=200\nys=100\npadXS=600\nisHorisontal=1\n");
  LogWnd* item = AddLogChild(scroll, "item", 10, 10, 50, 20);
  scroll->SetValue(0.5f);
  EXPECT_EQ(scroll->offsetX, -200);
  EXPECT_EQ(item->x, -190);
  EXPECT_EQ(item->y, 10);
  scroll->OnMouseWheel(1.0f, 0, 0);
  EXPECT_EQ(scroll->offsetX, -160);
}

TEST_F(ScrollWindow, QuickFlickGlidesAndSlowReleaseStopsDead) {
  UIScrollWnd* scroll = MakeScroll();
  // A 200 ms drag whose last 100 ms move the content 100 pixels up.
  scroll->OnKeyDown(platform::kKeyMouseLeft, At(150, 250));
  ASSERT_TRUE(scroll->IsDragging());
  EXPECT_TRUE(UIIsInputWindow(scroll));
  Run(scroll, 100);
  scroll->OnMouseMove(1, At(150, 240));
  for (int y = 215; y >= 140; y -= 25) {
    Run(scroll, 25);
    scroll->OnMouseMove(1, At(150, y));
  }
  EXPECT_EQ(scroll->offsetY, -110);
  EXPECT_EQ(scroll->travelled, 110);
  scroll->OnKeyUp(platform::kKeyMouseLeft, At(150, 140));
  EXPECT_FALSE(UIIsInputWindow(scroll));
  ASSERT_TRUE(scroll->IsGliding());
  // The mean of the last move (-1 px/ms) and the five samples.
  const float v0 = (-1.0f - 0.1f - 4.0f) / 6.0f;
  EXPECT_NEAR(scroll->vy, v0, 1e-5f);
  // The speed halves in 160 ms, and the content moves on.
  scroll->Update(160);
  EXPECT_NEAR(scroll->vy, v0 / 2.0f, 1e-5f);
  EXPECT_EQ(scroll->offsetY, -110 + RoundToInt(v0 * 160.0f));
  int steps = 0;
  while (scroll->IsGliding() && steps < 400) {
    scroll->Update(25);
    ++steps;
  }
  EXPECT_FALSE(scroll->IsGliding());
  EXPECT_EQ(scroll->vy, 0.0f);
  const int stopped = scroll->offsetY;
  EXPECT_LT(stopped, -110 - 136);
  Run(scroll, 500);
  EXPECT_EQ(scroll->offsetY, stopped);

  // A drag whose last move comes 300 ms after the press stops dead.
  scroll->OnKeyDown(platform::kKeyMouseLeft, At(150, 250));
  Run(scroll, 275);
  scroll->OnMouseMove(1, At(150, 200));
  Run(scroll, 25);
  scroll->OnMouseMove(1, At(150, 150));
  scroll->OnKeyUp(platform::kKeyMouseLeft, At(150, 150));
  EXPECT_FALSE(scroll->IsGliding());
  EXPECT_EQ(scroll->offsetY, stopped - 100);
  Run(scroll, 500);
  EXPECT_EQ(scroll->offsetY, stopped - 100);
}

TEST_F(ScrollWindow, ContentPulledPastItsStartSpringsBackInShrinkingSteps) {
  UIScrollWnd* scroll = MakeScroll();
  scroll->OnKeyDown(platform::kKeyMouseLeft, At(150, 100));
  Run(scroll, 300);
  scroll->OnMouseMove(1, At(150, 220));
  EXPECT_EQ(scroll->offsetY, 120);
  // Out of bounds it no longer follows the pointer, and waits while dragged.
  scroll->OnMouseMove(1, At(150, 260));
  Run(scroll, 100);
  EXPECT_EQ(scroll->offsetY, 120);
  scroll->OnKeyUp(platform::kKeyMouseLeft, At(150, 260));
  std::vector<int> offsets;
  for (int i = 0; i < 200 && scroll->offsetY != 0; ++i) {
    scroll->Update(25);
    offsets.push_back(scroll->offsetY);
  }
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(offsets.front(), 110);  // a twelfth of the way at 25 ms
  EXPECT_EQ(offsets.back(), 0);
  for (size_t i = 1; i < offsets.size(); ++i) EXPECT_LT(offsets[i], offsets[i - 1]) << i;
  EXPECT_EQ(child_->y, 10);
}

TEST_F(ScrollWindow, WheelNotchesMoveFortyPixelsAtOnce) {
  UIScrollWnd* scroll = MakeScroll();
  scroll->OnMouseWheel(-3.0f, 0, At(150, 250));
  EXPECT_EQ(scroll->offsetY, -120);
  EXPECT_FALSE(scroll->IsDragging());
  // The glide its release may start has no speed: it ends at once.
  Run(scroll, 100);
  EXPECT_EQ(scroll->offsetY, -120);
  scroll->OnMouseWheel(0.5f, 0, At(150, 250));
  EXPECT_EQ(scroll->offsetY, -100);
}

TEST_F(ScrollWindow, KeepInBoundsClampsDragsGlidesAndWheels) {
  UIScrollWnd* scroll = MakeScroll("DontMoveOutOfBounds=1\n");
  scroll->OnMouseWheel(3.0f, 0, 0);
  EXPECT_EQ(scroll->offsetY, 0);
  scroll->OnKeyDown(platform::kKeyMouseLeft, At(150, 290));
  for (int y = 240; y >= -860; y -= 100) {
    Run(scroll, 25);
    scroll->OnMouseMove(1, At(150, y));
    EXPECT_GE(scroll->offsetY, -700);
  }
  scroll->OnKeyUp(platform::kKeyMouseLeft, At(150, -860));
  EXPECT_EQ(scroll->offsetY, -700);
  Run(scroll, 2000);
  EXPECT_EQ(scroll->offsetY, -700);
  scroll->OnMouseWheel(-2.0f, 0, 0);
  EXPECT_EQ(scroll->offsetY, -700);
  scroll->OnMouseWheel(2.0f, 0, 0);
  EXPECT_EQ(scroll->offsetY, -620);
}

TEST_F(ScrollWindow, PressOnAnActiveChildGoesToTheChild) {
  UIScrollWnd* scroll = MakeScroll();
  scroll->OnMouseMove(0, At(20, 15));
  ASSERT_EQ(scroll->ActiveChild(), child_);
  ui_test::gLog.clear();
  scroll->OnKeyDown(platform::kKeyMouseLeft, At(20, 15));
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_EQ(ui_test::gLog, std::vector<std::string>{"key item"});
}

TEST_F(ScrollWindow, AppearsAfterItsDelayAndTakesInputOnlyOnceShown) {
  UIScrollWnd* scroll = MakeScroll("beforeAppearPeriod=100\n");
  EXPECT_EQ(scroll->appearPhase, UIScrollWnd::kWaiting);
  ui_test::gLog.clear();
  EXPECT_TRUE(Vertices([&] { scroll->Draw(); }).empty());
  EXPECT_EQ(ui_test::gLog, std::vector<std::string>{});
  EXPECT_EQ(scroll->OnMouseWheel(-1.0f, 0, 0), 0);
  EXPECT_EQ(scroll->offsetY, 0);
  Run(scroll, 100);
  EXPECT_EQ(scroll->appearPhase, UIScrollWnd::kFadingIn);
  Run(scroll, 150);
  EXPECT_EQ(scroll->colour >> 24, 127u);
  EXPECT_EQ(child_->colour >> 24, 127u);
  scroll->OnMouseWheel(-1.0f, 0, 0);
  EXPECT_EQ(scroll->offsetY, 0);
  Run(scroll, 150);
  EXPECT_EQ(scroll->appearPhase, UIScrollWnd::kShown);
  EXPECT_EQ(scroll->colour >> 24, 255u);
  // Start with a delay runs it again and shows a hidden window.
  scroll->SetHidden(true);
  EXPECT_EQ(scroll->Start(50, 0, 0), 0);
  EXPECT_FALSE(scroll->IsHidden());
  EXPECT_EQ(scroll->appearPhase, UIScrollWnd::kWaiting);
  scroll->Start(0, 0, 0);
  EXPECT_EQ(scroll->appearPhase, UIScrollWnd::kShown);
}

TEST_F(ScrollWindow, ChildrenAreClippedToTheWindow) {
  auto* scroll = Load<UIScrollWnd>("[w]\nx=30\ny=40\nxs=200\nys=300\npadYS=1000\n");
  LogWnd* item = AddLogChild(scroll, "item", 30, 40, 50, 20);
  int32_t clip[4] = {};
  item->onDraw = [&] { grGetClipRect(&clip[0], &clip[1], &clip[2], &clip[3]); };
  int32_t before[4] = {}, after[4] = {};
  Vertices([&] {
    grGetClipRect(&before[0], &before[1], &before[2], &before[3]);
    scroll->Draw();
    grGetClipRect(&after[0], &after[1], &after[2], &after[3]);
  });
  EXPECT_EQ(std::vector<int32_t>(clip, clip + 4), (std::vector<int32_t>{30, 40, 230, 340}));
  EXPECT_EQ(std::vector<int32_t>(after, after + 4), std::vector<int32_t>(before, before + 4));
}

TEST_F(ScrollWindow, HoverContainerFollowsThePointerOverItsChildren) {
  auto* box = new UIWndWithMouseTest;
  screen_.AddChild(box);
  LogWnd* a = AddLogChild(box, "a", 0, 0, 50, 50);
  LogWnd* hidden = AddLogChild(box, "hidden", 60, 0, 50, 50);
  LogWnd* b = AddLogChild(box, "b", 60, 0, 50, 50);
  hidden->SetHidden(true);
  box->activeChild = -1;
  box->OnMouseMove(0, At(10, 10));
  EXPECT_EQ(box->ActiveChild(), a);
  EXPECT_EQ(a->state, kWndStateActive);
  box->OnMouseMove(0, At(70, 10));
  EXPECT_EQ(box->ActiveChild(), b);
  EXPECT_EQ(a->state, kWndStateNormal);
  // A pressed child the pointer leaves goes back through active to normal.
  b->state = kWndStatePress;
  b->states.clear();
  ui_test::gLog.clear();
  box->OnMouseMove(0, At(300, 300));
  EXPECT_EQ(box->activeChild, -1);
  EXPECT_EQ(b->states, (std::vector<int>{kWndStateNormal}));
  EXPECT_EQ(b->state, kWndStateNormal);
  EXPECT_EQ(ui_test::gLog, std::vector<std::string>{});
  // The active child gets the move.
  box->OnMouseMove(0, At(10, 10));
  EXPECT_EQ(ui_test::gLog, std::vector<std::string>{"move a"});
}

}  // namespace
