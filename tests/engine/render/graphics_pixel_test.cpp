// The frame on the OpenGL device under the offscreen video driver: the
// letter-boxed screen as pixels, and a lost device that comes back drawing
// the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

using platform::PrimitiveKind;

struct Vertex {
  float x, y, z;
  uint32_t diffuse, specular;
  float u0, v0, u1, v1;
};
constexpr uint32_t kFvf = 0x2C2;

// The OpenGL driver with a display of a chosen size, so that full screen
// gives the letter-box of that display.
class DisplayDriver final : public platform::GraphicsDriver {
 public:
  DisplayDriver(std::unique_ptr<platform::GraphicsDriver> real, int32_t w, int32_t h)
      : real_(std::move(real)), w_(w), h_(h) {}
  platform::DeviceCaps Caps() override { return real_->Caps(); }
  platform::DisplayMode CurrentDisplayMode() override {
    return {w_, h_, platform::PixelFormat::X8R8G8B8};
  }
  bool CheckTextureFormat(platform::PixelFormat b, platform::PixelFormat t) override {
    return real_->CheckTextureFormat(b, t);
  }
  std::unique_ptr<platform::GraphicsDevice> CreateDevice(
      const platform::PresentParams& p) override {
    return real_->CreateDevice(p);
  }
  bool GetClientSize(platform::DeviceWindow win, int32_t* w, int32_t* h) override {
    return real_->GetClientSize(win, w, h);
  }
  float DpiScale(platform::DeviceWindow) override { return 1.0f; }
  bool HasKeyboardFocus(platform::DeviceWindow win) override {
    return real_->HasKeyboardFocus(win);
  }
  void ShowWindow(platform::DeviceWindow, bool) override {}  // stays hidden
  void SetWindowFullScreen(platform::DeviceWindow win, bool f) override {
    real_->SetWindowFullScreen(win, f);
  }
  void FitWindow(platform::DeviceWindow win, int32_t w, int32_t h, bool f) override {
    real_->FitWindow(win, w, h, f);
  }

 private:
  std::unique_ptr<platform::GraphicsDriver> real_;
  int32_t w_, h_;
};

platform::DeviceWindow gWindow = nullptr;
int gResets = 0;
std::unique_ptr<platform::VertexBuffer> gVertices;

// Draws a quad through the frame's state cache; what the render batch does
// for the rest of the system, in its simplest form.
void DrawQuad(float x1, float y1, float x2, float y2, uint32_t colour,
              platform::Texture* texture = nullptr) {
  if (grFrameCounter() <= 0) return;
  if (!gVertices) gVertices = grDevice()->CreateVertexBuffer(4, kFvf);
  Vertex* v = reinterpret_cast<Vertex*>(
      gVertices->Lock(0, 4 * sizeof(Vertex), platform::LockMode::Discard));
  v[0] = {x1, y1, 0, colour, 0, 0, 0, 0, 0};
  v[1] = {x2, y1, 0, colour, 0, 1, 0, 0, 0};
  v[2] = {x1, y2, 0, colour, 0, 0, 1, 0, 0};
  v[3] = {x2, y2, 0, colour, 0, 1, 1, 0, 0};
  gVertices->Unlock();
  DeviceStateCache& c = grStateCache();
  const uint32_t colourOp = texture ? 4 : 3;  // modulate, or the vertex colour alone
  c.SetStageState(0, platform::StageState::ColorOp, colourOp);
  c.SetStageState(0, platform::StageState::AlphaOp, colourOp);
  c.SetRenderState(platform::RenderState::AlphaBlendEnable, 1);
  c.SetSamplerState(0, platform::SamplerState::MagFilter, 1);
  c.SetSamplerState(0, platform::SamplerState::MinFilter, 1);
  c.SetTexture(0, texture);
  c.SetFvf(kFvf);
  c.SetStreamSource(gVertices.get(), sizeof(Vertex));
  c.DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2);
}

class GraphicsPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    gResets = 0;
    gWindow = platform::CreateGraphicsWindow("scene", 640, 480, false);
    ASSERT_NE(gWindow, nullptr);
    grSetDriverFactory([] {
      auto real = platform::CreateOpenGLDriver();
      return real ? std::make_unique<DisplayDriver>(std::move(real), 1920, 1080) : nullptr;
    });
    GraphicsShellHooks shell;
    shell.applicationWindow = [] { return gWindow; };
    shell.sendMessage = [](uint32_t message, uintptr_t, intptr_t) {
      if (message == kMessageDeviceReset) ++gResets;
    };
    grSetShellHooks(shell);
    GraphicsResourceHooks res;
    // The bars in grey here, so that the picture shows where they were drawn.
    res.fillRect = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t) {
      DrawQuad(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
               static_cast<float>(y2), 0xFF303030);
    };
    res.releaseBatchBuffers = [] { gVertices.reset(); };
    grSetResourceHooks(res);
    ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);
  }
  void TearDown() override {
    texture_.reset();
    grDone(false);
    gVertices.reset();
    grSetDriverFactory(nullptr);
    grSetShellHooks({});
    grSetResourceHooks({});
    platform::DestroyGraphicsWindow(gWindow);
  }

  // A test scene: a background, a frame one unit inside the logical edges,
  // coloured corner squares, a translucent square and a checker texture.
  void DrawScene() {
    if (!texture_) {
      texture_ = CreateDeviceTexture(64, 64, grChooseTextureFormat(true, false));
      ASSERT_NE(texture_, nullptr);
      int32_t pitch = 0;
      uint8_t* texels = texture_->Lock(&pitch);
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const uint32_t v = ((x / 8 + y / 8) % 2) ? 0xFFF0F0F0u : 0xFF2060C0u;
          std::memcpy(texels + y * pitch + x * 4, &v, 4);
        }
      }
      texture_->Unlock();
    }
    DrawQuad(0, 0, 1024, 768, 0xFF183048);
    DrawQuad(0, 0, 1024, 1, 0xFFFFFFFF);
    DrawQuad(0, 767, 1024, 768, 0xFFFFFFFF);
    DrawQuad(0, 0, 1, 768, 0xFFFFFFFF);
    DrawQuad(1023, 0, 1024, 768, 0xFFFFFFFF);
    DrawQuad(0, 0, 64, 64, 0xFFFF0000);
    DrawQuad(960, 0, 1024, 64, 0xFF00FF00);
    DrawQuad(0, 704, 64, 768, 0xFF0000FF);
    DrawQuad(960, 704, 1024, 768, 0xFFFFFF00);
    DrawQuad(384, 256, 640, 512, 0xFFFFFFFF, texture_.get());
    DrawQuad(320, 320, 704, 448, 0x80FF8000);
  }

  std::vector<uint32_t> Frame(int32_t* w, int32_t* h) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(grBeginFrame());
    DrawScene();
    grEndFrame(nullptr, nullptr);
    EXPECT_TRUE(grDevice()->ReadBackBuffer(&pixels, w, h));
    return pixels;
  }

  std::unique_ptr<platform::Texture> texture_;
};

TEST_F(GraphicsPixels, LetterBoxedSceneAt1920x1080) {
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> pixels = Frame(&w, &h);
  ASSERT_EQ(w, 1920);
  ASSERT_EQ(h, 1080);
  const std::string path = testing_support::SavePicture("letterbox_1920x1080", pixels, w, h);
  EXPECT_FALSE(path.empty());
  // A copy for people to look at, beside the build's other outputs.
  {
    const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
    std::error_code error;
    std::filesystem::create_directories(artifacts, error);
    const std::string copy = (artifacts / "letterbox_1920x1080.png").string();
    if (testing_support::WritePng(copy, pixels, w, h)) std::printf("scene: %s\n", copy.c_str());
  }
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
  // Bars: [0, 240) and [1680, 1920) drawn by the bar hook, full height.
  EXPECT_EQ(at(0, 0), 0xFF303030u);
  EXPECT_EQ(at(239, 1079), 0xFF303030u);
  EXPECT_EQ(at(1680, 540), 0xFF303030u);
  EXPECT_EQ(at(1919, 0), 0xFF303030u);
  // The logical screen's edge lines and corners land on the first and last
  // pixels of the 1440 x 1080 area (one logical unit is 1.40625 pixels).
  EXPECT_EQ(at(240, 540), 0xFFFFFFFFu);
  EXPECT_EQ(at(1679, 540), 0xFFFFFFFFu);
  EXPECT_EQ(at(960, 0), 0xFFFFFFFFu);
  EXPECT_EQ(at(960, 1079), 0xFFFFFFFFu);
  EXPECT_EQ(at(243, 3), 0xFFFF0000u);
  EXPECT_EQ(at(1676, 3), 0xFF00FF00u);
  EXPECT_EQ(at(243, 1076), 0xFF0000FFu);
  EXPECT_EQ(at(1676, 1076), 0xFFFFFF00u);
  EXPECT_EQ(at(300, 200), 0xFF183048u);
  if (HasFailure()) testing_support::SavePicture("letterbox_failure", pixels, w, h);
}

TEST_F(GraphicsPixels, LostDeviceComesBackWithTheSamePicture) {
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> before = Frame(&w, &h);
  grDevice()->SimulateStatus(platform::DeviceStatus::Lost);
  EXPECT_FALSE(grBeginFrame());  // the frame is skipped
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(gResets, 0);
  grDevice()->SimulateStatus(platform::DeviceStatus::NotReset);
  texture_.reset();  // textures come back through the sprites that own them
  const std::vector<uint32_t> after = Frame(&w, &h);
  EXPECT_EQ(gResets, 1);
  const std::vector<uint32_t> again = Frame(&w, &h);
  EXPECT_EQ(gResets, 1);
  ASSERT_EQ(before.size(), after.size());
  size_t differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(after, again);
  if (differing) {
    testing_support::SavePicture("before_loss", before, w, h);
    testing_support::SavePicture("after_loss", after, w, h);
  }
}

}  // namespace
