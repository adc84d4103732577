// Core widgets as they appear on the OpenGL device: a frame's mirrored
// corners and its alpha without tint, the fade's black, and the icon's
// number at the icon's right edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/ui/core/fade.h"
#include "engine/ui/core/frames.h"
#include "engine/ui/core/icon_with_number.h"
#include "engine/ui/widgets/pixel_fixture.h"
#include "engine/ui/widgets/widget_font.h"

namespace {

using widget_test::Box;
using widget_test::kGreen;
using widget_test::kRed;
using widget_test::WidgetPixels;

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF;

// Each channel within `slack` of the wanted value.
bool Near(uint32_t argb, uint32_t wanted, int slack = 2) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>(argb >> shift & 0xFF),
              b = static_cast<int>(wanted >> shift & 0xFF);
    if (std::abs(a - b) > slack) return false;
  }
  return true;
}

template <class T>
std::unique_ptr<T> LoadWidget(const std::string& layout) {
  testing_support::WriteFile("layout.ini", layout);
  ClearIniCache();
  auto w = std::make_unique<T>();
  w->Load("layout.ini", "w");
  return w;
}

// A frame at (100, 100) of 64 x 48 whose top corner has a red left column.
TEST_F(WidgetPixels, FrameMirrorsItsRightCornersAndFadesWithoutTint) {
  PutImage("data/ct.png", 8, 8, [](int x, int) { return x == 0 ? kRed : kGreen; });
  PutImage("data/cb.png", 8, 8, kGreen);
  PutImage("data/l.png", 8, 4, kBlue);
  PutImage("data/t.png", 4, 8, kBlue);
  PutImage("data/b.png", 4, 8, kBlue);
  PutImage("data/c.png", 4, 4, kWhite);
  auto frame = LoadWidget<Core::UIFrame>(
      "[w]\nx=100\ny=100\nxs=64\nys=48\nleft=data/l.png\ntop=data/t.png\nbottom=data/b.png\n"
      "center=data/c.png\ncornertop=data/ct.png\ncornerbottom=data/cb.png\n");
  Frame([&] { frame->Draw(); });
  EXPECT_EQ(At(100, 100), kRed);
  EXPECT_EQ(At(101, 100), kGreen);
  EXPECT_EQ(At(163, 100), kRed);  // the mirrored corner's red column is outermost
  EXPECT_EQ(At(162, 100), kGreen);
  EXPECT_EQ(At(130, 120), kWhite);
  EXPECT_EQ(Find(kRed), (Box{100, 100, 163, 107}));

  // Half transparent and tinted red: the pieces keep their colours and only
  // fade.
  frame->colour = 0x80FF0000;
  Frame([&] { frame->Draw(); });
  EXPECT_TRUE(Near(At(130, 120), 0xFF808080)) << std::hex << At(130, 120);
  SaveOnFailure("frame");
}

TEST_F(WidgetPixels, FadeCoversItsRectangleWithBlackOfItsAlpha) {
  Core::UIFade fade;
  fade.x = 300;
  fade.y = 300;
  fade.xs = 50;
  fade.ys = 40;
  fade.startAlpha = 0;
  fade.finAlpha = 255;
  fade.StartFade(100, true, true);
  fade.Update(50);  // halfway: alpha 128
  Frame([&] {
    grFillRect(0, 0, 1024, 768, kWhite);
    fade.Draw();
  });
  EXPECT_TRUE(Near(At(300, 300), 0xFF7F7F7F)) << std::hex << At(300, 300);
  EXPECT_TRUE(Near(At(349, 339), 0xFF7F7F7F));
  EXPECT_EQ(At(350, 300), kWhite);
  EXPECT_EQ(At(300, 340), kWhite);
  SaveOnFailure("fade");
}

// An icon at (500, 100) of 40 x 40 with the number "AA" (two red blocks of
// 10 x 20 in the test font).
TEST_F(WidgetPixels, IconNumberEndsAtTheRightEdgeCentredDown) {
  ASSERT_TRUE(widget_test::WriteWidgetFont());
  auto icon = LoadWidget<Core::UIIconWithNumber>(
      "[w]\nx=500\ny=100\nxs=40\nys=40\nr=255\ng=255\nb=255\nfont=data/fonts/w\n");
  ASSERT_NE(icon->font, nullptr);
  icon->SetText(u"AA");
  Frame([&] { icon->Draw(); });
  // Only the number: the sprite window's own text would stand centred.
  EXPECT_EQ(Find(kRed), (Box{520, 110, 539, 129}));
  icon->numberX = 10;
  icon->numberY = -5;
  Frame([&] { icon->Draw(); });
  EXPECT_EQ(Find(kRed), (Box{530, 105, 549, 124}));
  SaveOnFailure("icon_number");
}

}  // namespace
