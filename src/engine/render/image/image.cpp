/*
 * Turns a file name into a loaded image object and supplies what the image kinds share. For a kind
 * with a file, LoadImageByName picks the class by extension, then LoadWholeFile lets that class
 * judge the header through UsableFileBytes, reads the useful part into a malloc block and hands
 * the block to Load. Decoded pixels arrive through SetPixels, which fills source_, the description
 * the copy helpers read. The base class answers -1, false or null for what a kind does not offer.
 */
#include "engine/render/image/image.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"
#include "engine/render/image/image_jpeg.h"
#include "engine/render/image/image_png.h"
#include "engine/render/image/image_tga.h"
#include "engine/render/image/image_xpm.h"
#include "platform/system/memory_blocks.h"

namespace {

// 64 M pixels: a 256 MiB RGBA buffer, far above any picture of the game.
int64_t gImagePixelLimit = int64_t{1} << 26;

}  // namespace

int64_t GetImagePixelLimit() {
  return gImagePixelLimit;
}
void SetImagePixelLimit(int64_t pixels) {
  gImagePixelLimit = pixels;
}

uint8_t* AllocateImageBlock(const char* kind, size_t bytes) {
  auto* block = static_cast<uint8_t*>(platform::TryAllocateBlock(bytes));
  if (!block) {
    LogPrintf("%s refused: memory ran out (%llu bytes not allocated)", kind,
              static_cast<unsigned long long>(bytes));
  }
  return block;
}

bool ImageSizeAllowed(const char* kind, int64_t width, int64_t height) {
  // The sides are bounded before the product is compared, so it stays within 2^28. With the
  // default limit 8192 x 8192 passes, being exactly 2^26 pixels, and 8193 x 8192 is refused.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > gImagePixelLimit) {
    LogPrintf("%s image of %lld x %lld pixels refused", kind, static_cast<long long>(width),
              static_cast<long long>(height));
    return false;
  }
  return true;
}

int cFileImage::LoadFile(const char*) {
  return -1;
}

int cFileImage::LoadWholeFile(const char* name) {
  cFileBase* file = FileOpen(name, kFileModeRead);
  if (!file) {
    LogPrintf("Image file %s not found", name ? name : "(null)");
    return 1;
  }
  const int size = FileSize(file);
  const int64_t usable =
      size > 0 && size <= kMaxLoadFileBytes ? UsableFileBytes(file, size) : int64_t{-1};
  // UsableFileBytes may have read the header, so the file goes back to its start before the full
  // read.
  if (usable < 0 || !file->Seek(0)) {
    FileClose(file);
    LogPrintf("Image file %s (%d bytes) not read", name, size);
    return 1;
  }
  const int want = static_cast<int>(std::min<int64_t>(usable, size));
  char* data = reinterpret_cast<char*>(AllocateImageBlock(name, static_cast<size_t>(want) + 1));
  if (!data) {
    FileClose(file);
    return 1;
  }
  const int done = FileReadFully(file, data, want);
  FileClose(file);
  if (done != want) {
    LogPrintf("Image file %s: read %d of %d bytes", name, done, want);
    std::free(data);
    return 1;
  }
  // Load owns the block from here on, also when it fails, so it is not freed here.
  return Load(data, want);
}

int64_t cFileImage::UsableFileBytes(cFileBase*, int64_t fileSize) {
  return fileSize;
}

int cFileImage::Load(char* data, int /*size*/) {
  std::free(data);
  return -1;
}

bool cFileImage::ReadSize(const char*, int*, int*) {
  return false;
}
int cFileImage::Save(const char*, const void*, int, int, int) {
  return -1;
}

// Clearing source_ along with the buffer keeps its rows pointer from outliving the block. The
// width, height and depth members stay as they were.
void cFileImage::Free() {
  pixels_.reset();
  source_ = PixelSource();
}

int cFileImage::CopyIndices(uint8_t*, ptrdiff_t) {
  return -1;
}
const uint8_t* cFileImage::GetPalette() {
  return nullptr;
}
int cFileImage::CopyMaskAlpha(const ImageRegion&) {
  return -1;
}
int cFileImage::CopyMaskAlphaScaled(const ImageRegion&, int, int) {
  return -1;
}
int cFileImage::CopyAlpha(const ImageRegion&) {
  return -1;
}
int cFileImage::CopyAlphaScaled(const ImageRegion&, int, int) {
  return -1;
}
int cFileImage::CopyColour(const ImageRegion&) {
  return -1;
}
int cFileImage::CopyColourScaled(const ImageRegion&, int, int) {
  return -1;
}
// The alpha result is dropped, so a kind that offers no CopyAlpha still reports its colour copy.
int cFileImage::CopyColourAndAlpha(const ImageRegion& region) {
  const int done = CopyColour(region);
  CopyAlpha(region);
  return done;
}
int cFileImage::Dither(int, int, int) {
  return -1;
}

void cFileImage::SetPixels(MallocBuffer buffer, const uint8_t* rows, ptrdiff_t pitch, int width,
                           int height, const PixelLayout& layout, const uint8_t* palette) {
  // Moving the buffer leaves the heap block where it is, so `rows` stays valid. The palette is
  // only pointed to and must outlive its use through source_.
  pixels_ = std::move(buffer);
  width_ = width;
  height_ = height;
  bitsPerPixel_ = layout.bytesPerPixel * 8;
  source_.rows = rows;
  source_.pitch = pitch;
  source_.width = width;
  source_.height = height;
  source_.layout = layout;
  source_.palette = palette;
}

int cFileImage::DitherOwnPixels(int bits0, int bits1, int bits2) {
  const int bytes = source_.layout.bytesPerPixel;
  if (!HasPixels() || bytes < 3) return -1;
  // The rows are dithered in the order they lie in memory.
  uint8_t* first = pixels_.get() + (source_.rows - pixels_.get());
  ptrdiff_t pitch = source_.pitch;
  // Bottom-up rows are turned into their memory order. With 4 rows and a pitch of -300, first
  // stands at byte 900, moves back 3 * 300 to byte 0, and the pitch becomes 300.
  if (pitch < 0) {
    first += (source_.height - 1) * pitch;
    pitch = -pitch;
  }
  DitherPixels(first, pitch, source_.width, source_.height, bytes, bits0, bits1, bits2);
  return 0;
}

std::unique_ptr<cFileImage> LoadImageByName(const char* name) {
  std::unique_ptr<cFileImage> image = CreateImageForFile(name);
  if (!image) return nullptr;
  // The built-in image has no file.
  const int result =
      dynamic_cast<cXPMImage*>(image.get()) ? image->Load(nullptr, 0) : image->LoadWholeFile(name);
  return result == 0 ? std::move(image) : nullptr;
}

std::unique_ptr<cFileImage> CreateImageForFile(const char* name) {
  if (!name) return nullptr;
  // Only the first 1023 bytes are looked at, so an extension beyond them is not found.
  std::string lowered(name, strnlen(name, 1023));
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lowered.find(".tga") != std::string::npos) return std::make_unique<cTGAImage>();
  if (lowered.find(".jpg") != std::string::npos) return std::make_unique<cJPGImage>();
  if (lowered.find(".png") != std::string::npos) return std::make_unique<cPNGImage>();
  if (lowered.find(".xpm") != std::string::npos) {
    // The whole lowered name must match, so a path in front of the built-in name gives null.
    if (lowered == kBuiltInImageName) return std::make_unique<cXPMImage>();
  }
  return nullptr;
}
