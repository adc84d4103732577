#include "engine/render/pyro/pyro_atlas.h"

#include <algorithm>
#include <memory>

#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "platform/system/memory_blocks.h"

namespace {

std::vector<CPyroBitmapTexture*>& List() {
  static std::vector<CPyroBitmapTexture*> list;
  return list;
}

void Unlink(CPyroBitmapTexture* texture) {
  std::vector<CPyroBitmapTexture*>& list = List();
  list.erase(std::remove(list.begin(), list.end(), texture), list.end());
}

// A new atlas at the head of the list; null when the device refuses it.
CPyroBitmapTexture* NewAtlas() {
  const int32_t side = GetAtlasSide();
  auto* texture = new (std::nothrow) CPyroBitmapTexture(side, grChooseTextureFormat(true, false));
  if (!texture) return nullptr;
  // AttachDeviceTexture deletes the texture when it fails.
  if (!AttachDeviceTexture(texture)) return nullptr;
  texture->SlotMap().Create(side, side);
  List().insert(List().begin(), texture);
  return texture;
}

}  // namespace

CPyroBitmapTexture::CPyroBitmapTexture(int32_t side, const TextureFormat* format)
    : CCachedTexture(side, side, format) {}

CPyroBitmapTexture::~CPyroBitmapTexture() {
  Unlink(this);
}

void CPyroBitmapTexture::OnLastRelease() {
  Unlink(this);
  CCachedTexture::OnLastRelease();
}

const std::vector<CPyroBitmapTexture*>& PyroAtlasList() {
  return List();
}

bool PlaceInPyroAtlas(std::vector<SpriteFrame>& frames, int32_t width, int32_t height,
                      const uint32_t* argb) {
  const int32_t side = GetAtlasSide();
  if (!argb || width <= 0 || height <= 0 || width > side || height > side || !frames.empty()) {
    LogPrintf("particle texture %dx%d cannot be placed in a %dx%d atlas", width, height, side,
              side);
    return false;
  }
  // One pixel of border on each side keeps linear filtering at the image's
  // edges from reading its neighbours in the atlas. An image as wide (high)
  // as the atlas, or one pixel less, has no room for it on that axis and is
  // placed without.
  const int borderX = width <= side - 2 ? 1 : 0;
  const int borderY = height <= side - 2 ? 1 : 0;
  CBaseTexture* atlas = nullptr;
  for (CPyroBitmapTexture* texture : List()) {
    if (texture->AllocRect(0, 0, frames, 0, 0, width, height, borderX, borderY, true)) {
      atlas = texture;
      break;
    }
  }
  if (!atlas) {
    atlas = NewAtlas();
    if (!atlas || !atlas->AllocRect(0, 0, frames, 0, 0, width, height, borderX, borderY, true)) {
      LogPrintf("particle texture %dx%d: no atlas can be made", width, height);
      frames.clear();
      return false;
    }
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const platform::Block<uint8_t> rgba = platform::TryAllocateArray<uint8_t>(count * 4);
  if (!rgba) LogPrintf("particle texture %dx%d refused: memory ran out", width, height);
  for (size_t i = 0; rgba && i < count; ++i) {
    const uint32_t p = argb[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
  }
  if (!rgba || !atlas->UploadPiece(frames[0][0], rgba.get())) {
    frames[0][0].Release();
    frames.clear();
    return false;
  }
  return true;
}

PyroUVRemap PyroAtlasRemap(const SpritePiece& piece, int32_t width, int32_t height) {
  PyroUVRemap r;
  if (width <= 0 || height <= 0) return r;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  r.scaleU = static_cast<float>(piece.right - piece.left) / w;
  r.offsetU = static_cast<float>(piece.left) / w;
  r.scaleV = static_cast<float>(piece.bottom - piece.top) / h;
  r.offsetV = static_cast<float>(piece.top) / h;
  return r;
}
