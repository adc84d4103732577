#pragma once
// The images of the sample widgets screen (sample/data/menu/widgets_demo/),
// made here so that they can be made again: flat shapes in one colour per
// state, and the sample texture font of the built-in glyphs with a tinted
// page per state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/font_fixtures.h"

namespace widget_demo {

using font_fixtures::Picture;

struct DemoImage {
  std::string name;  // below the demo folder
  Picture picture;
};

// Disabled, normal, hovered, pressed: the states by their key names.
inline constexpr const char* kStateNames[4] = {"ignore", "normal", "active", "press"};

inline uint32_t Shade(uint32_t argb, int delta) {
  auto channel = [&](int shift) {
    const int v = static_cast<int>(argb >> shift & 0xFF) + delta;
    return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
  };
  return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// A flat face with a light top-left edge and a dark bottom-right edge
// (sunken when pressed), the corners cut by `corner` pixels.
inline Picture Face(int w, int h, uint32_t colour, bool pressed, int corner = 0) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, colour);
  const uint32_t light = Shade(colour, pressed ? -60 : 60);
  const uint32_t dark = Shade(colour, pressed ? 60 : -60);
  p.Fill(0, 0, w, 2, light);
  p.Fill(0, 0, 2, h, light);
  p.Fill(0, h - 2, w, 2, dark);
  p.Fill(w - 2, 0, 2, h, dark);
  for (int y = 0; y < corner; ++y) {
    for (int x = 0; x < corner - y; ++x) {
      p.argb[static_cast<size_t>(y) * w + x] = 0;
      p.argb[static_cast<size_t>(y) * w + (w - 1 - x)] = 0;
      p.argb[static_cast<size_t>(h - 1 - y) * w + x] = 0;
      p.argb[static_cast<size_t>(h - 1 - y) * w + (w - 1 - x)] = 0;
    }
  }
  return p;
}

// A cut of a face: its left `w` columns, or its right ones.
inline Picture Columns(const Picture& face, int from, int w) {
  Picture p(w, face.height);
  for (int y = 0; y < face.height; ++y) {
    for (int x = 0; x < w; ++x) {
      p.argb[static_cast<size_t>(y) * w + x] =
          face.argb[static_cast<size_t>(y) * face.width + from + x];
    }
  }
  return p;
}

// A triangle pointing left or right, centred in a w x h image.
inline Picture Arrow(int w, int h, uint32_t colour, bool right) {
  Picture p(w, h);
  const int half = h / 3;
  for (int y = h / 2 - half; y <= h / 2 + half; ++y) {
    const int reach = (half - std::abs(y - h / 2)) * (w - 6) / half;
    for (int i = 0; i <= reach; ++i) {
      const int x = right ? 3 + i : w - 4 - i;
      p.argb[static_cast<size_t>(y) * w + x] = colour;
    }
  }
  return p;
}

inline std::vector<DemoImage> MakeDemoImages() {
  // Disabled grey, normal blue, hovered light blue, pressed dark blue.
  const uint32_t faces[4] = {0xFF707478, 0xFF2F6DB5, 0xFF4C9BE8, 0xFF1D4A80};
  const uint32_t fills[4] = {0xFF8A8F94, 0xFF3CA85A, 0xFF5FD37E, 0xFF2A7A40};
  std::vector<DemoImage> images;
  for (int s = 0; s < 4; ++s) {
    const std::string state = kStateNames[s];
    const bool pressed = s == 3;
    images.push_back({"button_" + state + ".png", Face(160, 36, faces[s], pressed, 3)});
    const Picture wide = Face(48, 36, faces[s], pressed, 3);
    images.push_back({"ie_left_" + state + ".png", Columns(wide, 0, 12)});
    images.push_back({"ie_body_" + state + ".png", Columns(wide, 16, 16)});
    images.push_back({"ie_right_" + state + ".png", Columns(wide, 36, 12)});
    images.push_back(
        {"edit_body_" + state + ".png", Columns(Face(48, 36, Shade(faces[s], -70), true), 16, 16)});
    images.push_back({"arrow_left_" + state + ".png", Arrow(24, 36, Shade(faces[s], 40), false)});
    images.push_back({"arrow_right_" + state + ".png", Arrow(24, 36, Shade(faces[s], 40), true)});
    images.push_back({"bar_fill_" + state + ".png", Face(160, 12, fills[s], false)});
    images.push_back({"slider_thumb_" + state + ".png", Face(12, 24, faces[s], pressed, 2)});
  }
  images.push_back({"bar_back.png", Face(160, 12, 0xFF30343A, true)});
  images.push_back({"bar_marker.png", Face(6, 20, 0xFFE8E8E8, false)});
  return images;
}

}  // namespace widget_demo
