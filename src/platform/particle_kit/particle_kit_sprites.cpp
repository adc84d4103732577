// Procedural particle sprites, so that an effect file needs no image: white
// pixels whose alpha draws the shape, tinted by each particle's colour.
#include <algorithm>
#include <cmath>

#include "platform/particle_kit/particle_kit_internal.h"

namespace platform {

std::vector<uint32_t> MakePyroKitSprite(PyroKitSprite sprite, int32_t side) {
  side = std::clamp(side, 1, kPyroKitMaxSpriteSide);
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
  const float half = side * 0.5f;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      // Pixel centre relative to the sprite centre, in units of the half side.
      const float dx = (x + 0.5f - half) / half;
      const float dy = (y + 0.5f - half) / half;
      const float r = std::sqrt(dx * dx + dy * dy);
      // A pixel's width in those units, for one-pixel soft edges.
      const float edge = 1.0f / half;
      float alpha = 0.0f;
      switch (sprite) {
        case PyroKitSprite::Dot:
          alpha = std::clamp(1.0f - r, 0.0f, 1.0f);
          alpha *= alpha;
          break;
        case PyroKitSprite::Disc:
          alpha = std::clamp((1.0f - r) / edge, 0.0f, 1.0f);
          break;
        case PyroKitSprite::Ring:
          alpha = std::clamp((0.2f - std::fabs(r - 0.75f)) / edge, 0.0f, 1.0f);
          break;
        case PyroKitSprite::Star: {
          // Two thin crossed beams fading outwards, over a small glow.
          const float beam = std::max(std::clamp(1.0f - std::fabs(dx) * 8.0f, 0.0f, 1.0f),
                                      std::clamp(1.0f - std::fabs(dy) * 8.0f, 0.0f, 1.0f));
          const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
          const float glow = std::clamp(1.0f - r * 2.5f, 0.0f, 1.0f);
          alpha = std::max(beam * fade, glow);
          break;
        }
        case PyroKitSprite::Square:
          alpha = 1.0f;
          break;
      }
      const auto a = static_cast<uint32_t>(std::lround(alpha * 255.0f));
      pixels[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] =
          (a << 24) | 0x00FFFFFFu;
    }
  }
  return pixels;
}

}  // namespace platform
