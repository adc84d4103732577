// The fireworks and task flares of the sample working folder drawn on the
// OpenGL device under the offscreen video driver, as the game's logic steps
// them: a contact sheet of six moments for a person to look at
// (build/artifacts/fireworks_contact_sheet.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/game_services.h"
#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/graphics_fixture.h"
#include "engine/render/pyro/pyro_library.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

constexpr int kW = render_test::kScreenWidth, kH = render_test::kScreenHeight;
constexpr uint32_t kSky = 0xFF081028;

uint32_t gVisual = 0;
int NextVisual() {
  gVisual = gVisual * 214013u + 2531011u;
  return static_cast<int>((gVisual >> 16) & 0x7fff);
}

class FxPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path sample = QV_SAMPLE_DIR;
    std::filesystem::create_directories("data");
    std::filesystem::copy(sample / "data/fx", "data/fx", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(render_test::StartWindowGraphics("fireworks", render_test::Layers::kSprites));
    ASSERT_TRUE(render_test::WindowIsUnscaled()) << "the window is not 1024 x 768";
    GameServices hooks;
    hooks.visualRandom = &NextVisual;
    SetGameServices(hooks);
    gVisual = 1234;
    LoadPyroLibrary();
    ASSERT_NE(GetPyroKitLibrary(), nullptr);
    FxManager::InitEffects();
  }
  void TearDown() override {
    FxManager::DoneEffects();
    ReleasePyroLibrary();
    render_test::StopGraphics();
    SetGameServices({});
    ClearIniCache();
    DestroyAllSingletons();
  }

  // Lit pixels (not the sky) of a frame within the rows [y0, y1).
  static int Lit(const std::vector<uint32_t>& frame, int y0, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < kW; ++x) lit += frame[static_cast<size_t>(y) * kW + x] != kSky;
    }
    return lit;
  }

  testing_support::ScopedWorkingFolder work_{"fx"};
};

TEST_F(FxPixels, ContactSheetOfFireworksAndTaskFlares) {
  FxManager::cFireWorks* fireWorks = FxManager::cFxManager::FireWorks();
  ASSERT_NE(fireWorks, nullptr);
  ASSERT_EQ(fireWorks->Rockets().size(), 6u);
  ASSERT_GT(fireWorks->Rockets()[0]->EmitterCount(), 0u);
  fireWorks->Start();
  FxManager::LaunchTaskFlare({160.0f, 660.0f}, {880.0f, 90.0f});

  // Six moments (in 25 ms logic steps), three to a row of half-size cells.
  const int momentSteps[] = {12, 36, 60, 84, 108, 140};
  constexpr int kCols = 3, kCellW = kW / 2, kCellH = kH / 2;
  std::vector<uint32_t> sheet(static_cast<size_t>(kCols * kCellW) * 2 * kCellH, 0xFF000000);
  std::vector<std::vector<uint32_t>> frames;
  int step = 0;
  for (const int until : momentSteps) {
    for (; step < until; ++step) {
      if (step == 50) FxManager::LaunchTaskFlare({700.0f, 700.0f}, {880.0f, 130.0f});
      FxManager::UpdateEffects(0.025f);
    }
    std::vector<uint32_t> pixels;
    render_test::DrawFrameAndRead(
        [] {
          grFillRect(0, 0, kW, kH, kSky);
          FxManager::DrawFireWorks();
          FxManager::DrawTaskFlares();
        },
        &pixels);
    frames.push_back(pixels);
    // Each cell is the frame at half size: the brightest of every 2 x 2
    // pixels, so that small sparks stay visible.
    const int cell = static_cast<int>(frames.size()) - 1;
    const int ox = (cell % kCols) * kCellW, oy = (cell / kCols) * kCellH;
    for (int y = 0; y < kCellH; ++y) {
      for (int x = 0; x < kCellW; ++x) {
        uint32_t out = 0xFF000000;
        for (int k = 0; k < 4; ++k) {
          const uint32_t p = pixels[static_cast<size_t>(2 * y + k / 2) * kW + 2 * x + k % 2];
          for (int shift = 0; shift < 24; shift += 8)
            out =
                std::max(out & (0xFFu << shift), p & (0xFFu << shift)) | (out & ~(0xFFu << shift));
        }
        sheet[static_cast<size_t>(oy + y) * kCols * kCellW + ox + x] = out;
      }
    }
  }
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  const std::string path = (artifacts / "fireworks_contact_sheet.png").string();
  if (testing_support::WritePng(path, sheet, kCols * kCellW, 2 * kCellH))
    std::printf("sheet: %s\n", path.c_str());

  // Every moment shows something; from 1.5 s (the first bursts) the top
  // band is lit; the rockets climb from the bottom band early on.
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_GT(Lit(frames[i], 0, kH), 300) << i;
  EXPECT_GT(Lit(frames[0], 443, kH), Lit(frames[0], 0, 325));
  EXPECT_GT(Lit(frames[2], 0, 400), 2000);
  if (HasFailure())
    testing_support::SavePicture("fireworks_contact_sheet", sheet, kCols * kCellW, 2 * kCellH);
}

}  // namespace
