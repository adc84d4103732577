#pragma once
// Shared by the image fuzzers: whatever the bytes, loading must fail cleanly
// or give an image whose every copy stays inside its buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/image/image.h"

namespace image_fuzz {

inline void LoadAndCopy(cFileImage& image, const uint8_t* data, size_t size) {
  // Small images keep each run fast; the limit itself is what is checked.
  SetImagePixelLimit(int64_t{1} << 16);
  char* block = static_cast<char*>(std::malloc(size + 1));
  if (size) std::memcpy(block, data, size);
  if (image.Load(block, static_cast<int>(size)) != 0) {
    if (image.GetPixelSource().rows) std::abort();
    return;
  }
  const int w = image.GetWidth(), h = image.GetHeight();
  if (w <= 0 || h <= 0 || int64_t{w} * h > GetImagePixelLimit()) std::abort();
  // First the whole image, as a texture's load copies it (a kind may decode
  // straight into the texels then), when it is small enough to stay fast.
  if (w <= 64 && h <= 64) {
    for (const PixelLayout& format : {kLayoutA8R8G8B8, kLayoutR5G6B5}) {
      std::vector<uint8_t> dest(static_cast<size_t>(w) * h * format.bytesPerPixel);
      ImageRegion region;
      region.width = w;
      region.height = h;
      region.dest = dest.data();
      region.destPitch = static_cast<ptrdiff_t>(w) * format.bytesPerPixel;
      region.destFormat = format;
      image.CopyColour(region);
    }
  }
  // The bottom-right corner, at most 64 x 64, mirrored: enough for the copy
  // code's paths while keeping each run short.
  const int rw = std::min(w, 64), rh = std::min(h, 64);
  for (const PixelLayout& format : {kLayoutA8R8G8B8, kLayoutR5G6B5, kLayoutR8G8B8}) {
    std::vector<uint8_t> dest(static_cast<size_t>(rw) * rh * format.bytesPerPixel);
    ImageRegion region;
    region.srcX = w - rw;
    region.srcY = h - rh;
    region.width = -rw;
    region.height = rh;
    region.dest = dest.data();
    region.destPitch = static_cast<ptrdiff_t>(rw) * format.bytesPerPixel;
    region.destFormat = format;
    image.CopyColour(region);
    image.CopyAlpha(region);
    image.CopyMaskAlpha(region);
    image.CopyColourScaled(region, rw / 2 + 1, rh / 3 + 1);
    image.CopyAlphaScaled(region, -1, -1);
  }
  image.Dither(5, 6, 5);
}

}  // namespace image_fuzz
