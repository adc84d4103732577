// JPEG images come from data folders and resource packs.
#include "engine/render/image/image_jpeg.h"
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cJPGImage image;
  image_fuzz::LoadAndCopy(image, data, size);
  return 0;
}
