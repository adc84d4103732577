// Sprites loaded from files and drawn on the OpenGL device under the
// offscreen video driver: an atlas sprite, a sprite with a texture of its
// own, one cut into atlas tiles, a described one and one that stays out of the
// registry draw the same pixels before and after a device reset; part of a
// mirrored piece shows the columns it names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprite_fixture.h"
#include "engine/render/sprites/sprite_registry.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

using sprite_test::Pattern;
using sprite_test::PngKind;
using sprite_test::WritePngFile;

int gSpriteResets = 0;

DrawState PointState() {
  DrawState s = DrawState::Init(2, 2, 1, kBlendAlpha);
  s.magFilter0 = s.minFilter0 = 0;
  return s;
}

class SpritePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    gSpriteResets = 0;
    GraphicsShellHooks shell;
    shell.sendMessage = [](uint32_t message, uintptr_t, intptr_t) {
      if (message == kMessageDeviceReset) ++gSpriteResets;
    };
    ASSERT_TRUE(render_test::StartWindowGraphics("sprites", render_test::Layers::kSprites, shell));
    ASSERT_TRUE(render_test::WindowIsUnscaled()) << "the window is not 1024 x 768";
  }
  void TearDown() override {
    outsider_.reset();
    render_test::StopGraphics();
    EXPECT_EQ(CSprite::LiveSpriteCount(), 0);
    DestroyAllSingletons();
  }

  std::vector<uint32_t> Frame(const std::vector<CSprite*>& sprites) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(grBeginFrame());
    int x = 10;
    for (CSprite* s : sprites) {
      DrawSpriteAt(PointState(), x, 10, s, 0xFFFFFFFF, 0);
      // The described sprite's second frame too.
      DrawSpriteAt(PointState(), x, 600, s, 0xFFFFFFFF, 60);
      x += s->GetWidth() + 4;
    }
    grEndFrame(nullptr, nullptr);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(grDevice()->ReadBackBuffer(&pixels, &w, &h));
    return pixels;
  }

  std::unique_ptr<CBaseSprite> outsider_;
  testing_support::ScopedWorkingFolder work_{"sprite_pixels"};
};

TEST_F(SpritePixels, EveryKindDrawsTheSameAfterADeviceReset) {
  ASSERT_TRUE(WritePngFile("atlas.png", 37, 23, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("regular.png", 32, 16, PngKind::kRgb, Pattern));
  ASSERT_TRUE(WritePngFile("wide.png", 600, 30, PngKind::kRgb, Pattern));
  ASSERT_TRUE(WritePngFile("spark.png", 32, 8, PngKind::kRgba, Pattern));
  ASSERT_TRUE(
      testing_support::WriteFile("spark.xml",
                                 "<sprite name=\"s\" n=\"0\" time=\"50\">\n"
                                 " <f><p a=0 b=0 c=16 d=8 e=0 f=0 g=0 h=16 i=8 j=0 /></f>\n"
                                 " <f><p a=32 b=0 c=-16 d=8 e=0 f=0 g=0 h=0 i=0 j=0 /></f>\n"
                                 "</sprite>\n"));
  std::vector<CSprite*> sprites = {GetSprite("atlas.png"), GetSprite("regular.png"),
                                   GetSprite("wide.png"), GetSprite("spark.png")};
  outsider_ = std::make_unique<CBaseSprite>();
  outsider_->SetNames("atlas.png", nullptr);
  outsider_->Load(0);
  sprites.push_back(outsider_.get());
  for (CSprite* s : sprites) ASSERT_NE(s, nullptr);

  const std::vector<uint32_t> before = Frame(sprites);
  ASSERT_EQ(before.size(), 1024u * 768u);
  // The pixels are the images': spot checks in each sprite.
  auto at = [&](int x, int y) { return before[static_cast<size_t>(y) * 1024 + x]; };
  EXPECT_EQ(at(10 + 5, 10 + 7), Pattern(5, 7));
  EXPECT_EQ(at(10 + 36, 10 + 22), Pattern(36, 22));
  EXPECT_EQ(at(51 + 31, 10 + 15), Pattern(31, 15));
  EXPECT_EQ(at(87 + 509, 10 + 3), Pattern(509, 3));
  EXPECT_EQ(at(87 + 510, 10 + 29), Pattern(510, 29));
  EXPECT_EQ(at(691 + 3, 10 + 2), Pattern(3, 2));
  EXPECT_EQ(at(691 + 0, 600 + 2), Pattern(31, 2));  // the mirrored second frame
  EXPECT_EQ(at(711 + 36, 10 + 22), Pattern(36, 22));

  grDevice()->SimulateStatus(platform::DeviceStatus::NotReset);
  const std::vector<uint32_t> after = Frame(sprites);
  EXPECT_EQ(gSpriteResets, 1);
  ASSERT_EQ(after.size(), before.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  EXPECT_EQ(differing, 0u);
  if (differing) {
    testing_support::SavePicture("sprites_before_reset", before, 1024, 768);
    testing_support::SavePicture("sprites_after_reset", after, 1024, 768);
  }
  for (CSprite* s : sprites) {
    if (s != outsider_.get()) ReleaseSprite(s);
  }
}

TEST_F(SpritePixels, MirroredDescriptionPieceDrawnInPart) {
  // The piece holds image columns 16 to 31 mirrored: frame column x is image
  // column 31 - x. Frame columns 2 to 5 are image columns 29 down to 26,
  // and drawn mirrored again, 26 up to 29.
  ASSERT_TRUE(WritePngFile("mirror.png", 32, 8, PngKind::kRgba, Pattern));
  ASSERT_TRUE(
      testing_support::WriteFile("mirror.xml",
                                 "<sprite name=\"m\" n=\"0\" time=\"0\">\n"
                                 " <f><p a=32 b=0 c=-16 d=8 e=0 f=0 g=0 h=16 i=8 j=0 /></f>\n"
                                 "</sprite>\n"));
  CSprite* s = GetSprite("mirror.png");
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE((*s->Frame(0))[0].mirroredX);
  std::vector<uint32_t> pixels;
  render_test::DrawFrameAndRead(
      [&] {
        grDrawSpriteRegion(PointState(), 100, 100, 4, 8, s, 2, 0, 0xFFFFFFFF, 0);
        grDrawSpriteRect(PointState(), 200, 100, -4, 8, s, 2, 0, 4, 8, 0xFFFFFFFF, 0);
      },
      &pixels);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; };
  for (int y = 0; y < 8; ++y) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(at(100 + i, 100 + y), Pattern(29 - i, y)) << i << "," << y;
      EXPECT_EQ(at(200 + i, 100 + y), Pattern(26 + i, y)) << i << "," << y;
    }
  }
  if (HasFailure()) testing_support::SavePicture("mirrored_part", pixels, 1024, 768);
  ReleaseSprite(s);
}

}  // namespace
