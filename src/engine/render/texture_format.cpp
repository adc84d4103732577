/*
 * Describes pixel layouts and picks the texture formats for opaque, alpha and one-bit-alpha
 * images. DetectTextureFormats asks the driver about a candidate table chosen by the back buffer's
 * depth and fills the three slots; ChooseTextureFormat then hands out one of them.
 */
#include "engine/render/texture_format.h"

namespace {

using platform::PixelFormat;

struct Known {
  PixelFormat format;
  uint8_t bits[4];    // r g b a
  uint8_t shifts[4];  // r g b a
  int32_t bytes;
};

// A channel's value is shifted left by its shift: white in R5G6B5 is 31 << 11 | 63 << 5 | 31 =
// 0xFFFF. Zero bits mean the channel is absent.
constexpr Known kKnown[] = {
    {PixelFormat::A8R8G8B8, {8, 8, 8, 8}, {16, 8, 0, 24}, 4},
    {PixelFormat::X8R8G8B8, {8, 8, 8, 0}, {16, 8, 0, 0}, 4},
    {PixelFormat::R8G8B8, {8, 8, 8, 0}, {16, 8, 0, 0}, 3},
    {PixelFormat::A4R4G4B4, {4, 4, 4, 4}, {8, 4, 0, 12}, 2},
    {PixelFormat::A1R5G5B5, {5, 5, 5, 1}, {10, 5, 0, 15}, 2},
    {PixelFormat::X1R5G5B5, {5, 5, 5, 0}, {10, 5, 0, 0}, 2},
    {PixelFormat::R5G6B5, {5, 6, 5, 0}, {11, 5, 0, 0}, 2},
};

enum Slot : unsigned { kOpaque = 1, kAlpha = 2, kOneBit = 4 };

struct Candidate {
  PixelFormat format;
  unsigned slots;
};

constexpr Candidate k32Bit[] = {
    {PixelFormat::A8R8G8B8, kOpaque | kAlpha | kOneBit},
    {PixelFormat::X8R8G8B8, kOpaque},
    {PixelFormat::R8G8B8, kOpaque},
};
constexpr Candidate k16Bit[] = {
    {PixelFormat::A4R4G4B4, kOpaque | kAlpha | kOneBit},
    {PixelFormat::A1R5G5B5, kOneBit},
    {PixelFormat::X1R5G5B5, kOpaque},
    {PixelFormat::R5G6B5, kOpaque},
};

}  // namespace

// A format that is not in the table yields a default-constructed description.
TextureFormat DescribeTextureFormat(PixelFormat format) {
  TextureFormat out;
  for (const Known& k : kKnown) {
    if (k.format != format) continue;
    out.format = static_cast<int32_t>(format);
    out.bitsR = k.bits[0];
    out.bitsG = k.bits[1];
    out.bitsB = k.bits[2];
    out.bitsA = k.bits[3];
    out.shiftR = k.shifts[0];
    out.shiftG = k.shifts[1];
    out.shiftB = k.shifts[2];
    out.shiftA = k.shifts[3];
    out.bytesPerPixel = k.bytes;
  }
  return out;
}

TextureFormatSlots DetectTextureFormats(platform::GraphicsDriver& driver, PixelFormat backBuffer) {
  TextureFormatSlots slots;
  const bool wide = backBuffer == PixelFormat::X8R8G8B8 || backBuffer == PixelFormat::R8G8B8;
  auto tryAll = [&](const auto& candidates) {
    // Later candidates overwrite earlier ones, so table order is preference, lowest first. If the
    // driver takes all 16-bit candidates, A4R4G4B4 fills every slot, then A1R5G5B5 replaces
    // one-bit alpha and R5G6B5 ends up as opaque.
    for (const Candidate& c : candidates) {
      if (!driver.CheckTextureFormat(backBuffer, c.format)) continue;
      const TextureFormat described = DescribeTextureFormat(c.format);
      if (c.slots & kOpaque) slots.opaque = described;
      if (c.slots & kAlpha) slots.alpha = described;
      if (c.slots & kOneBit) slots.oneBitAlpha = described;
    }
  };
  if (wide) {
    tryAll(k32Bit);
  } else {
    tryAll(k16Bit);
  }
  return slots;
}

// Full alpha wins when both flags are set. The pointer goes into `slots`, which must outlive it.
const TextureFormat* ChooseTextureFormat(const TextureFormatSlots& slots, bool alpha,
                                         bool oneBitAlpha) {
  if (alpha) return &slots.alpha;
  if (oneBitAlpha) return &slots.oneBitAlpha;
  return &slots.opaque;
}
