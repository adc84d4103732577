/*
 * Checks the arithmetic that fits a 1024 x 768 logical screen into a window with one common scale
 * and centred bars. ComputeLetterBox turns a client size into a LetterBox, which WindowToLogical
 * uses to take window points back and LogicalViewport uses to place logical rectangles in the
 * window. ClampViewport then trims such a viewport together with the logical rectangle it shows,
 * and ScreenProjection maps logical coordinates to clip space. Integer results are compared
 * exactly, so a change in a rounding rule fails here.
 */
#include "engine/render/graphics/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterBox, ScalesTheLogicalScreenIntoClientAreas) {
  // The smaller of cw / 1024 and ch / 768 is the scale, so the whole logical screen fits, and half
  // of what is left on the other axis becomes the offset. For 1920 x 1080 the ratios are 1.875 and
  // 1.40625; 1024 * 1.40625 = 1440, and (1920 - 1440) / 2 = 240.
  struct Case {
    int32_t cw, ch;
    float scale;
    int32_t offsetX, offsetY;
  } cases[] = {
      {1024, 768, 1.0f, 0, 0},         // same shape: no bars
      {1280, 1024, 1.25f, 0, 32},      // taller: bars above and below
      {1920, 1080, 1.40625f, 240, 0},  // wider: bars left and right
      {800, 600, 0.78125f, 0, 0},
      {1366, 768, 1.0f, 171, 0},
      {1281, 1024, 1281.0f / 1024.0f, 0, 31},  // 63.25 rounds to 63, halved toward zero
      {2048, 1536, 2.0f, 0, 0},
  };
  for (const Case& c : cases) {
    const LetterBox box = ComputeLetterBox(c.cw, c.ch, 1024, 768);
    EXPECT_FLOAT_EQ(box.scaleX, c.scale) << c.cw << "x" << c.ch;
    // Exact equality holds because both axes must carry the same scale value, which keeps the
    // picture undistorted.
    EXPECT_EQ(box.scaleY, box.scaleX);
    EXPECT_EQ(box.offsetX, c.offsetX) << c.cw << "x" << c.ch;
    EXPECT_EQ(box.offsetY, c.offsetY) << c.cw << "x" << c.ch;
    EXPECT_EQ(box.logicalWidth, 1024);
    EXPECT_EQ(box.logicalHeight, 768);
  }
}

TEST(LetterBox, WindowPointsAtBarsAndCorners) {
  const LetterBox wide = ComputeLetterBox(1920, 1080, 1024, 768);
  struct Case {
    ScreenPoint in;
    // Without the clamp, points over a bar give coordinates outside the logical screen, including
    // negative ones.
    bool clamp;
    int32_t x, y;
  } cases[] = {
      {{240, 0}, false, 0, 0},  // the logical screen's top-left corner
      {{1679, 1079}, false, 1023, 767},
      {{1680, 1080}, false, 1024, 768},
      {{100, 500}, false, -100, 356},  // left bar
      {{100, 500}, true, 0, 356},
      {{1900, 10}, true, 1024, 7},  // right bar clamps to the width, not width - 1
      {{0, 0}, true, 0, 0},
      {{1919, 1079}, true, 1024, 767},
  };
  for (const Case& c : cases) {
    // The bar offset comes off first, then the scale divides and the result is rounded: x = 100
    // gives (100 - 240) / 1.40625 = -99.56, so -100, and clamping turns that into 0.
    const ScreenPoint out = WindowToLogical(wide, c.in, c.clamp);
    EXPECT_EQ(out.x, c.x) << c.in.x << "," << c.in.y;
    EXPECT_EQ(out.y, c.y) << c.in.x << "," << c.in.y;
  }
  // Ties go to the even neighbour.
  const LetterBox twice = ComputeLetterBox(2048, 1536, 1024, 768);
  // At scale 2, 5 becomes 2.5 and goes down to 2, while 7 becomes 3.5 and goes up to 4.
  EXPECT_EQ(WindowToLogical(twice, {5, 7}, false).x, 2);
  EXPECT_EQ(WindowToLogical(twice, {5, 7}, false).y, 4);
  const LetterBox tall = ComputeLetterBox(1280, 1024, 1024, 768);
  EXPECT_EQ(WindowToLogical(tall, {0, 32}, false).y, 0);
  EXPECT_EQ(WindowToLogical(tall, {0, 10}, true).y, 0);
  // (1020 - 32) / 1.25 = 790.4 lies in the lower bar and is clamped to the height itself.
  EXPECT_EQ(WindowToLogical(tall, {0, 1020}, true).y, 768);
}

TEST(LetterBox, ViewportOfALogicalRectangle) {
  const LetterBox wide = ComputeLetterBox(1920, 1080, 1024, 768);
  const platform::Viewport all = LogicalViewport(wide, 0, 0, 1024, 768);
  EXPECT_EQ(all.x, 240);
  EXPECT_EQ(all.y, 0);
  EXPECT_EQ(all.width, 1440);
  EXPECT_EQ(all.height, 1080);
  const platform::Viewport part = LogicalViewport(wide, 10, 20, 100, 50);
  EXPECT_EQ(part.x, 254);      // 14.0625 + 240
  EXPECT_EQ(part.y, 28);       // 28.125
  EXPECT_EQ(part.width, 141);  // 140.625
  EXPECT_EQ(part.height, 70);  // 70.3125
}

TEST(LetterBox, BarViewportStaysInsideTheBackBuffer) {
  // The bars' viewport reaches the window's edges; rounding can take it a
  // pixel past them (1920 x 1080: 1366 units of 1.40625 pixels make 1921).
  // Clamped, it shows less of the logical screen at the same place.
  int clamped = 0;
  for (int32_t ch : {600, 720, 768, 800, 900, 1050, 1080, 1200, 1440}) {
    for (int32_t cw = 1025; cw <= 2560; ++cw) {
      const LetterBox box = ComputeLetterBox(cw, ch, 1024, 768);
      // Sizes without side bars are skipped, as the viewport built below reaches out sideways over
      // them.
      if (box.offsetX == 0) continue;
      // The bar's width in logical units: 240 / 1.40625 = 170.67, so 171 units. Rounding up here
      // is one way the viewport can outgrow the window.
      const int32_t side = NearestInt(static_cast<float>(box.offsetX) / box.scaleX);
      const int32_t top = NearestInt(static_cast<float>(box.offsetY) / box.scaleY);
      const platform::Viewport whole =
          LogicalViewport(box, -side, -top, 1024 + 2 * side, 768 + 2 * top);
      const LogicalRect all{static_cast<float>(-side), static_cast<float>(-top),
                            static_cast<float>(1024 + 2 * side), static_cast<float>(768 + 2 * top)};
      platform::Viewport v = whole;
      LogicalRect shown = all;
      ClampViewport(&v, &shown, cw, ch);
      // Counts the sizes where the clamp had work to do.
      clamped += v.width != whole.width || v.height != whole.height;
      ASSERT_GE(v.x, 0) << cw << "x" << ch;
      ASSERT_GE(v.y, 0) << cw << "x" << ch;
      ASSERT_LE(v.x + v.width, cw) << cw << "x" << ch;
      ASSERT_LE(v.y + v.height, ch) << cw << "x" << ch;
      // Logical points keep their pixels: the screen's left and right edges.
      for (float lx : {0.0f, 1024.0f}) {
        // The mapping from logical x to pixels must survive the clamp, so viewport and rectangle
        // have to shrink in the same proportion. Trimming just the viewport would squeeze the
        // picture.
        const float before = whole.x + (lx - all.x) * whole.width / all.width;
        const float after = v.x + (lx - shown.x) * v.width / shown.width;
        ASSERT_NEAR(after, before, 1e-3f) << cw << "x" << ch << " at " << lx;
      }
    }
  }
  // Guards the sweep itself: had no size needed clamping, the checks above would prove nothing
  // about it.
  EXPECT_GT(clamped, 0);
  const LetterBox wide = ComputeLetterBox(1920, 1080, 1024, 768);
  platform::Viewport bars = LogicalViewport(wide, -171, 0, 1024 + 2 * 171, 768);
  // Position and size are rounded separately: x is 240 - 240.47 = -0.47 and becomes 0, while the
  // width of 1920.94 becomes 1921.
  EXPECT_EQ(bars.width, 1921);
  LogicalRect shown{-171.0f, 0.0f, 1366.0f, 768.0f};
  ClampViewport(&bars, &shown, 1920, 1080);
  EXPECT_EQ(bars.x, 0);
  EXPECT_EQ(bars.width, 1920);
  EXPECT_EQ(bars.height, 1080);
  EXPECT_FLOAT_EQ(shown.x, -171.0f);
  // One pixel of 1921 is cut, so the same share of the 1366 units goes, leaving about 1365.29.
  EXPECT_FLOAT_EQ(shown.width, 1366.0f * 1920.0f / 1921.0f);
  EXPECT_FLOAT_EQ(shown.height, 768.0f);
}

TEST(LetterBox, ProjectionPutsWholeCoordinatesOnPixelEdges) {
  const platform::Matrix4 m = ScreenProjection(10, 20, 100, 50);
  auto map = [&](float x, float y) {
    // Points are row vectors, so the translation sits in row 3. Here x scales by 2 / 100 = 0.02
    // and moves by -1.21: 10.5 gives -1 and 110.5 gives 1.
    const float px = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
    const float py = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
    return std::pair<float, float>(px, py);
  };
  // (10.5, 20.5), the centre of the first pixel, is the top-left corner of
  // the clip space; y grows downward.
  EXPECT_FLOAT_EQ(map(10.5f, 20.5f).first, -1.0f);
  EXPECT_FLOAT_EQ(map(10.5f, 20.5f).second, 1.0f);
  EXPECT_FLOAT_EQ(map(110.5f, 70.5f).first, 1.0f);
  EXPECT_FLOAT_EQ(map(110.5f, 70.5f).second, -1.0f);
  EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
}

}  // namespace
