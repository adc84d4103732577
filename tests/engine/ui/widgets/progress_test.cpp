// The bar and the slider: values from the pointer on the body or the track,
// clamping, the arrow keys with their repeat, the drag with its input-list
// capture and the 256 / 0 / 257 value-change codes, and the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widgets/progress.h"
#include "engine/ui/widgets/progress2.h"
#include "widget_fixture.h"

namespace {

using platform::kKeyDown;
using platform::kKeyLeft;
using platform::kKeyMouseLeft;
using platform::kKeyRight;
using platform::kKeyUp;
using platform::kMkLButton;
using widget_test::At;
using widget_test::WidgetTest;

// A bar at (100, 50), 200 x 20, its fill (the body) from x 120, 160 wide.
std::string Bar(const std::string& keys = "") {
  return "[w]\nx=100\ny=50\nxs=200\nys=20\n0=back\n1=fill\n2=mark\n" + keys +
         "\n[back]\n[fill]\nx=20\nxs=160\n[mark]\nxs=4\n";
}

TEST_F(WidgetTest, BarValueFollowsThePointerOnItsBody) {
  struct Case {
    std::string layout;
    int px, py;
    float value;
  };
  const Case cases[] = {
      {Bar(), 160, 60, 0.25f},
      {Bar(), 110, 60, 0.0f},  // left of the body, still on the bar
      {Bar(), 299, 60, 1.0f},
      {Bar("vertical=1"), 110, 65, 0.25f},
      {Bar("vertical=1"), 110, 50, 1.0f},
      // Without parts the bar measures against itself.
      {"[w]\nx=100\ny=50\nxs=200\nys=20\n", 150, 60, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    screen_.clicks.clear();
    auto* w = Load<UIProgress>(c.layout);
    EXPECT_STREQ(w->GetTypeName(), "progress");
    EXPECT_EQ(w->OnKeyDown(kKeyMouseLeft, At(c.px, c.py)), 1);
    EXPECT_FLOAT_EQ(w->GetValue(), c.value);
    EXPECT_EQ(w->state, kWndStatePress);
    EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, BarPressedOutsideIsConsumedAndAZeroSizedBarKeepsItsValue) {
  auto* w = Load<UIProgress>(Bar());
  w->SetValue(0.5f);
  EXPECT_EQ(w->OnKeyDown(kKeyMouseLeft, At(10, 10)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.5f);
  EXPECT_TRUE(screen_.clicks.empty());
  EXPECT_EQ(w->state, kWndStateNormal);
  // A body of no width and a vertical bar of no height measure nothing.
  w->PeekChild(1)->xs = 0;
  EXPECT_EQ(w->OnKeyDown(kKeyMouseLeft, At(150, 60)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.5f);
  w->vertical = 1;
  w->ys = 0;
  w->OnMouseMove(kMkLButton, At(150, 50));
  EXPECT_FLOAT_EQ(w->GetValue(), 0.5f);
  // Ignored or hidden bars take nothing.
  w->state = kWndStateIgnore;
  EXPECT_EQ(w->OnKeyDown(kKeyRight, 0), 0);
  w->state = kWndStateActive;
  w->SetHidden(true);
  EXPECT_EQ(w->OnKeyDown(kKeyRight, 0), 0);
}

TEST_F(WidgetTest, BarValuesAreClamped) {
  UIProgress bar;
  const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.3f, 0.3f}, {7.0f, 1.0f}, {NAN, 0.0f}};
  for (auto [in, out] : cases) {
    bar.SetValue(in);
    EXPECT_FLOAT_EQ(bar.GetValue(), out) << in;
  }
}

// Right pressed at 0.95 at clock 100: 1.0 at once; held for 450 ms (updates
// of 25 ms), two more steps are tried, each clamped and each reported.
TEST_F(WidgetTest, BarArrowKeysStepAndRepeatWhileHeld) {
  auto* w = Load<UIProgress>(Bar());
  w->Update(100);
  w->SetValue(0.95f);
  EXPECT_EQ(w->OnKeyDown(kKeyRight, 0), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 1.0f);
  EXPECT_EQ(w->repeatAnchor, 100);
  for (int t = 0; t < 450; t += 25) w->Update(25);
  EXPECT_FLOAT_EQ(w->GetValue(), 1.0f);
  EXPECT_EQ(screen_.clicks.size(), 3u);
  // Released: the repeat stops, and the key-up moves on like a switch.
  EXPECT_EQ(w->OnKeyUp(kKeyRight, 0), 1);
  EXPECT_EQ(w->repeatAnchor, 0);
  EXPECT_EQ(screen_.clicks.size(), 4u);
  for (int t = 0; t < 450; t += 25) w->Update(25);
  EXPECT_EQ(screen_.clicks.size(), 4u);

  // Left from 0.5 and held 650 ms: 0.4, then 0.3, 0.2, 0.1.
  w->state = kWndStateActive;
  w->SetValue(0.5f);
  w->OnKeyDown(kKeyLeft, 0);
  EXPECT_LT(w->repeatAnchor, 0);
  for (int t = 0; t < 650; t += 25) w->Update(25);
  EXPECT_NEAR(w->GetValue(), 0.1f, 1e-5);
}

TEST_F(WidgetTest, BarKeyPressedBeforeItsClockRunsDoesNotRepeat) {
  auto* w = Load<UIProgress>(Bar());
  w->OnKeyDown(kKeyRight, 0);
  EXPECT_EQ(w->repeatAnchor, 0);
  for (int t = 0; t < 1000; t += 25) w->Update(25);
  EXPECT_NEAR(w->GetValue(), 0.1f, 1e-5);
}

TEST_F(WidgetTest, BarDragFollowsThePointerAndReportsEveryMove) {
  auto* w = Load<UIProgress>(Bar());
  w->OnKeyDown(kKeyMouseLeft, At(120, 60));
  EXPECT_EQ(w->OnMouseMove(kMkLButton, At(200, 60)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.5f);
  EXPECT_EQ(w->OnMouseMove(kMkLButton, At(400, 60)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 1.0f);
  EXPECT_EQ(screen_.clicks.size(), 3u);
  // Other buttons are consumed and change nothing.
  EXPECT_EQ(w->OnMouseMove(kMkLButton | platform::kMkShift, At(120, 60)), 1);
  EXPECT_EQ(w->OnMouseMove(0, At(120, 60)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 1.0f);
  EXPECT_EQ(screen_.clicks.size(), 3u);
  // Unpressed, a held button still reports but the value stays.
  w->state = kWndStateActive;
  EXPECT_EQ(w->OnMouseMove(kMkLButton, At(120, 60)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 1.0f);
  EXPECT_EQ(screen_.clicks.size(), 4u);
}

// A slider whose track (the background, which has a state-1 sprite) runs
// from x 100 to 300 at y 50, 10 high.
std::string Slider(const std::string& keys = "") {
  return "[w]\nx=90\ny=45\nxs=220\nys=20\n0=back\n1=fill\n2=thumb\n" + keys +
         "\n[back]\nx=10\ny=5\nnormal=data/track.png\n[fill]\nnormal=data/track.png\n"
         "[thumb]\nx=-4\ny=-5\nxs=8\nys=20\n";
}

TEST_F(WidgetTest, SliderValueFromThePointOnItsTrack) {
  PutImage("data/track.png", 200, 10);
  struct Case {
    int px, py;
    float value;
  };
  const Case cases[] = {{150, 55, 0.25f}, {50, 55, 0.0f}, {400, 0, 1.0f}, {300, 55, 1.0f}};
  auto* w = Load<UIProgress2>(Slider());
  EXPECT_STREQ(w->GetTypeName(), "switch");
  const TrackRect track = w->GetTrackRect();
  EXPECT_EQ(track.left, 100);
  EXPECT_EQ(track.right, 300);
  EXPECT_EQ(track.top, 50);
  EXPECT_EQ(track.bottom, 60);
  for (const Case& c : cases) {
    w->SetValueFromPoint(c.px, c.py);
    EXPECT_FLOAT_EQ(w->GetValue(), c.value) << c.px;
  }
  w->vertical = true;
  w->SetValueFromPoint(0, 52);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.8f);
  w->SetValueFromPoint(0, 100);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.0f);
  // A track of no length keeps the value.
  w->PeekChild(0)->ys = 0;
  w->SetValueFromPoint(0, 0);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.0f);
  w->SetValue(0.5f);
  w->vertical = false;
  w->PeekChild(0)->xs = 0;
  w->SetValueFromPoint(250, 0);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.5f);
}

TEST_F(WidgetTest, SliderTrackIsTheFirstPartWithANormalSprite) {
  PutImage("data/track.png", 200, 10);
  auto* w = Load<UIProgress2>(
      "[w]\nx=90\ny=45\nxs=220\nys=20\n0=back\n1=fill\n[back]\nactive=data/track.png\n"
      "[fill]\nx=20\nnormal=data/track.png\n");
  EXPECT_EQ(w->GetTrackRect().left, 110);
  screen_.RemoveChild(w);
  w = Load<UIProgress2>("[w]\nx=90\ny=45\nxs=220\nys=20\n");
  EXPECT_EQ(w->GetTrackRect().left, 90);
  EXPECT_EQ(w->GetTrackRect().right, 310);
}

TEST_F(WidgetTest, SliderArrowKeysFollowItsOrientation) {
  PutImage("data/track.png", 200, 10);
  struct Case {
    bool vertical;
    uint32_t key;
    int result;
    float value;
  };
  const Case cases[] = {
      {false, kKeyRight, 1, 0.6f}, {false, kKeyLeft, 1, 0.4f}, {false, kKeyUp, 0, 0.5f},
      {false, kKeyDown, 0, 0.5f},  {true, kKeyUp, 1, 0.6f},    {true, kKeyDown, 1, 0.4f},
      {true, kKeyLeft, 0, 0.5f},   {true, kKeyRight, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << " " << c.key);
    screen_.codes.clear();
    auto* w = Load<UIProgress2>(Slider(c.vertical ? "vertical=1" : ""));
    EXPECT_EQ(w->vertical, c.vertical);
    w->state = kWndStateActive;
    w->SetValue(0.5f);
    EXPECT_EQ(w->OnKeyDown(c.key, 0), c.result);
    EXPECT_FLOAT_EQ(w->GetValue(), c.value);
    EXPECT_EQ(w->OnKeyUp(c.key, 0), 1);
    const std::vector<int> codes = c.result ? std::vector<int>{256, 257} : std::vector<int>{};
    EXPECT_EQ(screen_.codes, codes);
    EXPECT_FALSE(UIIsInputWindow(w));  // keys never capture
    screen_.RemoveChild(w);
  }
}

// Through the dispatch, as the game hands input over: the slider is the
// root's screen's active child.
TEST_F(WidgetTest, SliderDragSendsBeginChangesAndEndAndHoldsTheInput) {
  PutImage("data/track.png", 200, 10);
  UIWnd* root = MakeRoot();
  auto* screen = new widget_test::Listener;
  root->AddChild(screen);
  Put("layout.ini", Slider());
  auto* w = new UIProgress2;
  w->Load("layout.ini", "w");
  screen->AddChild(w);
  w->state = kWndStateActive;

  EXPECT_EQ(UIDispatchKeyDown(kKeyMouseLeft, At(150, 55)), 1);
  EXPECT_TRUE(UIIsInputWindow(w));
  EXPECT_FLOAT_EQ(w->GetValue(), 0.25f);
  // The pointer leaves the slider: the drag still reaches it.
  EXPECT_EQ(UIDispatchMouseMove(kMkLButton, At(250, 300)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.75f);
  EXPECT_EQ(UIDispatchMouseMove(kMkLButton, At(0, 300)), 1);
  EXPECT_FLOAT_EQ(w->GetValue(), 0.0f);
  // Released outside: the end, no click, the input list left.
  EXPECT_EQ(UIDispatchKeyUp(kKeyMouseLeft, At(0, 300)), 1);
  EXPECT_FALSE(UIIsInputWindow(w));
  EXPECT_EQ(screen->codes, (std::vector<int>{256, 0, 0, 257}));
  EXPECT_TRUE(screen->clicks.empty());
  EXPECT_EQ(w->state, kWndStateActive);
  // A press released over the thumb, which reaches past the slider: a click.
  EXPECT_TRUE(w->HitTest(87, 41));
  UIDispatchKeyDown(kKeyMouseLeft, At(150, 55));
  UIDispatchKeyUp(kKeyMouseLeft, At(87, 41));
  EXPECT_EQ(screen->clicks, std::vector<std::string>{"w"});
  // A press outside the slider is consumed without capturing.
  EXPECT_EQ(w->OnKeyDown(kKeyMouseLeft, At(0, 0)), 1);
  EXPECT_FALSE(UIIsInputWindow(w));
  // Destroyed while capturing, it leaves the list.
  w->OnKeyDown(kKeyMouseLeft, At(150, 55));
  EXPECT_TRUE(UIIsInputWindow(w));
  screen->RemoveChild(w);
  EXPECT_EQ(UIInputWindowCount(), 0);
}

TEST_F(WidgetTest, SliderWheelStepsOncePerMessage) {
  PutImage("data/track.png", 200, 10);
  struct Case {
    float start, notches, value;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {0.5f, 1, 0.6f, {256, 257}}, {0.5f, -3, 0.4f, {256, 257}}, {1.0f, 1, 1.0f, {}},
      {0.0f, -1, 0.0f, {}},        {0.95f, 1, 1.0f, {256, 257}}, {0.5f, 0, 0.5f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.notches);
    screen_.codes.clear();
    auto* w = Load<UIProgress2>(Slider());
    w->SetValue(c.start);
    EXPECT_EQ(w->OnMouseWheel(c.notches, 0, 0), 1);
    EXPECT_FLOAT_EQ(w->GetValue(), c.value);
    EXPECT_EQ(screen_.codes, c.codes);
    screen_.RemoveChild(w);
  }
}

TEST_F(WidgetTest, BarsDrawInEveryStateWithAndWithoutParts) {
  PutImage("data/track.png", 200, 10);
  auto* bar = Load<UIProgress>(Bar("vertical=1"));
  Put("layout.ini", Slider());
  auto* slider = new UIProgress2;
  slider->Load("layout.ini", "w");
  screen_.AddChild(slider);
  auto* bare = Make<UIProgress2>(0, 0, 0, 0);
  UISetBoundsMode(true);
  ASSERT_TRUE(grBeginFrame());
  for (int state = 0; state < 6; ++state) {
    for (UIWnd* w : std::initializer_list<UIWnd*>{bar, slider, bare}) {
      w->state = static_cast<uint8_t>(state);
      w->SetValue(state / 5.0f);
      EXPECT_EQ(w->Draw(), 0);
    }
  }
  grEndFrame(nullptr, nullptr);
}

}  // namespace
