// Particle effects drawn through the kit's device on the OpenGL device under
// the offscreen video driver: whole quads, and a contact sheet of the sample
// effects at several times for a person to look at
// (build/artifacts/particles_contact_sheet.png).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/pyro/pyro_library.h"
#include "engine/render/sprite_layer_fixture.h"
#include "engine/render/sprites/sprite_registry.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

constexpr uint32_t kBackground = 0xFF000000;
constexpr float kStep = 1.0f / 60.0f;

// One running effect: its file's emitters, stepped to a time at a place.
struct Effect {
  std::vector<std::unique_ptr<platform::PyroKitEmitter>> emitters;

  Effect(const platform::PyroKitFile& file, float x, float y, float until) {
    for (int32_t i = 0; i < file.EmitterCount(); ++i) {
      emitters.push_back(file.CreateEmitter(file.GetEmitterInfo(i)->Id()));
      emitters.back()->Restart();
    }
    for (float t = 0.0f;; t += kStep) {
      for (auto& e : emitters) {
        e->Prepare(t, t > 0.0f ? kStep : 0.0f);
        e->Advance(t, t > 0.0f ? kStep : 0.0f, x, y, 0.0f, true);
      }
      if (t >= until) break;
    }
  }
  void Render() {
    for (auto& e : emitters) e->Render();
  }
};

class PyroPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartWindowGraphics("particles", render_test::Layers::kSprites));
    ASSERT_TRUE(render_test::WindowIsUnscaled()) << "the window is not 1024 x 768";
    LoadPyroLibrary();
    ASSERT_NE(GetPyroKitLibrary(), nullptr);
    GetPyroKitLibrary()->SetSeed(7);
  }
  void TearDown() override {
    effects_.clear();
    files_.clear();
    ReleasePyroLibrary();
    render_test::StopGraphics();
    DestroyAllSingletons();
  }

  const platform::PyroKitFile* Load(const std::string& path) {
    files_.push_back(LoadPyroEffect(path.c_str()));
    return files_.back().get();
  }
  const platform::PyroKitFile* LoadText(const std::string& text) {
    const std::string path = testing_support::MakeTempFolder("fx") + "/effect.pyro";
    EXPECT_TRUE(testing_support::WriteFile(path, text));
    return Load(path);
  }
  template <typename F>
  void Frame(F&& draw) {
    render_test::DrawFrameAndRead(draw, &pixels_);
  }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * 1024 + x]; }
  // Pixels of the rectangle that are not the background.
  int Lit(int x0, int y0, int x1, int y1) const {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) lit += (At(x, y) & 0xFFFFFF) != 0;
    }
    return lit;
  }

  std::vector<std::unique_ptr<platform::PyroKitFile>> files_;
  std::vector<std::unique_ptr<Effect>> effects_;
  std::vector<uint32_t> pixels_;
};

TEST_F(PyroPixels, ParticleQuadsAreWholeSquaresEvenTurned) {
  const platform::PyroKitFile* file = LoadText(
      "[effect]\n[emitter square]\nduration = 0\nburst = 1\nlife = 5\nsize = 40\n"
      "sprite = square 8\n"
      "[emitter diamond]\nduration = 0\nburst = 1\nlife = 5\nsize = 40\nrotation = 45, 45\n"
      "sprite = square 8\n");
  ASSERT_NE(file, nullptr);
  Effect effect(*file, 200, 200, 0.0f);
  effect.emitters[1]->SetOffset(200, 0, 0);
  Frame([&] { effect.Render(); });
  // The square covers 180 .. 220 both ways; every pixel inside is white.
  int wrong = 0;
  for (int y = 182; y < 218; ++y) {
    for (int x = 182; x < 218; ++x) wrong += At(x, y) != 0xFFFFFFFFu;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(At(177, 200), kBackground);
  EXPECT_EQ(At(223, 200), kBackground);
  // The diamond around (400, 200): its half-diagonal is 28 pixels.
  EXPECT_EQ(At(400, 200), 0xFFFFFFFFu);
  for (const auto& [dx, dy] : {std::pair{20, 0}, {-20, 0}, {0, 20}, {0, -20}, {8, 8}, {-8, -8}}) {
    EXPECT_EQ(At(400 + dx, 200 + dy), 0xFFFFFFFFu) << dx << "," << dy;
  }
  EXPECT_EQ(At(400 + 20, 200 + 20), kBackground);
  if (HasFailure()) testing_support::SavePicture("particle_quads", pixels_, 1024, 768);
}

TEST_F(PyroPixels, ContactSheetOfTheSampleEffects) {
  const char* names[] = {"sparkle", "fountain", "halo"};
  const float times[] = {0.05f, 0.2f, 0.45f, 0.8f, 1.3f};
  constexpr int kCellW = 204, kCellH = 256;
  for (int row = 0; row < 3; ++row) {
    const std::string path = std::string(QV_SAMPLE_DIR) + "/data/fx/" + names[row] + ".pyro";
    const platform::PyroKitFile* file = Load(path);
    ASSERT_NE(file, nullptr) << path;
    for (int col = 0; col < 5; ++col) {
      const float x = col * kCellW + kCellW / 2.0f;
      // The fountain rises from low in its cell; the others sit in the middle.
      const float y = row * kCellH + (row == 1 ? kCellH - 24.0f : kCellH / 2.0f);
      effects_.push_back(std::make_unique<Effect>(*file, x, y, times[col]));
    }
  }
  Frame([&] {
    for (int col = 1; col < 5; ++col)
      grFillRect(col * kCellW, 0, col * kCellW + 1, 768, 0xFF303030);
    for (int row = 1; row < 3; ++row)
      grFillRect(0, row * kCellH, 1024, row * kCellH + 1, 0xFF303030);
    // Each effect is clipped to its cell, inside the lines.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 5; ++col) {
        grSetClipRect(col * kCellW + 1, row * kCellH + 1, (col + 1) * kCellW, (row + 1) * kCellH);
        effects_[static_cast<size_t>(row * 5 + col)]->Render();
      }
    }
    grSetClipRect(0, 0, 1024, 768);
  });
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  const std::string sheet = (artifacts / "particles_contact_sheet.png").string();
  if (testing_support::WritePng(sheet, pixels_, 1024, 768))
    std::printf("sheet: %s\n", sheet.c_str());

  // Each cell keeps to itself: the lines between the cells are untouched.
  int crossed = 0;
  for (int y = 0; y < 768; ++y) {
    for (int col = 1; col < 5; ++col) crossed += At(col * kCellW, y) != 0xFF303030u;
  }
  for (int row = 1; row < 3; ++row) {
    for (int x = 0; x < 1024; ++x) crossed += At(x, row * kCellH) != 0xFF303030u;
  }
  EXPECT_EQ(crossed, 0);
  // Every cell shows its effect, and the fountain fills out as it plays.
  std::vector<int> lit;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col) {
      const int x0 = col * kCellW + 2, y0 = row * kCellH + 2;
      lit.push_back(Lit(x0, y0, x0 + kCellW - 4, y0 + kCellH - 4));
      EXPECT_GT(lit.back(), 50) << names[row] << " at " << times[col];
    }
  }
  EXPECT_GT(lit[5 + 4], 4 * lit[5 + 0]);
  if (HasFailure()) testing_support::SavePicture("particles_contact_sheet", pixels_, 1024, 768);
}

}  // namespace
