// The frame on the OpenGL device under the offscreen video driver: the
// letter-boxed screen as the game draws it (black bars, and bar sprites with
// the right one mirrored), and a lost device that comes back drawing the same
// picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprite_fixture.h"
#include "engine/render/sprite_layer_fixture.h"
#include "engine/render/sprites/sprite_registry.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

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

int gGraphicsResets = 0;

constexpr uint32_t kBlack = 0xFF000000;
// The bar sprite: its left half brown, its right half green.
constexpr uint32_t kBarOuter = 0xFF6B4226, kBarInner = 0xFF2E5E4E;

class GraphicsPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    gGraphicsResets = 0;
    render_test::gWindow = platform::CreateGraphicsWindow("scene", 640, 480, false);
    ASSERT_NE(render_test::gWindow, nullptr);
    grSetDriverFactory([] {
      auto real = platform::CreateOpenGLDriver();
      return real ? std::make_unique<DisplayDriver>(std::move(real), 1920, 1080) : nullptr;
    });
    GraphicsShellHooks shell;
    shell.applicationWindow = [] { return render_test::gWindow; };
    shell.sendMessage = [](uint32_t message, uintptr_t, intptr_t) {
      if (message == kMessageDeviceReset) ++gGraphicsResets;
    };
    grSetShellHooks(shell);
    render_test::InstallLayers(render_test::Layers::kSprites);
    render_test::KeepPicturesForReadBack();
    ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);
    // From files, so that they come back after a device reset.
    ASSERT_TRUE(sprite_test::WritePngFile(
        "checker.png", 64, 64, sprite_test::PngKind::kRgb,
        [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFFF0F0F0u : 0xFF2060C0u; }));
    ASSERT_TRUE(
        sprite_test::WritePngFile("bar.png", 200, 64, sprite_test::PngKind::kRgb,
                                  [](int x, int) { return x < 100 ? kBarOuter : kBarInner; }));
    checker_ = GetSprite("checker.png");
    bar_ = GetSprite("bar.png");
    ASSERT_NE(checker_, nullptr);
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override {
    ReleaseSprite(checker_);
    ReleaseSprite(bar_);
    render_test::StopGraphics();
    DestroyAllSingletons();
  }

  // A test scene: a background, a frame one unit inside the logical edges,
  // coloured corner squares, a checker sprite and a translucent rectangle.
  void DrawScene() {
    grFillRect(0, 0, 1024, 768, 0xFF183048);
    grFillRect(0, 0, 1024, 1, 0xFFFFFFFF);
    grFillRect(0, 767, 1024, 768, 0xFFFFFFFF);
    grFillRect(0, 0, 1, 768, 0xFFFFFFFF);
    grFillRect(1023, 0, 1024, 768, 0xFFFFFFFF);
    grFillRect(0, 0, 64, 64, 0xFFFF0000);
    grFillRect(960, 0, 1024, 64, 0xFF00FF00);
    grFillRect(0, 704, 64, 768, 0xFF0000FF);
    grFillRect(960, 704, 1024, 768, 0xFFFFFF00);
    grDrawSpriteRect(DrawState::Init(2, 2, 1, kBlendAlpha), 384, 256, 256, 256, checker_, 0, 0, 64,
                     64, 0xFFFFFFFF, 0);
    grFillRect(320, 320, 704, 448, 0x80FF8000);
  }

  // One frame of the scene with the bars given, as the back buffer's pixels.
  std::vector<uint32_t> Frame(CSprite* leftBar, int32_t* w, int32_t* h) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(grBeginFrame());
    DrawScene();
    grEndFrame(leftBar, nullptr);
    EXPECT_TRUE(grDevice()->ReadBackBuffer(&pixels, w, h));
    return pixels;
  }

  testing_support::ScopedWorkingFolder work_{"letterbox"};
  CSprite* checker_ = nullptr;
  CSprite* bar_ = nullptr;
};

// A copy for people to look at, beside the build's other outputs.
void SaveArtifact(const std::string& name, const std::vector<uint32_t>& pixels, int32_t w,
                  int32_t h) {
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  const std::string copy = (artifacts / (name + ".png")).string();
  if (testing_support::WritePng(copy, pixels, w, h)) std::printf("scene: %s\n", copy.c_str());
}

TEST_F(GraphicsPixels, LetterBoxedSceneAt1920x1080) {
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> black = Frame(nullptr, &w, &h);
  ASSERT_EQ(w, 1920);
  ASSERT_EQ(h, 1080);
  SaveArtifact("letterbox_1920x1080", black, w, h);
  auto at = [&](int x, int y) { return black[static_cast<size_t>(y) * w + x]; };
  // Bars: [0, 240) and [1680, 1920), full height.
  EXPECT_EQ(at(0, 0), kBlack);
  EXPECT_EQ(at(239, 1079), kBlack);
  EXPECT_EQ(at(1680, 540), kBlack);
  EXPECT_EQ(at(1919, 0), kBlack);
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
  if (HasFailure()) testing_support::SavePicture("letterbox_failure", black, w, h);

  // One bar sprite: 200 pixels wide, about its own width on this screen
  // (142 units), its outer half at the window's edge on both sides (the
  // right bar mirrored), black beyond it.
  const std::vector<uint32_t> bars = Frame(bar_, &w, &h);
  SaveArtifact("letterbox_1920x1080_bar_sprites", bars, w, h);
  auto bar = [&](int x, int y) { return bars[static_cast<size_t>(y) * w + x]; };
  for (int y : {0, 540, 1079}) {
    EXPECT_EQ(bar(20, y), kBlack) << y;
    EXPECT_EQ(bar(60, y), kBarOuter) << y;
    EXPECT_EQ(bar(220, y), kBarInner) << y;
    EXPECT_EQ(bar(1700, y), kBarInner) << y;
    EXPECT_EQ(bar(1860, y), kBarOuter) << y;
    EXPECT_EQ(bar(1900, y), kBlack) << y;
  }
  // The scene is the same.
  for (int y = 0; y < h; y += 7) {
    for (int x = 243; x < 1677; x += 5) ASSERT_EQ(bar(x, y), at(x, y)) << x << "," << y;
  }
  if (HasFailure()) testing_support::SavePicture("letterbox_bars_failure", bars, w, h);
}

TEST_F(GraphicsPixels, LostDeviceComesBackWithTheSamePicture) {
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> before = Frame(bar_, &w, &h);
  grDevice()->SimulateStatus(platform::DeviceStatus::Lost);
  EXPECT_FALSE(grBeginFrame());  // the frame is skipped
  grEndFrame(bar_, nullptr);
  EXPECT_EQ(gGraphicsResets, 0);
  grDevice()->SimulateStatus(platform::DeviceStatus::NotReset);
  const std::vector<uint32_t> after = Frame(bar_, &w, &h);
  EXPECT_EQ(gGraphicsResets, 1);
  const std::vector<uint32_t> again = Frame(bar_, &w, &h);
  EXPECT_EQ(gGraphicsResets, 1);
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
