#pragma once
// Pixel copies between layouts: the general converter, the box-filter scaler,
// the alpha-only copies and the error-diffusion dither that prepares an image
// for a texture format with fewer bits per channel.
#include <cstddef>
#include <cstdint>

#include "engine/render/image/pixel_layout.h"

// Copies width x height pixels. Each channel keeps its top bits when the
// destination is narrower and lands in the top bits when it is wider. A
// destination alpha channel is filled from the source's alpha, or made fully
// opaque when the source has none. A negative width reads every source row
// from its last pixel backwards; a negative height reads the rows from the
// last upwards. `src` points at the first pixel of the first row either way.
void ConvertPixels(uint8_t* dest, ptrdiff_t destPitch, const PixelLayout& destLayout, int width,
                   int height, const uint8_t* src, ptrdiff_t srcPitch,
                   const PixelLayout& srcLayout);

// What a run converter writes of each destination pixel: the colour copy's
// bytes (CopyColourPixels), the alpha copy's (CopyAlphaPixels: the alpha bits
// alone), or both as the colour copy followed by the alpha copy leave them.
enum class RunChannels { Colour, Alpha, ColourAndAlpha };

// Runs of pixels of one layout turned into another, prepared once for many
// runs: the bytes the copies give, for decoders that write straight into
// texture memory (a run-length-encoded image, packet by packet).
class PixelRunConverter {
 public:
  PixelRunConverter(const PixelLayout& src, const PixelLayout& dest,
                    RunChannels channels = RunChannels::Colour);
  // False for layouts the converter cannot read or write (the alpha of
  // sources of three or four bytes only): it then writes nothing.
  bool Valid() const { return valid_; }
  // `count` source pixels side by side into `count` destination pixels.
  void Convert(uint8_t* dest, const uint8_t* src, int count) const;
  // One source pixel into `count` destination pixels side by side.
  void Fill(uint8_t* dest, const uint8_t* src, int count) const;

 private:
  void ConvertColour(uint8_t* dest, const uint8_t* src, int count) const;
  void ConvertAlpha(uint8_t* dest, const uint8_t* src, int count) const;

  PixelLayout src_, dest_;
  RunChannels channels_;
  bool valid_ = false;
  bool byteShuffle_ = false;
  int from_[4] = {};
  // The alpha: the source byte it is read from, and the destination byte
  // it goes to whole (-1: moved into the destination's alpha bits).
  int alphaFrom_ = 0, alphaTo_ = -1;
};

// Rows of decoded pixels as the copies read them. `rows` is the top row as
// shown, `pitch` the signed byte step to the next shown row (negative for
// images stored bottom-up). One-byte pixels are indices into `palette` (256
// entries of blue, green, red), or grey when the palette is null.
struct PixelSource {
  const uint8_t* rows = nullptr;
  ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
  PixelLayout layout = {};
  const uint8_t* palette = nullptr;
};

// A rectangle of a source copied into locked texture memory. A negative width
// or height reads the source rectangle mirrored.
struct ImageRegion {
  int srcX = 0, srcY = 0, width = 0, height = 0;
  uint8_t* dest = nullptr;
  int destX = 0, destY = 0;
  ptrdiff_t destPitch = 0;
  PixelLayout destFormat = {};
};

// The copies return 1 when done and 0 when nothing was copied (a rectangle
// outside the source, a null destination or a source layout they cannot
// read). The scaled forms take the destination size; a negative size means
// the source size. The colour copies keep the destination's alpha bits only in
// the scaled form; the alpha copies always keep its colour bits.
int CopyColourPixels(const PixelSource& source, const ImageRegion& region);
int CopyColourPixelsScaled(const PixelSource& source, const ImageRegion& region, int destWidth,
                           int destHeight);
// The alpha of a source pixel: its alpha channel when it has one, else its
// first byte (the alpha images beside a sprite are grey), the palette entry's
// first byte for indices, and 0 for two-byte pixels.
int CopyAlphaPixels(const PixelSource& source, const ImageRegion& region);
int CopyAlphaPixelsScaled(const PixelSource& source, const ImageRegion& region, int destWidth,
                          int destHeight);
// Indexed sources only: every alpha bit set where the palette entry's first
// byte is non-zero, all cleared where it is zero.
int CopyMaskAlphaPixels(const PixelSource& source, const ImageRegion& region);

// Error-diffusion dither of the first three bytes of each pixel towards
// `bits0`, `bits1`, `bits2` bits, rows alternating direction (the first right
// to left). Channels asked for 8 or more bits (or none) are left alone.
void DitherPixels(uint8_t* rows, ptrdiff_t pitch, int width, int height, int bytesPerPixel,
                  int bits0, int bits1, int bits2);

// The grey ramp used by indexed images without a palette of their own.
const uint8_t* GreyRampPalette();
