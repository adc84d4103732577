#include "game/entry/game_icon.h"

#include <cmath>

namespace {

uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

}  // namespace

std::vector<uint32_t> DrawGameIcon() {
  constexpr int n = kGameIconSize;
  std::vector<uint32_t> pixels(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Sky from deep to pale blue, a sun, two green hills and a field path.
      uint32_t colour = Rgb(70 + y * 4, 140 + y * 3, 230);
      const int sunX = x - 22, sunY = y - 9;
      if (sunX * sunX + sunY * sunY <= 25) colour = Rgb(255, 214, 64);
      const double back = 17.0 + 4.0 * std::sin(x * 0.2);
      const double front = 23.0 - 5.0 * std::sin((x + 6) * 0.15);
      if (y >= back) colour = Rgb(60, 150, 60);
      if (y >= front) colour = Rgb(90, 185, 70);
      if (y >= front && std::abs(x - 14 - (y - 23)) <= 1) colour = Rgb(170, 125, 70);
      // A dark rim, so the icon stands out on any panel.
      if (x == 0 || y == 0 || x == n - 1 || y == n - 1) colour = Rgb(30, 50, 40);
      pixels[static_cast<size_t>(y * n + x)] = colour;
    }
  }
  return pixels;
}
