/*
 * Checks the pixel routines on small buffers whose results can be worked out by hand: conversion
 * between channel layouts, colour, alpha and mask copies with or without scaling, and dithering.
 * Pixels packs numbers into bytes, the routine under test runs, and Values or ReadValue turns its
 * output back into numbers. For the copy routines, Source and Region describe the two buffers by
 * pointer only, so the vectors behind them must stay alive and keep their size during the call.
 */
#include "engine/render/image/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Lowest byte first, put together one byte at a time, so it works for 3-byte pixels, at any
// alignment and on any host byte order.
uint32_t ReadValue(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

std::vector<uint8_t> Pixels(const std::vector<uint32_t>& values, int bytes) {
  std::vector<uint8_t> out;
  for (uint32_t v : values) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return out;
}

std::vector<uint32_t> Values(const std::vector<uint8_t>& bytes, int size) {
  std::vector<uint32_t> out;
  // A trailing piece shorter than one pixel is left out.
  for (size_t i = 0; i + size <= bytes.size(); i += size) out.push_back(ReadValue(&bytes[i], size));
  return out;
}

// Two bytes per pixel with five bits each for red, green and blue at shifts 10, 5 and 0, and no
// alpha field. 0x7C00 is therefore full red, and it widens to 0xF8 because the low bits are filled
// with zeros.
constexpr PixelLayout kTga16 = {2, 5, 5, 5, 0, 10, 5, 0, 0};

TEST(ConvertPixels, ChannelWidthsTable) {
  struct Case {
    const char* what;
    PixelLayout from;
    uint32_t in;
    PixelLayout to;
    uint32_t out;
  };
  // In the first row 0x12 >> 3 = 2, 0x34 >> 2 = 13 and 0x56 >> 3 = 10, and 2 << 11 | 13 << 5 | 10
  // = 0x11AA. Widening does not repeat bits: a 4-bit alpha of 0xF becomes 0xF0, not 0xFF. Only a
  // source without an alpha field gives full alpha.
  const Case cases[] = {
      {"8 to 5/6/5 keeps the top bits", kLayoutA8R8G8B8, 0xFF123456, kLayoutR5G6B5, 0x11AA},
      {"4 to 8 lands in the top bits", kLayoutA4R4G4B4, 0xF9AC, kLayoutA8R8G8B8, 0xF090A0C0},
      {"3-byte source is opaque in 32 bits", kLayoutR8G8B8, 0x123456, kLayoutA8R8G8B8, 0xFF123456},
      {"3-byte source is opaque in 16 bits too", kLayoutR8G8B8, 0x123456, kLayoutA4R4G4B4, 0xF135},
      {"alpha dropped without a destination field", kLayoutA8R8G8B8, 0x80FFFFFF, kLayoutX1R5G5B5,
       0x7FFF},
      {"alpha to one bit keeps its top bit", kLayoutA8R8G8B8, 0x80FFFFFF, kLayoutA1R5G5B5, 0xFFFF},
      {"alpha to one bit, below half", kLayoutA8R8G8B8, 0x7FFFFFFF, kLayoutA1R5G5B5, 0x7FFF},
      {"5-5-5 file pixels to 32 bits", kTga16, 0x7C00, kLayoutA8R8G8B8, 0xFFF80000},
      {"red-green-blue-alpha bytes to 32 bits", kLayoutR8G8B8A8Bytes, 0x44332211, kLayoutA8R8G8B8,
       0x44112233},
      {"32 to 3 bytes", kLayoutA8R8G8B8, 0x80ABCDEF, kLayoutR8G8B8, 0xABCDEF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> src = Pixels({c.in}, c.from.bytesPerPixel);
    std::vector<uint8_t> dest(4, 0xEE);
    ConvertPixels(dest.data(), 4, c.to, 1, 1, src.data(), 4, c.from);
    EXPECT_EQ(ReadValue(dest.data(), c.to.bytesPerPixel), c.out);
    // Nothing is written past the destination pixel.
    for (int i = c.to.bytesPerPixel; i < 4; ++i) EXPECT_EQ(dest[i], 0xEE);
  }
}

TEST(ConvertPixels, NegativeSizesReadMirrored) {
  // 3 x 2 source, one row pitch of padding.
  const std::vector<uint32_t> values = {1, 2, 3, 0, 4, 5, 6, 0};
  const std::vector<uint8_t> src = Pixels(values, 4);
  struct Case {
    int width, height;
    std::vector<uint32_t> expected;
  };
  // The sign changes the reading order only; the destination fills from its top left. A negative
  // width reads each row from right to left, a negative height starts with the bottom row, and
  // both together turn the picture by 180 degrees. A 0 in the result would mean that the padding
  // pixel was read.
  const Case cases[] = {{3, 2, {1, 2, 3, 4, 5, 6}},
                        {-3, 2, {3, 2, 1, 6, 5, 4}},
                        {3, -2, {4, 5, 6, 1, 2, 3}},
                        {-3, -2, {6, 5, 4, 3, 2, 1}}};
  for (const Case& c : cases) {
    std::vector<uint8_t> dest(6 * 4, 0);
    ConvertPixels(dest.data(), 12, kLayoutA8R8G8B8, c.width, c.height, src.data(), 16,
                  kLayoutA8R8G8B8);
    std::vector<uint32_t> got = Values(dest, 4);
    for (uint32_t& v : got) v &= 0xFFFFFF;
    EXPECT_EQ(got, c.expected) << c.width << " x " << c.height;
  }
}

// Whole-byte layouts (the decoded images and the 32-bit textures) go through
// byte moves; they must give what the channel rule gives: every 8-bit
// channel as it is, alpha from the source or opaque, absent fields zero.
TEST(ConvertPixels, WholeByteLayoutsFollowTheChannelRule) {
  // The last two entries are spelled out to cover unusual orders: alpha in the lowest byte, and a
  // 3-byte pixel with green first, then red, then blue.
  const PixelLayout sources[] = {kLayoutR8G8B8,
                                 kLayoutA8R8G8B8,
                                 kLayoutX8R8G8B8,
                                 kLayoutR8G8B8Bytes,
                                 kLayoutR8G8B8A8Bytes,
                                 {4, 8, 8, 8, 8, 8, 16, 24, 0},
                                 {3, 8, 8, 8, 0, 8, 0, 16, 0}};
  const PixelLayout dests[] = {kLayoutA8R8G8B8, kLayoutX8R8G8B8, {4, 8, 8, 8, 8, 0, 8, 16, 24}};
  // With 5 bytes of padding the pitch is 33 or 26 bytes, never a multiple of the pixel size, so
  // code that steps by whole pixels across rows would go wrong.
  constexpr int kW = 7, kH = 3, kPad = 5;
  uint32_t seed = 99;
  std::vector<uint8_t> src(static_cast<size_t>(kH) * (kW * 4 + kPad));
  // The fixed seed gives the same bytes on every run; the unsigned arithmetic wraps by definition,
  // and the top byte of each step is used.
  for (uint8_t& b : src) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  // Masks with 0xFF whatever the width, so it holds only for layouts whose channels are 8 bits or
  // absent.
  auto channel = [](uint32_t p, int bits, int shift) { return bits ? (p >> shift) & 0xFF : 0; };
  for (const PixelLayout& from : sources) {
    for (const PixelLayout& to : dests) {
      for (const int height : {kH, -kH}) {
        SCOPED_TRACE(testing::Message() << from.bytesPerPixel << " bytes, shifts " << +from.shiftR
                                        << "/" << +from.shiftA << " into shifts " << +to.shiftR
                                        << "/" << +to.shiftA << ", height " << height);
        const ptrdiff_t srcPitch = kW * from.bytesPerPixel + kPad;
        std::vector<uint8_t> dest(kW * kH * 4 + 4, 0xEE);
        ConvertPixels(dest.data(), kW * 4, to, kW, height, src.data(), srcPitch, from);
        for (int y = 0; y < kH; ++y) {
          // For a negative height, destination row 0 is read from source row 2.
          const int sy = height < 0 ? kH - 1 - y : y;
          for (int x = 0; x < kW; ++x) {
            const uint32_t p =
                ReadValue(&src[sy * srcPitch + x * from.bytesPerPixel], from.bytesPerPixel);
            uint32_t want = channel(p, from.bitsR, from.shiftR) << to.shiftR |
                            channel(p, from.bitsG, from.shiftG) << to.shiftG |
                            channel(p, from.bitsB, from.shiftB) << to.shiftB;
            if (to.bitsA) want |= (from.bitsA ? channel(p, 8, from.shiftA) : 0xFF) << to.shiftA;
            ASSERT_EQ(ReadValue(&dest[(y * kW + x) * 4], 4), want) << x << "," << y;
          }
        }
        EXPECT_EQ(ReadValue(&dest[kW * kH * 4], 4), 0xEEEEEEEEu);
      }
    }
  }
}

PixelSource Source(const std::vector<uint8_t>& bytes, int width, int height,
                   const PixelLayout& layout, const uint8_t* palette = nullptr) {
  PixelSource source;
  source.rows = bytes.data();
  source.pitch = width * layout.bytesPerPixel;
  source.width = width;
  source.height = height;
  source.layout = layout;
  source.palette = palette;
  return source;
}

// destWidth is the width of the whole destination buffer and sets only its pitch. It is separate
// from width because a scaled copy takes the region in source pixels, and because width may be
// negative for mirroring.
ImageRegion Region(std::vector<uint8_t>& dest, int width, int height, int destWidth,
                   const PixelLayout& format) {
  ImageRegion region;
  region.width = width;
  region.height = height;
  region.dest = dest.data();
  region.destPitch = destWidth * format.bytesPerPixel;
  region.destFormat = format;
  return region;
}

TEST(CopyPixels, RectangleOutsideTheSourceIsRefusedAndNothingWritten) {
  const std::vector<uint8_t> src = Pixels({1, 2, 3, 4}, 4);
  const PixelSource source = Source(src, 2, 2, kLayoutA8R8G8B8);
  std::vector<uint8_t> dest(64, 0x55);
  struct Case {
    int x, y, w, h;
  };
  // On a 2 x 2 source these run over the right edge, run over the bottom, start at -1, have no
  // width, are 3 wide when mirrored, and start just past the last pixel.
  for (const Case c : {Case{1, 0, 2, 1}, Case{0, 1, 1, 2}, Case{-1, 0, 1, 1}, Case{0, 0, 0, 1},
                       Case{0, 0, -3, 1}, Case{2, 2, 1, 1}}) {
    ImageRegion region = Region(dest, c.w, c.h, 4, kLayoutA8R8G8B8);
    region.srcX = c.x;
    region.srcY = c.y;
    EXPECT_EQ(CopyColourPixels(source, region), 0);
    EXPECT_EQ(CopyAlphaPixels(source, region), 0);
    EXPECT_EQ(CopyColourPixelsScaled(source, region, 1, 1), 0);
  }
  EXPECT_EQ(std::vector<uint8_t>(64, 0x55), dest);
}

TEST(CopyPixels, AlphaCopiesReplaceOnlyTheAlphaField) {
  std::vector<uint8_t> dest = Pixels({0x11223344, 0x55667788}, 4);
  // 24-bit alpha images give their first byte, 32-bit ones their alpha.
  const std::vector<uint8_t> grey = {0x80, 9, 9, 0x20, 9, 9};
  ImageRegion region = Region(dest, 2, 1, 2, kLayoutA8R8G8B8);
  EXPECT_EQ(CopyAlphaPixels(Source(grey, 2, 1, kLayoutR8G8B8), region), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0x80223344, 0x20667788}));
  // The second pixel is white, so any colour leaking into the destination would show.
  const std::vector<uint8_t> rgba = Pixels({0xC0000000, 0x01FFFFFF}, 4);
  EXPECT_EQ(CopyAlphaPixels(Source(rgba, 2, 1, kLayoutA8R8G8B8), region), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0xC0223344, 0x01667788}));

  // Into 4-4-4-4: the top four bits of the alpha.
  std::vector<uint8_t> dest16 = Pixels({0x1234, 0x5678}, 2);
  ImageRegion region16 = Region(dest16, 2, 1, 2, kLayoutA4R4G4B4);
  EXPECT_EQ(CopyAlphaPixels(Source(rgba, 2, 1, kLayoutA8R8G8B8), region16), 1);
  EXPECT_EQ(Values(dest16, 2), (std::vector<uint32_t>{0xC234, 0x0678}));
}

TEST(CopyPixels, IndexedImagesGoThroughThePaletteAndMaskTheirAlpha) {
  uint8_t palette[768] = {};
  // Entry 1: blue 0x10, green 0x20, red 0x30; entry 2 has a zero first byte.
  palette[3] = 0x10, palette[4] = 0x20, palette[5] = 0x30;
  palette[6] = 0x00, palette[7] = 0xFF, palette[8] = 0xFF;
  const std::vector<uint8_t> indices = {1, 2, 0};
  // One byte per pixel with no channel bits marks the rows as indices.
  const PixelSource source = Source(indices, 3, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0}, palette);
  std::vector<uint8_t> dest(12, 0);
  ImageRegion region = Region(dest, 3, 1, 3, kLayoutA8R8G8B8);
  EXPECT_EQ(CopyColourPixels(source, region), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0xFF302010, 0xFFFFFF00, 0xFF000000}));
  // The mask follows the first byte of the palette entry, not the index or the whole colour: entry
  // 2 is yellow, yet its zero blue byte makes it transparent.
  EXPECT_EQ(CopyMaskAlphaPixels(source, region), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0xFF302010, 0x00FFFF00, 0x00000000}));

  // Without a palette the indices are grey; mirrored reading applies too.
  const PixelSource grey = Source(indices, 3, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  region.width = -3;
  EXPECT_EQ(CopyColourPixels(grey, region), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0xFF000000, 0xFF020202, 0xFF010101}));
  // Mask copies need indices.
  EXPECT_EQ(CopyMaskAlphaPixels(Source(dest, 3, 1, kLayoutA8R8G8B8), region), 0);
}

TEST(CopyPixels, ScaledCopiesAverageBoxesAndKeepTheOtherField) {
  // 4 x 2 source of 32-bit pixels, scaled to 2 x 1: each destination pixel
  // averages a 2 x 2 box.
  const std::vector<uint8_t> src = Pixels({0x10000000, 0x30020406, 0xFF0A0A0A, 0xFF141414,
                                           0x50060402, 0x70000000, 0xFF0A0A0A, 0x01141414},
                                          4);
  const PixelSource source = Source(src, 4, 2, kLayoutA8R8G8B8);
  std::vector<uint8_t> dest = Pixels({0xAB000000, 0xCD000000}, 4);
  ImageRegion region = Region(dest, 4, 2, 2, kLayoutA8R8G8B8);
  // Left box: red is (0 + 2 + 6 + 0) / 4 = 2. Right box: (10 + 20 + 10 + 20) / 4 = 15, or 0x0F.
  // The alphas 0xAB and 0xCD already in the destination stay.
  EXPECT_EQ(CopyColourPixelsScaled(source, region, 2, 1), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0xAB020202, 0xCD0F0F0F}));
  // The right box gives (255 + 255 + 255 + 1) / 4 = 191.5, which is cut to 191, or 0xBF.
  EXPECT_EQ(CopyAlphaPixelsScaled(source, region, 2, 1), 1);
  EXPECT_EQ(Values(dest, 4), (std::vector<uint32_t>{0x40020202, 0xBF0F0F0F}));

  // Negative destination size: the source size (a plain copy of colour).
  std::vector<uint8_t> same(4 * 2 * 4, 0);
  ImageRegion sameRegion = Region(same, 4, 2, 4, kLayoutX8R8G8B8);
  EXPECT_EQ(CopyColourPixelsScaled(source, sameRegion, -1, -1), 1);
  std::vector<uint32_t> expected = Values(src, 4);
  for (uint32_t& v : expected) v &= 0xFFFFFF;
  EXPECT_EQ(Values(same, 4), expected);
}

TEST(Dither, WhiteStaysTheBrightestLevel) {
  std::vector<uint8_t> rows(4 * 3 * 2, 255);
  // Five bits give steps of 8 with 248 on top; rounding 255 up to 256 would wrap to 0 in a byte.
  DitherPixels(rows.data(), 12, 4, 2, 3, 5, 5, 5);
  for (uint8_t v : rows) EXPECT_EQ(v, 248);
}

TEST(Dither, FlatAreaKeepsItsMeanAndLandsOnTheLevels) {
  // 16 x 16 pixels of (100, 37, 200), towards 3, 5 and 8 bits.
  const int w = 16, h = 16;
  std::vector<uint8_t> rows;
  for (int i = 0; i < w * h; ++i) rows.insert(rows.end(), {100, 37, 200, 77});
  DitherPixels(rows.data(), w * 4, w, h, 4, 3, 5, 8);
  double sum0 = 0, sum1 = 0;
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(rows[i * 4] % 32, 0);
    EXPECT_EQ(rows[i * 4 + 1] % 8, 0);
    EXPECT_EQ(rows[i * 4 + 2], 200);  // 8 bits: untouched
    EXPECT_EQ(rows[i * 4 + 3], 77);   // the fourth byte is never dithered
    sum0 += rows[i * 4];
    sum1 += rows[i * 4 + 1];
  }
  // 100 lies between the levels 96 and 128. Plain truncation to 96 would still be within 6, so the
  // check for mixed levels below is needed too.
  EXPECT_NEAR(sum0 / (w * h), 100, 6);
  EXPECT_NEAR(sum1 / (w * h), 37, 2);
  // The levels are mixed, not all one value.
  bool mixed = false;
  for (int i = 1; i < w * h; ++i) mixed = mixed || rows[i * 4] != rows[0];
  EXPECT_TRUE(mixed);
}

TEST(Dither, NothingHappensAtEightBitsOrMore) {
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6};
  DitherPixels(rows.data(), 6, 2, 1, 3, 8, 8, 9);
  EXPECT_EQ(rows, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
