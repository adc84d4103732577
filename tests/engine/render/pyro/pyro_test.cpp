// The particle kit's engine side on the recording device: the device's blend
// and state, how kit quads reach the render batch (offsets, corner order,
// texture coordinates in the atlas, splitting and range checks), the kit
// atlases, the copying buffer, the file reader over the file manager and the
// loading of the kit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/pyro/pyro_atlas.h"
#include "engine/render/pyro/pyro_file_io.h"
#include "engine/render/pyro/pyro_graphics.h"
#include "engine/render/pyro/pyro_library.h"
#include "engine/render/pyro/pyro_sprite.h"
#include "engine/render/sprite_fixture.h"
#include "engine/render/sprite_layer_fixture.h"
#include "engine/render/sprites/sprite_registry.h"
#include "platform/graphics/graphics_recording.h"
#include "support/test_support.h"

namespace {

using platform::PixelFormat;
using platform::PyroKitTexture;
using platform::PyroKitVertex;
using platform::PyroKitVertexBuffer;
using platform::PyroKitVertexBuffer2;
using platform::RecordingDevice;
using platform::RecordingDriver;
using PyroParticles::CPyroGraphics;
using PyroParticles::CPyroTexture;
using PyroParticles::CPyroVertexBuffer;

// A kit vertex whose fields tell which quad and corner it is.
PyroKitVertex Corner(uint32_t quad, uint32_t corner) {
  PyroKitVertex v;
  v.x = static_cast<float>(quad * 10 + corner);
  v.y = static_cast<float>(quad);
  v.z = 7.0f;  // not read
  v.argb = 0xFF000000u | (quad << 8) | corner;
  v.u = static_cast<float>(corner & 1);
  v.v = static_cast<float>(corner >> 1 & 1);
  return v;
}

void FillQuads(PyroKitVertexBuffer& buffer) {
  for (uint32_t i = 0; i < buffer.Capacity(); ++i) {
    const PyroKitVertex v = Corner(i / 4, i % 4);
    std::memcpy(buffer.GetData() + i * sizeof v, &v, sizeof v);
  }
}

// A locking buffer of any size, for more quads than the kit's own holds.
class BigBuffer final : public PyroKitVertexBuffer {
 public:
  explicit BigBuffer(uint32_t vertices) : bytes_(vertices * sizeof(PyroKitVertex)) {}
  int32_t Lock() override { return 0; }
  int32_t Unlock() override { return 0; }
  uint8_t* GetData() override { return bytes_.data(); }
  uint32_t Capacity() const override {
    return static_cast<uint32_t>(bytes_.size() / sizeof(PyroKitVertex));
  }

 private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint32_t> Pixels(int w, int h, uint32_t argb = 0xFFFFFFFF) {
  return std::vector<uint32_t>(static_cast<size_t>(w) * h, argb);
}

class Pyro : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kSprites));
  }
  void TearDown() override {
    // Every kit texture gives its sprite back, and the atlases go with them.
    textures_.clear();
    EXPECT_EQ(SpriteRegistryCount(), 0);
    EXPECT_TRUE(PyroAtlasList().empty());
    EXPECT_EQ(TextureLibCount(), 0);
    ReleasePyroLibrary();
    render_test::StopGraphics();
    DestroyAllSingletons();
  }
  RecordingDevice& Device() { return *static_cast<RecordingDevice*>(grDevice()); }

  PyroKitTexture* Texture(int w, int h, uint32_t argb = 0xFFFFFFFF) {
    const std::vector<uint32_t> pixels = Pixels(w, h, argb);
    const platform::PyroKitBitmap bitmap(pixels.data(), w, h, 0);
    std::unique_ptr<PyroKitTexture> texture;
    EXPECT_EQ(graphics_.CreateTexture(&texture, bitmap, 0), 0);
    textures_.push_back(std::move(texture));
    return textures_.back().get();
  }
  static CBaseTexture* AtlasOf(PyroKitTexture* texture, const SpritePiece** piece = nullptr) {
    const SpritePiece* p = nullptr;
    CBaseTexture* atlas = static_cast<CPyroTexture*>(texture)->GetAtlasTexture(&p);
    if (piece) *piece = p;
    return atlas;
  }

  // The draws of one frame and the batch vertices they read.
  template <typename F>
  std::vector<platform::RecordedDraw> Frame(F&& draw) {
    EXPECT_TRUE(grBeginFrame());
    draw();
    grEndFrame(nullptr, nullptr);
    return Device().draws;
  }
  std::vector<sVertexXYZDST2> BatchVertices(uint32_t first, uint32_t count) {
    std::vector<sVertexXYZDST2> out(count);
    platform::VertexBuffer* stream = Device().stream;
    if (!stream) return {};
    const uint8_t* bytes = stream->Lock(first * 36, count * 36, platform::LockMode::Normal);
    if (!bytes) return {};
    std::memcpy(out.data(), bytes, count * 36);
    stream->Unlock();
    return out;
  }

  CPyroGraphics graphics_;
  std::vector<std::unique_ptr<PyroKitTexture>> textures_;
};

TEST_F(Pyro, BlendModeCountsFactorsFromOneAndTheStateIsTheKits) {
  const struct {
    uint32_t source, destination;
    uint8_t blend;
  } cases[] = {{4, 5, 0x65}, {4, 1, 0x25}, {1, 1, 0x22}, {0, 0, 0x11}, {8, 0, 0x19}};
  for (const auto& c : cases) {
    EXPECT_EQ(graphics_.SetBlendMode(c.source, c.destination), 0);
    EXPECT_EQ(graphics_.State().blend, c.blend) << c.source << "," << c.destination;
  }
  const CPyroGraphics fresh;
  const DrawState& s = fresh.State();
  EXPECT_EQ(s.blend, 0x65);
  EXPECT_EQ(s.colorOp0, 4);
  EXPECT_EQ(s.alphaOp0, 4);
  EXPECT_EQ(s.colorOp1, 1);
  EXPECT_EQ(s.magFilter0 + s.minFilter0 + s.magFilter1 + s.minFilter1, 4);
  EXPECT_EQ(s.colorWriteMask, 15);
  EXPECT_EQ(s.addressU0, DrawState().addressU0);
  EXPECT_EQ(s.addressU1, DrawState().addressU1);
}

TEST_F(Pyro, QuadsFromTheirByteOffsetInCornerOrderWithAtlasCoordinates) {
  PyroKitTexture* texture = Texture(64, 32);
  const SpritePiece* piece = nullptr;
  CBaseTexture* atlas = AtlasOf(texture, &piece);
  ASSERT_NE(atlas, nullptr);
  std::unique_ptr<PyroKitVertexBuffer> buffer;
  ASSERT_EQ(graphics_.CreateVertexBuffer(&buffer, 2048, 24), 0);
  ASSERT_EQ(buffer->Capacity(), 2048u);
  FillQuads(*buffer);
  graphics_.SetTexture(0, texture);
  graphics_.SetBlendMode(4, 1);
  const auto draws = Frame([&] { EXPECT_EQ(graphics_.RenderQuads(buffer.get(), 2, 2), 0); });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 4u);  // two quads, four triangles
  EXPECT_EQ(draws[0].textures[0], atlas->DeviceTexture());
  EXPECT_EQ(Device().RenderStateValue(platform::RenderState::SrcBlend), 5u);
  EXPECT_EQ(Device().RenderStateValue(platform::RenderState::DestBlend), 2u);

  const std::vector<sVertexXYZDST2> v = BatchVertices(draws[0].baseVertex, 8);
  ASSERT_EQ(v.size(), 8u);
  const float w = static_cast<float>(atlas->Width()), h = static_cast<float>(atlas->Height());
  const uint32_t order[4] = {0, 1, 3, 2};
  for (uint32_t i = 0; i < 8; ++i) {
    // Quad 2 starts at byte 192 of the kit's storage.
    const PyroKitVertex k = Corner(2 + i / 4, order[i % 4]);
    EXPECT_EQ(v[i].x, k.x) << i;
    EXPECT_EQ(v[i].y, k.y) << i;
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].diffuse, k.argb) << i;
    EXPECT_EQ(v[i].specular, 0u);
    EXPECT_FLOAT_EQ(v[i].u0, (piece->left + k.u * 64) / w) << i;
    EXPECT_FLOAT_EQ(v[i].v0, (piece->top + k.v * 32) / h) << i;
  }
}

TEST_F(Pyro, PlacementInTheAtlasAndItsTextureCoordinates) {
  ASSERT_EQ(GetAtlasSide(), 512);
  // A texture keeps a border of its edge pixels inside its cells where the
  // atlas has room for one: not beside a side of 511 or 512.
  const struct {
    int w, h;
    uint32_t argb;
    int left, top, right, bottom;  // the piece in its atlas
    bool ownAtlas;                 // a new atlas (the last one has no room)
  } cases[] = {
      {62, 30, 0xFF102030, 1, 1, 63, 31, true},
      {511, 20, 0xFF405060, 0, 33, 511, 53, false},  // below the first, no border across
      {512, 512, 0xFF708090, 0, 0, 512, 512, true},
      {20, 511, 0xFFA0B0C0, 1, 0, 21, 511, true},
  };
  for (const auto& c : cases) {
    const size_t atlases = PyroAtlasList().size();
    PyroKitTexture* texture = Texture(c.w, c.h, c.argb);
    ASSERT_NE(texture, nullptr) << c.w << "x" << c.h;
    const SpritePiece* piece = nullptr;
    CBaseTexture* atlas = AtlasOf(texture, &piece);
    ASSERT_NE(piece, nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(PyroAtlasList().size(), atlases + (c.ownAtlas ? 1 : 0)) << c.w << "x" << c.h;
    EXPECT_EQ(atlas, PyroAtlasList().front());
    EXPECT_EQ(piece->left, c.left) << c.w << "x" << c.h;
    EXPECT_EQ(piece->top, c.top) << c.w << "x" << c.h;
    EXPECT_EQ(piece->right, c.right) << c.w << "x" << c.h;
    EXPECT_EQ(piece->bottom, c.bottom) << c.w << "x" << c.h;
    // The kit's 0..1 covers the image's texels, no more.
    const PyroUVRemap r = PyroAtlasRemap(*piece, atlas->Width(), atlas->Height());
    EXPECT_FLOAT_EQ(0 * r.scaleU + r.offsetU, c.left / 512.0f);
    EXPECT_FLOAT_EQ(1 * r.scaleU + r.offsetU, c.right / 512.0f);
    EXPECT_FLOAT_EQ(0 * r.scaleV + r.offsetV, c.top / 512.0f);
    EXPECT_FLOAT_EQ(1 * r.scaleV + r.offsetV, c.bottom / 512.0f);
    // The image's corners, and the border where there is one.
    EXPECT_EQ(sprite_test::Texel(atlas, c.left, c.top), c.argb);
    EXPECT_EQ(sprite_test::Texel(atlas, c.right - 1, c.bottom - 1), c.argb);
    EXPECT_EQ(
        sprite_test::Texel(atlas, c.right - 1 + piece->borderX, c.bottom - 1 + piece->borderY),
        c.argb);
  }
  // Larger than the atlas: refused.
  std::unique_ptr<PyroKitTexture> texture;
  const std::vector<uint32_t> pixels = Pixels(513, 4);
  EXPECT_NE(graphics_.CreateTexture(&texture, {pixels.data(), 513, 4, 0}, 0), 0);
  EXPECT_EQ(texture, nullptr);
}

TEST_F(Pyro, TexturesShareAnAtlasUntilFullThenANewOneLeadsTheList) {
  ASSERT_EQ(GetAtlasSide(), 512);
  PyroKitTexture* a = Texture(250, 250);
  PyroKitTexture* b = Texture(250, 250);
  ASSERT_EQ(PyroAtlasList().size(), 1u);
  EXPECT_EQ(AtlasOf(a), AtlasOf(b));
  CBaseTexture* first = AtlasOf(a);
  PyroKitTexture* c = Texture(300, 300);  // no room left beside a and b
  ASSERT_EQ(PyroAtlasList().size(), 2u);
  EXPECT_NE(AtlasOf(c), first);
  EXPECT_EQ(PyroAtlasList().front(), AtlasOf(c));
  // The newest atlas is tried first: a small texture goes beside c.
  PyroKitTexture* d = Texture(16, 16);
  EXPECT_EQ(AtlasOf(d), AtlasOf(c));
  // The last texture of an atlas takes it off the list and out of the library.
  const int before = TextureLibCount();
  textures_.erase(textures_.begin() + 2, textures_.end());
  ASSERT_EQ(PyroAtlasList().size(), 1u);
  EXPECT_EQ(PyroAtlasList().front(), first);
  EXPECT_EQ(TextureLibCount(), before - 1);
}

TEST_F(Pyro, RefusedCreationsLeaveNothing) {
  std::unique_ptr<PyroKitTexture> texture;
  const std::vector<uint32_t> pixels = Pixels(600, 4);
  EXPECT_NE(graphics_.CreateTexture(&texture, {pixels.data(), 600, 4, 0}, 0), 0);
  EXPECT_EQ(texture, nullptr);
  EXPECT_NE(graphics_.CreateTexture(&texture, {nullptr, 4, 4, 0}, 0), 0);
  EXPECT_NE(graphics_.CreateTexture(&texture, {pixels.data(), 0, 4, 0}, 0), 0);
  EXPECT_EQ(texture, nullptr);
  EXPECT_TRUE(PyroAtlasList().empty());
  std::unique_ptr<PyroKitVertexBuffer> buffer;
  EXPECT_NE(graphics_.CreateVertexBuffer(&buffer, 2048, 28), 0);
  EXPECT_EQ(buffer, nullptr);
  std::unique_ptr<PyroKitVertexBuffer2> buffer2;
  EXPECT_NE(graphics_.CreateVertexBuffer2(&buffer2, 2048, 28), 0);
  EXPECT_EQ(buffer2, nullptr);
}

TEST_F(Pyro, DrawsAreSplitClampedAndSkippedWithoutTexture) {
  PyroKitTexture* texture = Texture(8, 8);
  BigBuffer big(4 * 1100);
  FillQuads(big);
  graphics_.SetTexture(0, texture);
  // More quads than one addition to the batch takes: added in parts, which
  // join in one draw, every quad drawn.
  auto draws = Frame([&] { EXPECT_EQ(graphics_.RenderQuads(&big, 0, 1100), 0); });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 2u * 1100);
  // Past the end of the buffer: what it holds is drawn, the rest is refused.
  draws = Frame([&] { EXPECT_NE(graphics_.RenderQuads(&big, 1090, 20), 0); });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 2u * 10);
  draws = Frame([&] { EXPECT_NE(graphics_.RenderQuads(&big, 1100, 1), 0); });
  EXPECT_TRUE(draws.empty());
  // No texture, or one another device made: nothing is drawn.
  class Foreign final : public PyroKitTexture {};
  Foreign foreign;
  for (PyroKitTexture* t :
       {static_cast<PyroKitTexture*>(nullptr), static_cast<PyroKitTexture*>(&foreign)}) {
    graphics_.SetTexture(0, t);
    draws = Frame([&] { EXPECT_NE(graphics_.RenderQuads(&big, 0, 4), 0); });
    EXPECT_TRUE(draws.empty());
  }
  // Nothing to draw is no failure.
  EXPECT_EQ(graphics_.RenderQuads(&big, 0, 0), 0);
}

TEST_F(Pyro, CopyingBufferChecksItsRangeAndDrawsThroughItsStorage) {
  std::unique_ptr<PyroKitVertexBuffer2> buffer;
  ASSERT_EQ(graphics_.CreateVertexBuffer2(&buffer, 2048, 24), 0);
  ASSERT_NE(buffer, nullptr);
  auto* adaptor = static_cast<PyroParticles::PyroGraphics::CVertexBuffer2Adaptor*>(buffer.get());
  uint8_t* storage = adaptor->Wrapped()->GetData();
  const uint32_t size = 2048 * 24;
  std::vector<uint8_t> source(200, 0xAB);
  EXPECT_EQ(buffer->Update(source.data(), 96, 100), 0);
  EXPECT_EQ(storage[95], 0);
  EXPECT_EQ(storage[96], 0xAB);
  EXPECT_EQ(storage[195], 0xAB);
  EXPECT_EQ(storage[196], 0);
  // Running past the end copies what fits and says so.
  EXPECT_NE(buffer->Update(source.data(), size - 50, 100), 0);
  EXPECT_EQ(storage[size - 1], 0xAB);
  EXPECT_NE(buffer->Update(source.data(), 0xFFFFFFF0u, 100), 0);
  EXPECT_NE(buffer->Update(nullptr, 0, 10), 0);

  PyroKitVertex quad[4];
  for (uint32_t i = 0; i < 4; ++i) quad[i] = Corner(9, i);
  ASSERT_EQ(buffer->Update(quad, 3 * 96, sizeof quad), 0);
  graphics_.SetTexture(0, Texture(8, 8));
  const auto draws = Frame([&] { EXPECT_EQ(graphics_.RenderQuads2(buffer.get(), 3, 1), 0); });
  ASSERT_EQ(draws.size(), 1u);
  const std::vector<sVertexXYZDST2> v = BatchVertices(draws[0].baseVertex, 4);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[2].x, Corner(9, 3).x);
}

TEST_F(Pyro, KitTexturesAreMemorySpritesThatComeBackAfterADeviceReset) {
  std::vector<uint32_t> pixels = Pixels(16, 8, 0xFF00FF00);
  pixels[0] = 0xFFFF0000;
  std::unique_ptr<PyroKitTexture> texture;
  ASSERT_EQ(graphics_.CreateTexture(&texture, {pixels.data(), 16, 8, 0}, 0), 0);
  pixels.assign(pixels.size(), 0);  // the kit's pixels go away after the call
  auto* sprite = static_cast<CPyroSprite*>(static_cast<CPyroTexture*>(texture.get())->Sprite());
  EXPECT_TRUE(IsSpriteRegistered(sprite));
  EXPECT_FALSE(sprite->IsFileBacked());
  EXPECT_EQ(sprite->GetWidth(), 16);
  EXPECT_EQ(sprite->GetHeight(), 8);
  EXPECT_EQ(SpriteRegistryCount(), 1);

  Device().SimulateStatus(platform::DeviceStatus::NotReset);
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  // The reset emptied the texture library; the sprite placed its own copy
  // in a new kit atlas.
  ASSERT_EQ(PyroAtlasList().size(), 1u);
  const SpritePiece* piece = nullptr;
  CBaseTexture* atlas = AtlasOf(texture.get(), &piece);
  ASSERT_EQ(atlas, PyroAtlasList().front());
  int32_t pitch = 0;
  const uint8_t* texels = LockTexture(atlas, &pitch);
  ASSERT_NE(texels, nullptr);
  auto texel = [&](int x, int y) {
    uint32_t v;
    std::memcpy(&v, texels + (piece->top + y) * pitch + (piece->left + x) * 4, 4);
    return v;
  };
  EXPECT_EQ(texel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(texel(15, 7), 0xFF00FF00u);
  UnlockTexture(atlas);

  std::unique_ptr<PyroKitVertexBuffer> buffer;
  ASSERT_EQ(graphics_.CreateVertexBuffer(&buffer, 2048, 24), 0);
  graphics_.SetTexture(0, texture.get());
  const auto draws = Frame([&] { EXPECT_EQ(graphics_.RenderQuads(buffer.get(), 0, 1), 0); });
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].textures[0], atlas->DeviceTexture());
  texture.reset();
  EXPECT_EQ(SpriteRegistryCount(), 0);
}

TEST_F(Pyro, NamedTexturesAreImageSpritesOfOnePiece) {
  testing_support::ScopedWorkingFolder work;
  ASSERT_TRUE(sprite_test::WritePngFile("spark.png", 32, 16, sprite_test::PngKind::kRgba,
                                        [](int, int) { return 0xFFFFFFFFu; }));
  std::unique_ptr<PyroKitTexture> texture;
  ASSERT_EQ(graphics_.LoadTexture(&texture, "spark.png"), 0);
  ASSERT_NE(texture, nullptr);
  const SpritePiece* piece = nullptr;
  CBaseTexture* atlas = AtlasOf(texture.get(), &piece);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(piece->Width(), 32);
  EXPECT_EQ(piece->Height(), 16);
  // The same image again shares the sprite; a missing one is refused.
  std::unique_ptr<PyroKitTexture> again;
  ASSERT_EQ(graphics_.LoadTexture(&again, "SPARK.png"), 0);
  EXPECT_EQ(static_cast<CPyroTexture*>(again.get())->Sprite(),
            static_cast<CPyroTexture*>(texture.get())->Sprite());
  testing_support::MessageBoxRecorder boxes;
  std::unique_ptr<PyroKitTexture> missing;
  EXPECT_NE(graphics_.LoadTexture(&missing, "none.png"), 0);
  EXPECT_EQ(missing, nullptr);
  texture.reset();
  again.reset();
  EXPECT_EQ(SpriteRegistryCount(), 0);
}

}  // namespace
