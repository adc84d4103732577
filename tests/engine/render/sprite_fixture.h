#pragma once
// The sprite tests' common ground: image files written into a fresh working
// folder, and the graphics frame with the texture, batch and sprite hooks on
// either the recording device or the OpenGL one.
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprite_layer_fixture.h"
#include "engine/render/sprites/sprite_library.h"
#include "engine/render/sprites/sprite_registry.h"
#include "image_fixtures.h"
#include "platform/graphics/graphics_recording.h"
#include "support/test_support.h"

namespace sprite_test {

using Pixel = std::function<uint32_t(int x, int y)>;  // 0xAARRGGBB

// A PNG of w x h, RGBA (32 bits a pixel) or RGB (24) or grey (8, the red
// channel), written under the working folder.
enum class PngKind { kRgba, kRgb, kGrey };

inline image_test::Bytes MakePng(int w, int h, PngKind kind, const Pixel& pixel) {
  image_test::PngPicture png;
  png.width = w;
  png.height = h;
  png.colourType = kind == PngKind::kRgba  ? PNG_COLOR_TYPE_RGB_ALPHA
                   : kind == PngKind::kRgb ? PNG_COLOR_TYPE_RGB
                                           : PNG_COLOR_TYPE_GRAY;
  for (int y = 0; y < h; ++y) {
    image_test::Bytes row;
    for (int x = 0; x < w; ++x) {
      const uint32_t v = pixel(x, y);
      const uint8_t r = static_cast<uint8_t>(v >> 16), g = static_cast<uint8_t>(v >> 8),
                    b = static_cast<uint8_t>(v), a = static_cast<uint8_t>(v >> 24);
      if (kind == PngKind::kGrey) {
        row.push_back(r);
      } else {
        row.insert(row.end(), {r, g, b});
        if (kind == PngKind::kRgba) row.push_back(a);
      }
    }
    png.rows.push_back(row);
  }
  return image_test::WritePng(png);
}

inline bool WriteBytes(const std::string& path, const image_test::Bytes& bytes) {
  return testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline bool WritePngFile(const std::string& path, int w, int h, PngKind kind, const Pixel& pixel) {
  return WriteBytes(path, MakePng(w, h, kind, pixel));
}

// A grey 8-bit TGA (bottom-up rows, as most writers store them).
inline bool WriteGreyTga(const std::string& path, int w, int h, const Pixel& grey) {
  image_test::Bytes bytes = image_test::TgaHeader(3, w, h, 8, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) bytes.push_back(static_cast<uint8_t>(grey(x, y)));
  }
  return WriteBytes(path, bytes);
}

// A pattern in which every pixel differs from its neighbours.
inline uint32_t Pattern(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
         static_cast<uint32_t>((x * 5 + y * 71) & 0xFF) << 8 |
         static_cast<uint32_t>((x ^ y) * 13 & 0xFF);
}

class Sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kSprites));
  }
  void TearDown() override {
    render_test::StopGraphics();
    EXPECT_EQ(SpriteRegistryCount(), 0);
    EXPECT_EQ(TextureLibCount(), 0);
    EXPECT_EQ(CSprite::LiveSpriteCount(), 0);
    SetSpriteLibraryFontHooks(nullptr);
    ClearFontQualityList();
    ClearIniCache();
    DestroyAllSingletons();
  }
  platform::RecordingDevice* Device() {
    return static_cast<platform::RecordingDevice*>(grDevice());
  }

  testing_support::ScopedWorkingFolder work_{"sprites"};
};

// The texel at (x, y) of a texture as 0xAARRGGBB (the alpha byte forced to
// 0xFF for formats without alpha).
inline uint32_t Texel(CBaseTexture* texture, int x, int y) {
  int32_t pitch = 0;
  const uint8_t* texels = LockTexture(texture, &pitch);
  if (!texels) return 0;
  uint32_t v = 0;
  std::memcpy(&v, texels + y * pitch + x * 4, 4);
  UnlockTexture(texture);
  return texture->Format()->bitsA ? v : (v | 0xFF000000u);
}

// Every pixel of the sprite's frame as its pieces hold it, with the frame's
// pixels outside any piece as 0.
inline std::vector<uint32_t> FramePixels(CSprite* sprite, int frame) {
  const int w = sprite->GetWidth(), h = sprite->GetHeight();
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
  const SpriteFrame* f = sprite->Frame(frame);
  if (!f) return out;
  for (const SpritePiece& p : *f) {
    if (!p.texture) continue;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        const int fx = p.originX + x, fy = p.originY + y;
        if (fx < w && fy < h)
          out[static_cast<size_t>(fy) * w + fx] = Texel(p.texture, p.left + x, p.top + y);
      }
    }
  }
  return out;
}

}  // namespace sprite_test
