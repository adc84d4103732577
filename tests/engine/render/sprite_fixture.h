#pragma once
// The sprite tests' common ground: image files written into a fresh working
// folder, and the graphics frame with the texture, batch and sprite hooks on
// either the recording device or the OpenGL one.
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "support/test_support.h"

namespace sprite_test {

using Pixel = std::function<uint32_t(int x, int y)>;  // 0xAARRGGBB

// A PNG of w x h, RGBA (32 bits a pixel) or RGB (24) or grey (8, the red
// channel), written under the working folder.
enum class PngKind { kRgba, kRgb, kGrey };

inline image_test::Bytes MakePng(int w, int h, PngKind kind, const Pixel& pixel) {
  image_test::PngSpec spec;
  spec.width = w;
  spec.height = h;
  spec.colourType = kind == PngKind::kRgba  ? PNG_COLOR_TYPE_RGB_ALPHA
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
    spec.rows.push_back(row);
  }
  return image_test::WritePng(spec);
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

}  // namespace sprite_test
