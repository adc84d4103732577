#pragma once
// The atlases of the particle kit's textures: square textures of the atlas
// side that the kit's small images share, so that its textures cost no device
// texture each. The list is kept newest first, and a texture is placed in the
// first atlas with room, so new images go where space was last found.
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/render/graphics/sprite_piece.h"
#include "engine/render/graphics/texture.h"

class CPyroBitmapTexture final : public CCachedTexture {
 public:
  // A side x side texture in the renderer's format with alpha, its cell map
  // all free. Not yet in the list nor in the texture library.
  CPyroBitmapTexture(int32_t side, const TextureFormat* format);
  // Leaves the list: also when the texture library destroys it (device loss,
  // shutdown) without a last release.
  ~CPyroBitmapTexture() override;
  bool IsAtlas() const override { return true; }

 protected:
  // The last piece gave its place back: the atlas leaves the list, then goes
  // as any texture does.
  void OnLastRelease() override;
};

// The kit atlases, newest first.
const std::vector<CPyroBitmapTexture*>& PyroAtlasList();

// Places a width x height image (0xAARRGGBB, rows from the top, no padding)
// into the first kit atlas with room, or into a new atlas that becomes the
// head of the list, as the only piece of the only frame of `frames` (which
// must be empty), with a border of its edge pixels where the atlas has room
// for one. False, with a log line and `frames` empty, when the image is
// empty, larger than an atlas, or no atlas can be made or written.
bool PlaceInPyroAtlas(std::vector<SpriteFrame>& frames, int32_t width, int32_t height,
                      const uint32_t* argb);

// How the kit's texture coordinates (0..1 over its own image) become
// coordinates of the atlas: u' = u x scaleU + offsetU, and so for v.
struct PyroUVRemap {
  float scaleU = 1.0f, offsetU = 0.0f, scaleV = 1.0f, offsetV = 0.0f;
};
// For the piece's rectangle inside a texture of width x height texels.
PyroUVRemap PyroAtlasRemap(const SpritePiece& piece, int32_t width, int32_t height);
