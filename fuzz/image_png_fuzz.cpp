// PNG images come from data folders and resource packs.
#include "engine/render/image/image_png.h"
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cPNGImage image;
  image_fuzz::LoadAndCopy(image, data, size);
  return 0;
}
