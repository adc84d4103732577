// Widgets as they appear: the state sprite placed and mirrored, text lines
// cut at "<>", the three-part button's tiled and stretched body, the bars'
// parts cut to the value, and the edit field's blinking caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/widgets/edit_ie.h"
#include "engine/ui/widgets/progress.h"
#include "engine/ui/widgets/progress2.h"
#include "pixel_fixture.h"
#include "widget_font.h"

namespace {

using widget_test::Box;
using widget_test::kGreen;
using widget_test::kRed;
using widget_test::WidgetPixels;

constexpr uint32_t kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

// A window of class T loaded from section "w" of layout.ini.
template <class T>
T* LoadWidget(const std::string& layout) {
  testing_support::WriteFile("layout.ini", layout);
  ClearIniCache();
  auto* w = new T;
  w->Load("layout.ini", "w");
  return w;
}

// A 40 x 20 sprite, red on its left half and green on its right, in a
// window at (100, 50) of 100 x 60.
TEST_F(WidgetPixels, StateSpriteByAlignmentAndFlip) {
  PutImage("data/two.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
  struct Case {
    const char* keys;
    Box red, green;
  };
  const Case cases[] = {
      {"", {100, 50, 119, 69}, {120, 50, 139, 69}},
      {"xalignSpr=0\nyalignSpr=0", {130, 70, 149, 89}, {150, 70, 169, 89}},
      {"xalignSpr=1\nyalignSpr=1", {160, 90, 179, 109}, {180, 90, 199, 109}},
      {"xalignSpr=0\nyalignSpr=0\nnormal_flip_x=1", {150, 70, 169, 89}, {130, 70, 149, 89}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto* w = LoadWidget<UIWndSprite>(
        std::string("[w]\nx=100\ny=50\nxs=100\nys=60\nnormal=data/two.png\n") + c.keys + "\n");
    Frame([&] { w->Draw(); });
    EXPECT_EQ(Find(kRed), c.red);
    EXPECT_EQ(Find(kGreen), c.green);
    delete w;
  }
  SaveOnFailure("sprite_placement");
}

TEST_F(WidgetPixels, TextLinesCutAtTheMarkerStandTwoLineHeightsApart) {
  ASSERT_TRUE(widget_test::WriteWidgetFont());
  auto* w = LoadWidget<UIWndSprite>(
      "[w]\nx=300\ny=200\nxs=100\nys=60\nxalign=-1\nyalign=-1\nname=A<>B\nfont=data/fonts/w\n");
  Frame([&] { w->Draw(); });
  EXPECT_EQ(Find(kRed), (Box{300, 200, 309, 219}));
  EXPECT_EQ(Find(kGreen), (Box{300, 240, 309, 259}));
  // Right-aligned and centred lines end at and centre on the window's edge
  // and middle.
  w->xalign = 1;
  w->yalign = 0;
  Frame([&] { w->Draw(); });
  EXPECT_EQ(Find(kRed), (Box{390, 220, 399, 239}));
  EXPECT_EQ(Find(kGreen), (Box{390, 260, 399, 279}));
  SaveOnFailure("text_lines");
  delete w;
}

// Caps 4 pixels wide (blue) and a body of 16 whose first column is yellow,
// in a button at (100, 300) 60 wide: the body is tiled from x 104 over 52
// pixels, the last piece 4 wide.
TEST_F(WidgetPixels, ThreePartButtonTilesOrStretchesItsBody) {
  PutImage("data/cap.png", 4, 20, kBlue);
  PutImage("data/body.png", 16, 20, [](int x, int) { return x == 0 ? kYellow : kGreen; });
  auto* w = LoadWidget<UIWndButtonIE>(
      "[w]\nx=100\ny=300\nxs=60\nnormal=data/body.png\nleftnormal=data/cap.png\n"
      "rightnormal=data/cap.png\n");
  Frame([&] { w->Draw(); });
  std::vector<uint32_t> row, expected;
  for (int x = 98; x < 162; ++x) {
    row.push_back(At(x, 310));
    const int in = x - 104;
    expected.push_back(x < 100 || x >= 160   ? 0xFF000000u
                       : x < 104 || x >= 156 ? kBlue
                       : in % 16 == 0        ? kYellow
                                             : kGreen);
  }
  EXPECT_EQ(row, expected);
  SaveOnFailure("button_tiled");
  delete w;

  // Only a left cap: the body is stretched from x 104 over the button's
  // whole width.
  w = LoadWidget<UIWndButtonIE>(
      "[w]\nx=100\ny=300\nxs=60\nnormal=data/body.png\nleftnormal=data/cap.png\n");
  Frame([&] { w->Draw(); });
  EXPECT_EQ(Find(kBlue), (Box{100, 300, 103, 319}));
  EXPECT_NE(At(163, 310), 0xFF000000u);
  EXPECT_EQ(At(164, 310), 0xFF000000u);
  SaveOnFailure("button_stretched");
  delete w;
}

// A vertical bar at (500, 100), 20 x 100, at 0.3: the fill (green) takes the
// bottom 30 rows, the background (blue) the top 70, the marker (red) stands
// at the fill's edge.
TEST_F(WidgetPixels, VerticalBarFillsFromTheBottom) {
  PutImage("data/back.png", 20, 100, kBlue);
  PutImage("data/fill.png", 20, 100, kGreen);
  PutImage("data/mark.png", 4, 4, kRed);
  auto* w = LoadWidget<UIProgress>(
      "[w]\nx=500\ny=100\nxs=20\nys=100\nvertical=1\n0=back\n1=fill\n2=mark\n"
      "[back]\nnormal=data/back.png\n[fill]\nnormal=data/fill.png\n"
      "[mark]\nx=-4\nnormal=data/mark.png\n");
  w->SetValue(0.3f);
  Frame([&] { w->Draw(); });
  EXPECT_EQ(Find(kBlue), (Box{500, 100, 519, 169}));
  EXPECT_EQ(Find(kGreen), (Box{500, 170, 519, 199}));
  EXPECT_EQ(Find(kRed), (Box{496, 170, 499, 173}));
  SaveOnFailure("vertical_bar");
  delete w;
}

// A slider on a track from x 100 to 300 at y 500, at 0.25: the fill's first
// 50 columns, the background's from there, the thumb moved by 50.
TEST_F(WidgetPixels, HorizontalSliderCutsItsPartsAtTheValue) {
  PutImage("data/back.png", 200, 10, kBlue);
  PutImage("data/fill.png", 200, 10, kGreen);
  PutImage("data/thumb.png", 8, 16, kRed);
  for (const char* type : {"slider", "bar"}) {
    SCOPED_TRACE(type);
    const std::string layout =
        "[w]\nx=100\ny=500\nxs=200\nys=10\n0=back\n1=fill\n2=thumb\n"
        "[back]\nnormal=data/back.png\n[fill]\nnormal=data/fill.png\n"
        "[thumb]\nx=-4\ny=-3\nnormal=data/thumb.png\n";
    UIWnd* w = type[0] == 's' ? static_cast<UIWnd*>(LoadWidget<UIProgress2>(layout))
                              : LoadWidget<UIProgress>(layout);
    w->SetValue(0.25f);
    Frame([&] { w->Draw(); });
    EXPECT_EQ(Find(kGreen), (Box{100, 500, 145, 509}));
    EXPECT_EQ(Find(kBlue), (Box{154, 500, 299, 509}));
    EXPECT_EQ(Find(kRed), (Box{146, 497, 153, 512}));
    delete w;
  }
  SaveOnFailure("horizontal_slider");
}

// "AB" in a field at (100, 600), 200 x 24, the caret after "A": a yellow bar
// 3 pixels wide over the line's height, shown for 512 ms out of every 1024
// while the field is active.
TEST_F(WidgetPixels, EditCaretBlinksWhileTheFieldIsActive) {
  ASSERT_TRUE(widget_test::WriteWidgetFont());
  auto* w = LoadWidget<UIEditIE>(
      "[w]\nx=100\ny=600\nxs=200\nys=24\nxalign=-1\nname=AB\nfont=data/fonts/w\n"
      "CursorB=0\n");
  w->caret = 1;
  struct Case {
    int state, clock;
    bool shown;
  };
  const Case cases[] = {
      {2, 512, true}, {3, 1000, true}, {2, 0, false}, {2, 1024, false}, {1, 512, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " clock " << c.clock);
    w->state = static_cast<uint8_t>(c.state);
    w->clock = c.clock;
    Frame([&] { w->Draw(); });
    const Box caret = c.shown ? Box{110, 602, 112, 621} : Box{};
    EXPECT_EQ(Find(kYellow), caret);
  }
  SaveOnFailure("edit_caret");
  delete w;
}

}  // namespace
