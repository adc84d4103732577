#pragma once
#include <cstdint>

// A packed colour: bytes in memory order blue, green, red, alpha, which is the
// 32-bit value 0xAARRGGBB.
struct gColor {
  uint8_t b = 0, g = 0, r = 0, a = 0;

  // Values above 255 become 255; values are not raised at the low end (the
  // low byte is stored).
  void SetRGBA(int red, int green, int blue, int alpha) {
    r = Clip(red);
    g = Clip(green);
    b = Clip(blue);
    a = Clip(alpha);
  }
  uint32_t ARGB() const {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
           static_cast<uint32_t>(g) << 8 | b;
  }
  static gColor FromARGB(uint32_t argb) {
    gColor c;
    c.a = static_cast<uint8_t>(argb >> 24);
    c.r = static_cast<uint8_t>(argb >> 16);
    c.g = static_cast<uint8_t>(argb >> 8);
    c.b = static_cast<uint8_t>(argb);
    return c;
  }

 private:
  static uint8_t Clip(int v) { return v > 255 ? 255 : static_cast<uint8_t>(v); }
};
static_assert(sizeof(gColor) == 4);
