/*
 * Reads and writes TGA images. Load checks the header and colour map, then takes one of three
 * ways: plain pixels stay in the file block, run-length images of 1 or 2 bytes per pixel are
 * decoded at once, and those of 3 or 4 bytes are kept as packets. Unscaled colour and alpha copies
 * of the whole image can go straight from the packets to the texture in CopyFromPackets; the other
 * copies and Dither call PreparePixels, which decodes the packets into rows and drops them.
 * packets_ points into packetFile_, so the two are set and cleared together.
 */
#include "engine/render/image/image_tga.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"

namespace {

constexpr int kHeaderSize = 18;
// With this descriptor bit clear, the file's first row is the bottom one.
constexpr uint8_t kTopDown = 0x20;

int Word(const uint8_t* p) {
  return p[0] | p[1] << 8;
}

// Channel layouts of the file's pixels: blue in the lowest byte.
constexpr PixelLayout kTgaLayout16 = {2, 5, 5, 5, 0, 10, 5, 0, 0};
constexpr PixelLayout kTgaLayout24 = {3, 8, 8, 8, 0, 16, 8, 0, 0};
constexpr PixelLayout kTgaLayout32 = {4, 8, 8, 8, 8, 16, 8, 0, 24};
constexpr PixelLayout kTgaLayout8 = {1, 0, 0, 0, 0, 0, 0, 0, 0};

// One colour-map entry of 15, 16, 24 or 32 bits as blue, green, red.
void ReadMapEntry(const uint8_t* p, int entryBits, uint8_t* out) {
  if (entryBits <= 16) {
    const int v = Word(p);
    const int b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
    // The top bits are repeated below, so the 5-bit range fills the 8-bit one: 31 gives 248 | 7 =
    // 255, and 16 gives 128 | 4 = 132.
    out[0] = static_cast<uint8_t>(b << 3 | b >> 2);
    out[1] = static_cast<uint8_t>(g << 3 | g >> 2);
    out[2] = static_cast<uint8_t>(r << 3 | r >> 2);
  } else {
    std::memcpy(out, p, 3);
  }
}

// Expands run-length packets into `count` pixels of `bytes` bytes. False when
// the data end before the image is complete.
bool DecodeRle(const uint8_t* in, size_t size, uint8_t* out, size_t count, int bytes) {
  size_t pos = 0, done = 0;
  while (done < count) {
    if (pos >= size) return false;
    const int header = in[pos++];
    // The run is cut at the image's end: with 3 pixels missing, a packet of 10 writes 3.
    const size_t run = std::min<size_t>((header & 0x7F) + 1, count - done);
    if (header & 0x80) {
      // pos is at most size here, so the subtraction cannot wrap.
      if (size - pos < static_cast<size_t>(bytes)) return false;
      for (size_t i = 0; i < run; ++i) std::memcpy(out + (done + i) * bytes, in + pos, bytes);
      pos += bytes;
    } else {
      // A raw packet that runs past the image still has its bytes in the file.
      const size_t wanted = ((header & 0x7F) + 1) * static_cast<size_t>(bytes);
      if (size - pos < wanted) return false;
      std::memcpy(out + done * bytes, in + pos, run * bytes);
      pos += wanted;
    }
    done += run;
  }
  return true;
}

// Whether run-length packets give `count` pixels of `bytes` bytes within
// `size` bytes: DecodeRle's checks, without writing anything.
bool RleComplete(const uint8_t* in, size_t size, size_t count, int bytes) {
  size_t pos = 0, done = 0;
  while (done < count) {
    if (pos >= size) return false;
    const int header = in[pos++];
    const size_t packetPixels = (header & 0x7F) + 1;
    // A repeat packet stores one pixel, a raw packet all of its pixels. These tests must stay as
    // strict as DecodeRle's, since CopyFromPackets reads accepted packets without bounds checks.
    const size_t wanted = header & 0x80 ? static_cast<size_t>(bytes) : packetPixels * bytes;
    if (size - pos < wanted) return false;
    pos += wanted;
    done += std::min(packetPixels, count - done);
  }
  return true;
}

}  // namespace

void cTGAImage::Free() {
  cFileImage::Free();
  hasColourMap_ = false;
  packetPasses_ = 0;
  packetFile_.reset();
  packets_ = nullptr;
  packetBytes_ = 0;
}

int cTGAImage::Load(char* data, int size) {
  // `file` frees the block on each return unless it has been moved on to packetFile_ or the pixel
  // buffer.
  MallocBuffer file(reinterpret_cast<uint8_t*>(data));
  Free();
  std::memset(colourMap_, 0, sizeof colourMap_);
  flags_ = 0;
  if (!data || size < kHeaderSize) {
    LogPrintf("TGA image too short (%d bytes)", size);
    return 1;
  }
  const uint8_t* h = file.get();
  const int idLength = h[0];
  const int mapType = h[1];
  const int imageType = h[2];
  const int mapFirst = Word(h + 3);
  const int mapLength = Word(h + 5);
  const int mapBits = h[7];
  const int width = Word(h + 12);
  const int height = Word(h + 14);
  int bits = h[16];
  const int descriptor = h[17];

  const bool rle = imageType >= 9 && imageType <= 11;
  // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3: colour-mapped, true colour and
  // grey.
  const int baseType = rle ? imageType - 8 : imageType;
  if (baseType < 1 || baseType > 3) {
    LogPrintf("TGA image type %d not supported", imageType);
    return 1;
  }
  if (bits == 15) bits = 16;
  const bool depthOk =
      baseType == 2 ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 8;
  if (!depthOk) {
    LogPrintf("TGA image type %d with %d bits per pixel not supported", imageType, bits);
    return 1;
  }
  if (!ImageSizeAllowed("TGA", width, height)) return 1;

  size_t offset = kHeaderSize + static_cast<size_t>(idLength);
  // The map is read for the other types too, because its bytes lie before the pixels and offset
  // must pass them.
  if (mapType & 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) {
      LogPrintf("TGA colour map with %d-bit entries not supported", mapBits);
      return 1;
    }
    const int entryBytes = (mapBits + 7) / 8;
    const size_t mapBytes = static_cast<size_t>(mapLength) * entryBytes;
    if (offset + mapBytes > static_cast<size_t>(size)) {
      LogPrintf("TGA colour map runs past the end of the file");
      return 1;
    }
    // Entries outside the 256 an index can reach are skipped; indices
    // without an entry are black.
    for (int i = 0; i < mapLength && mapFirst + i < 256; ++i) {
      ReadMapEntry(h + offset + i * entryBytes, mapBits, colourMap_ + (mapFirst + i) * 3);
    }
    hasColourMap_ = true;
    offset += mapBytes;
  } else if (baseType == 1) {
    LogPrintf("Colour-mapped TGA image without a colour map");
    return 1;
  }

  const int bytes = bits / 8;
  const size_t pitch = static_cast<size_t>(width) * bytes;
  const size_t imageBytes = pitch * height;
  MallocBuffer buffer;
  const uint8_t* first = nullptr;
  if (rle) {
    // A packet gives at most 128 pixels, so a file too short for the size it
    // claims is refused before the pixel buffer is allocated.
    const size_t pixels = static_cast<size_t>(width) * height;
    const size_t available = offset < static_cast<size_t>(size) ? size - offset : 0;
    // 640 x 480 pixels of 3 bytes need at least 2400 packets of 1 + 3 bytes, so fewer than 9600
    // bytes are refused.
    if ((pixels + 127) / 128 * (1 + static_cast<size_t>(bytes)) > available) {
      LogPrintf("TGA run-length data too short for %d x %d pixels", width, height);
      return 1;
    }
    if (bytes >= 3) {
      // True colour: the packets wait for the copy that needs them.
      if (!RleComplete(h + offset, available, pixels, bytes)) {
        LogPrintf("TGA run-length data end before the image is complete");
        return 1;
      }
      // Set here because SetPixels does not run yet; source_.rows stays null until PreparePixels
      // decodes the packets.
      width_ = width;
      height_ = height;
      bitsPerPixel_ = bits;
      packets_ = h + offset;
      packetBytes_ = available;
      packetLayout_ = bytes == 3 ? kTgaLayout24 : kTgaLayout32;
      packetsTopDown_ = (descriptor & kTopDown) != 0;
      packetFile_ = std::move(file);
      if (!(mapType & 1)) flags_ |= kImageNoColourMap;
      return 0;
    }
    buffer.reset(AllocateImageBlock("TGA image", imageBytes));
    if (!buffer) return 1;
    if (!DecodeRle(h + offset, available, buffer.get(), pixels, bytes)) {
      LogPrintf("TGA run-length data end before the image is complete");
      return 1;
    }
    first = buffer.get();
  } else {
    if (offset > static_cast<size_t>(size) || imageBytes > static_cast<size_t>(size) - offset) {
      LogPrintf("TGA image of %d x %d x %d bits is larger than its file (%d bytes)", width, height,
                bits, size);
      return 1;
    }
    // The file block itself holds the rows.
    first = h + offset;
    buffer = std::move(file);
  }

  const PixelLayout& layout = bytes == 1   ? kTgaLayout8
                              : bytes == 2 ? kTgaLayout16
                              : bytes == 3 ? kTgaLayout24
                                           : kTgaLayout32;
  const bool topDown = (descriptor & kTopDown) != 0;
  // Bottom-up files are shown from their last row with a negative step: 4 rows of 300 bytes start
  // at byte 900 and step by -300.
  const uint8_t* rows = topDown ? first : first + (height - 1) * pitch;
  const ptrdiff_t step = topDown ? static_cast<ptrdiff_t>(pitch) : -static_cast<ptrdiff_t>(pitch);
  SetPixels(std::move(buffer), rows, step, width, height, layout,
            hasColourMap_ ? colourMap_ : nullptr);

  if (!(mapType & 1)) flags_ |= kImageNoColourMap;
  // An index to a pure black entry anywhere in the image sets the colour key flag. The table makes
  // the test one lookup per byte, and row order does not matter, so the bytes are read as they
  // lie.
  if (bytes == 1) {
    const uint8_t* palette = GetPalette();
    bool black[256];
    for (int i = 0; i < 256; ++i) {
      black[i] = !palette[i * 3] && !palette[i * 3 + 1] && !palette[i * 3 + 2];
    }
    for (size_t i = 0; i < imageBytes; ++i) {
      if (black[first[i]]) {
        flags_ |= kImageColourKey;
        break;
      }
    }
  }
  return 0;
}

// Does nothing when no packets are waiting, so each user of source_ can call it first. width_ and
// height_ come from Load, which also checked the packets, leaving a refused allocation as the way
// to fail.
void cTGAImage::PreparePixels() {
  if (!packets_) return;
  const int bytes = packetLayout_.bytesPerPixel;
  const size_t pitch = static_cast<size_t>(width_) * bytes;
  MallocBuffer buffer(AllocateImageBlock("TGA image", pitch * height_));
  if (buffer) ++packetPasses_;
  const bool decoded = buffer && DecodeRle(packets_, packetBytes_, buffer.get(),
                                           static_cast<size_t>(width_) * height_, bytes);
  const bool topDown = packetsTopDown_;
  // The packets are released whether or not decoding worked. From here on CopyFromPackets returns
  // false and the copies read source_.
  packetFile_.reset();
  packets_ = nullptr;
  packetBytes_ = 0;
  if (!decoded) return;  // out of memory: the image copies nothing
  const uint8_t* first = buffer.get();
  const uint8_t* rows = topDown ? first : first + (height_ - 1) * pitch;
  const ptrdiff_t step = topDown ? static_cast<ptrdiff_t>(pitch) : -static_cast<ptrdiff_t>(pitch);
  SetPixels(std::move(buffer), rows, step, width_, height_, packetLayout_,
            hasColourMap_ ? colourMap_ : nullptr);
}

// Writes the whole image to the texture without a pixel buffer in between. It returns false before
// writing anything when the region is only a part of the image or the converter is not valid for
// the formats, so that the caller can still go through PreparePixels. The packets are kept, and a
// later copy can run through them again.
bool cTGAImage::CopyFromPackets(const ImageRegion& region, RunChannels channels) {
  if (!packets_ || !region.dest || region.srcX != 0 || region.srcY != 0 || region.width != width_ ||
      region.height != height_ || region.destX < 0 || region.destY < 0) {
    return false;
  }
  const PixelRunConverter convert(packetLayout_, region.destFormat, channels);
  if (!convert.Valid()) return false;
  ++packetPasses_;
  const int w = width_, h = height_;
  const int sbpp = packetLayout_.bytesPerPixel, dbpp = region.destFormat.bytesPerPixel;
  uint8_t* const base = region.dest + region.destY * region.destPitch + region.destX * dbpp;
  // File rows run bottom-up unless the descriptor says otherwise.
  const auto shownRow = [&](int fileRow) {
    // In a bottom-up image of 4 rows, file row 0 lands on shown row 3.
    return base + (packetsTopDown_ ? fileRow : h - 1 - fileRow) * region.destPitch;
  };
  // Load checked that the packets give every pixel.
  size_t pos = 0;
  int x = 0, y = 0;
  uint8_t* row = shownRow(0);
  while (y < h) {
    const int header = packets_[pos++];
    const bool repeat = (header & 0x80) != 0;
    int left = (header & 0x7F) + 1;
    const uint8_t* src = packets_ + pos;
    pos += repeat ? static_cast<size_t>(sbpp) : static_cast<size_t>(left) * sbpp;
    // A packet may run on into the next rows.
    while (left > 0 && y < h) {
      // With w = 10, x = 8 and 5 pixels left, 2 finish this row and 3 start the next.
      const int n = std::min(left, w - x);
      if (repeat) {
        convert.Fill(row + x * dbpp, src, n);
      } else {
        convert.Convert(row + x * dbpp, src, n);
        src += static_cast<size_t>(n) * sbpp;
      }
      left -= n;
      x += n;
      if (x == w) {
        x = 0;
        // No row is computed past the last one; pixels a packet holds beyond the image are
        // dropped.
        if (++y < h) row = shownRow(y);
      }
    }
  }
  return true;
}

int cTGAImage::CopyColour(const ImageRegion& region) {
  if (CopyFromPackets(region, RunChannels::Colour)) return 1;
  PreparePixels();
  return CopyColourOwn(region);
}

int cTGAImage::CopyColourAndAlpha(const ImageRegion& region) {
  if (CopyFromPackets(region, RunChannels::ColourAndAlpha)) return 1;
  // Decoded once into rows for both copies.
  PreparePixels();
  const int done = CopyColourOwn(region);
  CopyAlphaOwn(region);
  return done;
}

int cTGAImage::CopyColourScaled(const ImageRegion& region, int w, int h) {
  PreparePixels();
  return CopyColourOwnScaled(region, w, h);
}

int cTGAImage::CopyAlpha(const ImageRegion& region) {
  if (CopyFromPackets(region, RunChannels::Alpha)) return 1;
  PreparePixels();
  return CopyAlphaOwn(region);
}

int cTGAImage::CopyAlphaScaled(const ImageRegion& region, int w, int h) {
  PreparePixels();
  return CopyAlphaOwnScaled(region, w, h);
}

// Dithering changes the rows in memory, so the packets must give way to decoded rows first; later
// copies then read the dithered pixels. Depths below 3 bytes give -1.
int cTGAImage::Dither(int bits0, int bits1, int bits2) {
  PreparePixels();
  return DitherOwnPixels(bits0, bits1, bits2);
}

int64_t cTGAImage::UsableFileBytes(cFileBase* file, int64_t fileSize) {
  uint8_t h[kHeaderSize];
  if (FileRead(file, h, kHeaderSize) != kHeaderSize) return fileSize;  // Load says why
  const int width = Word(h + 12);
  const int height = Word(h + 14);
  if (!ImageSizeAllowed("TGA", width, height)) return -1;
  const int64_t pixelBytes = std::max((h[16] + 7) / 8, 1);
  const bool rle = h[2] >= 9 && h[2] <= 11;
  const int64_t pixels = int64_t{width} * height;
  const int64_t mapBytes = (h[1] & 1) ? int64_t{Word(h + 5)} * ((h[7] + 7) / 8) : 0;
  // The worst run-length case is a header byte for each pixel: 640 x 480 pixels of 3 bytes,
  // without id or map, use at most 18 + 307200 * 4 = 1228818 bytes. Anything behind that is not
  // read.
  const int64_t usable =
      kHeaderSize + h[0] + mapBytes + pixels * (rle ? 1 + pixelBytes : pixelBytes);
  return std::min(usable, fileSize);
}

bool cTGAImage::ReadSize(const char* name, int* width, int* height) {
  cFileBase* file = FileOpen(name, kFileModeRead);
  if (!file) return false;
  uint8_t header[kHeaderSize];
  const int got = FileRead(file, header, kHeaderSize);
  FileClose(file);
  if (got < 16) return false;
  if (width) *width = Word(header + 12);
  if (height) *height = Word(header + 14);
  return true;
}

int cTGAImage::Save(const char* name, const void* pixels, int bitsPerPixel, int width, int height) {
  uint8_t descriptor = 8;
  // A negative height marks pixels given top row first: -480 is written as 480 with the top-down
  // bit set.
  if (height < 0) {
    height = -height;
    descriptor = kTopDown;
  }
  const bool depthOk =
      bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (!name || !pixels || !depthOk || width <= 0 || height <= 0 || width > 0xFFFF ||
      height > 0xFFFF) {
    LogPrintf("TGA file %s not written: %d x %d x %d bits", name ? name : "(null)", width, height,
              bitsPerPixel);
    return 1;
  }
  const size_t pixelBytes = static_cast<size_t>(width) * height * (bitsPerPixel / 8);
  // The zero fill leaves the id length, colour map and origin fields at zero, so the pixels follow
  // the header directly.
  std::vector<uint8_t> file(kHeaderSize + pixelBytes, 0);
  file[2] = bitsPerPixel == 8 ? 3 : 2;
  file[12] = static_cast<uint8_t>(width);
  file[13] = static_cast<uint8_t>(width >> 8);
  file[14] = static_cast<uint8_t>(height);
  file[15] = static_cast<uint8_t>(height >> 8);
  file[16] = static_cast<uint8_t>(bitsPerPixel);
  file[17] = descriptor;
  // The pixels go out as given, so they must be packed rows in the file's channel order, blue in
  // the lowest byte.
  std::memcpy(file.data() + kHeaderSize, pixels, pixelBytes);
  // The size is tested before it is narrowed to int for SaveFile, whose result must equal it.
  if (file.size() > 0x7FFFFFFF ||
      GetFileManager()->SaveFile(name, file.data(), static_cast<int>(file.size())) !=
          static_cast<int>(file.size())) {
    LogPrintf("TGA file %s could not be written", name);
    return 1;
  }
  return 0;
}

int cTGAImage::CopyIndices(uint8_t* dest, ptrdiff_t pitch) {
  PreparePixels();
  if (!HasPixels() || source_.layout.bytesPerPixel != 1 || !dest) return 0;
  // The signed source pitch makes the copy top-down for either row order of the file.
  for (int y = 0; y < source_.height; ++y) {
    std::memcpy(dest + y * pitch, source_.rows + y * source_.pitch, source_.width);
  }
  return 1;
}

const uint8_t* cTGAImage::GetPalette() {
  return hasColourMap_ ? colourMap_ : GreyRampPalette();
}

int cTGAImage::CopyMaskAlpha(const ImageRegion& region) {
  PreparePixels();
  return CopyMaskAlphaPixels(source_, region);
}

int cTGAImage::CopyMaskAlphaScaled(const ImageRegion& region, int, int) {
  // Masks keep their own size, as indexed alpha images do.
  PreparePixels();
  return CopyMaskAlphaPixels(source_, region);
}
