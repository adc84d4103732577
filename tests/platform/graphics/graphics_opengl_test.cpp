// Pixel tests of the OpenGL device under the offscreen video driver: each
// draws into a small back buffer and reads it back. A failing comparison
// leaves the picture in the test folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/graphics_device.h"
#include "platform/system/memory_blocks.h"
#include "support/png_image.h"

namespace {

using namespace platform;

// Side of the square window and back buffer of the fixture's tests; pixel (x, y) is at y * kSize +
// x in what Read returns.
constexpr int kSize = 32;

// One vertex as it lies in the vertex buffer. The fields must stay in this order and in step with
// kFvf, because the device finds them by their offsets.
struct Vertex {
  float x, y, z;
  uint32_t diffuse, specular;
  float u0, v0, u1, v1;
};
// Three floats of position, two packed colours and two texture coordinate pairs are 12 + 8 + 16 =
// 36 bytes. sizeof(Vertex) is also the stride given to SetStreamSource, so padding would shift
// every vertex after the first.
static_assert(sizeof(Vertex) == 36);
constexpr uint32_t kFvf = kFvfXYZ | kFvfDiffuse | kFvfSpecular | kFvfTex2;

// The renderer's projection: an orthographic screen with y downward, moved by
// half a unit so that whole coordinates fall on pixel edges.
Matrix4 ScreenProjection(float left, float top, float width, float height) {
  // With (0, 0, 32, 32) the x scale is 2 / 32, the y scale is -2 / 32 and the offsets are -1 and
  // 1, so x = 0 goes to the left edge at -1 and y = 0 to the top edge at 1, before the half unit
  // is taken off.
  Matrix4 ortho{};
  const float r = left + width, b = top + height;
  ortho.m[0][0] = 2.0f / (r - left);
  ortho.m[1][1] = 2.0f / (top - b);
  ortho.m[2][2] = 1.0f;
  ortho.m[3][0] = -(left + r) / (r - left);
  ortho.m[3][1] = -(top + b) / (top - b);
  ortho.m[3][3] = 1.0f;
  Matrix4 shift = Matrix4::Identity();
  shift.m[3][0] = shift.m[3][1] = -0.5f;
  // The offsets lie in row 3, so points are row vectors and the left factor acts first: the half
  // is taken off in pixels and the result is scaled afterwards. The other way round it would be
  // half a clip unit, a quarter of the screen.
  return shift * ortho;
}

// Takes one byte out of a packed colour; shifts 24, 16, 8 and 0 give alpha, red, green and blue.
// The shift binds tighter than the mask, and the signed result lets callers subtract two channels.
int Channel(uint32_t c, int shift) {
  return static_cast<int>(c >> shift & 0xFF);
}

// Gives each test a new 32 by 32 window, driver and device with an open scene, a projection of one
// unit per pixel and stage 0 multiplying texture by vertex colour. Tests change states freely
// without putting them back, because the next test has its own device. They draw with Quad and
// check with Read or Matches.
class OpenGLDevice : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this method early and skips the test body, but TearDown still runs, so
  // the members may then still be null there.
  void SetUp() override {
    window_ = CreateGraphicsWindow("test", kSize, kSize, false);
    ASSERT_NE(window_, nullptr);
    driver_ = CreateOpenGLDriver();
    ASSERT_NE(driver_, nullptr);
    PresentParams params;
    params.width = params.height = kSize;
    params.window = window_;
    params.vsync = false;
    // A back buffer with alpha, which the blend factors of the destination
    // read.
    params.format = PixelFormat::A8R8G8B8;
    // Keeps the picture readable and in place after Present.
    // DrawsRightAfterOpenGLStateChangedBehindIt counts on it: it reads a pixel after Present that
    // was last written by a clear before it.
    params.readBack = true;
    device_ = driver_->CreateDevice(params);
    ASSERT_NE(device_, nullptr);
    // Room for 64 vertices. Quad uses the first four and the largest direct user, the indexed
    // test, twelve.
    vertices_ = device_->CreateVertexBuffer(64, kFvf);
    ASSERT_NE(vertices_, nullptr);
    device_->SetFvf(kFvf);
    device_->SetStreamSource(vertices_.get(), sizeof(Vertex));
    device_->SetTransform(TransformKind::Projection, ScreenProjection(0, 0, kSize, kSize));
    device_->SetViewport({0, 0, kSize, kSize, 0.0f, 1.0f});
    // The states the renderer starts every frame with.
    for (int s = 0; s < kTextureStages; ++s) {
      // Argument 1 of stage 0 is the texture and argument 2 the vertex colour, so operation 2
      // shows the texture alone, 3 the vertex colour alone and 4 their product, as Op below
      // computes them. The later stages get operation 1, which adds nothing to the result.
      device_->SetStageState(s, StageState::ColorArg1, s == 0 ? 2 : 1);
      device_->SetStageState(s, StageState::ColorArg2, s == 0 ? 0 : 2);
      device_->SetStageState(s, StageState::AlphaArg1, s == 0 ? 2 : 1);
      device_->SetStageState(s, StageState::AlphaArg2, s == 0 ? 0 : 2);
      device_->SetStageState(s, StageState::ColorOp, s == 0 ? 4 : 1);
      device_->SetStageState(s, StageState::AlphaOp, s == 0 ? 4 : 1);
      device_->SetSamplerState(s, SamplerState::AddressU, 3);
      device_->SetSamplerState(s, SamplerState::AddressV, 3);
    }
    device_->SetRenderState(RenderState::SpecularEnable, 1);
    // All four channels are written. Matches compares alpha as well, so leaving it out here would
    // fail the tests that expect a new alpha.
    device_->SetRenderState(RenderState::ColorWriteEnable, 0xF);
    // The scene stays open for the test body and is ended in TearDown; a test that ends it to
    // present or reset begins another.
    ASSERT_TRUE(device_->BeginScene());
  }
  // Releases in the reverse order of creation: buffer, device, driver, and the window last. The
  // explicit resets are needed because the members' own destructors run only after this method,
  // when the window is already gone.
  void TearDown() override {
    if (device_) device_->EndScene();
    vertices_.reset();
    device_.reset();
    driver_.reset();
    DestroyGraphicsWindow(window_);
  }

  // Makes a square texture with every texel the same. `pixel` holds the texel in the format's own
  // layout in its low bytes, and the caller keeps the texture alive for as long as it is to be
  // drawn.
  std::unique_ptr<Texture> SolidTexture(PixelFormat format, uint32_t pixel, int side = 4) {
    auto texture = device_->CreateTexture(side, side, format);
    int32_t pitch = 0;
    uint8_t* texels = texture->Lock(&pitch);
    const int bpp = BytesPerPixel(format);
    for (int y = 0; y < side; ++y) {
      // Copies only the low bytes the format needs, 2 for R5G6B5 or 3 for R8G8B8, which relies on
      // a little-endian machine. Rows are stepped by the pitch, as it may be larger than side *
      // bpp.
      for (int x = 0; x < side; ++x) std::memcpy(texels + y * pitch + x * bpp, &pixel, bpp);
    }
    texture->Unlock();
    return texture;
  }

  // A quad over [x1, x2) x [y1, y2) as a triangle strip, texture 0..1.
  void Quad(float x1, float y1, float x2, float y2, uint32_t diffuse, uint32_t specular = 0) {
    // Every call rewrites the same four vertices. Tests draw several quads before they read back,
    // so the Discard lock must leave the quads already drawn as they are.
    Vertex* v =
        reinterpret_cast<Vertex*>(vertices_->Lock(0, 4 * sizeof(Vertex), LockMode::Discard));
    ASSERT_NE(v, nullptr);
    // The order is top left, top right, bottom left, bottom right, so that the strip's two
    // triangles share the diagonal between v[1] and v[2]. Both texture coordinate sets get the
    // same values.
    v[0] = {x1, y1, 0, diffuse, specular, 0, 0, 0, 0};
    v[1] = {x2, y1, 0, diffuse, specular, 1, 0, 1, 0};
    v[2] = {x1, y2, 0, diffuse, specular, 0, 1, 0, 1};
    v[3] = {x2, y2, 0, diffuse, specular, 1, 1, 1, 1};
    vertices_->Unlock();
    // An ASSERT here leaves only Quad; the calling test goes on with the failure recorded.
    ASSERT_TRUE(device_->DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2));
  }

  // Returns the back buffer as ARGB values, row by row from the top. The checks are EXPECT because
  // an ASSERT cannot be used in a function that returns a value.
  std::vector<uint32_t> Read() {
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(device_->ReadBackBuffer(&pixels, &w, &h));
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    return pixels;
  }

  // Every pixel inside [x1, x2) x [y1, y2) within `tolerance` of `inside`,
  // every other pixel exactly `outside`.
  ::testing::AssertionResult Matches(const std::string& name, int x1, int y1, int x2, int y2,
                                     uint32_t inside, uint32_t outside, int tolerance = 2) {
    // Reads back once and then looks at the whole picture, so a quad that is one pixel too large
    // fails just as one with a wrong colour does.
    const std::vector<uint32_t> pixels = Read();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const uint32_t got = pixels[y * kSize + x];
        const bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
        bool ok = true;
        for (int shift = 0; shift < 32; shift += 8) {
          // Channels are compared one by one, since a difference of 1 in red would be 65536 in the
          // packed value. Inside, the tolerance leaves room for the rounding of the graphics
          // driver; outside nothing was computed, so the value must be exact.
          const int d = std::abs(Channel(got, shift) - Channel(in ? inside : outside, shift));
          if (d > (in ? tolerance : 0)) ok = false;
        }
        if (!ok) {
          // The first wrong pixel in reading order ends the comparison: the picture is kept once
          // and the message gives that pixel's place with both values.
          testing_support::SavePicture(name, pixels, kSize, kSize);
          char text[160];
          std::snprintf(text, sizeof text, "%s: pixel (%d, %d) is %08X, expected %08X",
                        name.c_str(), x, y, got, in ? inside : outside);
          return ::testing::AssertionFailure() << text;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  DeviceWindow window_ = nullptr;
  std::unique_ptr<GraphicsDriver> driver_;
  std::unique_ptr<GraphicsDevice> device_;
  std::unique_ptr<VertexBuffer> vertices_;
};

// What one stage-0 texture operation and blending give, channel by channel
// in 0..255 (the fixed-function model the renderer was written for).
double Op(int op, double texture, double diffuse) {
  // Operation 1 does not get here, as Expected handles it before calling. For 4, texture 192 and
  // diffuse 128 give 192 * 128 / 255 = 96.4; the result stays unrounded until Expected packs it.
  switch (op) {
    case 2:
      return texture;
    case 3:
      return diffuse;
    case 4:
      return texture * diffuse / 255.0;
    case 7:
      // The sum stops at full brightness: 160 + 255 gives 255 and does not wrap round.
      return std::min(255.0, texture + diffuse);
  }
  return texture;
}

// Gives the fraction, 0 to 1, by which a source or destination channel is multiplied. The channel
// values belong to the channel being blended, while srcA and dstA are the alphas of the whole
// pixel, so the factors on alpha are the same for all four channels.
double Factor(int blend, bool isSource, bool isAlpha, double srcChannel, double dstChannel,
              double srcA, double dstA) {
  switch (blend) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return srcChannel / 255.0;
    case 4:
      return 1 - srcChannel / 255.0;
    case 5:
      return srcA / 255.0;
    case 6:
      return 1 - srcA / 255.0;
    case 7:
      return dstA / 255.0;
    case 8:
      return 1 - dstA / 255.0;
    case 9:
      return dstChannel / 255.0;
    case 10:
      return 1 - dstChannel / 255.0;
    case 11:
      // The colours take the smaller of the source alpha and the room left in the destination
      // alpha; alpha itself is taken whole.
      return isAlpha ? 1.0 : std::min(srcA / 255.0, 1 - dstA / 255.0);
    case 12:
      // Factors 12 and 13 mean opposite fractions on the two sides, so that source and destination
      // add up to one. With a source alpha of 255 / 4, factor 12 gives 0.25 for the source and
      // 0.75 for the destination.
      return isSource ? srcA / 255.0 : 1 - srcA / 255.0;
    case 13:
      return isSource ? 1 - srcA / 255.0 : srcA / 255.0;
  }
  return 1;
}

// Computes the pixel a quad should leave: stage 0, then specular, then blending, each in doubles
// and rounded once at the end. `blend` packs the source factor in its low four bits and the
// destination factor in the next four; 0 means no blending. With texel red 160, diffuse red 255,
// background red 32, both operations 4 and blend 0x65, the source alpha is 96.4 / 255 = 0.378 and
// red becomes 160 * 0.378 + 32 * 0.622 = 80.4, stored as 80.
uint32_t Expected(int colourOp, int alphaOp, int blend, uint32_t texel, uint32_t diffuse,
                  uint32_t specular, uint32_t background) {
  double src[4];  // a, r, g, b
  // All four channels are finished before any is blended, because the blend factors of each of
  // them may read the alpha in src[0].
  for (int i = 0; i < 4; ++i) {
    const int shift = 24 - 8 * i;
    const double t = Channel(texel, shift), d = Channel(diffuse, shift);
    // Colour operation 1 switches the whole stage off, so alpha too comes from the vertex,
    // whatever alphaOp says. Alpha operation 1 by itself only passes the vertex alpha through.
    if (colourOp == 1) {
      src[i] = d;
    } else if (i == 0) {
      src[i] = alphaOp == 1 ? d : Op(alphaOp, t, d);
    } else {
      src[i] = Op(colourOp, t, d);
    }
  }
  // Starts at 1 because specular is added to the colours only; its alpha byte is ignored.
  for (int i = 1; i < 4; ++i) src[i] = std::min(255.0, src[i] + Channel(specular, 24 - 8 * i));
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const int shift = 24 - 8 * i;
    double v = src[i];
    if (blend != 0) {
      const int s = blend & 15, d = blend >> 4;
      const double dst = Channel(background, shift);
      const double dstA = Channel(background, 24);
      double fd = Factor(d, false, i == 0, src[i], dst, src[0], dstA);
      // Source factor 12 or 13 settles both sides of the blend, and the destination factor that
      // was set no longer counts. Blend 0x6D thus weighs the background by the source alpha, not
      // by what factor 6 would give.
      if (s == 12) fd = 1 - src[0] / 255.0;
      if (s == 13) fd = src[0] / 255.0;
      v = std::min(255.0, src[i] * Factor(s, true, i == 0, src[i], dst, src[0], dstA) + dst * fd);
    }
    // Adding a half before the cut rounds to the nearest value. v is at most 255, so the result
    // fits its byte and cannot spill into the next channel.
    out |= static_cast<uint32_t>(v + 0.5) << shift;
  }
  return out;
}

// Runs all 5 * 5 * 4 = 100 combinations of colour operation, alpha operation and blend against
// Expected. Each starts with a new clear, since a blended result depends on what lies below. The
// colours differ in every channel and are partly transparent, so swapped channels or arguments
// change the result.
TEST_F(OpenGLDevice, StageOperationsAndBlendsOnATexturedQuad) {
  const uint32_t texel = 0xC0A06020, diffuse = 0x80FF8040, background = 0x60204080;
  auto texture = SolidTexture(PixelFormat::A8R8G8B8, texel);
  device_->SetTexture(0, texture.get());
  const int ops[] = {1, 2, 3, 4, 7};
  // No blending, then source alpha against its inverse, source alpha added to the full background,
  // and plain addition, which reaches the upper limit.
  const int blends[] = {0x00, 0x65, 0x25, 0x22};
  for (int colourOp : ops) {
    for (int alphaOp : ops) {
      for (int blend : blends) {
        ASSERT_TRUE(device_->Clear(background));
        device_->SetStageState(0, StageState::ColorOp, colourOp);
        device_->SetStageState(0, StageState::AlphaOp, alphaOp);
        device_->SetRenderState(RenderState::AlphaBlendEnable, blend != 0);
        // For blend 0 both factors are set to 0 as well, which has no effect because blending is
        // off.
        device_->SetRenderState(RenderState::SrcBlend, blend & 15);
        device_->SetRenderState(RenderState::DestBlend, blend >> 4);
        Quad(8, 8, 24, 20, diffuse);
        char name[64];
        std::snprintf(name, sizeof name, "ops_c%d_a%d_b%02x", colourOp, alphaOp, blend);
        EXPECT_TRUE(Matches(name, 8, 8, 24, 20,
                            Expected(colourOp, alphaOp, blend, texel, diffuse, 0, background),
                            background));
      }
    }
  }
}

// Uses each factor from 1 to 13 once as the source and once as the destination factor. White
// vertices leave the texel unchanged, so the blend alone decides the result, and the background
// alpha of 0x50 makes the factors that read destination alpha differ from 0 and 1.
TEST_F(OpenGLDevice, EveryBlendFactor) {
  const uint32_t texel = 0xB0C08040, diffuse = 0xFFFFFFFF, background = 0x5080A0C0;
  auto texture = SolidTexture(PixelFormat::A8R8G8B8, texel);
  device_->SetTexture(0, texture.get());
  device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
  for (int factor = 1; factor <= 13; ++factor) {
    // The first value pairs the factor with destination 6, the second with source 5: factor 9
    // gives 0x69 and then 0x95.
    for (int blend : {0x60 | factor, factor << 4 | 5}) {
      ASSERT_TRUE(device_->Clear(background));
      device_->SetRenderState(RenderState::SrcBlend, blend & 15);
      device_->SetRenderState(RenderState::DestBlend, blend >> 4);
      Quad(4, 4, 28, 28, diffuse);
      char name[32];
      std::snprintf(name, sizeof name, "blend_%02x", blend);
      EXPECT_TRUE(Matches(name, 4, 4, 28, 28, Expected(4, 4, blend, texel, diffuse, 0, background),
                          background));
    }
  }
}

TEST_F(OpenGLDevice, SpecularIsAddedAfterTheStage) {
  auto texture = SolidTexture(PixelFormat::A8R8G8B8, 0xFF406080);
  device_->SetTexture(0, texture.get());
  ASSERT_TRUE(device_->Clear(0xFF000000));
  // The same quad is drawn twice, on the left with specular on and on the right with it off. Red
  // is 64 * 128 / 255 = 32 from the stage; the left one adds 48 and shows 80.
  Quad(0, 0, 16, 16, 0xFF808080, 0x00302010);
  device_->SetRenderState(RenderState::SpecularEnable, 0);
  Quad(16, 0, 32, 16, 0xFF808080, 0x00302010);
  const std::vector<uint32_t> pixels = Read();
  const uint32_t lit = Expected(4, 4, 0, 0xFF406080, 0xFF808080, 0x00302010, 0);
  const uint32_t plain = Expected(4, 4, 0, 0xFF406080, 0xFF808080, 0, 0);
  for (int shift = 0; shift < 32; shift += 8) {
    // One pixel from the middle of each quad, (8, 8) and (24, 8), away from the edges.
    EXPECT_NEAR(Channel(pixels[8 * kSize + 8], shift), Channel(lit, shift), 2);
    EXPECT_NEAR(Channel(pixels[8 * kSize + 24], shift), Channel(plain, shift), 2);
  }
}

// Operation 3 shows the vertex colour, so no texture is needed. Red and alpha come from the quad
// and green and blue stay from the clear: 0xFFAABBCC over 0x11223344 gives 0xFFAA3344. Nothing is
// computed, hence the tolerance of 0.
TEST_F(OpenGLDevice, WriteMaskKeepsMaskedChannels) {
  ASSERT_TRUE(device_->Clear(0x11223344));
  device_->SetStageState(0, StageState::ColorOp, 3);
  device_->SetStageState(0, StageState::AlphaOp, 3);
  device_->SetRenderState(RenderState::ColorWriteEnable, kWriteRed | kWriteAlpha);
  Quad(2, 2, 30, 30, 0xFFAABBCC);
  EXPECT_TRUE(Matches("write_mask", 2, 2, 30, 30, 0xFFAA3344, 0x11223344, 0));
}

// The rectangle starts at (4, 6) and is 16 by 10, so it covers x from 4 to 19 and y from 6 to 15.
// The first clear runs under the full viewport and paints the surroundings that the later steps
// must leave black.
TEST_F(OpenGLDevice, ViewportClipsAndClearsOnlyItsRectangle) {
  ASSERT_TRUE(device_->Clear(0xFF000000));
  device_->SetViewport({4, 6, 16, 10, 0.0f, 1.0f});
  ASSERT_TRUE(device_->Clear(0xFF0000FF));
  EXPECT_TRUE(Matches("viewport_clear", 4, 6, 20, 16, 0xFF0000FF, 0xFF000000, 0));
  // A quad far larger than the viewport stays inside it.
  device_->SetTransform(TransformKind::Projection, ScreenProjection(4, 6, 16, 10));
  device_->SetStageState(0, StageState::ColorOp, 3);
  device_->SetStageState(0, StageState::AlphaOp, 3);
  // Reaches past the rectangle on all sides: inside, green must replace the blue of the clear
  // completely, and outside the black must remain.
  Quad(-100, -100, 100, 100, 0xFF00FF00);
  EXPECT_TRUE(Matches("viewport_clip", 4, 6, 20, 16, 0xFF00FF00, 0xFF000000, 0));
}

// Draws an 8 by 8 texture on exactly 8 by 8 pixels and expects each texel unchanged in its own
// pixel. An error of half a pixel in the projection or in the texture coordinates would blend or
// shift the neighbours.
TEST_F(OpenGLDevice, TexelsMapOneToOneAtWholeCoordinates) {
  auto texture = device_->CreateTexture(8, 8, PixelFormat::A8R8G8B8);
  int32_t pitch = 0;
  uint8_t* texels = texture->Lock(&pitch);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Red tells the column and green the row, in steps of 30 up to 210, so each texel has a
      // colour of its own and a shifted or mirrored copy is noticed.
      const uint32_t v = 0xFF000000u | static_cast<uint32_t>(x * 30) << 16 | y * 30u << 8;
      std::memcpy(texels + y * pitch + x * 4, &v, 4);
    }
  }
  texture->Unlock();
  device_->SetTexture(0, texture.get());
  device_->SetStageState(0, StageState::ColorOp, 2);
  device_->SetStageState(0, StageState::AlphaOp, 2);
  for (uint32_t filter : {1u, 2u}) {  // point and linear agree at texel centres
    device_->SetSamplerState(0, SamplerState::MagFilter, filter);
    device_->SetSamplerState(0, SamplerState::MinFilter, filter);
    ASSERT_TRUE(device_->Clear(0xFF000000));
    Quad(10, 12, 18, 20, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = Read();
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint32_t want = 0xFF000000u | static_cast<uint32_t>(x * 30) << 16 | y * 30u << 8;
        ASSERT_EQ(pixels[(12 + y) * kSize + 10 + x], want) << x << "," << y << " filter " << filter;
      }
    }
  }
}

// Each case gives a raw texel and the ARGB value it must become. Narrow channels are stretched to
// the full range: 0x8F40 in A4R4G4B4 has the digits 8, F, 4, 0 and becomes 88 FF 44 00. A single
// alpha bit gives 0 or 255, and a format without alpha always reads as opaque.
TEST_F(OpenGLDevice, SixteenBitAndOpaqueFormatsAreWidened) {
  struct Case {
    PixelFormat format;
    uint32_t pixel;
    uint32_t argb;
  } cases[] = {
      {PixelFormat::A4R4G4B4, 0x8F40, 0x88FF4400},
      {PixelFormat::A1R5G5B5, 0x7C1F, 0x00FF00FF},
      {PixelFormat::A1R5G5B5, 0xFC1F, 0xFFFF00FF},
      {PixelFormat::R5G6B5, 0x07E0, 0xFF00FF00},
      {PixelFormat::X1R5G5B5, 0x001F, 0xFF0000FF},
      {PixelFormat::X8R8G8B8, 0x00123456, 0xFF123456},
      {PixelFormat::R8G8B8, 0x00654321, 0xFF654321},
  };
  device_->SetStageState(0, StageState::ColorOp, 2);
  device_->SetStageState(0, StageState::AlphaOp, 2);
  for (const Case& c : cases) {
    auto texture = SolidTexture(c.format, c.pixel);
    ASSERT_NE(texture, nullptr);
    // The conversion on the processor must agree with what the device draws, so both are held to
    // the same value. The low bytes of `pixel` serve as the texel in memory, as in SolidTexture.
    EXPECT_EQ(PixelToARGB(c.format, reinterpret_cast<const uint8_t*>(&c.pixel)), c.argb);
    device_->SetTexture(0, texture.get());
    // None of the expected values is 0, so a quad that was not drawn cannot pass.
    ASSERT_TRUE(device_->Clear(0));
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(Read()[3 * kSize + 3], c.argb) << static_cast<int>(c.format);
  }
}

// A format the device widens is sent band by band: a texture taller than a
// band shows every one of them.
TEST_F(OpenGLDevice, WidenedTexturesTallerThanABandAreSentWhole) {
  constexpr int kWidth = 64, kHeight = 8192;  // two bands of 256 Ki texels
  auto texture = device_->CreateTexture(kWidth, kHeight, PixelFormat::X8R8G8B8);
  ASSERT_NE(texture, nullptr);
  int32_t pitch = 0;
  uint8_t* texels = texture->Lock(&pitch);
  ASSERT_NE(texels, nullptr);
  for (int y = 0; y < kHeight; ++y) {
    // The upper and the lower half have different colours, so a missing, repeated or swapped band
    // shows. The unused top byte is 0, and the alpha of 255 expected below proves that the texels
    // went through the widening.
    const uint32_t pixel = y < kHeight / 2 ? 0x00FF0000 : 0x0000FF00;
    for (int x = 0; x < kWidth; ++x) std::memcpy(texels + y * pitch + x * 4, &pixel, 4);
  }
  texture->Unlock();
  device_->SetStageState(0, StageState::ColorOp, 2);
  device_->SetStageState(0, StageState::AlphaOp, 2);
  device_->SetTexture(0, texture.get());
  ASSERT_TRUE(device_->Clear(0));
  Quad(0, 0, kSize, kSize, 0xFFFFFFFF);
  // Each pixel row stands for 8192 / 32 = 256 texel rows. Row 15 samples near texel row 3968 and
  // row 16 near 4224, both well away from the change of colour at 4096.
  EXPECT_TRUE(Matches("widened_bands_top", 0, 0, kSize, kSize / 2, 0xFFFF0000, 0xFF00FF00));
}

// Texels and buffers the system has no memory for are refused, never thrown
// for: the device makes none, and makes them again once memory is there.
TEST_F(OpenGLDevice, ResourcesWithoutMemoryAreRefused) {
  {
    // While this object lives, blocks above 1024 bytes are refused. The 64 by 64 texture needs
    // 16384 bytes, the vertices 36000 and the indices 2000, so all three fail; the 8 by 8 texture
    // needs 256 and must still be made.
    const platform::RefuseBlocksAbove refuse(1024);
    EXPECT_EQ(device_->CreateTexture(64, 64, PixelFormat::A8R8G8B8), nullptr);
    EXPECT_EQ(device_->CreateVertexBuffer(1000, kFvf), nullptr);
    EXPECT_EQ(device_->CreateIndexBuffer(1000), nullptr);
    EXPECT_NE(device_->CreateTexture(8, 8, PixelFormat::A8R8G8B8), nullptr);
  }
  // The limit ended with the block above. The same requests must now succeed, so a refusal leaves
  // nothing broken in the device.
  EXPECT_NE(device_->CreateTexture(64, 64, PixelFormat::A8R8G8B8), nullptr);
  EXPECT_NE(device_->CreateVertexBuffer(1000, kFvf), nullptr);
  EXPECT_NE(device_->CreateIndexBuffer(1000), nullptr);
}

// Draws one horizontal and one vertical line and checks which end belongs to them: the first point
// is lit and the last is not. From x = 4 to 20 that lights 4 to 19, 16 pixels, and from y = 14 to
// 26 it lights 14 to 25, 12 pixels.
TEST_F(OpenGLDevice, LineEndpoints) {
  ASSERT_TRUE(device_->Clear(0xFF000000));
  device_->SetStageState(0, StageState::ColorOp, 3);
  device_->SetStageState(0, StageState::AlphaOp, 3);
  Vertex* v = reinterpret_cast<Vertex*>(vertices_->Lock(0, 4 * sizeof(Vertex), LockMode::Discard));
  v[0] = {4, 10, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0};
  v[1] = {20, 10, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0};
  v[2] = {6, 14, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0};
  v[3] = {6, 26, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0};
  vertices_->Unlock();
  ASSERT_TRUE(device_->DrawPrimitive(PrimitiveKind::LineList, 0, 2));
  const std::vector<uint32_t> pixels = Read();
  // The limits start outside the picture on the wrong side, so a line that was not drawn leaves
  // them at 32 and -1 and fails the checks.
  int lit = 0, minX = kSize, maxX = -1, minY = kSize, maxY = -1;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (pixels[y * kSize + x] != 0xFFFFFFFF) continue;
      ++lit;
      // Row 13 lies between the horizontal line in row 10 and the vertical one that starts in row
      // 14, so the row alone tells which line a pixel belongs to.
      if (y < 13) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      } else {
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (lit != 16 + 12) testing_support::SavePicture("lines", pixels, kSize, kSize);
  EXPECT_EQ(lit, 16 + 12);
  EXPECT_EQ(minX, 4);
  EXPECT_EQ(maxX, 19);
  EXPECT_EQ(minY, 14);
  EXPECT_EQ(maxY, 25);
}

TEST_F(OpenGLDevice, IndexedQuadsFromABaseVertex) {
  auto indices = device_->CreateIndexBuffer(12);
  uint16_t* index = indices->Lock();
  // Two triangles for each quad, 0-1-2 and 2-1-3, over vertices in the order that Quad uses. The
  // indices run from 0 to 7 and reach the vertices from 4 on only through the base vertex.
  for (uint16_t q = 0; q < 2; ++q) {
    const uint16_t quad[6] = {uint16_t(4 * q),     uint16_t(4 * q + 1), uint16_t(4 * q + 2),
                              uint16_t(4 * q + 2), uint16_t(4 * q + 1), uint16_t(4 * q + 3)};
    std::copy(quad, quad + 6, index + 6 * q);
  }
  indices->Unlock();
  device_->SetIndices(indices.get());
  device_->SetStageState(0, StageState::ColorOp, 3);
  device_->SetStageState(0, StageState::AlphaOp, 3);
  Vertex* v = reinterpret_cast<Vertex*>(vertices_->Lock(0, 12 * sizeof(Vertex), LockMode::Discard));
  for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0, 0xFFFF0000, 0, 0, 0, 0, 0};  // never drawn
  const float corners[2][4] = {{2, 2, 10, 10}, {12, 2, 20, 10}};
  for (int q = 0; q < 2; ++q) {
    const float* c = corners[q];
    v[4 + 4 * q + 0] = {c[0], c[1], 0, 0xFF00FF00, 0, 0, 0, 0, 0};
    v[4 + 4 * q + 1] = {c[2], c[1], 0, 0xFF00FF00, 0, 0, 0, 0, 0};
    v[4 + 4 * q + 2] = {c[0], c[3], 0, 0xFF00FF00, 0, 0, 0, 0, 0};
    v[4 + 4 * q + 3] = {c[2], c[3], 0, 0xFF00FF00, 0, 0, 0, 0, 0};
  }
  vertices_->Unlock();
  ASSERT_TRUE(device_->Clear(0xFF000000));
  // Base vertex 4, indices starting at 0, eight vertices in use and four triangles. Were the base
  // left out, indices 4 to 7 would draw the first quad, the second would be missing, and the check
  // at (15, 5) would fail.
  ASSERT_TRUE(device_->DrawIndexedPrimitive(PrimitiveKind::TriangleList, 4, 0, 8, 0, 4));
  const std::vector<uint32_t> pixels = Read();
  EXPECT_EQ(pixels[5 * kSize + 5], 0xFF00FF00u);
  EXPECT_EQ(pixels[5 * kSize + 15], 0xFF00FF00u);
  // Column 11 is in the gap between the quads, which end before 10 and start at 12.
  EXPECT_EQ(pixels[5 * kSize + 11], 0xFF000000u);
  EXPECT_EQ(pixels[0], 0xFF000000u);
}

// Walks through the states of a lost device: while it is Lost, clearing, presenting and even Reset
// fail; once it is NotReset, Reset brings it back to Ok.
TEST_F(OpenGLDevice, LostDeviceDrawsNothingUntilReset) {
  ASSERT_TRUE(device_->Clear(0xFF102030));
  device_->SimulateStatus(DeviceStatus::Lost);
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceStatus::Lost);
  EXPECT_FALSE(device_->Clear(0xFFFFFFFF));
  EXPECT_FALSE(device_->Present());
  // The scene opened by SetUp is closed before the reset, and a new one is begun after it, so that
  // TearDown again has a scene to end.
  device_->EndScene();
  EXPECT_FALSE(device_->Reset(device_->Params()));
  device_->SimulateStatus(DeviceStatus::NotReset);
  ASSERT_TRUE(device_->Reset(device_->Params()));
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceStatus::Ok);
  ASSERT_TRUE(device_->BeginScene());
  EXPECT_TRUE(device_->Clear(0xFF405060));
  EXPECT_EQ(Read()[0], 0xFF405060u);
}

TEST_F(OpenGLDevice, ResourcesDestroyedWhileBoundAreUnbound) {
  auto texture = SolidTexture(PixelFormat::A8R8G8B8, 0xFF000000);
  device_->SetTexture(0, texture.get());
  // The texture is destroyed while stage 0 still refers to it; the device must forget it by
  // itself, as nobody sets the stage to null.
  texture.reset();
  // A stage without a texture reads white: modulate shows the vertex colour.
  ASSERT_TRUE(device_->Clear(0));
  Quad(0, 0, 8, 8, 0xFF8040C0);
  EXPECT_EQ(Read()[4 * kSize + 4], 0xFF8040C0u);
  // Without its vertex buffer the draw must report failure and not read freed memory. TearDown
  // resets the pointer again, which does nothing on an empty one.
  vertices_.reset();
  EXPECT_FALSE(device_->DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2));
}

// The device sends only state that changed since its last draw; whatever
// else changes OpenGL state in between must not leave it drawing with stale
// bindings: a texture or buffer that binds itself, a deleted one whose name
// comes back, presenting and resetting.
TEST_F(OpenGLDevice, DrawsRightAfterOpenGLStateChangedBehindIt) {
  // Reads the whole back buffer for every pixel asked for, which also forces the draws so far to
  // be finished.
  const auto pixelAt = [&](int x, int y) { return Read()[y * kSize + x]; };
  auto red = SolidTexture(PixelFormat::A8R8G8B8, 0xFFFF0000);
  device_->SetTexture(0, red.get());
  ASSERT_TRUE(device_->Clear(0xFF000000));
  Quad(0, 0, 8, 8, 0xFFFFFFFF);
  // Creating and filling this texture binds it in OpenGL, but it is not given to SetTexture. The
  // next quad must therefore still be red.
  auto green = SolidTexture(PixelFormat::A8R8G8B8, 0xFF00FF00);
  Quad(8, 0, 16, 8, 0xFFFFFFFF);
  EXPECT_EQ(pixelAt(12, 4), 0xFFFF0000u) << "a new texture bound itself over the drawn one";

  device_->SetTexture(0, green.get());
  Quad(16, 0, 24, 8, 0xFFFFFFFF);
  // OpenGL may give the freed name to the next texture. A device that compares only names would
  // then take blue for the texture already bound.
  green.reset();
  auto blue = SolidTexture(PixelFormat::A8R8G8B8, 0xFF0000FF);
  device_->SetTexture(0, blue.get());
  Quad(24, 0, 32, 8, 0xFFFFFFFF);
  EXPECT_EQ(pixelAt(20, 4), 0xFF00FF00u);
  EXPECT_EQ(pixelAt(28, 4), 0xFF0000FFu) << "a texture taking a deleted one's name";

  // The old buffer is destroyed by this assignment and the stream loses it, so the new one has to
  // be set before the next quad.
  vertices_ = device_->CreateVertexBuffer(64, kFvf);
  ASSERT_NE(vertices_, nullptr);
  device_->SetStreamSource(vertices_.get(), sizeof(Vertex));
  Quad(0, 8, 8, 16, 0xFFFFFFFF);
  EXPECT_EQ(pixelAt(4, 12), 0xFF0000FFu) << "a vertex buffer taking a deleted one's name";

  ASSERT_TRUE(device_->EndScene());
  ASSERT_TRUE(device_->Present());
  ASSERT_TRUE(device_->BeginScene());
  // The projection still spans 32 units, so the quad from 0 to 32 is squeezed into the viewport
  // and fills columns and rows 8 to 23. Pixel (16, 16) is inside; (4, 28) is outside and keeps the
  // black of the first clear.
  device_->SetViewport({8, 8, 16, 16, 0.0f, 1.0f});
  Quad(0, 0, 32, 32, 0xFFFFFFFF);
  device_->SetViewport({0, 0, kSize, kSize, 0.0f, 1.0f});
  EXPECT_EQ(pixelAt(16, 16), 0xFF0000FFu) << "after Present";
  EXPECT_EQ(pixelAt(4, 28), 0xFF000000u) << "the viewport clips after Present";

  ASSERT_TRUE(device_->EndScene());
  ASSERT_TRUE(device_->Reset(device_->Params()));
  ASSERT_TRUE(device_->BeginScene());
  // Only the texture is set again after Reset. Vertex buffer, vertex format, projection and stage
  // states come from before it and must still be in force, and the red texture must have kept its
  // texels.
  device_->SetTexture(0, red.get());
  ASSERT_TRUE(device_->Clear(0xFF000000));
  Quad(0, 0, 8, 8, 0xFFFFFFFF);
  EXPECT_EQ(pixelAt(4, 4), 0xFFFF0000u) << "after Reset";
  EXPECT_EQ(pixelAt(12, 4), 0xFF000000u);
}

// Asks the driver itself, before the test has any window or device. An unknown texture format is
// refused, and so is a device without a window, with null as the answer.
TEST(OpenGLDriver, AnswersCapabilitiesAndFormats) {
  auto driver = CreateOpenGLDriver();
  ASSERT_NE(driver, nullptr);
  const DeviceCaps caps = driver->Caps();
  EXPECT_GE(caps.maxTextureWidth, 512);
  EXPECT_TRUE(caps.alphaTextures && caps.opModulate && caps.opAdd);
  EXPECT_TRUE(driver->CheckTextureFormat(PixelFormat::X8R8G8B8, PixelFormat::A4R4G4B4));
  EXPECT_FALSE(driver->CheckTextureFormat(PixelFormat::X8R8G8B8, PixelFormat::Unknown));
  PresentParams params;
  params.width = params.height = 8;
  EXPECT_EQ(driver->CreateDevice(params), nullptr);  // no window
}

}  // namespace

namespace {

// The 2.1 path (for drivers without 3.3 core) compiles its shaders and draws
// the same pixels.
TEST(OpenGLLegacyContext, DrawsLikeTheCoreContext) {
  // Set before the window is made, so that window and driver are both created with the switch in
  // place.
  setenv("QV_OPENGL_LEGACY", "1", 1);
  DeviceWindow window = CreateGraphicsWindow("legacy", 16, 16, false);
  ASSERT_NE(window, nullptr);
  {
    auto driver = CreateOpenGLDriver();
    ASSERT_NE(driver, nullptr);
    PresentParams params;
    params.width = params.height = 16;
    params.window = window;
    auto device = driver->CreateDevice(params);
    ASSERT_NE(device, nullptr);
    auto vertices = device->CreateVertexBuffer(4, kFvf);
    device->SetFvf(kFvf);
    device->SetStreamSource(vertices.get(), sizeof(Vertex));
    device->SetTransform(TransformKind::Projection, ScreenProjection(0, 0, 16, 16));
    device->SetViewport({0, 0, 16, 16, 0.0f, 1.0f});
    device->SetStageState(0, StageState::ColorOp, 3);
    device->SetStageState(0, StageState::AlphaOp, 3);
    device->SetRenderState(RenderState::ColorWriteEnable, 0xF);
    ASSERT_TRUE(device->BeginScene());
    ASSERT_TRUE(device->Clear(0xFF000000));
    Vertex* v = reinterpret_cast<Vertex*>(vertices->Lock(0, 4 * sizeof(Vertex), LockMode::Discard));
    v[0] = {4, 4, 0, 0xFF336699, 0, 0, 0, 0, 0};
    v[1] = {12, 4, 0, 0xFF336699, 0, 0, 0, 0, 0};
    v[2] = {4, 12, 0, 0xFF336699, 0, 0, 0, 0, 0};
    v[3] = {12, 12, 0, 0xFF336699, 0, 0, 0, 0, 0};
    vertices->Unlock();
    ASSERT_TRUE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2));
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(device->ReadBackBuffer(&pixels, &w, &h));
    // The quad covers 4 to 11 both ways. The four pixels are its first and last corner and two
    // neighbours just outside, so they show that the edges fall as they do in the fixture's tests.
    EXPECT_EQ(pixels[4 * 16 + 4], 0xFF336699u);
    EXPECT_EQ(pixels[11 * 16 + 11], 0xFF336699u);
    EXPECT_EQ(pixels[12 * 16 + 12], 0xFF000000u);
    EXPECT_EQ(pixels[3 * 16 + 4], 0xFF000000u);
  }
  DestroyGraphicsWindow(window);
  // Tests that run later in the same process must get the usual context again.
  unsetenv("QV_OPENGL_LEGACY");
}

}  // namespace

namespace {

// A device of its own on a hidden window, for tests that compare devices.
struct LoneDevice {
  explicit LoneDevice(int32_t side) {
    window = CreateGraphicsWindow("lone", side, side, false);
    if (!window) return;
    driver = CreateOpenGLDriver();
    if (!driver) return;
    PresentParams params;
    params.width = params.height = side;
    params.window = window;
    params.vsync = false;
    device = driver->CreateDevice(params);
  }
  // The members would be destroyed only after this body, so the device and driver are released by
  // hand before the window goes.
  ~LoneDevice() {
    device.reset();
    driver.reset();
    DestroyGraphicsWindow(window);
  }
  DeviceWindow window = nullptr;
  std::unique_ptr<GraphicsDriver> driver;
  std::unique_ptr<GraphicsDevice> device;
};

// Draws with `draw` (device, pixels out) on a fresh device, then again on
// another with the environment switch `name` set, and expects the same
// pixels; a difference names the first pixels and keeps both pictures.
template <typename Draw>
void ExpectSamePixelsWithSwitch(const char* name, int32_t side, Draw&& draw,
                                const char* pictureWithout, const char* pictureWith) {
  // The two devices never exist at the same time, and the second is created after the switch is
  // set. `draw` must make its own textures and buffers each time, as they belong to one device,
  // and must use the same input in both runs.
  std::vector<uint32_t> without, with;
  {
    LoneDevice lone(side);
    ASSERT_NE(lone.device, nullptr);
    draw(lone.device.get(), &without);
  }
  setenv(name, "1", 1);
  {
    LoneDevice lone(side);
    ASSERT_NE(lone.device, nullptr);
    draw(lone.device.get(), &with);
  }
  // Cleared before the comparison, so that a difference found below cannot leave the switch set
  // for other tests.
  unsetenv(name);
  // Equal sizes are required before one index may run over both pictures.
  ASSERT_EQ(without.size(), with.size());
  int differing = 0;
  for (size_t p = 0; p < with.size(); ++p) {
    if (without[p] == with[p]) continue;
    // Only the first five pixels are reported, but all are counted, so the last check still gives
    // the full number.
    if (++differing <= 5) {
      ADD_FAILURE() << "pixel (" << p % side << ", " << p / side << "): " << std::hex << without[p]
                    << " against " << with[p];
    }
  }
  if (differing) {
    testing_support::SavePicture(pictureWithout, without, side, side);
    testing_support::SavePicture(pictureWith, with, side, side);
  }
  EXPECT_EQ(differing, 0);
}

// Programs written for one state draw what the general program draws, for
// a table of stage operations and arguments (out-of-range values included),
// second stages, unbound textures, specular from black and coloured
// vertices, and alpha tests.
TEST(OpenGLPrograms, SpecialisedProgramsDrawLikeTheGeneralOne) {
  // A grid of 8 by 8 cells, each 8 pixels wide, makes a picture of 64 by 64 with one state in each
  // cell.
  constexpr int kCells = 8, kCell = 8, kSide = kCells * kCell;
  struct State {
    // The order is that of the StageState values: the draw loop turns the index 0 to 5 straight
    // into a StageState, so the two must stay in step.
    uint32_t stage[2][6];  // colour op, arg 1, arg 2, alpha op, arg 1, arg 2
    bool textures[2];
    bool specular, blackSpecular, alphaTest;
    uint32_t alphaFunc;
  };
  std::vector<State> states;
  // A fixed start value gives the same 64 states in every run, so a failing cell can be drawn
  // again.
  uint32_t seed = 7;
  auto pick = [&seed](std::initializer_list<uint32_t> values) {
    // A linear congruential step that wraps at 32 bits. The choice uses the upper half, because
    // the low bits of such a sequence repeat after a short cycle. A value listed twice, such as 4
    // among the operations, comes up about twice as often.
    seed = seed * 1664525u + 1013904223u;
    return *(values.begin() + (seed >> 16) % values.size());
  };
  for (int i = 0; i < kCells * kCells; ++i) {
    State s{};
    for (auto& stage : s.stage) {
      // k is 0 for the colour half of the stage and 3 for the alpha half; each takes an operation
      // and two arguments.
      for (int k = 0; k < 6; k += 3) {
        stage[k] = pick({1, 2, 3, 4, 4, 5, 6, 7, 0, 9});
        stage[k + 1] = pick({0, 1, 2, 2, 3, 4, 6});
        stage[k + 2] = pick({0, 1, 2, 3, 4, 4, 6});
      }
    }
    s.textures[0] = pick({0, 1, 1, 1}) != 0;
    s.textures[1] = pick({0, 1}) != 0;
    s.specular = pick({0, 1}) != 0;
    s.blackSpecular = pick({0, 1}) != 0;
    s.alphaTest = pick({0, 1}) != 0;
    s.alphaFunc = pick({0, 1, 2, 3, 4, 5, 6, 7, 8, 11});
    states.push_back(s);
  }

  auto draw = [&](GraphicsDevice* device, std::vector<uint32_t>* pixels) {
    auto vertices = device->CreateVertexBuffer(4 * kCells * kCells, kFvf);
    ASSERT_NE(vertices, nullptr);
    std::unique_ptr<Texture> textures[2];
    for (int t = 0; t < 2; ++t) {
      textures[t] = device->CreateTexture(4, 4, PixelFormat::A8R8G8B8);
      int32_t pitch = 0;
      uint8_t* texels = textures[t]->Lock(&pitch);
      for (int k = 0; k < 16; ++k) {
        // The term 16 * t gives the second texture other texels than the first, so a stage that
        // reads the wrong texture is noticed.
        const uint32_t v = 0x1F2E3D4Cu * static_cast<uint32_t>(k + 3 + 16 * t) ^ 0x80808080u;
        std::memcpy(texels + k / 4 * pitch + k % 4 * 4, &v, 4);
      }
      textures[t]->Unlock();
    }
    device->SetFvf(kFvf);
    device->SetStreamSource(vertices.get(), sizeof(Vertex));
    device->SetTransform(TransformKind::Projection, ScreenProjection(0, 0, kSide, kSide));
    device->SetViewport({0, 0, kSide, kSide, 0.0f, 1.0f});
    device->SetRenderState(RenderState::TextureFactor, 0x80C04020);
    // The reference of 0x70 lies between the vertex alphas 0x40 and 0x80, so an alpha test can cut
    // through a cell and let the clear colour show.
    device->SetRenderState(RenderState::AlphaRef, 0x70);
    device->SetRenderState(RenderState::ColorWriteEnable, 0xF);
    ASSERT_TRUE(device->BeginScene());
    ASSERT_TRUE(device->Clear(0xFF204060));
    Vertex* v = reinterpret_cast<Vertex*>(
        vertices->Lock(0, 4 * kCells * kCells * sizeof(Vertex), LockMode::Discard));
    ASSERT_NE(v, nullptr);
    const uint32_t diffuse[4] = {0x80FF8040, 0xFF2080C0, 0x40C0C0C0, 0xC0408020};
    const uint32_t specular[4] = {0x00302010, 0xFF000000, 0x00C08040, 0x80104080};
    for (size_t i = 0; i < states.size(); ++i) {
      // State i stands in column i % 8 and row i / 8: state 10 starts at x = 16, y = 8.
      const float x = static_cast<float>(i % kCells * kCell),
                  y = static_cast<float>(i / kCells * kCell);
      const uint32_t* vertexSpecular = states[i].blackSpecular ? nullptr : specular;
      for (int c = 0; c < 4; ++c) {
        // Bit 0 of c selects the right side and bit 1 the bottom, which gives the corner order of
        // a triangle strip.
        const float u = static_cast<float>(c & 1), w = static_cast<float>(c >> 1);
        // The second coordinate pair is the first with its axes swapped, so using the wrong pair
        // turns the texture and changes the picture.
        v[4 * i + c] = {x + kCell * u,
                        y + kCell * w,
                        0,
                        diffuse[c],
                        vertexSpecular ? vertexSpecular[c] : 0xFF000000u,
                        u,
                        w,
                        w,
                        u};
      }
    }
    vertices->Unlock();
    // All vertices are already in the buffer; only states change between the draws, so the device
    // has to pick the program anew for one cell after another.
    for (size_t i = 0; i < states.size(); ++i) {
      const State& s = states[i];
      for (int stage = 0; stage < 2; ++stage) {
        for (int k = 0; k < 6; ++k) {
          device->SetStageState(stage, static_cast<StageState>(k), s.stage[stage][k]);
        }
        device->SetTexture(stage, s.textures[stage] ? textures[stage].get() : nullptr);
      }
      device->SetRenderState(RenderState::SpecularEnable, s.specular);
      device->SetRenderState(RenderState::AlphaTestEnable, s.alphaTest);
      device->SetRenderState(RenderState::AlphaFunc, s.alphaFunc);
      // Each state owns four vertices, so its strip starts at 4 * i.
      ASSERT_TRUE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 4 * i, 2));
    }
    int32_t w = 0, h = 0;
    ASSERT_TRUE(device->ReadBackBuffer(pixels, &w, &h));
    device->EndScene();
  };

  // A differing pixel (x, y) belongs to state (y / kCell) * kCells + x / kCell.
  ExpectSamePixelsWithSwitch("QV_OPENGL_GENERAL_PROGRAM", kSide, draw, "specialised", "general");
}

}  // namespace

namespace {

// Where texels map one to one on pixels the device samples the nearest texel
// in place of the linear filter it was asked for: the pixels must not
// change. Random quads, one to one and not (sub-texel, half-pixel,
// mirrored, scaled, turned), on textures of uneven sizes, in a viewport
// whose projection does not divide evenly, drawn alone, in batches of one
// to one quads and in batches mixing both; compared bit for bit against
// the linear filter everywhere.
TEST(OpenGLFiltering, NearestWhereTexelsMapOneToOneDrawsLikeLinear) {
  // The number of quads is a multiple of the ten kinds, which gives nine full rounds of them.
  constexpr int kSide = 90, kQuads = 90;
  // How a quad departs from one texel per pixel: an offset in pixels on both axes, an offset in
  // texels, the texels passed per pixel (negative for mirrored), and whether the texture's axes
  // are swapped.
  struct Kind {
    float pixelShift, texelShift[2], scale[2];
    bool turned;
  };
  // The first two map one to one, so that neighbouring quads make batches
  // of one kind and of both.
  const Kind kinds[] = {
      {0, {0, 0}, {1, 1}, false},       {0, {0, 0}, {1, 1}, false},
      {0, {0.5f, 0}, {1, 1}, false},    {0, {0, 0.25f}, {1, 1}, false},
      {0.5f, {0, 0}, {1, 1}, false},    {0, {0, 0}, {-1, 1}, false},
      {0, {0, 0}, {1, -1}, false},      {0, {0, 0}, {2, 2}, false},
      {0, {0, 0}, {0.5f, 0.5f}, false}, {0, {0, 0}, {1, 1}, true},
  };
  // One quad: its kind, its place and size in whole pixels, the texel its corner starts at and its
  // colour. `kind` points into the array above, which outlives the list.
  struct QuadCase {
    const Kind* kind;
    int x, y, w, h, u, v;
    uint32_t diffuse;
  };
  uint32_t seed = 99;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, just enough for the random colour below. `range` must not
    // be 0.
    return static_cast<int>((seed >> 8) % range);
  };
  const int kTexture[2] = {37, 29};
  std::vector<QuadCase> quads;
  for (int i = 0; i < kQuads; ++i) {
    // Sizes run from 3 to 16 pixels. The position is chosen below kSide minus the size, so even a
    // quad moved by half a pixel stays inside the picture.
    QuadCase q{&kinds[i % std::size(kinds)], 0, 0, 3 + next(14), 3 + next(14), 0, 0, 0};
    q.x = next(kSide - q.w);
    q.y = next(kSide - q.h);
    // The most texels a quad can pass at the largest scale of 2, plus one for the offset. For a
    // turned quad, u runs along the height.
    const int spanU = static_cast<int>(std::ceil((q.kind->turned ? q.h : q.w) * 2.0f)) + 1;
    const int spanV = static_cast<int>(std::ceil((q.kind->turned ? q.w : q.h) * 2.0f)) + 1;
    // A mirrored quad starts at the far end of its span, as it walks back from there. The lower
    // limit of 1 matters for the shorter side: a height of 16 spans 33 texels, more than the 29
    // there are, and the range would be negative.
    q.u = next(std::max(1, kTexture[0] - spanU)) + (q.kind->scale[0] < 0 ? spanU - 1 : 0);
    q.v = next(std::max(1, kTexture[1] - spanV)) + (q.kind->scale[1] < 0 ? spanV - 1 : 0);
    q.diffuse = 0xFF000000u | static_cast<uint32_t>(next(1 << 24));
    // Every third quad is half transparent. As 3 and 10 share no factor, each kind gets such
    // quads, so blending is compared for all of them.
    if (i % 3 == 0) q.diffuse = 0x80FFFFFF;
    quads.push_back(q);
  }

  auto draw = [&](GraphicsDevice* device, std::vector<uint32_t>* pixels) {
    auto vertices = device->CreateVertexBuffer(4 * kQuads, kFvf);
    auto indices = device->CreateIndexBuffer(6 * kQuads);
    auto texture = device->CreateTexture(kTexture[0], kTexture[1], PixelFormat::A8R8G8B8);
    ASSERT_TRUE(vertices && indices && texture);
    int32_t pitch = 0;
    uint8_t* texels = texture->Lock(&pitch);
    // Noise from a start value set inside `draw`, so both devices get the same texels. Neighbours
    // differ strongly, and the slightest mixing by the linear filter shows.
    uint32_t fill = 5;
    for (int y = 0; y < kTexture[1]; ++y) {
      for (int x = 0; x < kTexture[0]; ++x) {
        fill = fill * 1664525u + 1013904223u;
        std::memcpy(texels + y * pitch + x * 4, &fill, 4);
      }
    }
    texture->Unlock();
    Vertex* v = reinterpret_cast<Vertex*>(
        vertices->Lock(0, 4 * kQuads * sizeof(Vertex), LockMode::Discard));
    ASSERT_NE(v, nullptr);
    for (size_t i = 0; i < quads.size(); ++i) {
      const QuadCase& q = quads[i];
      const Kind& k = *q.kind;
      for (int c = 0; c < 4; ++c) {
        const float cx = static_cast<float>(c & 1), cy = static_cast<float>(c >> 1);
        // The distances in pixels along the texture's u and v from the quad's first corner; a
        // turned quad takes u from the height and v from the width.
        const float across = k.turned ? cy * q.h : cx * q.w, down = k.turned ? cx * q.w : cy * q.h;
        // Texel positions become fractions of the texture. For a plain quad 8 wide that starts at
        // texel 3, u goes from 3 / 37 to 11 / 37. Such divisions are not exact, so the device must
        // recognise one to one mapping in spite of rounding.
        const float u = (q.u + k.texelShift[0] + across * k.scale[0]) / kTexture[0];
        const float t = (q.v + k.texelShift[1] + down * k.scale[1]) / kTexture[1];
        v[4 * i + c] = {q.x + k.pixelShift + cx * q.w,
                        q.y + k.pixelShift + cy * q.h,
                        0,
                        q.diffuse,
                        0,
                        u,
                        t,
                        u,
                        t};
      }
    }
    vertices->Unlock();
    uint16_t* index = indices->Lock();
    for (uint16_t q = 0; q < kQuads; ++q) {
      const uint16_t quad[6] = {uint16_t(4 * q),     uint16_t(4 * q + 1), uint16_t(4 * q + 2),
                                uint16_t(4 * q + 2), uint16_t(4 * q + 1), uint16_t(4 * q + 3)};
      std::copy(quad, quad + 6, index + 6 * q);
    }
    indices->Unlock();
    device->SetFvf(kFvf);
    device->SetStreamSource(vertices.get(), sizeof(Vertex));
    device->SetIndices(indices.get());
    device->SetTexture(0, texture.get());
    device->SetStageState(0, StageState::ColorOp, 4);
    device->SetStageState(0, StageState::ColorArg1, 2);
    device->SetStageState(0, StageState::ColorArg2, 0);
    device->SetStageState(0, StageState::AlphaOp, 4);
    device->SetStageState(0, StageState::AlphaArg1, 2);
    device->SetStageState(0, StageState::AlphaArg2, 0);
    for (SamplerState s : {SamplerState::MagFilter, SamplerState::MinFilter}) {
      device->SetSamplerState(0, s, static_cast<uint32_t>(TextureFilter::Linear));
    }
    device->SetRenderState(RenderState::ColorWriteEnable, 0xF);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    ASSERT_TRUE(device->BeginScene());
    ASSERT_TRUE(device->Clear(0xFF102030));
    // Whole screen, then a clip rectangle with its own projection.
    const int views[2][4] = {{0, 0, kSide, kSide}, {7, 11, 71, 53}};
    for (const auto& view : views) {
      // The projection below gets the same rectangle, so one unit stays one pixel and the quads
      // keep their places; what lies outside the second view is clipped.
      device->SetViewport({view[0], view[1], view[2], view[3], 0.0f, 1.0f});
      device->SetTransform(
          TransformKind::Projection,
          ScreenProjection(static_cast<float>(view[0]), static_cast<float>(view[1]),
                           static_cast<float>(view[2]), static_cast<float>(view[3])));
      // Alone, in one to one batches, and in batches with one of each kind.
      for (uint32_t q = 0; q < kQuads; q += 2) {
        ASSERT_TRUE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 4 * q, 2));
      }
      // q is the first quad of a round of ten kinds, and the first two of a round map one to one.
      for (uint32_t q = 0; q + std::size(kinds) <= kQuads; q += std::size(kinds)) {
        // Draws quads q and q + 1 by moving the base vertex; the call after it draws the same pair
        // from base 0 by starting at index 6 * q. The device has to find the right vertices either
        // way.
        ASSERT_TRUE(device->DrawIndexedPrimitive(PrimitiveKind::TriangleList, 4 * q, 0, 8, 0, 4));
        ASSERT_TRUE(
            device->DrawIndexedPrimitive(PrimitiveKind::TriangleList, 0, 0, 4 * kQuads, 6 * q, 4));
        // Starts one quad later, so the batch holds q + 1, which maps one to one, and q + 2, which
        // is half a texel off. Nearest sampling for the whole batch would change the second one.
        ASSERT_TRUE(device->DrawIndexedPrimitive(PrimitiveKind::TriangleList, 0, 0, 4 * kQuads,
                                                 6 * (q + 1), 4));
      }
    }
    int32_t w = 0, h = 0;
    ASSERT_TRUE(device->ReadBackBuffer(pixels, &w, &h));
    device->EndScene();
  };

  ExpectSamePixelsWithSwitch("QV_OPENGL_FILTER_AS_SET", kSide, draw, "nearest", "linear");
}

}  // namespace

namespace {

// A device draws straight into the window unless read-back after Present is
// asked for; then into a picture of its own that Present copies. Both give
// the same pixels: every blend factor (those that read the back buffer's
// alpha too, which a format without alpha keeps at 1), write masks, scaled
// and blended quads over each other. After Present only the device's own
// picture can still be read.
TEST(OpenGLBackBuffer, DrawingIntoTheWindowGivesThePictureOfTheDevicesOwn) {
  constexpr int kSide = 64, kQuads = 40;
  auto draw = [&](GraphicsDevice* device, std::vector<uint32_t>* pixels) {
    auto vertices = device->CreateVertexBuffer(4 * kQuads, kFvf);
    ASSERT_NE(vertices, nullptr);
    auto texture = device->CreateTexture(8, 8, PixelFormat::A8R8G8B8);
    int32_t pitch = 0;
    uint8_t* texels = texture->Lock(&pitch);
    for (int k = 0; k < 64; ++k) {
      const uint32_t t = 0x2F3E4D5Cu * static_cast<uint32_t>(k + 5) ^ 0x40C08010u;
      std::memcpy(texels + k / 8 * pitch + k % 8 * 4, &t, 4);
    }
    texture->Unlock();
    device->SetFvf(kFvf);
    device->SetStreamSource(vertices.get(), sizeof(Vertex));
    device->SetTransform(TransformKind::Projection, ScreenProjection(0, 0, kSide, kSide));
    device->SetViewport({0, 0, kSide, kSide, 0.0f, 1.0f});
    device->SetTexture(0, texture.get());
    device->SetStageState(0, StageState::ColorOp, 4);
    device->SetStageState(0, StageState::AlphaOp, 4);
    for (int s = 0; s < 2; ++s) {
      device->SetSamplerState(s, SamplerState::MagFilter, 2);
      device->SetSamplerState(s, SamplerState::MinFilter, 2);
    }
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    ASSERT_TRUE(device->BeginScene());
    ASSERT_TRUE(device->Clear(0x80305070));
    Vertex* v = reinterpret_cast<Vertex*>(
        vertices->Lock(0, 4 * kQuads * sizeof(Vertex), LockMode::Discard));
    ASSERT_NE(v, nullptr);
    for (int q = 0; q < kQuads; ++q) {
      // The steps of 7 and 13 scatter the quads so that many overlap and blend with earlier ones.
      // Starts are at most 49 and sizes at most 14.5, so all of them end inside the 64 pixels.
      const float x = static_cast<float>(q * 7 % 50), y = static_cast<float>(q * 13 % 50);
      const float s = 6.5f + static_cast<float>(q % 9);
      // The product and the sum wrap at 32 bits, which is well defined for unsigned values and
      // gives each device the same colours.
      const uint32_t diffuse = 0x30FFFFFFu + static_cast<uint32_t>(q) * 0x05102030u;
      for (int c = 0; c < 4; ++c) {
        const float u = static_cast<float>(c & 1), w = static_cast<float>(c >> 1);
        v[4 * q + c] = {x + s * u, y + s * w, 0, diffuse, 0, u, w, 0, 0};
      }
    }
    vertices->Unlock();
    for (int q = 0; q < kQuads; ++q) {
      // The source factor runs through 1 to 13 and the destination factor through 1 to 11. The
      // pairs repeat only after 13 * 11 = 143 quads, so the 40 here are all different.
      device->SetRenderState(RenderState::SrcBlend, 1 + q % 13);
      device->SetRenderState(RenderState::DestBlend, 1 + q * 5 % 11);
      // Six of the quads, 3, 10, 17 and so on, write only two of the four channels.
      device->SetRenderState(RenderState::ColorWriteEnable, q % 7 == 3 ? 0x5 : 0xF);
      ASSERT_TRUE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 4 * q, 2));
    }
    device->EndScene();
    int32_t w = 0, h = 0;
    // Read before Present, which is when both kinds of device still have the picture.
    ASSERT_TRUE(device->ReadBackBuffer(pixels, &w, &h));
    // After Present: the window's picture is gone, the device's own stays.
    ASSERT_TRUE(device->Present());
    std::vector<uint32_t> after;
    // ExpectSamePixelsWithSwitch sets this variable around its second run, so the same function
    // can tell which kind of device it was given.
    const bool viaTexture = std::getenv("QV_OPENGL_BACK_BUFFER_TEXTURE") != nullptr;
    // Both answers are checked: reading after Present must fail when the drawing went into the
    // window and succeed when the device has its own picture, which must be unchanged by
    // presenting.
    EXPECT_EQ(device->ReadBackBuffer(&after, &w, &h), viaTexture);
    if (viaTexture) {
      EXPECT_EQ(after, *pixels);
    }
  };
  ExpectSamePixelsWithSwitch("QV_OPENGL_BACK_BUFFER_TEXTURE", kSide, draw, "into_window",
                             "into_texture");
}

}  // namespace
