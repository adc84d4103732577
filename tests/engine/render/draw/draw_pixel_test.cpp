// The draw calls on the OpenGL device under the offscreen video driver, one
// logical unit per pixel: mirrored sprites, seams between pieces, corner
// colours, filled and outlined rectangles and a rotated quad over two pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/batch_fixture.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprite_fixtures.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

using testing_support::MakeAtlas;
using testing_support::MakeSprite;

constexpr uint32_t kBackground = 0xFF000000;

DrawState PointState() {
  DrawState s = DrawState::Init(2, 2, 1, kBlendAlpha);
  s.magFilter0 = s.minFilter0 = 0;
  return s;
}

int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  }
  return worst;
}

class DrawPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartWindowGraphics("draws", render_test::Layers::kBatch));
    ASSERT_TRUE(render_test::WindowIsUnscaled()) << "the window is not 1024 x 768";
  }
  void TearDown() override {
    sprites_.clear();
    render_test::StopGraphics();
  }

  template <typename F>
  void Frame(F&& draw) {
    render_test::DrawFrameAndRead(draw, &pixels_);
  }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * 1024 + x]; }
  void SaveOnFailure(const char* name) {
    if (HasFailure()) testing_support::SavePicture(name, pixels_, 1024, 768);
  }
  CSprite* Keep(std::unique_ptr<CSprite> sprite) {
    sprites_.push_back(std::move(sprite));
    return sprites_.back().get();
  }

  std::vector<uint32_t> pixels_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

// A 3 x 2 image with no symmetry: every pixel its own colour.
const uint32_t kAsymmetric[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

TEST_F(DrawPixels, NegativeWidthAndHeightMirrorInPlace) {
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* s = Keep(MakeSprite(atlas, {kAsymmetric, kAsymmetric + 6}, 3, 2, 3, 2));
  ASSERT_NE(s, nullptr);
  // Each source pixel becomes 8 x 8 screen pixels.
  Frame([&] {
    grDrawSpriteRect(PointState(), 100, 100, 24, 16, s, 0, 0, 3, 2, 0xFFFFFFFF, 0);
    grDrawSpriteRect(PointState(), 200, 100, -24, 16, s, 0, 0, 3, 2, 0xFFFFFFFF, 0);
    grDrawSpriteRect(PointState(), 300, 100, 24, -16, s, 0, 0, 3, 2, 0xFFFFFFFF, 0);
    grDrawSpriteRect(PointState(), 400, 100, -24, -16, s, 0, 0, 3, 2, 0xFFFFFFFF, 0);
    // Unscaled region with a mirrored width: the same source size.
    grDrawSpriteRegion(PointState(), 500, 100, -2, 2, s, 1, 0, 0xFFFFFFFF, 0);
  });
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int col = x / 8, row = y / 8;
      EXPECT_EQ(At(100 + x, 100 + y), kAsymmetric[row * 3 + col]) << x << "," << y;
      EXPECT_EQ(At(200 + x, 100 + y), kAsymmetric[row * 3 + 2 - col]) << x << "," << y;
      EXPECT_EQ(At(300 + x, 100 + y), kAsymmetric[(1 - row) * 3 + col]) << x << "," << y;
      EXPECT_EQ(At(400 + x, 100 + y), kAsymmetric[(1 - row) * 3 + 2 - col]) << x << "," << y;
    }
  }
  // Nothing spills outside the destination.
  EXPECT_EQ(At(99, 100), kBackground);
  EXPECT_EQ(At(124, 100), kBackground);
  EXPECT_EQ(At(199, 100), kBackground);
  EXPECT_EQ(At(224, 115), kBackground);
  EXPECT_EQ(At(300, 116), kBackground);
  EXPECT_EQ(At(500, 100), kAsymmetric[2]);
  EXPECT_EQ(At(501, 100), kAsymmetric[1]);
  EXPECT_EQ(At(501, 101), kAsymmetric[4]);
  EXPECT_EQ(At(502, 100), kBackground);
  SaveOnFailure("mirrored");
}

TEST_F(DrawPixels, TwoPieceSpriteHasNoSeam) {
  // The atlas around the pieces is magenta: a seam would show it or the
  // other piece's edge.
  CBaseTexture* atlas = MakeAtlas(128, 0xFFFF00FF);
  std::vector<uint32_t> image(40 * 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) image[y * 40 + x] = x < 20 ? 0xFF2080C0 : 0xFF40A040;
  }
  CSprite* s = Keep(MakeSprite(atlas, image, 40, 20, 20, 20));
  ASSERT_EQ(s->Frame(0)->size(), 2u);
  const DrawState linear = DrawState::Init(2, 2, 1, kBlendAlpha);
  Frame([&] { grDrawSpriteF(linear, 100.5f, 100.25f, 300.0f, 150.0f, s, 0, 0, 40, 20, ~0u, 0); });
  // Destination 100.5 .. 400.5 wide, the pieces meet at x = 250.5.
  for (int y = 102; y < 249; ++y) {
    for (int x = 102; x < 399; ++x) {
      const uint32_t want = x < 250 ? 0xFF2080C0 : (x > 250 ? 0xFF40A040 : 0);
      if (want == 0) {
        // The pixel the edge crosses holds one of the two colours.
        const uint32_t got = At(x, y);
        EXPECT_TRUE(got == 0xFF2080C0 || got == 0xFF40A040) << x << "," << y << " " << got;
      } else {
        ASSERT_EQ(At(x, y), want) << x << "," << y;
      }
    }
  }
  SaveOnFailure("seam");
}

TEST_F(DrawPixels, CornerColoursOnCornersAndEdges) {
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* white = Keep(testing_support::MakeFlatSprite(atlas, 0xFFFFFFFF, 16, 16));
  // Tinted: texture colour times vertex colour.
  const DrawState tint = DrawState::Init(4, 4, 1, kBlendAlpha);
  struct Case {
    uint32_t c[4];
  };
  const Case cases[] = {
      {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
      {{0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
      {{0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080}},
      {{0xFF204060, 0xFF204060, 0xFFE0C0A0, 0xFFE0C0A0}},
  };
  for (const Case& k : cases) {
    Frame([&] {
      grBlitSprite(tint, 100, 100, 256, 128, white, 0, 0, 16, 16, k.c[0], k.c[1], k.c[2], k.c[3], 0,
                   0, 0, 0, 0);
    });
    struct Probe {
      int x, y;  // pixel, inside the destination
      float fx, fy;
    };
    const Probe probes[] = {{100, 100, 0, 0},    {355, 100, 1, 0},    {355, 227, 1, 1},
                            {100, 227, 0, 1},    {228, 100, 0.5f, 0}, {355, 164, 1, 0.5f},
                            {228, 227, 0.5f, 1}, {100, 164, 0, 0.5f}};
    for (const Probe& p : probes) {
      // Pixel centres lie half a pixel inside the rectangle's edges.
      const float cx = 100.0f + (p.x - 100 + 0.5f), cy = 100.0f + (p.y - 100 + 0.5f);
      const uint32_t want = InterpolateCornerColours(k.c, 100, 100, 256, 128, cx, cy);
      EXPECT_LE(ChannelDistance(At(p.x, p.y), want), 3)
          << std::hex << k.c[0] << " at " << std::dec << p.x << "," << p.y << " got " << std::hex
          << At(p.x, p.y) << " want " << want;
    }
  }
  // Over two pieces the corners between them are interpolated: the top edge
  // stays one straight ramp.
  CBaseTexture* atlas2 = MakeAtlas(128);
  CSprite* wide = Keep(MakeSprite(atlas2, std::vector<uint32_t>(32 * 8, 0xFFFFFFFF), 32, 8, 16, 8));
  ASSERT_EQ(wide->Frame(0)->size(), 2u);
  Frame([&] {
    grBlitSprite(tint, 100, 300, 512, 64, wide, 0, 0, 32, 8, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF,
                 0xFF000000, 0, 0, 0, 0, 0);
  });
  for (int x = 100; x < 612; x += 17) {
    const int want = static_cast<int>(std::lround((x - 100 + 0.5) / 512.0 * 255.0));
    EXPECT_LE(std::abs(int(At(x, 301) & 0xFF) - want), 3) << x;
  }
  SaveOnFailure("corner_colours");
}

TEST_F(DrawPixels, FilledRectanglesOpaqueAndHalfTransparent) {
  Frame([&] {
    grFillRect(100, 100, 200, 150, 0xFF204060);
    grFillRect(150, 120, 250, 180, 0x80FF8000);
    grFillRect(300, 100, 301, 101, 0xFFFFFFFF);  // one pixel
  });
  EXPECT_EQ(At(100, 100), 0xFF204060u);
  EXPECT_EQ(At(149, 149), 0xFF204060u);
  EXPECT_EQ(At(199, 119), 0xFF204060u);
  EXPECT_EQ(At(200, 110), kBackground);
  EXPECT_EQ(At(100, 150), kBackground);
  // Half of the orange over the blue, and over black.
  auto blend = [](uint32_t src, uint32_t dst, int shift) {
    const int a = 0x80;
    return (int(src >> shift & 0xFF) * a + int(dst >> shift & 0xFF) * (255 - a)) / 255;
  };
  for (int shift : {0, 8, 16}) {
    EXPECT_LE(std::abs(int(At(160, 130) >> shift & 0xFF) - blend(0x80FF8000, 0xFF204060, shift)), 2)
        << shift;
    EXPECT_LE(std::abs(int(At(220, 170) >> shift & 0xFF) - blend(0x80FF8000, kBackground, shift)),
              2)
        << shift;
  }
  EXPECT_EQ(At(300, 100), 0xFFFFFFFFu);
  EXPECT_EQ(At(301, 100), kBackground);
  EXPECT_EQ(At(300, 101), kBackground);
  SaveOnFailure("filled");
}

TEST_F(DrawPixels, RectangleOutline) {
  Frame([&] { grDrawRect(100, 100, 140, 120, 0xFFFFFFFF); });
  // Each side lies on one row or column of pixels next to its coordinate;
  // inside and outside stay clear.
  auto lit = [&](int x, int y) { return At(x, y) == 0xFFFFFFFFu; };
  for (int x = 102; x < 139; ++x) {
    EXPECT_TRUE(lit(x, 99) || lit(x, 100)) << "top " << x;
    EXPECT_TRUE(lit(x, 119) || lit(x, 120)) << "bottom " << x;
  }
  for (int y = 102; y < 119; ++y) {
    EXPECT_TRUE(lit(99, y) || lit(100, y)) << "left " << y;
    EXPECT_TRUE(lit(139, y) || lit(140, y)) << "right " << y;
  }
  for (int y = 102; y < 118; ++y) {
    for (int x = 102; x < 138; ++x) ASSERT_EQ(At(x, y), kBackground) << x << "," << y;
  }
  EXPECT_EQ(At(120, 97), kBackground);
  EXPECT_EQ(At(120, 122), kBackground);
  EXPECT_EQ(At(97, 110), kBackground);
  EXPECT_EQ(At(142, 110), kBackground);
  SaveOnFailure("outline");
}

TEST_F(DrawPixels, RotatedQuadAcrossAPieceBoundary) {
  CBaseTexture* atlas = MakeAtlas(128, 0xFFFF00FF);
  std::vector<uint32_t> image(20 * 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) image[y * 20 + x] = x < 10 ? 0xFFE03020 : 0xFF20C040;
  }
  CSprite* s = Keep(MakeSprite(atlas, image, 20, 10, 10, 10));
  ASSERT_EQ(s->Frame(0)->size(), 2u);
  // Source point -> screen: scale 10, turned by 30 degrees about (512, 384).
  const float angle = 30.0f * 3.14159265f / 180.0f;
  const float ca = std::cos(angle), sa = std::sin(angle);
  auto map = [&](float u, float v, float cu, float cv) {
    const float dx = (u - cu) * 10.0f, dy = (v - cv) * 10.0f;
    return FPoint{512.0f + dx * ca - dy * sa, 384.0f + dx * sa + dy * ca};
  };
  const DrawState linear = DrawState::Init(2, 2, 1, kBlendAlpha);
  const uint32_t c[4] = {~0u, ~0u, ~0u, ~0u};
  const uint32_t sp[4] = {0, 0, 0, 0};

  struct Case {
    float u0, v0, u1, v1;  // source box
  };
  // The whole sprite; a box inside it that crosses the boundary (both
  // pieces clipped on three sides); a box around it (each piece clipped on
  // three sides, at the sprite's edges).
  for (const Case& k : {Case{0, 0, 20, 10}, Case{4, 2, 17, 8}, Case{-5, -3, 25, 13}}) {
    const float cu = (k.u0 + k.u1) / 2, cv = (k.v0 + k.v1) / 2;
    const FPoint q[4] = {{k.u0, k.v0}, {k.u1, k.v0}, {k.u1, k.v1}, {k.u0, k.v1}};
    FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = map(q[i].x, q[i].y, cu, cv);
    Frame([&] { grDrawSpriteQuad(linear, p, s, q, c, sp, 0); });
    // What is drawn: the box within the sprite.
    const float u0 = std::max(k.u0, 0.0f), u1 = std::min(k.u1, 20.0f);
    const float v0 = std::max(k.v0, 0.0f), v1 = std::min(k.v1, 10.0f);
    // Inside (away from the edges by half a source pixel): red left of the
    // boundary, green right of it, and exactly one of them on it.
    for (float v = v0 + 0.5f; v <= v1 - 0.5f; v += 0.25f) {
      for (float u = u0 + 0.5f; u <= u1 - 0.5f; u += 0.25f) {
        const FPoint at = map(u, v, cu, cv);
        const uint32_t got = At(static_cast<int>(at.x), static_cast<int>(at.y));
        if (u < 9.8f) {
          ASSERT_EQ(got, 0xFFE03020u) << u << "," << v;
        } else if (u > 10.2f) {
          ASSERT_EQ(got, 0xFF20C040u) << u << "," << v;
        } else {
          ASSERT_TRUE(got == 0xFFE03020u || got == 0xFF20C040u) << u << "," << v << " " << got;
        }
      }
    }
    // Around it nothing is drawn.
    for (float t = 0.5f; t < 1.0f; t += 0.125f) {
      const float mu = u0 + (u1 - u0) * t, mv = v0 + (v1 - v0) * t;
      for (const FPoint& o : {map(u0 - 1.0f, mv, cu, cv), map(u1 + 1.0f, mv, cu, cv),
                              map(mu, v0 - 1.0f, cu, cv), map(mu, v1 + 1.0f, cu, cv)}) {
        EXPECT_EQ(At(static_cast<int>(o.x), static_cast<int>(o.y)), kBackground)
            << k.u0 << ": " << o.x << "," << o.y;
      }
    }
  }
  SaveOnFailure("rotated_quad");
}

// The draw capture, which the checks of what a person sees read, tells the
// pixels the device draws: sprites at whole, quarter and half pixels, scaled
// by whole and broken factors and mirrored, drawn on the device and into a
// capture, cover the same pixels (a pixel whose centre lies on the right or
// bottom edge is left out, as on the device) and show the same texels on
// them. Where a pixel's centre falls on the line between two texels either
// may show, and its colour is not compared.
TEST_F(DrawPixels, TheDrawCaptureShowsThePixelsTheDeviceDraws) {
  CBaseTexture* atlas = MakeAtlas(64);
  // 6 x 4 texels, each of a colour of its own.
  constexpr int kTexelsX = 6, kTexelsY = 4;
  std::vector<uint32_t> texels(kTexelsX * kTexelsY);
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = 0xFF000000u | static_cast<uint32_t>(0x30 + i * 8) << 16 |
                static_cast<uint32_t>(0xF0 - i * 9) << 8 | static_cast<uint32_t>((i * 53) & 0xFF);
  CSprite* s = Keep(MakeSprite(atlas, texels, kTexelsX, kTexelsY, kTexelsX, kTexelsY));
  ASSERT_NE(s, nullptr);
  struct Case {
    float x, y, w, h;  // negative sizes mirror
  };
  constexpr int kCell = 40, kColumns = 20;
  std::vector<Case> cases;
  for (const float offset : {0.0f, 0.25f, 0.5f, 0.75f})
    for (const float scale : {1.0f, 2.0f, 1.5f, -1.0f, -2.5f}) {
      const size_t i = cases.size();
      const float x = static_cast<float>(i % kColumns * kCell + 28);
      const float y = static_cast<float>(i / kColumns * kCell + 28);
      const float offsetY = offset * 2.0f - std::floor(offset * 2.0f);
      cases.push_back({x + offset, y + offsetY, kTexelsX * scale, kTexelsY * -scale / 2.0f});
    }
  const auto draw = [&] {
    for (const Case& c : cases)
      grDrawSpriteF(PointState(), c.x, c.y, c.w, c.h, s, 0, 0, kTexelsX, kTexelsY, 0xFFFFFFFF, 0);
  };
  Frame(draw);
  DrawCapture capture;
  ASSERT_TRUE(capture.IsOpen());
  draw();
  capture.Close();
  // Whether the pixel's centre lies on a line between texels along an axis
  // from `at` over `size`.
  const auto onTexelLine = [](int pixel, float at, float size, int texels) {
    const float t = (static_cast<float>(pixel) + 0.5f - at) / size * static_cast<float>(texels);
    return std::fabs(t - std::round(t)) < 1e-3f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.x) + "," + std::to_string(c.y) + ", " +
                 std::to_string(c.w) + " x " + std::to_string(c.h));
    const int left = static_cast<int>(c.x) - 8, top = static_cast<int>(c.y) - 12;
    const std::vector<uint32_t> captured =
        capture.Compose([](size_t, const CapturedDraw&) { return true; }, left, top, kCell, kCell);
    int covered = 0, coloured = 0;
    std::string first;
    for (int py = 0; py < kCell; ++py)
      for (int px = 0; px < kCell; ++px) {
        const uint32_t seen = captured[static_cast<size_t>(py) * kCell + px];
        const uint32_t got = At(left + px, top + py);
        const bool shownHere = seen >> 24 != 0, drawnHere = got != kBackground;
        const bool differs =
            shownHere != drawnHere ||
            (shownHere && got != seen && !onTexelLine(left + px, c.x, c.w, kTexelsX) &&
             !onTexelLine(top + py, c.y, c.h, kTexelsY));
        if (!differs) continue;
        (shownHere != drawnHere ? covered : coloured) += 1;
        if (first.empty()) {
          char text[96];
          std::snprintf(text, sizeof text, "%d,%d: the device %08X, the capture %08X", left + px,
                        top + py, got, seen);
          first = text;
        }
      }
    EXPECT_EQ(covered, 0) << "pixels covered on one side only; the first " << first;
    EXPECT_EQ(coloured, 0) << "pixels of other texels; the first " << first;
  }
  SaveOnFailure("capture_against_device");
}

}  // namespace

namespace {

// Strips of one state join in one draw, and so do the particle kit's quad
// lists; the picture is the one the draws give one by one (a flush after
// each). Fog-like strips over each other with varying alpha, and additive
// particle quads over each other, so that any bridging triangle that drew a
// pixel, or a change of order, would show.
TEST_F(DrawPixels, JoinedStripsAndQuadListsDrawLikeSeparateDraws) {
  CBaseTexture* atlas = MakeAtlas(64);
  std::vector<uint32_t> texels(16 * 16);
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 997);
  CSprite* fog = Keep(MakeSprite(atlas, texels, 16, 16, 16, 16));
  ASSERT_TRUE(fog);
  std::vector<std::vector<float>> positions, uvs;
  std::vector<std::vector<uint32_t>> colours;
  uint32_t seed = 3;
  auto next = [&seed](uint32_t range) {
    return ((seed = seed * 1664525u + 1013904223u) >> 8) % range;
  };
  for (int r = 0; r < 7; ++r) {
    std::vector<float> p, uv;
    std::vector<uint32_t> c;
    for (int k = 0; k <= 9; ++k) {
      for (int row = 0; row < 2; ++row) {
        const float x = 37.0f * k + 3.5f * r, y = 30.0f * r + 45.0f * row + 0.25f * k;
        p.insert(p.end(), {x, y});
        uv.insert(uv.end(), {x / 400.0f, y / 300.0f});
        c.push_back((next(200) + 30) << 24 | 0x304050);
      }
    }
    positions.push_back(p), uvs.push_back(uv), colours.push_back(c);
  }
  std::vector<std::vector<sVertexXYZDST2>> emitters;
  for (int e = 0; e < 4; ++e) {
    std::vector<sVertexXYZDST2> v;
    for (int q = 0; q < 40; ++q) {
      const float x = 500.0f + static_cast<float>(next(200)),
                  y = 100.0f + static_cast<float>(next(200));
      const float s = 5.0f + static_cast<float>(next(20));
      const uint32_t c = 0x60000000u | (next(0xFFFFFF) & 0xFFFFFF);
      v.push_back({x, y, 0, c, 0, 0, 0, 0, 0});
      v.push_back({x + s, y, 0, c, 0, 1, 0, 0, 0});
      v.push_back({x, y + s, 0, c, 0, 0, 1, 0, 0});
      v.push_back({x + s, y + s, 0, c, 0, 1, 1, 0, 0});
    }
    emitters.push_back(v);
  }
  const DrawState tinted = DrawState::Init(4, 4, 1, kBlendAlpha);
  const DrawState additive = DrawState::Init(4, 4, 1, kBlendAdditive);
  CBaseTexture* particles = fog->Frame(0)->front().texture;
  auto draw = [&](bool apart) {
    for (size_t r = 0; r < positions.size(); ++r) {
      const int32_t n = static_cast<int32_t>(colours[r].size());
      grDrawTriangles(tinted, fog, n, positions[r].data(), colours[r].data(), uvs[r].data(), n - 2,
                      nullptr);
      if (apart) grFlush();
    }
    for (const auto& e : emitters) {
      grDrawRawVertices(e.data(), static_cast<uint32_t>(e.size()), PrimKind::QuadList,
                        static_cast<uint32_t>(e.size() / 4), additive, particles, nullptr);
      if (apart) grFlush();
    }
  };
  std::vector<uint32_t> apart;
  render_test::DrawFrameAndRead([&] { draw(true); }, &apart);
  Frame([&] { draw(false); });
  EXPECT_EQ(grStateCache().LastFrameStats().drawPrimitive, 2);
  size_t differing = 0;
  for (size_t i = 0; i < apart.size(); ++i) differing += apart[i] != pixels_[i];
  EXPECT_EQ(differing, 0u);
  SaveOnFailure("joined_draws.png");
}

}  // namespace
