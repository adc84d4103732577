#include "platform/graphics/texel_alignment.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The renderer's projection of the rectangle at (x, y) of `width` x
// `height` units: y downward, moved by half a unit.
Matrix4 TexelScreenProjection(float x, float y, float width, float height) {
  Matrix4 ortho{};
  ortho.m[0][0] = 2.0f / width;
  ortho.m[1][1] = -2.0f / height;
  ortho.m[2][2] = 1.0f;
  ortho.m[3][0] = -(2 * x + width) / width;
  ortho.m[3][1] = (2 * y + height) / height;
  ortho.m[3][3] = 1.0f;
  Matrix4 shift = Matrix4::Identity();
  shift.m[3][0] = shift.m[3][1] = -0.5f;
  return shift * ortho;
}

// A quad from (x, y) to (x + w, y + h) reading texels (u, v) to
// (u + du, v + dv) of a texture `texture` texels square.
struct QuadCase {
  const char* name;
  float x, y, w, h, u, v, du, dv;
  bool oneToOne;
};

// Whether the four corners of `q` give one offset, as a draw of it sampling
// texel centres needs.
bool SharesOffset(const TexelAlignment& alignment, const QuadCase& q, int texture) {
  int32_t first[2] = {};
  for (int c = 0; c < 4; ++c) {
    const float cx = static_cast<float>(c & 1), cy = static_cast<float>(c >> 1);
    const float position[3] = {q.x + cx * q.w, q.y + cy * q.h, 0.0f};
    const float uv[2] = {(q.u + cx * q.du) / texture, (q.v + cy * q.dv) / texture};
    int32_t offset[2] = {};
    if (!alignment.Offset(position, uv, offset)) return false;
    if (c == 0) {
      first[0] = offset[0];
      first[1] = offset[1];
    } else if (offset[0] != first[0] || offset[1] != first[1]) {
      return false;
    }
  }
  return true;
}

TEST(TexelAlignment, FindsQuadsWhoseTexelsLandOneToOneOnPixels) {
  const QuadCase cases[] = {
      {"whole pixels and texels", 100, 700, 64, 40, 3, 200, 64, 40, true},
      {"texture's far edges", 0, 0, 96, 96, 416, 416, 96, 96, true},
      {"half a texel in", 100, 700, 64, 40, 3.5f, 200, 64, 40, false},
      {"a quarter texel down", 100, 700, 64, 40, 3, 200.25f, 64, 40, false},
      {"half a pixel across", 100.5f, 700, 64, 40, 3, 200, 64, 40, false},
      {"mirrored across", 100, 700, 64, 40, 67, 200, -64, 40, false},
      {"mirrored down", 100, 700, 64, 40, 3, 240, 64, -40, false},
      {"shrunk", 100, 700, 64, 40, 3, 200, 128, 80, false},
      {"enlarged", 100, 700, 64, 40, 3, 200, 32, 20, false},
      {"past the texture", 900, 10, 64, 40, 480, 0, 64, 40, false},
      {"before the texture", 10, 10, 64, 40, -8, 0, 64, 40, false},
  };
  // A screen whose height does not divide 2 evenly, as the game's.
  const TexelAlignment screen(Matrix4::Identity(), TexelScreenProjection(0, 0, 1024, 768), 1024,
                              768, 512, 512);
  for (const QuadCase& q : cases) EXPECT_EQ(SharesOffset(screen, q, 512), q.oneToOne) << q.name;
}

TEST(TexelAlignment, FollowsTheTransformAndViewport) {
  const QuadCase quad = {"", 10, 20, 30, 40, 0, 0, 30, 40, true};
  // A clip rectangle has a projection of its own onto a viewport of its size.
  EXPECT_TRUE(SharesOffset(
      TexelAlignment(Matrix4::Identity(), TexelScreenProjection(7, 11, 301, 173), 301, 173, 64, 64),
      quad, 64));
  // Moved by whole and by half units.
  Matrix4 moved = Matrix4::Identity();
  moved.m[3][0] = 5.0f;
  EXPECT_TRUE(SharesOffset(
      TexelAlignment(moved, TexelScreenProjection(0, 0, 256, 256), 256, 256, 64, 64), quad, 64));
  moved.m[3][1] = 0.5f;
  EXPECT_FALSE(SharesOffset(
      TexelAlignment(moved, TexelScreenProjection(0, 0, 256, 256), 256, 256, 64, 64), quad, 64));
  // A logical screen stretched onto a larger window.
  EXPECT_FALSE(
      SharesOffset(TexelAlignment(Matrix4::Identity(), TexelScreenProjection(0, 0, 1024, 768), 1280,
                                  960, 64, 64),
                   quad, 64));
  // Turned a quarter, and with perspective.
  Matrix4 turned{};
  turned.m[0][1] = 1.0f;
  turned.m[1][0] = -1.0f;
  turned.m[2][2] = turned.m[3][3] = 1.0f;
  turned.m[3][0] = 100.0f;
  EXPECT_FALSE(SharesOffset(
      TexelAlignment(turned, TexelScreenProjection(0, 0, 256, 256), 256, 256, 64, 64), quad, 64));
  Matrix4 perspective = Matrix4::Identity();
  perspective.m[0][3] = 0.001f;
  EXPECT_FALSE(SharesOffset(
      TexelAlignment(perspective, TexelScreenProjection(0, 0, 256, 256), 256, 256, 64, 64), quad,
      64));
}

}  // namespace
