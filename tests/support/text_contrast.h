#pragma once
// How well a drawn text reads on what lies under it, measured on frames read
// back from the screen: the frame with the text, the same frame again (to
// leave out whatever moves from one frame to the next, sparkles and the
// like) and the frame with the text taken away. The pixels the text changes
// are its glyphs; their mean luminance in the first frame against the mean
// luminance of the same pixels without the text gives the contrast ratio
// (1 for none, 21 for white on black; 4.5 is what a normal-sized text needs
// to be read easily).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace text_contrast {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Reading {
  int glyphPixels = 0;
  double ratio = 1.0;
};

// The relative luminance of an 0xAARRGGBB pixel (sRGB, alpha ignored).
inline double Luminance(uint32_t pixel) {
  const auto linear = [](uint32_t channel) {
    const double c = static_cast<double>(channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// The contrast of the text inside `area` of frames `width` pixels wide:
// `with` and `again` hold the text, `without` does not.
inline Reading Measure(const std::vector<uint32_t>& with, const std::vector<uint32_t>& again,
                       const std::vector<uint32_t>& without, int width, Rect area) {
  Reading reading;
  double text = 0.0, ground = 0.0;
  const int height = width > 0 ? static_cast<int>(with.size()) / width : 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, width); ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      if (at >= again.size() || at >= without.size()) continue;
      const uint32_t a = with[at] & 0xFFFFFF, b = again[at] & 0xFFFFFF, c = without[at] & 0xFFFFFF;
      if (a != b || a == c) continue;
      text += Luminance(a);
      ground += Luminance(c);
      ++reading.glyphPixels;
    }
  }
  if (reading.glyphPixels == 0) return reading;
  text /= reading.glyphPixels;
  ground /= reading.glyphPixels;
  reading.ratio = (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
  return reading;
}

}  // namespace text_contrast
