#include "platform/graphics/texel_alignment.h"

#include <cmath>

namespace platform {
namespace {

// How far from a whole number a coordinate may lie and still count as on a
// pixel or texel edge: above the rounding of single-precision transforms of
// screen-sized coordinates, far below the rasteriser's sub-pixel steps.
constexpr double kSlack = 1.0 / 1024.0;

bool Whole(double v, int32_t* whole) {
  const double r = std::nearbyint(v);
  if (!(std::fabs(v - r) <= kSlack) || std::fabs(r) > 1 << 24) return false;
  *whole = static_cast<int32_t>(r);
  return true;
}

}  // namespace

TexelAlignment::TexelAlignment(const Matrix4& world, const Matrix4& projection,
                               int32_t viewportWidth, int32_t viewportHeight, int32_t textureWidth,
                               int32_t textureHeight) {
  double m[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) {
        sum += static_cast<double>(world.m[r][k]) * static_cast<double>(projection.m[k][c]);
      }
      m[r][c] = sum;
    }
  }
  // Only a scale and move per axis keeps texel rows and columns on pixel
  // rows and columns, with the same w everywhere.
  const double w = m[3][3];
  if (m[0][3] != 0.0 || m[1][3] != 0.0 || m[2][3] != 0.0 || !(w > 0.0) || m[1][0] != 0.0 ||
      m[2][0] != 0.0 || m[0][1] != 0.0 || m[2][1] != 0.0 || viewportWidth <= 0 ||
      viewportHeight <= 0 || textureWidth <= 0 || textureHeight <= 0) {
    return;
  }
  // The device moves everything by half a pixel right and down, so that
  // whole coordinates fall on pixel edges.
  const double halfWidth = viewportWidth / 2.0, halfHeight = viewportHeight / 2.0;
  scale_[0] = m[0][0] / w * halfWidth;
  move_[0] = (m[3][0] / w + 1.0) * halfWidth + 0.5;
  scale_[1] = -m[1][1] / w * halfHeight;
  move_[1] = (1.0 - m[3][1] / w) * halfHeight + 0.5;
  texels_[0] = textureWidth;
  texels_[1] = textureHeight;
  usable_ = true;
}

bool TexelAlignment::Offset(const float position[3], const float uv[2], int32_t offset[2]) const {
  if (!usable_) return false;
  for (int axis = 0; axis < 2; ++axis) {
    int32_t pixel = 0, texel = 0;
    if (!Whole(position[axis] * scale_[axis] + move_[axis], &pixel) ||
        !Whole(uv[axis] * texels_[axis], &texel) || texel < 0 || texel > texels_[axis]) {
      return false;
    }
    offset[axis] = texel - pixel;
  }
  return true;
}

}  // namespace platform
