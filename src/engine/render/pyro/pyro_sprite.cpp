/*
 * Copies a bitmap once at construction and places that copy in an atlas on each load, so an unload
 * can drop the frames without losing the pixels.
 */
#include "engine/render/pyro/pyro_sprite.h"

#include <algorithm>
#include <new>

#include "engine/render/pyro/pyro_atlas.h"

CPyroSprite::CPyroSprite(const uint32_t* argb, int32_t width, int32_t height) {
  // SetSize takes 16-bit sides, so 32767 is the largest accepted. A refused bitmap leaves the
  // pixels null and both sizes 0.
  if (!argb || width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  pixels_.reset(new (std::nothrow) uint32_t[count]);
  if (!pixels_) return;
  std::copy_n(argb, count, pixels_.get());
  pixelWidth_ = width;
  pixelHeight_ = height;
}

void CPyroSprite::Load(int32_t) {
  if (loaded_) return;
  PlaceInAtlas(pixels_.get());
  loaded_ = true;
}

bool CPyroSprite::PlaceInAtlas(const uint32_t* argb) {
  // The frames are replaced: give back what they hold first.
  ReleaseFrames();
  if (!argb || !PlaceInPyroAtlas(frames_, pixelWidth_, pixelHeight_, argb)) {
    frames_.clear();
    return false;
  }
  SetSize(static_cast<int16_t>(pixelWidth_), static_cast<int16_t>(pixelHeight_));
  loaded_ = true;
  return true;
}
