#pragma once
// The images of the sample core widgets screen (sample/data/menu/core_demo/),
// made here so that they can be made again: nine-slice pieces cut from a
// rounded panel in two colours, a ribbon frame with a striped tiled side, a
// vertical strip and a small icon.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/widgets/demo_images.h"

namespace core_demo {

using widget_demo::DemoImage;
using widget_demo::Picture;
using widget_demo::Shade;

// The w x h part of `from` whose top-left is (x, y).
inline Picture Region(const Picture& from, int x, int y, int w, int h) {
  Picture p(w, h);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      p.argb[static_cast<size_t>(row) * w + col] =
          from.argb[static_cast<size_t>(y + row) * from.width + x + col];
    }
  }
  return p;
}

// A size x size panel: a border of `border` pixels around the fill, its
// corners rounded with `radius`, a light line inside the top edge.
inline Picture Panel(int size, uint32_t edge, uint32_t fill, int border, int radius) {
  Picture p(size, size);
  const int inner = size - 1;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance into the rounded rectangle from its nearest corner centre.
      const int cx = x < radius ? radius : x > inner - radius ? inner - radius : x;
      const int cy = y < radius ? radius : y > inner - radius ? inner - radius : y;
      const int dx = x - cx, dy = y - cy;
      const int d2 = dx * dx + dy * dy;
      if (d2 > radius * radius) continue;
      const int inset = radius - border;
      const bool inside = d2 <= inset * inset && x >= border && y >= border &&
                          x <= inner - border && y <= inner - border;
      uint32_t colour = inside ? fill : edge;
      if (inside && y == border) colour = Shade(fill, 50);
      p.argb[static_cast<size_t>(y) * size + x] = colour;
    }
  }
  return p;
}

// The six pieces of a 48 x 48 panel cut in thirds, named with `suffix`.
inline void NineSlice(const Picture& panel, const std::string& prefix,
                      std::vector<DemoImage>* images) {
  images->push_back({prefix + "_cornertop.png", Region(panel, 0, 0, 16, 16)});
  images->push_back({prefix + "_cornerbottom.png", Region(panel, 0, 32, 16, 16)});
  images->push_back({prefix + "_left.png", Region(panel, 0, 16, 16, 4)});
  images->push_back({prefix + "_top.png", Region(panel, 16, 0, 4, 16)});
  images->push_back({prefix + "_bottom.png", Region(panel, 16, 32, 4, 16)});
  images->push_back({prefix + "_center.png", Region(panel, 20, 20, 4, 4)});
}

inline std::vector<DemoImage> MakeCoreDemoImages() {
  std::vector<DemoImage> images;
  NineSlice(Panel(48, 0xFF2F6DB5, 0xFF18263A, 4, 12), "blue", &images);
  NineSlice(Panel(48, 0xFFD9A62E, 0xFF3A2E18, 4, 12), "gold", &images);
  // The ribbon: its side tile has a light stripe on its first row, so each
  // whole tile and the cut one at the bottom show.
  const Picture ribbon = Panel(48, 0xFF3CA85A, 0xFF163A22, 6, 16);
  images.push_back({"ribbon_cornertop.png", Region(ribbon, 0, 0, 16, 16)});
  images.push_back({"ribbon_cornerbottom.png", Region(ribbon, 0, 32, 16, 16)});
  Picture side = Region(ribbon, 0, 16, 16, 10);
  side.Fill(0, 0, 6, 1, 0xFF9EE8B4);
  images.push_back({"ribbon_left.png", side});
  images.push_back({"ribbon_top.png", Region(ribbon, 16, 0, 4, 16)});
  images.push_back({"ribbon_bottom.png", Region(ribbon, 16, 32, 4, 16)});
  images.push_back({"ribbon_center.png", Region(ribbon, 20, 20, 4, 4)});
  // The strip: a top shading from light to dark, and a middle of two bands.
  Picture top(40, 12);
  for (int y = 0; y < 12; ++y) top.Fill(0, y, 40, 1, Shade(0xFFB04CE8, 60 - 10 * y));
  images.push_back({"strip_top.png", top});
  Picture middle(40, 8);
  middle.Fill(0, 0, 40, 4, 0xFF5A2A78);
  middle.Fill(0, 4, 40, 4, 0xFF43205A);
  images.push_back({"strip_center.png", middle});
  images.push_back({"icon.png", widget_demo::Face(32, 32, 0xFFE86A4C, false, 2)});
  return images;
}

}  // namespace core_demo
