#pragma once
// Finds textured vertices whose texels land one to one on pixels: unscaled,
// unmirrored, axis-aligned, with texel edges on pixel edges. Linear filtering
// then samples every pixel at the centre of one texel, where it returns that
// texel alone, so nearest filtering draws the same pixels; on a rasteriser
// running on the CPU it costs far less.
#include <cstdint>

#include "platform/graphics/graphics_device.h"

namespace platform {

class TexelAlignment {
 public:
  // `world` and `projection` as the device applies them (row vectors), onto a
  // viewport of `viewportWidth` x `viewportHeight` pixels whose whole
  // coordinates fall on pixel edges after the device's half-pixel move;
  // texture coordinates scaled by the texture's size in texels.
  TexelAlignment(const Matrix4& world, const Matrix4& projection, int32_t viewportWidth,
                 int32_t viewportHeight, int32_t textureWidth, int32_t textureHeight);

  // The texel minus the pixel a vertex lands on, as whole numbers, in
  // `offset`. False when the vertex lies off pixel edges, its coordinates off
  // texel edges or outside the texture, or the transform is not a plain
  // scale and move of the screen (perspective, rotation, depth-dependent).
  // A triangle whose three vertices give the same offset maps texels one to
  // one.
  bool Offset(const float position[3], const float uv[2], int32_t offset[2]) const;

 private:
  bool usable_ = false;
  // Window pixel = position x scale + move, per axis; rows counted downward.
  double scale_[2] = {}, move_[2] = {};
  double texels_[2] = {};
};

}  // namespace platform
