#include "engine/render/image/pixel_convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/files/log.h"

namespace {

uint32_t Mask(int bits) {
  return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

uint32_t ReadPixel(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
  return value;
}

void WritePixel(uint8_t* p, int bytes, uint32_t value) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// One channel's way from a source pixel to a destination pixel:
// ((pixel >> right) & mask) << left.
struct ChannelMove {
  int right = 0;
  uint32_t mask = 0;
  int left = 0;

  uint32_t Apply(uint32_t pixel) const { return ((pixel >> right) & mask) << left; }
};

ChannelMove MakeMove(int srcBits, int srcShift, int destBits, int destShift) {
  ChannelMove move;
  if (srcBits == 0 || destBits == 0) return move;
  if (srcBits >= destBits) {
    move.right = srcShift + srcBits - destBits;
    move.mask = Mask(destBits);
    move.left = destShift;
  } else {
    move.right = srcShift;
    move.mask = Mask(srcBits);
    move.left = destShift + destBits - srcBits;
  }
  return move;
}

// The whole conversion of one layout into another, prepared once per copy.
struct PixelMove {
  ChannelMove r, g, b, a;
  uint32_t opaque = 0;  // alpha bits set when the source has no alpha

  PixelMove(const PixelLayout& src, const PixelLayout& dest) {
    r = MakeMove(src.bitsR, src.shiftR, dest.bitsR, dest.shiftR);
    g = MakeMove(src.bitsG, src.shiftG, dest.bitsG, dest.shiftG);
    b = MakeMove(src.bitsB, src.shiftB, dest.bitsB, dest.shiftB);
    a = MakeMove(src.bitsA, src.shiftA, dest.bitsA, dest.shiftA);
    if (src.bitsA == 0 && dest.bitsA != 0) opaque = Mask(dest.bitsA) << dest.shiftA;
  }
  uint32_t Apply(uint32_t pixel) const {
    return r.Apply(pixel) | g.Apply(pixel) | b.Apply(pixel) | a.Apply(pixel) | opaque;
  }
};

// Layouts whose channels are whole bytes convert by moving bytes: where
// each of the four destination bytes comes from, a source byte or one of
// the two constants. The general converter gives the same bytes.
constexpr int kByteZero = -1, kByteOpaque = -2;
struct ByteShuffle {
  int from[4] = {kByteZero, kByteZero, kByteZero, kByteZero};
};

bool ByteChannel(int bits, int shift, int bytes) {
  return bits == 8 && shift % 8 == 0 && shift / 8 < bytes;
}

// The byte of a source pixel whose whole value is its alpha (see AlphaOf:
// the alpha channel, else the first byte); -1 when no byte is (sources of one
// or two bytes, an alpha channel of other bits).
int AlphaByteOf(const PixelLayout& src) {
  if (src.bytesPerPixel < 3) return -1;
  if (src.bitsA == 0) return 0;
  return ByteChannel(src.bitsA, src.shiftA, src.bytesPerPixel) ? src.shiftA / 8 : -1;
}

// Whole-byte sources of 3 or 4 bytes into 4-byte destinations of whole
// bytes: the common decoded images into 32-bit textures.
bool MakeByteShuffle(const PixelLayout& src, const PixelLayout& dest, ByteShuffle* out) {
  if ((src.bytesPerPixel != 3 && src.bytesPerPixel != 4) || dest.bytesPerPixel != 4) return false;
  const int srcBits[4] = {src.bitsR, src.bitsG, src.bitsB, src.bitsA};
  const int srcShift[4] = {src.shiftR, src.shiftG, src.shiftB, src.shiftA};
  const int destBits[4] = {dest.bitsR, dest.bitsG, dest.bitsB, dest.bitsA};
  const int destShift[4] = {dest.shiftR, dest.shiftG, dest.shiftB, dest.shiftA};
  for (int c = 0; c < 4; ++c) {
    if (destBits[c] == 0) continue;
    if (!ByteChannel(destBits[c], destShift[c], 4)) return false;
    int& from = out->from[destShift[c] / 8];
    if (c == 3 && srcBits[c] == 0) {
      from = kByteOpaque;
    } else if (ByteChannel(srcBits[c], srcShift[c], src.bytesPerPixel)) {
      from = srcShift[c] / 8;
    } else {
      return false;
    }
  }
  return true;
}

template <int kSrcBytes>
void ShuffleRowGeneric(uint8_t* dest, const uint8_t* src, int width, const ByteShuffle& shuffle) {
  for (int i = 0; i < width; ++i, src += kSrcBytes, dest += 4) {
    for (int k = 0; k < 4; ++k) {
      const int from = shuffle.from[k];
      dest[k] = from >= 0 ? src[from] : from == kByteOpaque ? 0xFF : 0;
    }
  }
}

// Three source bytes in the order given into the low three destination
// bytes, and `top` in the fourth.
template <int k0, int k1, int k2>
void ShuffleRow3(uint8_t* dest, const uint8_t* src, int width, uint32_t top) {
  for (int i = 0; i < width; ++i, src += 3, dest += 4) {
    const uint32_t v = static_cast<uint32_t>(src[k0]) | static_cast<uint32_t>(src[k1]) << 8 |
                       static_cast<uint32_t>(src[k2]) << 16 | top;
    std::memcpy(dest, &v, 4);
  }
}

// Red and blue exchanged, green and alpha (or the fourth byte) kept.
void SwapRedBlueRow(uint8_t* dest, const uint8_t* src, int width) {
  for (int i = 0; i < width; ++i) {
    uint32_t v;
    std::memcpy(&v, src + 4 * i, 4);
    v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
    std::memcpy(dest + 4 * i, &v, 4);
  }
}

void ShuffleRow(uint8_t* dest, const uint8_t* src, int width, int srcBytes,
                const ByteShuffle& shuffle) {
  const int* f = shuffle.from;
  if (srcBytes == 4) {
    if (f[0] == 0 && f[1] == 1 && f[2] == 2 && f[3] == 3) {
      std::memcpy(dest, src, static_cast<size_t>(width) * 4);
    } else if (f[0] == 2 && f[1] == 1 && f[2] == 0 && f[3] == 3) {
      SwapRedBlueRow(dest, src, width);
    } else {
      ShuffleRowGeneric<4>(dest, src, width, shuffle);
    }
    return;
  }
  const uint32_t top = f[3] == kByteOpaque ? 0xFF000000u : 0;
  if (f[3] == kByteOpaque || f[3] == kByteZero) {
    if (f[0] == 0 && f[1] == 1 && f[2] == 2) return ShuffleRow3<0, 1, 2>(dest, src, width, top);
    if (f[0] == 2 && f[1] == 1 && f[2] == 0) return ShuffleRow3<2, 1, 0>(dest, src, width, top);
  }
  ShuffleRowGeneric<3>(dest, src, width, shuffle);
}

bool ValidLayout(const PixelLayout& layout) {
  return layout.bytesPerPixel >= 1 && layout.bytesPerPixel <= 4;
}

// Checks a copy rectangle against the source and returns the source pointer
// of its top-left pixel, or null (with a log line) when it cannot be copied.
const uint8_t* RegionStart(const PixelSource& source, const ImageRegion& region) {
  const int w = std::abs(region.width);
  const int h = std::abs(region.height);
  const bool inside = source.rows && region.dest && ValidLayout(source.layout) &&
                      ValidLayout(region.destFormat) && w > 0 && h > 0 && region.srcX >= 0 &&
                      region.srcY >= 0 && region.destX >= 0 && region.destY >= 0 &&
                      region.srcX <= source.width - w && region.srcY <= source.height - h;
  if (!inside) {
    LogPrintf("Image copy refused: rectangle %d,%d %dx%d of a %dx%d image", region.srcX,
              region.srcY, region.width, region.height, source.width, source.height);
    return nullptr;
  }
  return source.rows + region.srcY * source.pitch + region.srcX * source.layout.bytesPerPixel;
}

uint8_t* DestStart(const ImageRegion& region) {
  return region.dest + region.destY * region.destPitch +
         region.destX * region.destFormat.bytesPerPixel;
}

// Calls visit(sourcePixel, destPixel) for every pixel of the rectangle,
// reading the source mirrored where the region asks for it.
template <class Visit>
void ForEachPixel(const PixelSource& source, const ImageRegion& region, const uint8_t* start,
                  Visit visit) {
  const int w = std::abs(region.width);
  const int h = std::abs(region.height);
  const int sbpp = source.layout.bytesPerPixel;
  const int dbpp = region.destFormat.bytesPerPixel;
  uint8_t* destRow = DestStart(region);
  for (int j = 0; j < h; ++j, destRow += region.destPitch) {
    const int sy = region.height < 0 ? h - 1 - j : j;
    const uint8_t* srcRow = start + sy * source.pitch;
    for (int i = 0; i < w; ++i) {
      const int sx = region.width < 0 ? w - 1 - i : i;
      visit(srcRow + sx * sbpp, destRow + i * dbpp);
    }
  }
}

const uint8_t* PaletteOf(const PixelSource& source) {
  return source.palette ? source.palette : GreyRampPalette();
}

// The 8-bit alpha of one source pixel (see CopyAlphaPixels).
uint32_t AlphaOf(const PixelSource& source, const uint8_t* pixel) {
  const PixelLayout& layout = source.layout;
  switch (layout.bytesPerPixel) {
    case 1:
      return PaletteOf(source)[pixel[0] * 3];
    case 2:
      return 0;
    default:
      if (layout.bitsA == 0) return pixel[0];
      return MakeMove(layout.bitsA, layout.shiftA, 8, 0).Apply(ReadPixel(pixel, 4));
  }
}

// Red, green and blue of one source pixel with their bit counts.
struct Colour {
  uint32_t value[3];
  int bits[3];
};

Colour ColourOf(const PixelSource& source, const uint8_t* pixel) {
  Colour colour;
  const PixelLayout& layout = source.layout;
  if (layout.bytesPerPixel == 1) {
    const uint8_t* entry = PaletteOf(source) + pixel[0] * 3;
    colour = {{entry[2], entry[1], entry[0]}, {8, 8, 8}};
    return colour;
  }
  const uint32_t p = ReadPixel(pixel, layout.bytesPerPixel);
  colour.value[0] = (p >> layout.shiftR) & Mask(layout.bitsR);
  colour.value[1] = (p >> layout.shiftG) & Mask(layout.bitsG);
  colour.value[2] = (p >> layout.shiftB) & Mask(layout.bitsB);
  colour.bits[0] = layout.bitsR;
  colour.bits[1] = layout.bitsG;
  colour.bits[2] = layout.bitsB;
  return colour;
}

// Box-filter scaling: destination pixel (i, j) averages the box of source
// pixels whose top-left pixel is at (i, j) times the 16.16 step. `average`
// receives the box (top-left x, y and its size) and the destination pixel.
template <class Average>
int ScaleBoxes(const PixelSource& source, const ImageRegion& region, int destWidth, int destHeight,
               Average average) {
  const uint8_t* start = RegionStart(source, region);
  if (!start) return 0;
  const int w = std::abs(region.width);
  const int h = std::abs(region.height);
  const int dw = destWidth < 0 ? w : destWidth;
  const int dh = destHeight < 0 ? h : destHeight;
  if (dw == 0 || dh == 0) return 1;
  const int64_t stepX = static_cast<int64_t>(w) * 65536 / dw;
  const int64_t stepY = static_cast<int64_t>(h) * 65536 / dh;
  // The box never reaches past the rectangle: the steps are rounded down.
  const int boxW = std::max<int>(1, static_cast<int>(stepX >> 16));
  const int boxH = std::max<int>(1, static_cast<int>(stepY >> 16));
  const int dbpp = region.destFormat.bytesPerPixel;
  uint8_t* destRow = DestStart(region);
  for (int j = 0; j < dh; ++j, destRow += region.destPitch) {
    const int y0 = static_cast<int>((j * stepY) >> 16);
    for (int i = 0; i < dw; ++i) {
      const int x0 = static_cast<int>((i * stepX) >> 16);
      average(start, x0, y0, std::min(boxW, w - x0), std::min(boxH, h - y0), destRow + i * dbpp);
    }
  }
  return 1;
}

// The source pixel at (x, y) of the rectangle, mirrored as the region asks.
const uint8_t* BoxPixel(const PixelSource& source, const ImageRegion& region, const uint8_t* start,
                        int x, int y) {
  const int sx = region.width < 0 ? std::abs(region.width) - 1 - x : x;
  const int sy = region.height < 0 ? std::abs(region.height) - 1 - y : y;
  return start + sy * source.pitch + sx * source.layout.bytesPerPixel;
}

// Sum of `count` source values of `srcBits` bits each, averaged and narrowed
// to `destBits` bits.
uint32_t BoxAverage(uint64_t sum, int srcBits, int count, int destBits) {
  const uint64_t factor = 65536 / static_cast<uint64_t>(count);
  const uint64_t widened = srcBits <= 8 ? sum << (8 - srcBits) : sum >> (srcBits - 8);
  return static_cast<uint32_t>((widened * factor) >> (24 - destBits)) & Mask(destBits);
}

}  // namespace

const uint8_t* GreyRampPalette() {
  static const auto ramp = [] {
    struct Table {
      uint8_t bytes[768];
    } table;
    for (int i = 0; i < 256; ++i) {
      table.bytes[i * 3] = table.bytes[i * 3 + 1] = table.bytes[i * 3 + 2] =
          static_cast<uint8_t>(i);
    }
    return table;
  }();
  return ramp.bytes;
}

void ConvertPixels(uint8_t* dest, ptrdiff_t destPitch, const PixelLayout& destLayout, int width,
                   int height, const uint8_t* src, ptrdiff_t srcPitch,
                   const PixelLayout& srcLayout) {
  if (!dest || !src || !ValidLayout(destLayout) || !ValidLayout(srcLayout)) return;
  const int w = std::abs(width);
  const int h = std::abs(height);
  ByteShuffle shuffle;
  if (width >= 0 && MakeByteShuffle(srcLayout, destLayout, &shuffle)) {
    for (int j = 0; j < h; ++j, dest += destPitch) {
      ShuffleRow(dest, src + (height < 0 ? h - 1 - j : j) * srcPitch, w, srcLayout.bytesPerPixel,
                 shuffle);
    }
    return;
  }
  const PixelMove move(srcLayout, destLayout);
  const int sbpp = srcLayout.bytesPerPixel;
  const int dbpp = destLayout.bytesPerPixel;
  for (int j = 0; j < h; ++j, dest += destPitch) {
    const uint8_t* srcRow = src + (height < 0 ? h - 1 - j : j) * srcPitch;
    if (width < 0) {
      for (int i = 0; i < w; ++i) {
        WritePixel(dest + i * dbpp, dbpp, move.Apply(ReadPixel(srcRow + (w - 1 - i) * sbpp, sbpp)));
      }
    } else {
      for (int i = 0; i < w; ++i) {
        WritePixel(dest + i * dbpp, dbpp, move.Apply(ReadPixel(srcRow + i * sbpp, sbpp)));
      }
    }
  }
}

PixelRunConverter::PixelRunConverter(const PixelLayout& src, const PixelLayout& dest,
                                     RunChannels channels)
    : src_(src), dest_(dest), channels_(channels), valid_(ValidLayout(src) && ValidLayout(dest)) {
  ByteShuffle shuffle;
  byteShuffle_ = valid_ && MakeByteShuffle(src, dest, &shuffle);
  std::memcpy(from_, shuffle.from, sizeof from_);
  if (channels == RunChannels::Colour) return;
  // The alpha copy's rule for these sources (AlphaByteOf).
  alphaFrom_ = AlphaByteOf(src);
  if (alphaFrom_ < 0) {
    valid_ = false;
    return;
  }
  if (ByteChannel(dest.bitsA, dest.shiftA, dest.bytesPerPixel)) alphaTo_ = dest.shiftA / 8;
}

void PixelRunConverter::ConvertColour(uint8_t* dest, const uint8_t* src, int count) const {
  if (byteShuffle_) {
    ByteShuffle shuffle;
    std::memcpy(shuffle.from, from_, sizeof from_);
    ShuffleRow(dest, src, count, src_.bytesPerPixel, shuffle);
    return;
  }
  const PixelMove move(src_, dest_);
  const int sbpp = src_.bytesPerPixel, dbpp = dest_.bytesPerPixel;
  for (int i = 0; i < count; ++i) {
    WritePixel(dest + i * dbpp, dbpp, move.Apply(ReadPixel(src + i * sbpp, sbpp)));
  }
}

void PixelRunConverter::ConvertAlpha(uint8_t* dest, const uint8_t* src, int count) const {
  const int sbpp = src_.bytesPerPixel, dbpp = dest_.bytesPerPixel;
  const uint32_t alphaMask = Mask(dest_.bitsA) << dest_.shiftA;
  if (alphaMask == 0) return;
  if (alphaTo_ >= 0) {
    for (int i = 0; i < count; ++i) dest[i * dbpp + alphaTo_] = src[i * sbpp + alphaFrom_];
    return;
  }
  const ChannelMove move = MakeMove(8, 0, dest_.bitsA, dest_.shiftA);
  for (int i = 0; i < count; ++i) {
    uint8_t* d = dest + i * dbpp;
    WritePixel(d, dbpp, (ReadPixel(d, dbpp) & ~alphaMask) | move.Apply(src[i * sbpp + alphaFrom_]));
  }
}

void PixelRunConverter::Convert(uint8_t* dest, const uint8_t* src, int count) const {
  if (!valid_ || count <= 0) return;
  if (channels_ != RunChannels::Alpha) ConvertColour(dest, src, count);
  // A source alpha channel reaches the destination's with the colour
  // already, as the alpha copy would bring it.
  if (channels_ == RunChannels::Alpha ||
      (channels_ == RunChannels::ColourAndAlpha && src_.bitsA == 0)) {
    ConvertAlpha(dest, src, count);
  }
}

void PixelRunConverter::Fill(uint8_t* dest, const uint8_t* src, int count) const {
  if (!valid_ || count <= 0) return;
  const int dbpp = dest_.bytesPerPixel;
  if (channels_ == RunChannels::Alpha) {
    // The colour bits of each destination pixel stay: pixel by pixel.
    for (int i = 0; i < count; ++i) ConvertAlpha(dest + i * dbpp, src, 1);
    return;
  }
  uint8_t pixel[4] = {};
  Convert(pixel, src, 1);
  if (dbpp == 4) {
    uint32_t value;
    std::memcpy(&value, pixel, 4);
    for (int i = 0; i < count; ++i) std::memcpy(dest + i * 4, &value, 4);
    return;
  }
  for (int i = 0; i < count; ++i) std::memcpy(dest + i * dbpp, pixel, static_cast<size_t>(dbpp));
}

int CopyColourPixels(const PixelSource& source, const ImageRegion& region) {
  const uint8_t* start = RegionStart(source, region);
  if (!start) return 0;
  const int dbpp = region.destFormat.bytesPerPixel;
  if (source.layout.bytesPerPixel == 1) {
    // Each palette entry converted once, as an opaque 32-bit colour.
    const PixelMove move(kLayoutA8R8G8B8, region.destFormat);
    const uint8_t* palette = PaletteOf(source);
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
      const uint8_t* entry = palette + i * 3;
      table[i] = move.Apply(0xFF000000u | entry[2] << 16 | entry[1] << 8 | entry[0]);
    }
    if (dbpp == 4) {
      ForEachPixel(source, region, start, [&](const uint8_t* src, uint8_t* dest) {
        std::memcpy(dest, &table[src[0]], 4);
      });
    } else {
      ForEachPixel(source, region, start, [&](const uint8_t* src, uint8_t* dest) {
        WritePixel(dest, dbpp, table[src[0]]);
      });
    }
    return 1;
  }
  ConvertPixels(DestStart(region), region.destPitch, region.destFormat, region.width, region.height,
                start, source.pitch, source.layout);
  return 1;
}

int CopyAlphaPixels(const PixelSource& source, const ImageRegion& region) {
  const uint8_t* start = RegionStart(source, region);
  if (!start) return 0;
  const PixelLayout& destLayout = region.destFormat;
  const int dbpp = destLayout.bytesPerPixel;
  const uint32_t alphaMask = Mask(destLayout.bitsA) << destLayout.shiftA;
  if (alphaMask == 0) return 1;
  // A whole alpha byte from a byte of the source: the alpha image merged
  // into a 32-bit texture, one byte moved per pixel.
  const int alphaByte = AlphaByteOf(source.layout);
  if (ByteChannel(destLayout.bitsA, destLayout.shiftA, dbpp) && alphaByte >= 0) {
    const int destByte = destLayout.shiftA / 8;
    ForEachPixel(source, region, start,
                 [&](const uint8_t* src, uint8_t* dest) { dest[destByte] = src[alphaByte]; });
    return 1;
  }
  const ChannelMove move = MakeMove(8, 0, destLayout.bitsA, destLayout.shiftA);
  ForEachPixel(source, region, start, [&](const uint8_t* src, uint8_t* dest) {
    const uint32_t kept = ReadPixel(dest, dbpp) & ~alphaMask;
    WritePixel(dest, dbpp, kept | move.Apply(AlphaOf(source, src)));
  });
  return 1;
}

int CopyMaskAlphaPixels(const PixelSource& source, const ImageRegion& region) {
  if (source.layout.bytesPerPixel != 1) return 0;
  const uint8_t* start = RegionStart(source, region);
  if (!start) return 0;
  const int dbpp = region.destFormat.bytesPerPixel;
  const uint32_t alphaMask = Mask(region.destFormat.bitsA) << region.destFormat.shiftA;
  const uint8_t* palette = PaletteOf(source);
  ForEachPixel(source, region, start, [&](const uint8_t* src, uint8_t* dest) {
    const uint32_t kept = ReadPixel(dest, dbpp) & ~alphaMask;
    WritePixel(dest, dbpp, palette[src[0] * 3] ? kept | alphaMask : kept);
  });
  return 1;
}

int CopyColourPixelsScaled(const PixelSource& source, const ImageRegion& region, int destWidth,
                           int destHeight) {
  const PixelLayout& destLayout = region.destFormat;
  const int dbpp = destLayout.bytesPerPixel;
  const uint32_t alphaMask = Mask(destLayout.bitsA) << destLayout.shiftA;
  const int destBits[3] = {destLayout.bitsR, destLayout.bitsG, destLayout.bitsB};
  const int destShift[3] = {destLayout.shiftR, destLayout.shiftG, destLayout.shiftB};
  return ScaleBoxes(
      source, region, destWidth, destHeight,
      [&](const uint8_t* start, int x0, int y0, int boxW, int boxH, uint8_t* dest) {
        uint64_t sums[3] = {0, 0, 0};
        int srcBits[3] = {8, 8, 8};
        for (int y = 0; y < boxH; ++y) {
          for (int x = 0; x < boxW; ++x) {
            const Colour colour = ColourOf(source, BoxPixel(source, region, start, x0 + x, y0 + y));
            for (int c = 0; c < 3; ++c) {
              sums[c] += colour.value[c];
              srcBits[c] = colour.bits[c];
            }
          }
        }
        uint32_t value = ReadPixel(dest, dbpp) & alphaMask;
        for (int c = 0; c < 3; ++c) {
          if (destBits[c] == 0 || srcBits[c] == 0) continue;
          value |= BoxAverage(sums[c], srcBits[c], boxW * boxH, destBits[c]) << destShift[c];
        }
        WritePixel(dest, dbpp, value);
      });
}

int CopyAlphaPixelsScaled(const PixelSource& source, const ImageRegion& region, int destWidth,
                          int destHeight) {
  // Indexed alpha images are masks drawn at their own size.
  if (source.layout.bytesPerPixel == 1) return CopyAlphaPixels(source, region);
  const PixelLayout& destLayout = region.destFormat;
  const int dbpp = destLayout.bytesPerPixel;
  const uint32_t alphaMask = Mask(destLayout.bitsA) << destLayout.shiftA;
  return ScaleBoxes(source, region, destWidth, destHeight,
                    [&](const uint8_t* start, int x0, int y0, int boxW, int boxH, uint8_t* dest) {
                      if (alphaMask == 0) return;
                      uint64_t sum = 0;
                      for (int y = 0; y < boxH; ++y) {
                        for (int x = 0; x < boxW; ++x) {
                          sum += AlphaOf(source, BoxPixel(source, region, start, x0 + x, y0 + y));
                        }
                      }
                      const uint32_t alpha = BoxAverage(sum, 8, boxW * boxH, destLayout.bitsA);
                      WritePixel(dest, dbpp,
                                 (ReadPixel(dest, dbpp) & ~alphaMask) | alpha << destLayout.shiftA);
                    });
}

void DitherPixels(uint8_t* rows, ptrdiff_t pitch, int width, int height, int bytesPerPixel,
                  int bits0, int bits1, int bits2) {
  if (!rows || bytesPerPixel < 3 || width <= 0 || height <= 0) return;
  const int bits[3] = {bits0, bits1, bits2};
  bool any = false;
  for (int n : bits) any = any || (n > 0 && n < 8);
  if (!any) return;
  // The error of each channel runs on across pixels and rows; it fades by one
  // step per pixel so that flat areas do not build up patterns.
  int error[3] = {0, 0, 0};
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows + y * pitch;
    const bool leftward = (y % 2) == 0;
    for (int k = 0; k < width; ++k) {
      uint8_t* pixel = row + (leftward ? width - 1 - k : k) * bytesPerPixel;
      for (int c = 0; c < 3; ++c) {
        const int n = bits[c];
        if (n <= 0 || n >= 8) continue;
        int& e = error[c];
        if (e > 0) --e;
        if (e < 0) ++e;
        const int x = pixel[c];
        const int t = x + (1 << (7 - n)) + e;
        const int q = t & ~((1 << (8 - n)) - 1);
        if (q >= 256) {
          pixel[c] = static_cast<uint8_t>(256 - (1 << (8 - n)));
          e += x - 255;
        } else if (t < 0) {
          pixel[c] = 0;
          e += x;
        } else {
          pixel[c] = static_cast<uint8_t>(q);
          e += x - q;
        }
      }
    }
  }
}
