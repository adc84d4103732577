#pragma once
// Shared by the image fuzzers: whatever the bytes, loading must fail cleanly
// or give an image whose every copy stays inside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/image.h"

namespace image_fuzz {

inline void LoadAndCopy(cFileImage& image, const uint8_t* data, size_t size) {
  // Small images keep each run fast; the limit itself is what is checked.
  SetImagePixelLimit(int64_t{1} << 20);
  char* block = static_cast<char*>(std::malloc(size + 1));
  if (size) std::memcpy(block, data, size);
  if (image.Load(block, static_cast<int>(size)) != 0) {
    if (image.GetPixelSource().rows) std::abort();
    return;
  }
  const int w = image.GetWidth(), h = image.GetHeight();
  if (w <= 0 || h <= 0 || int64_t{w} * h > GetImagePixelLimit()) std::abort();
  for (const PixelLayout& format : {kLayoutA8R8G8B8, kLayoutR5G6B5, kLayoutR8G8B8}) {
    std::vector<uint8_t> dest(static_cast<size_t>(w) * h * format.bytesPerPixel);
    ImageRegion region;
    region.width = -w;
    region.height = h;
    region.dest = dest.data();
    region.destPitch = static_cast<ptrdiff_t>(w) * format.bytesPerPixel;
    region.destFormat = format;
    image.CopyColour(region);
    image.CopyAlpha(region);
    image.CopyMaskAlpha(region);
    image.CopyColourScaled(region, w / 2 + 1, h / 3 + 1);
    image.CopyAlphaScaled(region, -1, -1);
  }
  image.Dither(5, 6, 5);
}

}  // namespace image_fuzz
