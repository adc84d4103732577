#pragma once
// Image files turned into pixel buffers, and the copies of their pixels into
// texture memory of any texture format. The sprite loader creates an image
// for a file name, loads it, asks for its size, optionally dithers it and
// copies rectangles of it into atlas pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/render/image/pixel_convert.h"

// Flags of an image (HasFlags).
inline constexpr uint32_t kImageColourKey = 1;    // an indexed pixel is pure black
inline constexpr uint32_t kImageNoColourMap = 2;  // a TGA file without colour map

// Decoders refuse images above this many pixels (or wider or taller than
// kMaxImageSide) before allocating anything, so that a few bytes of header
// cannot ask for gigabytes. Fuzzers lower the pixel limit to stay fast.
inline constexpr int kMaxImageSide = 16384;
int64_t GetImagePixelLimit();
void SetImagePixelLimit(int64_t pixels);
// True when a width x height image may be decoded; logs the refusal.
bool ImageSizeAllowed(const char* kind, int64_t width, int64_t height);

class cFileBase;

// A block of `bytes` for an image's pixels or its file, from memory that may
// be refused (platform/system/memory_blocks.h): null, with a line naming the
// `kind` and the size, when it is, as a damaged image is refused. Free it
// with std::free.
uint8_t* AllocateImageBlock(const char* kind, size_t bytes);

// A block from malloc (the file manager's loads), given back with free.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

class cFileImage {
 public:
  virtual ~cFileImage() = default;

  // Reads the whole file through the file manager, then Load. 1 when the file
  // is missing, else Load's result; -1 when the kind has no file loader (its
  // users read the file and call Load).
  virtual int LoadFile(const char* name);
  // Decodes `size` bytes of `data` (a block from malloc, which the image owns
  // from now on). 0 ok, 1 failure (nothing is kept).
  virtual int Load(char* data, int size);
  // Reads the file through the file manager, header first (see
  // LoadImageByName), then Load: the LoadFile of the kinds that offer one.
  int LoadWholeFile(const char* name);
  // Width and height without decoding; true when found.
  virtual bool ReadSize(const char* name, int* width, int* height);
  // Writes a file of the given pixels: 0 written, 1 failure, -1 when the kind
  // cannot be written.
  virtual int Save(const char* name, const void* pixels, int bitsPerPixel, int width, int height);
  // Releases the pixel buffers.
  virtual void Free();
  // Indexed images: the rows top-down, width bytes each. 1 done, 0 not
  // indexed, -1 when the kind has none.
  virtual int CopyIndices(uint8_t* dest, ptrdiff_t pitch);
  // 256 entries of blue, green, red; null when the kind has none.
  virtual const uint8_t* GetPalette();
  // The copies into texture memory (see pixel_convert.h): 1 done, 0 nothing
  // copied, -1 when the kind does not offer the copy.
  virtual int CopyMaskAlpha(const ImageRegion& region);
  virtual int CopyMaskAlphaScaled(const ImageRegion& region, int destWidth, int destHeight);
  virtual int CopyAlpha(const ImageRegion& region);
  virtual int CopyAlphaScaled(const ImageRegion& region, int destWidth, int destHeight);
  virtual int CopyColour(const ImageRegion& region);
  virtual int CopyColourScaled(const ImageRegion& region, int destWidth, int destHeight);
  // CopyColour, then CopyAlpha of the same region, as one copy: a kind that
  // decodes its pixels on the way reads its data once. CopyColour's result.
  virtual int CopyColourAndAlpha(const ImageRegion& region);
  // Dithers the first three bytes of every pixel towards the given bit
  // counts. 0 done, -1 when the kind or its depth is not dithered.
  virtual int Dither(int bits0, int bits1, int bits2);
  virtual uint32_t HasFlags(uint32_t mask) { return flags_ & mask; }

  int GetWidth() const { return std::abs(width_); }
  int GetHeight() const { return std::abs(height_); }
  int GetBitsPerPixel() const { return bitsPerPixel_; }
  int GetImageCount() const { return imageCount_; }
  // The decoded rows, as the copies read them (decoded now when the kind
  // keeps its pixels encoded until a copy needs them).
  const PixelSource& GetPixelSource() {
    PreparePixels();
    return source_;
  }

 protected:
  // How many bytes of an open file of `fileSize` bytes the image can use,
  // judged from its header (read from the file's start); -1 when the header
  // gives a size that ImageSizeAllowed refuses. A header that cannot be read
  // is left to the decoder to report. By default the whole file.
  virtual int64_t UsableFileBytes(cFileBase* file, int64_t fileSize);
  // Decodes pixels kept encoded into rows (source_); by default they are
  // decoded at load.
  virtual void PreparePixels() {}
  // Takes the decoded pixels: `rows` is the top row as shown inside
  // `buffer`, `pitch` the signed step between shown rows.
  void SetPixels(MallocBuffer buffer, const uint8_t* rows, ptrdiff_t pitch, int width, int height,
                 const PixelLayout& layout, const uint8_t* palette);
  bool HasPixels() const { return source_.rows != nullptr; }
  // Dithers the whole buffer (3- and 4-byte pixels only).
  int DitherOwnPixels(int bits0, int bits1, int bits2);
  // Calls the copy helpers on this image's rows.
  int CopyColourOwn(const ImageRegion& region) { return CopyColourPixels(source_, region); }
  int CopyColourOwnScaled(const ImageRegion& region, int w, int h) {
    return CopyColourPixelsScaled(source_, region, w, h);
  }
  int CopyAlphaOwn(const ImageRegion& region) { return CopyAlphaPixels(source_, region); }
  int CopyAlphaOwnScaled(const ImageRegion& region, int w, int h) {
    return CopyAlphaPixelsScaled(source_, region, w, h);
  }

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  int imageCount_ = 1;
  uint32_t flags_ = 0;
  MallocBuffer pixels_;
  PixelSource source_;
};

// The empty image object for a file name, by extension (".tga", ".jpg",
// ".png", ".xpm" looked for in this order anywhere in the lowered name); an
// XPM only for the built-in "qvengine0.xpm". Null for any other name.
std::unique_ptr<cFileImage> CreateImageForFile(const char* name);

// Loads an image file by name through the file manager into the image that
// CreateImageForFile makes for it (the built-in XPM needs no file). The
// header is read first: an image whose size is refused costs no more than
// its header, and only the bytes the image can use are read. Null when the
// file is missing, refused or does not decode.
std::unique_ptr<cFileImage> LoadImageByName(const char* name);
