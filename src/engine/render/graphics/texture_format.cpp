/*
 * Decides which device formats textures get. Detection asks the driver about one family of
 * candidates and stores the accepted descriptors in three slots, from which a later choice takes
 * one by the alpha a texture needs. The order of the candidate tables decides the outcome, so
 * reordering them changes the formats in use.
 */
#include "engine/render/graphics/texture_format.h"

namespace {

using platform::PixelFormat;

struct Known {
  PixelFormat format;
  const PixelLayout* layout;
};

constexpr Known kKnown[] = {
    {PixelFormat::A8R8G8B8, &kLayoutA8R8G8B8}, {PixelFormat::X8R8G8B8, &kLayoutX8R8G8B8},
    {PixelFormat::R8G8B8, &kLayoutR8G8B8},     {PixelFormat::A4R4G4B4, &kLayoutA4R4G4B4},
    {PixelFormat::A1R5G5B5, &kLayoutA1R5G5B5}, {PixelFormat::X1R5G5B5, &kLayoutX1R5G5B5},
    {PixelFormat::R5G6B5, &kLayoutR5G6B5},
};

enum Slot : unsigned { kOpaque = 1, kAlpha = 2, kOneBit = 4 };

struct Candidate {
  PixelFormat format;
  unsigned slots;
};

// Later entries win, because each accepted one overwrites its slots. If the driver accepts all
// three, opaque ends as R8G8B8 while alpha and one-bit alpha keep A8R8G8B8.
constexpr Candidate k32Bit[] = {
    {PixelFormat::A8R8G8B8, kOpaque | kAlpha | kOneBit},
    {PixelFormat::X8R8G8B8, kOpaque},
    {PixelFormat::R8G8B8, kOpaque},
};
// With all four accepted, alpha keeps A4R4G4B4, one-bit alpha ends as A1R5G5B5 and opaque as
// R5G6B5.
constexpr Candidate k16Bit[] = {
    {PixelFormat::A4R4G4B4, kOpaque | kAlpha | kOneBit},
    {PixelFormat::A1R5G5B5, kOneBit},
    {PixelFormat::X1R5G5B5, kOpaque},
    {PixelFormat::R5G6B5, kOpaque},
};

}  // namespace

TextureFormat DescribeTextureFormat(PixelFormat format) {
  TextureFormat out;
  for (const Known& k : kKnown) {
    if (k.format != format) continue;
    // The cast assigns the layout part alone; the device code is set apart from it.
    static_cast<PixelLayout&>(out) = *k.layout;
    out.format = static_cast<int32_t>(format);
  }
  return out;
}

TextureFormatSlots DetectTextureFormats(platform::GraphicsDriver& driver, PixelFormat backBuffer) {
  TextureFormatSlots slots;
  const bool wide = backBuffer == PixelFormat::X8R8G8B8 || backBuffer == PixelFormat::R8G8B8;
  auto tryAll = [&](const auto& candidates) {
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

// The result points into `slots` and is valid only as long as they are; its format is 0 when
// detection left that slot empty.
const TextureFormat* ChooseTextureFormat(const TextureFormatSlots& slots, bool alpha,
                                         bool oneBitAlpha) {
  if (alpha) return &slots.alpha;
  if (oneBitAlpha) return &slots.oneBitAlpha;
  return &slots.opaque;
}
