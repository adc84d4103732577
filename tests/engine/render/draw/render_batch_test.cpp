// The render batch on the recording device: which draws join into one call,
// what makes it flush, the buffer's discard, the states that reach the
// device, the transform stack and the mesh draw's chunks.
#include "engine/render/draw/render_batch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "engine/render/batch_fixture.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/transform.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprite_fixtures.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using platform::PixelFormat;
using platform::PrimitiveKind;
using platform::RecordingDevice;
using platform::RecordingDriver;
using platform::RenderState;
using platform::SamplerState;
using platform::StageState;
using testing_support::MakeAtlas;
using testing_support::MakeFlatSprite;

const DrawState kSprite = DrawState::Init(2, 2, 1, kBlendAlpha);

class RenderBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kBatch));
  }
  void TearDown() override {
    sprites_.clear();
    render_test::StopGraphics();
  }
  RecordingDevice& Device() { return *static_cast<RecordingDevice*>(grDevice()); }
  CSprite* Sprite(CBaseTexture* atlas, int w = 16, int h = 16) {
    sprites_.push_back(MakeFlatSprite(atlas, 0xFFFFFFFF, w, h));
    return sprites_.back().get();
  }
  void Draw(CSprite* sprite, int x, const DrawState& state = kSprite) {
    DrawSpriteAt(state, x, 10, sprite, 0xFFFFFFFF, 0);
  }
  // The draws of one frame, ended (flushed) but not presented away: the
  // recording device keeps the draws of the scene begun last.
  template <typename F>
  std::vector<platform::RecordedDraw> Frame(F&& draw) {
    EXPECT_TRUE(grBeginFrame());
    draw();
    grEndFrame(nullptr, nullptr);
    return Device().draws;
  }

  std::vector<std::unique_ptr<CSprite>> sprites_;
};

TEST_F(RenderBatch, TwoSpritesOnOneAtlasAreOneIndexedDraw) {
  CBaseTexture* atlas = MakeAtlas(256);
  CSprite* a = Sprite(atlas);
  CSprite* b = Sprite(atlas, 20, 8);
  const auto draws = Frame([&] {
    Draw(a, 0);
    Draw(b, 100);
  });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(draws[0].indexed);
  EXPECT_EQ(draws[0].kind, PrimitiveKind::TriangleList);
  EXPECT_EQ(draws[0].count, 4u);
  EXPECT_EQ(draws[0].vertexCount, 8u);
  EXPECT_EQ(draws[0].fvf, 0x2C2u);
  EXPECT_EQ(draws[0].textures[0], atlas->DeviceTexture());
  EXPECT_EQ(Device().counts.setIndices, 1);
  // One quad alone is a strip of two triangles.
  const auto single = Frame([&] { Draw(a, 0); });
  ASSERT_EQ(single.size(), 1u);
  EXPECT_FALSE(single[0].indexed);
  EXPECT_EQ(single[0].kind, PrimitiveKind::TriangleStrip);
  EXPECT_EQ(single[0].count, 2u);
}

TEST_F(RenderBatch, StateTextureKindAndStripsFlush) {
  CBaseTexture* atlas1 = MakeAtlas(64);
  CBaseTexture* atlas2 = MakeAtlas(64);
  CSprite* a = Sprite(atlas1);
  CSprite* b = Sprite(atlas2);
  struct Case {
    const char* name;
    std::function<void()> draw;
    size_t draws;
  };
  const DrawState tinted = DrawState::Init(4, 4, 1, kBlendAlpha);
  DrawState masked = kSprite;
  masked.colorWriteMask = 0x07;  // one field of thirteen
  const Case cases[] = {
      {"same", [&] { Draw(a, 0), Draw(a, 50); }, 1},
      {"state", [&] { Draw(a, 0), Draw(a, 50, tinted); }, 2},
      {"one field", [&] { Draw(a, 0), Draw(a, 50, masked); }, 2},
      {"texture", [&] { Draw(a, 0), Draw(b, 50), Draw(a, 100); }, 3},
      {"kind", [&] { grFillRect(0, 0, 5, 5, 0xFF00FF00), grDrawLine(0, 0, 5, 5, 0xFF00FF00); }, 2},
      {"lines join", [&] { grDrawLine(0, 0, 5, 5, ~0u), grDrawLine(1, 1, 5, 9, ~0u); }, 1},
      {"outline alone", [&] { grDrawRect(0, 0, 5, 5, ~0u), grDrawRect(1, 1, 9, 9, ~0u); }, 2},
      {"fills join", [&] { grFillRect(0, 0, 5, 5, ~0u), grFillRect(9, 9, 20, 20, ~0u); }, 1},
      {"fill alpha", [&] { grFillRect(0, 0, 5, 5, ~0u), grFillRect(9, 9, 20, 20, 0x80FFFFFF); }, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Frame(c.draw).size(), c.draws) << c.name;
  }
  // Outside a frame nothing is drawn or kept.
  Draw(a, 0);
  grFillRect(0, 0, 5, 5, ~0u);
  EXPECT_EQ(grBatch().PendingVertices(), 0u);
}

TEST_F(RenderBatch, TextureMadeWhereADestroyedOneWasIsBound) {
  // Inside a frame an atlas's device texture goes and a new one is made, at
  // the same address: it must be bound (the OpenGL device unbinds a
  // destroyed texture, so taking it for the one bound drew white).
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* a = Sprite(atlas);
  ASSERT_TRUE(grBeginFrame());
  Draw(a, 0);
  grFlush();
  const platform::Texture* freed = atlas->DeviceTexture();
  atlas->ReleaseDeviceObject();
  ASSERT_TRUE(atlas->CreateDeviceObject());
  // Sanitizers keep freed memory from coming back: the case does not arise.
  if (atlas->DeviceTexture() != freed) {
    grEndFrame(nullptr, nullptr);
    GTEST_SKIP() << "the new texture was not made at the freed texture's address";
  }
  const int bound = Device().counts.setTexture;
  Draw(a, 0);
  grFlush();
  EXPECT_EQ(Device().counts.setTexture, bound + 1);
  grEndFrame(nullptr, nullptr);
}

TEST_F(RenderBatch, TheVertexPastTheBufferFlushesAndDiscards) {
  constexpr int kQuads = static_cast<int>(CRenderBatch::kCapacity / 4);
  ASSERT_TRUE(grBeginFrame());
  const int discards = Device().counts.lockDiscard;
  for (int i = 0; i < kQuads; ++i) grFillRect(i, 0, i + 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(Device().draws.size(), 0u);  // the buffer is full, nothing drawn yet
  EXPECT_EQ(grBatch().PendingVertices(), CRenderBatch::kCapacity);
  EXPECT_EQ(Device().counts.lockDiscard, discards + 1);  // the frame's first write
  EXPECT_EQ(Device().counts.lockNoOverwrite, kQuads - 1);
  grFillRect(0, 1, 1, 2, 0xFFFFFFFF);
  ASSERT_EQ(Device().draws.size(), 1u);
  EXPECT_EQ(Device().draws[0].count, 2u * kQuads);
  EXPECT_EQ(Device().draws[0].vertexCount, CRenderBatch::kCapacity);
  EXPECT_EQ(Device().draws[0].baseVertex, 0);
  EXPECT_EQ(Device().counts.lockDiscard, discards + 2);
  EXPECT_EQ(grBatch().PendingVertices(), 4u);
  grEndFrame(nullptr, nullptr);
  ASSERT_EQ(Device().draws.size(), 2u);
  EXPECT_EQ(Device().draws[1].baseVertex, 0);  // after the discard the run starts over
}

TEST_F(RenderBatch, RunsFollowEachOtherInTheBuffer) {
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* a = Sprite(atlas);
  const auto draws = Frame([&] {
    Draw(a, 0);
    Draw(a, 20);
    grFillRect(0, 0, 5, 5, ~0u);
    Draw(a, 40);
  });
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].baseVertex, 0);
  EXPECT_EQ(draws[1].baseVertex, 8);
  EXPECT_EQ(draws[2].baseVertex, 12);
  EXPECT_EQ(Device().counts.lockDiscard, 1);
}

TEST_F(RenderBatch, StateCacheSendsOnlyDifferences) {
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* a = Sprite(atlas);
  ASSERT_TRUE(grBeginFrame());
  Draw(a, 0);
  grFlush();
  // The first draw of a frame applies its whole state over the frame's
  // defaults: what differs from them is sent.
  EXPECT_EQ(Device().StageValue(0, StageState::ColorOp), 2u);
  EXPECT_EQ(Device().StageValue(0, StageState::AlphaOp), 2u);
  EXPECT_EQ(Device().RenderStateValue(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(Device().RenderStateValue(RenderState::ColorWriteEnable), 0x0Fu);
  const platform::DeviceCallCounts before = Device().counts;
  DrawState additive = DrawState::Init(2, 2, 1, kBlendAdditive);
  additive.magFilter0 = 0;
  Draw(a, 20, additive);
  grFlush();
  const platform::DeviceCallCounts after = Device().counts;
  EXPECT_EQ(after.setRenderState - before.setRenderState, 1);  // destination blend only
  EXPECT_EQ(after.setSamplerState - before.setSamplerState, 1);
  EXPECT_EQ(after.setStageState - before.setStageState, 0);
  EXPECT_EQ(after.setTexture - before.setTexture, 0);
  EXPECT_EQ(after.setFvf - before.setFvf, 0);
  EXPECT_EQ(after.setStreamSource - before.setStreamSource, 0);
  EXPECT_EQ(Device().RenderStateValue(RenderState::DestBlend), 2u);
  EXPECT_EQ(Device().SamplerValue(0, SamplerState::MagFilter),
            static_cast<uint32_t>(platform::TextureFilter::Point));
  // The same state again sends nothing.
  Draw(a, 40, additive);
  grFlush();
  EXPECT_EQ(Device().counts.setRenderState, after.setRenderState);
  EXPECT_EQ(Device().counts.setSamplerState, after.setSamplerState);
  grEndFrame(nullptr, nullptr);

  // A new frame forgets the device's state and the last draw state: the same
  // draw state is applied again over the defaults.
  ASSERT_TRUE(grBeginFrame());
  Draw(a, 40, additive);
  grFlush();
  EXPECT_EQ(Device().StageValue(0, StageState::ColorOp), 2u);
  EXPECT_EQ(Device().RenderStateValue(RenderState::DestBlend), 2u);
  EXPECT_EQ(Device().SamplerValue(0, SamplerState::MagFilter),
            static_cast<uint32_t>(platform::TextureFilter::Point));
  grEndFrame(nullptr, nullptr);
}

TEST(DrawStateInit, PresetsAndTheAdditiveRewrite) {
  struct Case {
    uint8_t colorOp0, alphaOp0, colorOp1, blend, stored;
  };
  const Case cases[] = {
      {2, 2, 1, 0x65, 0x65}, {2, 4, 1, 0x65, 0x65}, {4, 4, 1, 0x65, 0x65}, {7, 4, 1, 0x65, 0x65},
      {1, 1, 1, 0x65, 0x65}, {1, 1, 1, 0, 0},       {2, 1, 1, 0x25, 0x22}, {2, 0, 1, 0x25, 0x22},
      {2, 2, 1, 0x25, 0x25}, {2, 4, 1, 0x25, 0x25},
  };
  for (const Case& c : cases) {
    const DrawState s = DrawState::Init(c.colorOp0, c.alphaOp0, c.colorOp1, c.blend);
    EXPECT_EQ(s.blend, c.stored) << int(c.alphaOp0) << " " << int(c.blend);
    EXPECT_EQ(s.colorOp0, c.colorOp0);
    EXPECT_EQ(s.alphaOp0, c.alphaOp0);
    EXPECT_EQ(s.colorOp1, c.colorOp1);
    EXPECT_EQ(s.addressU0, 1);
    EXPECT_EQ(s.addressV0, 1);
    EXPECT_EQ(s.addressU1, 0);
    EXPECT_EQ(s.addressV1, 0);
    EXPECT_EQ(s.magFilter0 & s.minFilter0 & s.magFilter1 & s.minFilter1, 1);
    EXPECT_EQ(s.colorWriteMask, 0x0F);
  }
  EXPECT_EQ(SolidColourState(0xFF123456).alphaOp0, 1);
  EXPECT_EQ(SolidColourState(0xFE123456).alphaOp0, 3);
  EXPECT_EQ(SolidColourState(0x80123456).colorOp0, 3);
}

TEST_F(RenderBatch, SpriteDrawsThatDrawNothing) {
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* a = Sprite(atlas);
  const auto draws = Frame([&] {
    grDrawSpriteRect(kSprite, 0, 0, 16, 16, nullptr, 0, 0, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 0, 16, a, 0, 0, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 16, 0, a, 0, 0, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 16, 16, a, -1, 0, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 16, 16, a, 0, -1, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 16, 16, a, 1, 0, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 16, 16, a, 0, 1, 16, 16, ~0u, 0);
    grDrawSpriteRect(kSprite, 0, 0, 16, 16, a, 0, 0, 0, 16, ~0u, 0);
    DrawSpriteAt(kSprite, 0, 0, nullptr, ~0u, 0);
    DrawSpriteScaled(0, 0, 5, 5, nullptr, 0, 0, 1, 1, 0);
  });
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(Device().counts.primitives, 0u);
}

TEST_F(RenderBatch, SourceRectangleTouchingOnePieceEmitsOneQuad) {
  CBaseTexture* atlas = MakeAtlas(256);
  sprites_.push_back(
      testing_support::MakeSprite(atlas, std::vector<uint32_t>(40 * 20, ~0u), 40, 20, 10, 10));
  CSprite* s = sprites_.back().get();
  ASSERT_EQ(s->Frame(0)->size(), 8u);
  struct Case {
    int sx, sy, sw, sh;
    uint32_t quads;
  };
  const Case cases[] = {{0, 0, 40, 20, 8}, {0, 0, 10, 10, 1},   {12, 3, 6, 6, 1},
                        {5, 5, 10, 10, 4}, {30, 10, 10, 10, 1}, {9, 0, 2, 20, 4}};
  for (const Case& c : cases) {
    const auto draws = Frame(
        [&] { grDrawSpriteRect(kSprite, 0, 0, c.sw, c.sh, s, c.sx, c.sy, c.sw, c.sh, ~0u, 0); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 4 * c.quads) << c.sx << "," << c.sy;
  }
}

TEST_F(RenderBatch, FrameAtTime) {
  CSprite sprite;
  EXPECT_EQ(sprite.GetFrameAtTime(1250), 0);  // still image
  sprite.Frames().resize(4);
  sprite.SetPeriod(1000);
  EXPECT_EQ(sprite.GetFrameAtTime(1250), 1);
  EXPECT_EQ(sprite.GetFrameAtTime(-250), 1);
  EXPECT_EQ(sprite.GetFrameAtTime(999), 3);
  EXPECT_EQ(sprite.GetFrameAtTime(INT32_MIN), (2147483648LL % 1000) * 4 / 1000);
}

TEST_F(RenderBatch, TransformStackRefusesOverflowAndUnderflow) {
  ASSERT_TRUE(grBeginFrame());
  platform::Matrix4 shift = platform::Matrix4::Identity();
  shift.m[3][0] = 5.0f;
  EXPECT_FALSE(grPopTransform());
  for (int i = 0; i < kTransformStackDepth; ++i) {
    ASSERT_TRUE(grPushTransform());
    grMultiplyTransform(shift);
  }
  SetUserFolderSettings(u"", u"Batch Test");
  SetLogEnabled(true);
  EXPECT_FALSE(grPushTransform());
  LogClose();
  SetLogEnabled(false);
  EXPECT_NE(testing_support::ReadFile(platform::NativePath(JoinPath(GetTempFolder(), "gerr.log")))
                .find("transform stack is full"),
            std::string::npos);
  EXPECT_EQ(Device().world.m[3][0], 5.0f * kTransformStackDepth);
  for (int i = 0; i < kTransformStackDepth; ++i) ASSERT_TRUE(grPopTransform());
  EXPECT_FALSE(grPopTransform());
  EXPECT_EQ(Device().world.m[3][0], 0.0f);
  EXPECT_EQ(grTransformDepth(), 0);
  // A new transform draws what is pending under the old one first.
  grFillRect(0, 0, 5, 5, ~0u);
  grSetTransform(shift);
  EXPECT_EQ(Device().draws.size(), 1u);
  grSetTransform(platform::Matrix4::Identity());
  grEndFrame(nullptr, nullptr);
}

TEST_F(RenderBatch, MeshesDrawInChunksAndSkipBadTriangles) {
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* a = Sprite(atlas);
  std::vector<float> positions, uvs;
  std::vector<uint32_t> colours;
  for (int i = 0; i < 30; ++i) {
    positions.insert(positions.end(), {float(i), float(i % 2)});
    uvs.insert(uvs.end(), {0.5f, 0.5f});
    colours.push_back(~0u);
  }
  std::vector<uint16_t> indices;
  for (int t = 0; t < 1000; ++t) indices.insert(indices.end(), {0, 1, uint16_t(2 + t % 28)});
  indices[3 * 7 + 1] = 30;  // names a vertex that is not there
  const auto draws = Frame([&] {
    grDrawTriangles(kSprite, a, 30, positions.data(), colours.data(), uvs.data(), 1000,
                    indices.data());
  });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, PrimitiveKind::TriangleList);
  EXPECT_EQ(draws[0].count, 999u);
  EXPECT_EQ(draws[0].textures[0], atlas->DeviceTexture());

  // Without indices: a strip. Strips of one state join through four
  // triangles without area (the first's last vertex and the second's first
  // repeated); another state draws on its own.
  const DrawState tinted = DrawState::Init(4, 4, 1, kBlendAlpha);
  const auto strips = Frame([&] {
    grDrawTriangles(kSprite, a, 30, positions.data(), colours.data(), uvs.data(), 28, nullptr);
    grDrawTriangles(kSprite, a, 30, positions.data(), colours.data(), uvs.data(), 28, nullptr);
    grDrawTriangles(tinted, a, 30, positions.data(), colours.data(), uvs.data(), 28, nullptr);
  });
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].kind, PrimitiveKind::TriangleStrip);
  EXPECT_EQ(strips[0].count, 28u + 4u + 28u);
  EXPECT_EQ(strips[1].count, 28u);
  // Too long for one strip: nothing.
  EXPECT_TRUE(Frame([&] {
                grDrawTriangles(kSprite, a, 2049, positions.data(), colours.data(), uvs.data(),
                                2047, nullptr);
              }).empty());

  // A sprite over several pieces has no one texture space.
  CBaseTexture* big = MakeAtlas(256);
  sprites_.push_back(
      testing_support::MakeSprite(big, std::vector<uint32_t>(20 * 10, ~0u), 20, 10, 10, 10));
  CSprite* split = sprites_.back().get();
  const auto none = Frame([&] {
    grDrawTriangles(kSprite, split, 3, positions.data(), colours.data(), uvs.data(), 1,
                    indices.data());
  });
  EXPECT_TRUE(none.empty());
}

TEST_F(RenderBatch, BarsDrawThroughTheHooks) {
  EXPECT_NE(grResourceHooks().fillRect, nullptr);
  EXPECT_NE(grResourceHooks().drawBarSprite, nullptr);
  CBaseTexture* atlas = MakeAtlas(64);
  CSprite* bar = Sprite(atlas, 8, 32);
  EXPECT_EQ(grResourceHooks().spriteWidth(bar), 8);
  EXPECT_EQ(grResourceHooks().spriteFrameHeight(bar), 32);
  EXPECT_EQ(grResourceHooks().spriteWidth(nullptr), 0);

  // Full screen on a wider display: bars on both sides, the sprite mirrored
  // on the right, black beyond the sprite.
  // Sprites go before the textures they hold (the sprite registry unloads
  // them at shutdown).
  sprites_.clear();
  grDone(false);
  grSetDriverFactory([] {
    auto driver = std::make_unique<RecordingDriver>();
    driver->displayMode = {1920, 1080, PixelFormat::X8R8G8B8};
    driver->caps = {2048, 2048, true, true, true};
    driver->supportedFormats = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8};
    return driver;
  });
  InstallTextureHooks();
  InstallRenderBatchHooks();
  ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);
  ASSERT_GT(grLetterBox().offsetX, 0);
  CSprite* wide = Sprite(MakeAtlas(64), 16, 32);
  const auto draws = Frame([] {});
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(wide, nullptr);
  const auto& bars = Device().draws;
  ASSERT_EQ(bars.size(), 4u);  // sprite, black, mirrored sprite, black
  EXPECT_NE(bars[0].textures[0], nullptr);
  EXPECT_EQ(bars[1].textures[0], nullptr);
  EXPECT_EQ(bars[2].textures[0], bars[0].textures[0]);
  EXPECT_EQ(bars[3].textures[0], nullptr);
  // Without sprites the two black bars are one draw.
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 4u);
}

TEST(CornerColours, InterpolationTableAndClamp) {
  const uint32_t c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  struct Case {
    float px, py;
    uint32_t want;
  };
  const Case cases[] = {
      {0, 0, 0xFFFF0000},   {100, 0, 0xFF00FF00}, {100, 50, 0xFF0000FF},
      {0, 50, 0xFFFFFFFF},  {50, 0, 0xFF7F7F00},  {100, 25, 0xFF007F7F},
      {50, 50, 0xFF7F7FFF}, {0, 25, 0xFFFF7F7F},  {50, 25, 0xFF7F7F7F},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(InterpolateCornerColours(c, 0, 0, 100, 50, k.px, k.py), k.want)
        << k.px << "," << k.py;
  }
  // Far from the origin the two weights of an axis are rounded from float
  // distances that add up to more than 256 (235 + 22 here): on both axes the
  // sum of a white channel is 256, which must stay 255 and not wrap to 0.
  const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
  EXPECT_EQ(
      InterpolateCornerColours(white, 1164.0f, 1164.0f, 3.25f, 3.25f, 1166.97705f, 1166.97705f),
      ~0u);
  EXPECT_EQ(LerpColour(0xFF000000, 0xFFFFFFFF, 0.5f), 0xFF7F7F7Fu);
  EXPECT_EQ(LerpColour(0xFFFFFFFF, 0xFF000000, 0.5f), 0xFF7F7F7Fu);
  EXPECT_EQ(LerpColour(0x10203040, 0x10203040, 0.3f), 0x10203040u);
  EXPECT_EQ(LerpColour(0xFF000000, 0x00FF0000, 1.0f), 0x00FF0000u);
}

}  // namespace
