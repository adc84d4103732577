#pragma once
// The animation tests' common ground: a fresh working folder for image and
// catalogue files, the renderer on the recording device with the sprite and
// animation hooks, the game services recorded, and the quads a frame drew
// read back from the batch's vertices.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "engine/anim/game_services.h"
#include "engine/core/base/singleton.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/draw/vertex.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics_fixture.h"
#include "engine/render/sprites/sprite_registry.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/system/paths.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace anim_test {

// Frame i of a strip is filled with kFrameColours[i % 4].
inline constexpr uint32_t kFrameColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// Writes a PNG of `frames` frames of w x h stacked vertically.
inline void WriteStrip(const std::string& path, int w, int h, int frames = 1) {
  std::vector<uint32_t> pixels;
  for (int f = 0; f < frames; ++f) {
    pixels.insert(pixels.end(), static_cast<size_t>(w) * h, kFrameColours[f % 4]);
  }
  testing_support::WriteFile(path, "");  // makes the folders
  ASSERT_TRUE(testing_support::WritePng(path, pixels, w, h * frames)) << path;
  platform::InvalidatePathCache();
}

// What the game services received.
struct RecordedServices {
  std::vector<std::string> log;
  int16_t flags[64] = {};
};
inline RecordedServices* gServices = nullptr;

// A quad of a rectangle draw as the draw call was given it: a mirrored axis
// has a negative size and keeps its left (top) edge at x (y).
struct DrawnRect {
  float x = 0, y = 0, w = 0, h = 0;
  uint32_t colour = 0;
  bool operator==(const DrawnRect&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const DrawnRect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ") colour " << std::hex
             << r.colour << std::dec;
}

// The vertices one frame of `draw` sent to the batch of the recording
// device, in draw order.
template <typename F>
std::vector<sVertexXYZDST2> FrameVertices(F&& draw) {
  EXPECT_TRUE(grBeginFrame());
  draw();
  grEndFrame(nullptr, nullptr);
  std::vector<sVertexXYZDST2> out;
  auto& device = *static_cast<platform::RecordingDevice*>(grDevice());
  platform::VertexBuffer* stream = device.stream;
  for (const platform::RecordedDraw& d : device.draws) {
    if (!stream) break;
    const uint32_t first = static_cast<uint32_t>(d.baseVertex), count = d.vertexCount;
    const uint8_t* bytes = stream->Lock(first * 36, count * 36, platform::LockMode::Normal);
    if (!bytes) break;
    const size_t at = out.size();
    out.resize(at + count);
    std::memcpy(out.data() + at, bytes, count * 36);
    stream->Unlock();
  }
  return out;
}

class AnimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kSprites));
    InstallAnimationHooks();
    gServices = &services_;
    GameServices hooks;
    hooks.gameLog = [](const char* line) { gServices->log.push_back(line); };
    hooks.developerFlag = [](int n) { return n >= 0 && n < 64 ? gServices->flags[n] : int16_t{0}; };
    SetGameServices(hooks);
  }
  void TearDown() override {
    render_test::StopGraphics();
    DestroyAllSingletons();
    SetGameServices({});
    gServices = nullptr;
    EXPECT_EQ(SpriteRegistryCount(), 0);
    EXPECT_EQ(CSprite::LiveSpriteCount(), 0);
  }

  platform::RecordingDevice& Device() {
    return *static_cast<platform::RecordingDevice*>(grDevice());
  }

  // The vertices one frame of `draw` sent to the batch, in draw order.
  template <typename F>
  std::vector<sVertexXYZDST2> DrawnVertices(F&& draw) {
    return FrameVertices(draw);
  }

  // The one rectangle a frame of `draw` drew (vertices top-left, top-right,
  // bottom-left, bottom-right); nothing drawn gives a zero rectangle.
  template <typename F>
  DrawnRect DrawnRectOf(F&& draw) {
    const std::vector<sVertexXYZDST2> v = DrawnVertices(draw);
    if (v.size() != 4) return {};
    DrawnRect r{v[0].x, v[0].y, v[1].x - v[0].x, v[2].y - v[0].y, v[0].diffuse};
    if (v[0].u0 > v[1].u0) r.w = -r.w;
    if (v[0].v0 > v[2].v0) r.h = -r.h;
    return r;
  }

  Core::cAnimationManager& Catalogue() { return *Core::GetAnimationManager(); }
  void WriteCatalogue(const std::string& xml) {
    ASSERT_TRUE(testing_support::WriteFile("data/animations.xml", xml));
    platform::InvalidatePathCache();
  }

  RecordedServices services_;
  testing_support::ScopedWorkingFolder work_{"anim"};
};

}  // namespace anim_test
