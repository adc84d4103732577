/*
 * Places sprite pieces in textures, writes their pixels, and loads, dumps and locks the textures
 * themselves. AllocRect reserves an area, fills in the piece and gives it a reference; UploadPiece
 * then converts the image into that area; SpritePiece::Release returns area and reference
 * together. When the last reference goes, the texture is handed to the texture library for
 * removal. Pixel access goes through LockTexture and UnlockTexture, and a null from the first
 * means there is nothing to unlock. File textures read their pixels at the first Touch, not at
 * construction.
 */
#include "engine/render/graphics/texture.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/graphics/texture_names.h"
#include "engine/render/image/image.h"
#include "engine/render/image/image_tga.h"
#include "engine/render/image/pixel_convert.h"
#include "platform/system/memory_blocks.h"

// ---------------------------------------------------------------------------
// Sprite pieces

AtlasRect SpritePiece::ReservedRect() const {
  AtlasRect r;
  // The border widens the rectangle on both sides: left 1, right 31 and border 1 give 0 to 32, the
  // area AllocRect took.
  r.x0 = static_cast<uint16_t>(std::max(0, left - borderX));
  r.y0 = static_cast<uint16_t>(std::max(0, top - borderY));
  r.x1 = static_cast<uint16_t>(std::max(0, right + borderX));
  r.y1 = static_cast<uint16_t>(std::max(0, bottom + borderY));
  return r;
}

void SpritePiece::SetTexture(CBaseTexture* t) {
  // The new reference is taken before the old one is dropped. Setting the same texture again would
  // otherwise bring its count to 0 and run the last-release operation on it.
  if (t) t->Acquire();
  CBaseTexture* previous = texture;
  texture = t;
  if (previous) previous->Release();
}

void SpritePiece::Release() {
  CBaseTexture* t = texture;
  // Cleared first, so a second Release does nothing. The corners stay as they were, because
  // ReservedRect still needs them on the next line.
  texture = nullptr;
  if (t) t->ReleaseRect(ReservedRect());
}

// ---------------------------------------------------------------------------
// Base texture

CBaseTexture::CBaseTexture(int32_t width, int32_t height, const TextureFormat* format)
    : width_(width), height_(height) {
  if (format) format_ = *format;
}

CBaseTexture::~CBaseTexture() {
  // Deleted without TextureLibRemove (by its owner at shutdown): the library
  // must not keep the dead entry.
  TextureLibForget(this);
}

bool CBaseTexture::SameFormat(const TextureFormat* format) const {
  const int32_t mine = format_.format;
  // A null format matches a texture whose own format value is 0.
  return format ? format->format == mine : mine == 0;
}

bool CBaseTexture::CreateDeviceObject() {
  device_ = CreateDeviceTexture(width_, height_, Format());
  return device_ != nullptr;
}

void CBaseTexture::OnLastRelease() {
  TextureLibRemove(this);
}

// Reserves room for the frame area [x, endX) x [y, endY) plus padding on every side, and records
// it as a piece. A negative pieceIndex appends to the frame. With x 0, endX 30 and padX 1 the
// width is 32; placed at 0, the piece gets left 1 and right 31.
bool CBaseTexture::AllocRect(int frameIndex, int pieceIndex, std::vector<SpriteFrame>& frames,
                             int x, int y, int endX, int endY, int padX, int padY, bool mark) {
  const int w = endX - x + 2 * padX, h = endY - y + 2 * padY;
  // The sizes must fit the 16-bit corners of AtlasRect and the pads the 8-bit borders, or the
  // casts below would cut them.
  if (frameIndex < 0 || w < 0 || h < 0 || w > 0xFFFF || h > 0xFFFF || padX < 0 || padY < 0 ||
      padX > 255 || padY > 255) {
    return false;
  }
  AtlasRect rect{0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  // FindFree moves rect to the place it found. A texture without a slot bitmap has no places to
  // share, so its piece stays at the top-left corner.
  if (slots_.HasBitmap()) {
    if (!slots_.FindFree(rect)) return false;
    if (mark) slots_.MarkUsed(rect);
  }
  // The frame list grows only after a place was found, so a refused request leaves it unchanged
  // and the caller can try another texture.
  if (static_cast<size_t>(frameIndex) >= frames.size()) frames.resize(frameIndex + 1);
  SpriteFrame& frame = frames[frameIndex];
  if (pieceIndex < 0) pieceIndex = static_cast<int>(frame.size());
  if (static_cast<size_t>(pieceIndex) >= frame.size()) frame.resize(pieceIndex + 1);
  SpritePiece& piece = frame[pieceIndex];
  piece.borderX = static_cast<uint8_t>(padX);
  piece.borderY = static_cast<uint8_t>(padY);
  piece.originX = static_cast<int16_t>(x);
  piece.originY = static_cast<int16_t>(y);
  piece.left = static_cast<int16_t>(rect.x0 + padX);
  piece.top = static_cast<int16_t>(rect.y0 + padY);
  piece.right = static_cast<int16_t>(rect.x1 - padX);
  piece.bottom = static_cast<int16_t>(rect.y1 - padY);
  // This reference is the one ReleaseRect gives back.
  piece.SetTexture(this);
  return true;
}

void CBaseTexture::ReleaseRect(const AtlasRect& rect) {
  // The area is freed before the reference is dropped, because Release may delete this texture.
  if (slots_.HasBitmap()) slots_.MarkFree(rect);
  Release();
}

// Expects rgba as tightly packed rows of Width() x Height() pixels, 4 bytes each. The texture is
// written only inside the piece's reserved area.
bool CBaseTexture::UploadPiece(const SpritePiece& piece, const uint8_t* rgba) {
  const int w = piece.Width(), h = piece.Height();
  const int bx = piece.borderX, by = piece.borderY;
  const int x0 = piece.left - bx, y0 = piece.top - by;
  const int x1 = piece.right + bx, y1 = piece.bottom + by;
  if (!rgba || w <= 0 || h <= 0 || !Format()) return false;
  // The border counts too: it is written like the rest, so a piece touching the texture's edge
  // with a border would write outside the locked memory.
  if (x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_) {
    LogPrintf("UploadPiece: piece %d,%d-%d,%d with border %dx%d outside the %dx%d texture",
              piece.left, piece.top, piece.right, piece.bottom, bx, by, width_, height_);
    return false;
  }
  int32_t pitch = 0;
  uint8_t* texels = LockTexture(this, &pitch);
  if (!texels) return false;
  // Each texture row is gathered from the image with the coordinates clamped
  // to it, which repeats the edge pixels into the border (the corners take
  // the corner pixels), then converted in one pass.
  const int rowWidth = x1 - x0;
  std::vector<uint8_t> row(static_cast<size_t>(rowWidth) * 4);
  for (int ty = y0; ty < y1; ++ty) {
    const int sy = std::clamp(ty - piece.top, 0, h - 1);
    const uint8_t* src = rgba + static_cast<size_t>(sy) * w * 4;
    for (int i = 0; i < rowWidth; ++i) {
      // With left 1, border 1 and width 30, i = 0 gives -1 and takes column 0, while i = 31 gives
      // 30 and takes column 29.
      const int sx = std::clamp(x0 + i - piece.left, 0, w - 1);
      std::copy_n(src + static_cast<size_t>(sx) * 4, 4, &row[static_cast<size_t>(i) * 4]);
    }
    uint8_t* dest = texels + static_cast<ptrdiff_t>(ty) * pitch +
                    static_cast<ptrdiff_t>(x0) * format_.bytesPerPixel;
    ConvertPixels(dest, pitch, format_, rowWidth, 1, row.data(), rowWidth * 4,
                  kLayoutR8G8B8A8Bytes);
  }
  UnlockTexture(this);
  return true;
}

bool CBaseTexture::Dump(const char* fileName) {
  if (!Format()) {
    LogPrintf("File %s: unable to dump the file, because format is unknown!", fileName);
    return false;
  }
  int32_t pitch = 0;
  const uint8_t* texels = LockTexture(this, &pitch);
  if (!texels) {
    LogPrintf("File %s: unable to dump the file, because the texture cannot be locked", fileName);
    return false;
  }
  // TGA pixels are blue, green, red (alpha) bytes: the 8-bit device layouts.
  const PixelLayout& out = format_.bitsA ? kLayoutA8R8G8B8 : kLayoutR8G8B8;
  const ptrdiff_t outPitch = static_cast<ptrdiff_t>(width_) * out.bytesPerPixel;
  std::vector<uint8_t> pixels(static_cast<size_t>(outPitch) * height_);
  ConvertPixels(pixels.data(), outPitch, out, width_, height_, texels, pitch, format_);
  // The pixels are already copied, so the texture is not held locked while the file is written.
  UnlockTexture(this);
  // Rows are written top-down as they lie in the texture (a negative height),
  // so that the file shows the texture upright.
  cTGAImage tga;
  // Save answers 0 on success.
  return tga.Save(fileName, pixels.data(), out.bytesPerPixel * 8, width_, -height_) == 0;
}

// ---------------------------------------------------------------------------
// Surfaces

CSurfaceTexture::CSurfaceTexture(std::unique_ptr<platform::Surface> surface)
    : CBaseTexture(surface ? surface->Width() : 0, surface ? surface->Height() : 0, nullptr),
      surface_(std::move(surface)) {}

// ---------------------------------------------------------------------------
// Cached textures

gDblList<CCachedTexture>& CachedTextureList() {
  static gDblList<CCachedTexture> list;
  return list;
}

CCachedTexture::CCachedTexture(int32_t width, int32_t height, const TextureFormat* format)
    : CBaseTexture(width, height, format) {
  CachedTextureList().PushBack(this);
}

void CCachedTexture::Touch() {
  // Goes in at the same end as a newly made texture, so the textures used longest ago gather at
  // the front.
  CachedTextureList().PushBack(this);
}

int64_t CCachedTexture::MemoryBytes() const {
  const TextureFormat* f = Format();
  // An estimate by alpha alone, whatever the format's real pixel size: 256x256 counts 262144 bytes
  // with alpha and 196608 without. Widening the first factor keeps the product from overflowing 32
  // bits.
  return int64_t{Width()} * Height() * (f && f->bitsA ? 4 : 3);
}

CRegularTexture::CRegularTexture(const char* fileName, int32_t width, int32_t height,
                                 const TextureFormat* format)
    : CCachedTexture(width, height, format),
      fileName_(fileName ? fileName : ""),
      pathId_(GetPathId(fileName)) {}

void CRegularTexture::Touch() {
  // A failed load leaves the flag false, so the next Touch tries again.
  if (!resident_) resident_ = LoadPixels();
  CCachedTexture::Touch();
}

bool CRegularTexture::LoadPixels() {
  if (!Format()) return false;
  // Compared after both attempts to load, to tell a shortage of memory from a missing file.
  const uint64_t refusedBefore = platform::RefusedBlockCount();
  std::unique_ptr<cFileImage> colour = LoadImageByName(fileName_.c_str());
  std::unique_ptr<cFileImage> alpha;
  // A 32-bit image is used alone. Otherwise a companion is looked for: "ui/button.bmp" leads to
  // "ui/_button.tga", and "button.bmp" to "_button.tga".
  if (!colour || colour->GetBitsPerPixel() != 32) {
    // The alpha image lies beside the image, "_" before its name, as a TGA.
    std::string folder;
    CopyFolderPart(fileName_.c_str(), &folder);
    const std::string name = ChangeFileExtension(ExtractFileName(fileName_), "tga");
    alpha = LoadImageByName((folder.empty() ? "_" + name : folder + "/_" + name).c_str());
  }
  // Either image is enough; a missing companion is no error as long as the colour image loaded.
  if (!colour && !alpha) {
    // Memory that ran out is no fault of the file: a line, and no box.
    if (platform::RefusedBlockCount() != refusedBefore) {
      LogPrintf("Texture %s not loaded: memory ran out", fileName_.c_str());
    } else {
      appMessageBox(fileName_.c_str(), "file not found", kMessageBoxOk);
    }
    return false;
  }
  int32_t pitch = 0;
  uint8_t* texels = LockTexture(this, &pitch);
  if (!texels) return false;
  const cFileImage& any = colour ? *colour : *alpha;
  ImageRegion region;
  // Cut to the smaller of image and texture: a larger image loses its right and bottom parts, a
  // smaller one leaves the remaining texels unwritten.
  region.width = std::min(any.GetWidth(), Width());
  region.height = std::min(any.GetHeight(), Height());
  region.dest = texels;
  region.destPitch = pitch;
  region.destFormat = *Format();
  if (colour) colour->CopyColour(region);
  if (alpha) alpha->CopyAlpha(region);
  UnlockTexture(this);
  return true;
}

// ---------------------------------------------------------------------------
// Locking

uint8_t* LockTexture(CBaseTexture* texture, int32_t* pitch) {
  platform::Texture* device = texture ? texture->DeviceTexture() : nullptr;
  // Device surfaces are refused, as is a texture with no device object; callers must check for
  // null before writing.
  if (!device || texture->IsDeviceSurface()) return nullptr;
  return device->Lock(pitch);
}

void UnlockTexture(CBaseTexture* texture) {
  platform::Texture* device = texture ? texture->DeviceTexture() : nullptr;
  if (device) device->Unlock();
}
