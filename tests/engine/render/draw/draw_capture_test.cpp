// The draw capture on the recording device: what a draw shows, read from
// its vertices and the texels they sample (in a frame or outside one, with
// nothing sent to the device), through mirrors, scales, faded colours,
// additive blending and the world matrix; the draws a picture leaves out.
#include "engine/render/draw/draw_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/batch_fixture.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/draw/transform.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprite_fixtures.h"
#include "platform/graphics/graphics_recording.h"

namespace draw_capture_test {
namespace {

using testing_support::MakeAtlas;
using testing_support::MakeSprite;

constexpr uint32_t kClear = 0x00000000u, kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
const DrawState kSprite = DrawState::Init(2, 4, 1, kBlendAlpha);
const DrawState kAdd = DrawState::Init(4, 1, 1, kBlendOneOne);

class DrawCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kBatch));
    atlas_ = MakeAtlas(64, kClear);
    ASSERT_NE(atlas_, nullptr);
  }
  void TearDown() override {
    sprites_.clear();
    render_test::StopGraphics();
  }
  // A w x h sprite, clear but for the pixels `shown` says (x, y).
  CSprite* Sprite(int w, int h, bool (*shown)(int x, int y), uint32_t colour = kRed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, kClear);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (shown(x, y)) pixels[static_cast<size_t>(y) * w + x] = colour;
    sprites_.push_back(MakeSprite(atlas_, pixels, w, h, w, h));
    return sprites_.back().get();
  }
  static CapturedPicture PictureOf(const DrawCapture& capture) {
    return capture.Picture(kPictureOrigins, render_test::kScreenWidth, render_test::kScreenHeight);
  }
  platform::RecordingDevice& Device() {
    return *static_cast<platform::RecordingDevice*>(grDevice());
  }

  CBaseTexture* atlas_ = nullptr;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

// A 16 x 16 frame whose middle 8 x 6 pixels (4..11, 6..11) show.
bool Middle(int x, int y) {
  return x >= 4 && x < 12 && y >= 6 && y < 12;
}
// A ring: its middle is clear.
bool Ring(int x, int y) {
  const int dx = x - 8, dy = y - 8, d = dx * dx + dy * dy;
  return d >= 25 && d < 49;
}
// The right half only.
bool RightHalf(int x, int) {
  return x >= 8;
}

TEST_F(DrawCaptureTest, OutsideAFrameTheShownTexelsGiveThePictureAndNothingReachesTheDevice) {
  CSprite* sprite = Sprite(16, 16, Middle);
  const int callsBefore = Device().counts.drawPrimitive + Device().counts.drawIndexedPrimitive;
  DrawCapture capture;
  ASSERT_TRUE(capture.IsOpen());
  grDrawSpriteRect(kSprite, 100, 200, 16, 16, sprite, 0, 0, 16, 16, kWhite, 0);
  ASSERT_EQ(capture.Draws().size(), 1u);
  EXPECT_EQ(capture.Draws()[0].origin, DrawOrigin::kSprite);
  const CapturedPicture picture = PictureOf(capture);
  EXPECT_EQ(picture.pixels, 8 * 6);
  EXPECT_EQ(picture.left, 104);
  EXPECT_EQ(picture.right, 112);
  EXPECT_EQ(picture.top, 206);
  EXPECT_EQ(picture.bottom, 212);
  EXPECT_EQ(picture.centreX, 107);
  EXPECT_EQ(picture.centreY, 208);
  EXPECT_EQ(Device().counts.drawPrimitive + Device().counts.drawIndexedPrimitive, callsBefore);
  EXPECT_EQ(grBatch().PendingVertices(), 0u);
}

// A sprite mirrored and drawn at twice its size: the shown half lands on the
// left, twice as wide; turned, where the turn takes it.
TEST_F(DrawCaptureTest, MirroredScaledAndTurnedDrawsShowWhereTheirTexelsLand) {
  CSprite* sprite = Sprite(16, 16, RightHalf);
  {
    DrawCapture capture;
    grDrawSpriteRect(kSprite, 300, 100, -32, 32, sprite, 0, 0, 16, 16, kWhite, 0);
    const CapturedPicture picture = PictureOf(capture);
    EXPECT_EQ(picture.left, 300);
    EXPECT_EQ(picture.right, 316);
    EXPECT_EQ(picture.top, 100);
    EXPECT_EQ(picture.bottom, 132);
    EXPECT_EQ(picture.pixels, 16 * 32);
  }
  // Turned a quarter clockwise: the right half lands at the bottom.
  DrawCapture turned;
  const FPoint corners[4] = {{516, 100}, {516, 116}, {500, 116}, {500, 100}};
  const FPoint whole[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
  grDrawSpriteQuad(kSprite, corners, sprite, whole, nullptr, nullptr, 0);
  const CapturedPicture quarter = PictureOf(turned);
  EXPECT_EQ(quarter.left, 500);
  EXPECT_EQ(quarter.right, 516);
  EXPECT_EQ(quarter.top, 108);
  EXPECT_EQ(quarter.bottom, 116);
}

// A picture whose middle is clear gives the shown pixel nearest to it.
TEST_F(DrawCaptureTest, AHollowPictureGivesItsShownPixelNearestTheMiddle) {
  CSprite* sprite = Sprite(16, 16, Ring);
  DrawCapture capture;
  grDrawSpriteRect(kSprite, 0, 0, 16, 16, sprite, 0, 0, 16, 16, kWhite, 0);
  const CapturedPicture picture = PictureOf(capture);
  ASSERT_TRUE(picture.Shown());
  EXPECT_TRUE(Ring(picture.centreX, picture.centreY));
  const int dx = picture.centreX - 8, dy = picture.centreY - 8;
  EXPECT_EQ(dx * dx + dy * dy, 25);
}

// What does not show: a draw faded to nothing, black added, texels of no
// alpha, and what lies off the screen.
TEST_F(DrawCaptureTest, FadedBlackClearAndOffScreenDrawsShowNothing) {
  CSprite* red = Sprite(16, 16, Middle);
  CSprite* black = Sprite(16, 16, Middle, 0xFF000000u);
  CSprite* clear = Sprite(16, 16, [](int, int) { return false; });
  struct Case {
    const char* name;
    DrawState state;
    CSprite* sprite;
    uint32_t colour;
    int x;
  };
  const Case cases[] = {
      {"faded out", kSprite, red, 0x00FFFFFFu, 100},
      {"black added", kAdd, black, kWhite, 100},
      {"clear texels", kSprite, clear, kWhite, 100},
      {"off the screen", kSprite, red, kWhite, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawCapture capture;
    grDrawSpriteRect(c.state, c.x, 100, 16, 16, c.sprite, 0, 0, 16, 16, c.colour, 0);
    EXPECT_EQ(capture.Draws().size(), 1u);
    EXPECT_FALSE(PictureOf(capture).Shown());
  }
  DrawCapture capture;
  grDrawSpriteRect(kAdd, 100, 100, 16, 16, red, 0, 0, 16, 16, kWhite, 0);
  EXPECT_EQ(PictureOf(capture).pixels, 8 * 6) << "red added shows";
}

// Bars and particles are captured but make no picture; the world matrix
// moves what it draws.
TEST_F(DrawCaptureTest, PicturesLeaveOutSolidsAndRawVerticesAndFollowTheWorldMatrix) {
  CSprite* sprite = Sprite(16, 16, Middle);
  {
    DrawCapture capture;
    grFillRect(0, 0, 50, 50, kWhite);
    const sVertexXYZDST2 quad[4] = {{600, 600, 0, kWhite, 0, 0, 0, 0, 0},
                                    {610, 600, 0, kWhite, 0, 1, 0, 0, 0},
                                    {600, 610, 0, kWhite, 0, 0, 1, 0, 0},
                                    {610, 610, 0, kWhite, 0, 1, 1, 0, 0}};
    grDrawRawVertices(quad, 4, PrimKind::QuadList, 1, kSprite, nullptr, nullptr);
    ASSERT_EQ(capture.Draws().size(), 2u);
    EXPECT_EQ(capture.Draws()[0].origin, DrawOrigin::kSolid);
    EXPECT_EQ(capture.Draws()[1].origin, DrawOrigin::kRaw);
    EXPECT_FALSE(PictureOf(capture).Shown());
    EXPECT_EQ(capture.Picture(OriginBit(DrawOrigin::kSolid), 1024, 768).pixels, 50 * 50);
  }
  DrawCapture capture;
  ASSERT_TRUE(grPushTransform());
  platform::Matrix4 shift = platform::Matrix4::Identity();
  shift.m[3][0] = 40;
  shift.m[3][1] = 30;
  grSetTransform(shift);
  grDrawSpriteRect(kSprite, 100, 200, 16, 16, sprite, 0, 0, 16, 16, kWhite, 0);
  ASSERT_TRUE(grPopTransform());
  const CapturedPicture picture = PictureOf(capture);
  EXPECT_EQ(picture.left, 144);
  EXPECT_EQ(picture.top, 236);
}

// Flat quads of raw vertices over [x, x + w) x [y, y + h), of one colour,
// in one draw.
void RawQuad(int x, int y, int w, int h, uint32_t colour, const DrawState& state,
             uint32_t quads = 1) {
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  std::vector<sVertexXYZDST2> vertices;
  for (uint32_t i = 0; i < quads; ++i)
    vertices.insert(vertices.end(), {{fx, fy, 0, colour, 0, 0, 0, 0, 0},
                                     {fx + fw, fy, 0, colour, 0, 1, 0, 0, 0},
                                     {fx, fy + fh, 0, colour, 0, 0, 1, 0, 0},
                                     {fx + fw, fy + fh, 0, colour, 0, 1, 1, 0, 0}});
  grDrawRawVertices(vertices.data(), quads * 4, PrimKind::QuadList, quads, state, nullptr, nullptr);
}

// What of a picture shows under the draws after it: a thin haze and added
// light leave it seen; an opaque picture, a dark cloud, two half-clear puffs
// over each other hide it; a cloud over half of it hides that half and
// names itself; a draw before it, one left out, or one clipped away hides
// nothing. The draws tell their owners.
TEST_F(DrawCaptureTest, ASightTellsWhatOfAPictureShowsUnderWhatIsDrawnAfterIt) {
  CSprite* red = Sprite(16, 16, Middle);
  CSprite* white = Sprite(
      16, 16, [](int, int) { return true; }, kWhite);
  const int owner = 0;
  struct Case {
    const char* name;
    void (*over)(CSprite* white);
    int32_t seen;
  };
  const Case cases[] = {
      {"nothing", [](CSprite*) {}, 48},
      {"a haze", [](CSprite*) { RawQuad(100, 100, 16, 16, 0x40000000u, kSprite); }, 48},
      {"added light", [](CSprite*) { RawQuad(100, 100, 16, 16, kWhite, kAdd); }, 48},
      {"an opaque picture",
       [](CSprite* w) { grDrawSpriteRect(kSprite, 100, 100, 16, 16, w, 0, 0, 16, 16, kWhite, 0); },
       0},
      {"a dark cloud", [](CSprite*) { RawQuad(100, 100, 16, 16, 0xC0101010u, kSprite); }, 0},
      {"two puffs",
       [](CSprite*) {
         RawQuad(100, 100, 16, 16, 0x80101010u, kSprite);
         RawQuad(100, 100, 16, 16, 0x80101010u, kSprite);
       },
       0},
      {"two puffs of one draw",
       [](CSprite*) { RawQuad(100, 100, 16, 16, 0x80101010u, kSprite, 2); }, 0},
      {"a cloud over its right half",
       [](CSprite*) { RawQuad(108, 100, 8, 16, 0xFF101010u, kSprite); }, 24},
      {"a cloud clipped away",
       [](CSprite*) {
         grSetClipRect(0, 0, 50, 50);
         RawQuad(100, 100, 16, 16, 0xFF101010u, kSprite);
         grSetClipRect(0, 0, render_test::kScreenWidth, render_test::kScreenHeight);
       },
       48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawCapture capture;
    RawQuad(100, 100, 16, 16, 0xFF101010u, kSprite);  // under it: hides nothing
    {
      const DrawCapture::OwnerScope scope({&owner, DrawOwnerKind::kMapObject});
      grDrawSpriteRect(kSprite, 100, 100, 16, 16, red, 0, 0, 16, 16, kWhite, 0);
    }
    c.over(white);
    capture.Close();
    EXPECT_FALSE(DrawCapture::Capturing());
    ASSERT_GE(capture.Draws().size(), 2u);
    EXPECT_EQ(capture.Draws()[1].owner, (DrawOwner{&owner, DrawOwnerKind::kMapObject}));
    EXPECT_EQ(capture.Draws()[0].owner, DrawOwner{});
    const CapturedSight sight =
        capture.Sight([&](size_t, const CapturedDraw& draw) { return draw.owner.who == &owner; },
                      [](size_t, const CapturedDraw&) { return true; }, render_test::kScreenWidth,
                      render_test::kScreenHeight);
    EXPECT_EQ(sight.picture.pixels, 48);
    EXPECT_EQ(sight.seen, c.seen);
    if (c.seen == 24) {
      EXPECT_EQ(sight.seenLeft, 104);
      EXPECT_EQ(sight.seenRight, 108);
      EXPECT_EQ(sight.At(106, 108), CapturedSight::kSeen);
      EXPECT_EQ(sight.At(109, 108), CapturedSight::kHidden);
      EXPECT_EQ(sight.HiddenBy(109, 108), 2);
    }
    // Left out, the draws over it hide nothing.
    const CapturedSight unhidden =
        capture.Sight([&](size_t, const CapturedDraw& draw) { return draw.owner.who == &owner; },
                      [](size_t, const CapturedDraw&) { return false; }, render_test::kScreenWidth,
                      render_test::kScreenHeight);
    EXPECT_EQ(unhidden.seen, 48);
  }
}

// The draws composed: the red middle over clear, its colour and alpha.
TEST_F(DrawCaptureTest, ComposedDrawsGiveThePictureTheyMake) {
  CSprite* red = Sprite(16, 16, Middle);
  DrawCapture capture;
  grDrawSpriteRect(kSprite, 100, 100, 16, 16, red, 0, 0, 16, 16, 0x80FFFFFFu, 0);
  const std::vector<uint32_t> pixels =
      capture.Compose([](size_t, const CapturedDraw&) { return true; }, 100, 100, 16, 16);
  ASSERT_EQ(pixels.size(), 256u);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[8 * 16 + 8], 0x80FF0000u);
}

// Inside a frame a capture takes the draws from the batch; a second capture
// opened meanwhile takes nothing.
TEST_F(DrawCaptureTest, InAFrameTheCaptureTakesTheDrawsAndOnlyOneIsOpen) {
  CSprite* sprite = Sprite(16, 16, Middle);
  ASSERT_TRUE(grBeginFrame());
  grDrawSpriteRect(kSprite, 0, 0, 16, 16, sprite, 0, 0, 16, 16, kWhite, 0);
  const uint32_t pending = grBatch().PendingVertices();
  EXPECT_EQ(pending, 4u);
  {
    DrawCapture capture;
    DrawCapture second;
    EXPECT_TRUE(capture.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    grDrawSpriteRect(kSprite, 200, 0, 16, 16, sprite, 0, 0, 16, 16, kWhite, 0);
    EXPECT_EQ(capture.Draws().size(), 1u);
    EXPECT_TRUE(second.Draws().empty());
    EXPECT_EQ(grBatch().PendingVertices(), pending);
  }
  grDrawSpriteRect(kSprite, 400, 0, 16, 16, sprite, 0, 0, 16, 16, kWhite, 0);
  EXPECT_EQ(grBatch().PendingVertices(), pending + 4);
  grEndFrame(nullptr, nullptr);
  EXPECT_FALSE(DrawCapture::Capturing());
}

}  // namespace
}  // namespace draw_capture_test
