/*
 * Builds flat 2D vertices for rectangles, lines, sprites and triangle meshes and passes them on
 * with a draw state and, where there is one, a texture. Drawing functions return silently when no
 * drawing is in progress or when their input gives nothing to draw. The rectangular sprite calls
 * all end in grBlitSprite, while free quads and meshes have paths of their own. A sprite frame is
 * a list of pieces, each with its own texture, so one sprite call can submit several quads, each
 * cut to the requested source area. Corner arguments run clockwise from the top left, but quads
 * are submitted row by row: top left, top right, bottom left, bottom right.
 */
#include "engine/render/draw/draw_calls.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/draw/in_frame.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/letterbox.h"
#include "engine/render/graphics/texture.h"

namespace {

using draw_detail::Drawing;
using draw_detail::Submit;

// The shift is 0, 8, 16 or 24. It binds tighter than the mask, so the byte is moved down first and
// then isolated.
uint32_t Channel(uint32_t colour, int shift) {
  return colour >> shift & 0xFF;
}

sVertexXYZDST2 Vertex(float x, float y, uint32_t diffuse, uint32_t specular, float u, float v) {
  return {x, y, 0.0f, diffuse, specular, u, v, 0.0f, 0.0f};
}

// The caller's array must hold `count` vertices. Specular and texture coordinates stay 0, as solid
// shapes are submitted without a texture.
void SolidVertices(sVertexXYZDST2* out, const float (*points)[2], int count, uint32_t colour) {
  for (int i = 0; i < count; ++i) out[i] = Vertex(points[i][0], points[i][1], colour, 0, 0, 0);
}

// Reused between calls: meshes are drawn every frame.
std::vector<sVertexXYZDST2>& Scratch() {
  // The vector keeps its capacity between calls, so a mesh no larger than an earlier one needs no
  // allocation. It also keeps the old vertices, so a user has to clear it first and must not hold
  // its data across another mesh call.
  static std::vector<sVertexXYZDST2> scratch;
  return scratch;
}

}  // namespace

// Bilinear blend of four corner colours, clockwise from the top left, at the point (px, py). Both
// w and h must be non-zero, since they are divisors. Each axis has two weights that add up to
// about 256, so a product of two weights is scaled by 65536 and the shift by 16 removes it.
// Halfway along the top edge, with 255 at the left corner and 0 at the right, the sum is 128 * 256
// * 255 and the result is 127.
uint32_t InterpolateCornerColours(const uint32_t c[4], float x, float y, float w, float h, float px,
                                  float py) {
  const float sx = 256.0f / w, sy = 256.0f / h;
  // Negative weights are cut to 0, but a point far outside the rectangle still gets a large weight
  // on the opposite side. The 64-bit type gives the products below room for that.
  const int64_t fx = std::max(0, NearestInt((px - x) * sx));
  const int64_t gx = std::max(0, NearestInt((x + w - px) * sx));
  const int64_t fy = std::max(0, NearestInt((py - y) * sy));
  const int64_t gy = std::max(0, NearestInt((y + h - py) * sy));
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int64_t sum = gx * gy * Channel(c[0], shift) + fx * gy * Channel(c[1], shift) +
                        fx * fy * Channel(c[2], shift) + gx * fy * Channel(c[3], shift);
    // Rounded weights can add up to more than 256 on an axis; a full channel
    // then stays full instead of wrapping to almost nothing.
    out |= static_cast<uint32_t>(std::min<int64_t>(sum >> 16, 255)) << shift;
  }
  return out;
}

// Blends each channel from a (t = 0) to b (t = 1), both ends exact. From 200 to 100 at t = 0.5, n
// is 128, the step is -12800 >> 8 = -50 and the result is 150. Keep t within 0 to 1: inside it the
// value stays between both channels, outside it the mask below would wrap it.
uint32_t LerpColour(uint32_t a, uint32_t b, float t) {
  const int32_t n = NearestInt(t * 256.0f);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t ca = static_cast<int32_t>(Channel(a, shift));
    const int32_t d = static_cast<int32_t>(Channel(b, shift)) - ca;
    const int32_t v = ca + ((d * n) >> 8);  // floor division by 256
    out |= static_cast<uint32_t>(v & 0xFF) << shift;
  }
  return out;
}

void grFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  if (!Drawing()) return;
  const float l = static_cast<float>(x1), t = static_cast<float>(y1);
  const float r = static_cast<float>(x2), b = static_cast<float>(y2);
  const float corners[4][2] = {{l, t}, {r, t}, {l, b}, {r, b}};
  sVertexXYZDST2 v[4];
  SolidVertices(v, corners, 4, colour);
  Submit(DrawOrigin::kSolid, v, 4, PrimKind::QuadList, 1, SolidColourState(colour), nullptr,
         nullptr);
}

void grDrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  if (!Drawing()) return;
  const float l = static_cast<float>(x1), t = static_cast<float>(y1);
  const float r = static_cast<float>(x2), b = static_cast<float>(y2);
  // The first corner is repeated to close the outline, so five points make the four lines passed
  // to the batch.
  const float corners[5][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  sVertexXYZDST2 v[5];
  SolidVertices(v, corners, 5, colour);
  // Vertices taken by the capture must not reach the batch as well, hence the early return.
  if (DrawCapture::Take(DrawOrigin::kSolid, v, 5, PrimKind::LineStrip, SolidColourState(colour),
                        nullptr, nullptr)) {
    return;
  }
  CRenderBatch& batch = grBatch();
  if (batch.AddVertices2(v, 5, PrimKind::LineStrip, 4, SolidColourState(colour), nullptr,
                         nullptr)) {
    batch.Flush();
  }
}

void grDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  if (!Drawing()) return;
  const float ends[2][2] = {{static_cast<float>(x1), static_cast<float>(y1)},
                            {static_cast<float>(x2), static_cast<float>(y2)}};
  sVertexXYZDST2 v[2];
  SolidVertices(v, ends, 2, colour);
  Submit(DrawOrigin::kSolid, v, 2, PrimKind::LineList, 1, SolidColourState(colour), nullptr,
         nullptr);
}

// Draws the source rectangle (sx, sy, sw, sh) of the frame for `time` into the target at x, y. A
// negative w or h mirrors the image, while x, y remains the top left of the covered area. A source
// rectangle that is not wholly inside the sprite draws nothing; it is not clipped.
void grBlitSprite(const DrawState& state, float x, float y, float w, float h, CSprite* sprite,
                  int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t c0, uint32_t c1,
                  uint32_t c2, uint32_t c3, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3,
                  int32_t time) {
  if (!Drawing() || !sprite || w == 0.0f || h == 0.0f) return;
  // An empty source has no scale (and draws nothing).
  if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > sprite->GetWidth() ||
      sy + sh > sprite->GetHeight()) {
    return;
  }
  const SpriteFrame* frame = sprite->Frame(sprite->GetFrameAtTime(time));
  if (!frame) return;

  // Maps a source column s to s * kx + ox, and rows likewise. With x = 100, w = -64, sx = 0 and sw
  // = 32, kx is -2 and ox is 164, so column 0 lands at 164 and column 32 at 100: mirrored, yet
  // still covering 100 to 164.
  const float kx = w / static_cast<float>(sw), ky = h / static_cast<float>(sh);
  const float aw = std::fabs(w), ah = std::fabs(h);
  const float ox = x + (w > 0 ? 0.0f : aw) - static_cast<float>(sx) * kx;
  const float oy = y + (h > 0 ? 0.0f : ah) - static_cast<float>(sy) * ky;
  const uint32_t colours[4] = {c0, c1, c2, c3};
  const uint32_t speculars[4] = {s0, s1, s2, s3};
  const bool flatColour = c0 == c1 && c1 == c2 && c2 == c3;
  const bool flatSpecular = s0 == s1 && s1 == s2 && s2 == s3;
  // A piece may cover only part of the target, so its corners take the colour at their own
  // position. The gradient spans the unsigned size, so mirroring the image does not mirror the
  // colours. Equal corners skip the blend and keep the exact colour.
  auto colourAt = [&](float px, float py) {
    return flatColour ? c0 : InterpolateCornerColours(colours, x, y, aw, ah, px, py);
  };
  auto specularAt = [&](float px, float py) {
    return flatSpecular ? s0 : InterpolateCornerColours(speculars, x, y, aw, ah, px, py);
  };

  for (const SpritePiece& piece : *frame) {
    const int32_t px = piece.originX, py = piece.originY;
    const int32_t pw = piece.Width(), ph = piece.Height();
    // The overlap of piece and source rectangle, in sprite coordinates. Pieces that only touch the
    // rectangle have no area and are skipped.
    const int32_t ax = std::max(px, sx), bx = std::min(px + pw, sx + sw);
    const int32_t ay = std::max(py, sy), by = std::min(py + ph, sy + sh);
    if (ax >= bx || ay >= by) continue;
    // Texel edges of the intersection; a mirrored piece holds its columns
    // (rows) right to left (bottom to top).
    float ul = static_cast<float>(piece.left + (ax - px));
    float ur = static_cast<float>(piece.left + (bx - px));
    if (piece.mirroredX) {
      ul = static_cast<float>(piece.right - (ax - px));
      ur = static_cast<float>(piece.right - (bx - px));
    }
    float vt = static_cast<float>(piece.top + (ay - py));
    float vb = static_cast<float>(piece.top + (by - py));
    if (piece.mirroredY) {
      vt = static_cast<float>(piece.bottom - (ay - py));
      vb = static_cast<float>(piece.bottom - (by - py));
    }
    float xl = static_cast<float>(ax) * kx + ox, xr = static_cast<float>(bx) * kx + ox;
    float yt = static_cast<float>(ay) * ky + oy, yb = static_cast<float>(by) * ky + oy;
    // A negative scale puts the left edge to the right of the right one. Swapping positions and
    // texture coordinates together restores the vertex order and keeps each texel at its place, so
    // the picture stays mirrored.
    if (kx < 0) {
      std::swap(xl, xr);
      std::swap(ul, ur);
    }
    if (ky < 0) {
      std::swap(yt, yb);
      std::swap(vt, vb);
    }
    // Texels become fractions of the texture's size. Without a texture there is nothing to divide
    // by and they stay as they are.
    if (piece.texture) {
      const float tw = static_cast<float>(piece.texture->Width());
      const float th = static_cast<float>(piece.texture->Height());
      ul /= tw;
      ur /= tw;
      vt /= th;
      vb /= th;
    }
    const sVertexXYZDST2 v[4] = {
        Vertex(xl, yt, colourAt(xl, yt), specularAt(xl, yt), ul, vt),
        Vertex(xr, yt, colourAt(xr, yt), specularAt(xr, yt), ur, vt),
        Vertex(xl, yb, colourAt(xl, yb), specularAt(xl, yb), ul, vb),
        Vertex(xr, yb, colourAt(xr, yb), specularAt(xr, yb), ur, vb),
    };
    Submit(DrawOrigin::kSprite, v, 4, PrimKind::QuadList, 1, state, piece.texture, nullptr, sprite);
  }
}

void grDrawSpriteEx(const DrawState& state, float x, float y, float w, float h, CSprite* sprite,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t c0, uint32_t c1,
                    uint32_t c2, uint32_t c3, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3,
                    int32_t time) {
  grBlitSprite(state, x, y, w, h, sprite, sx, sy, sw, sh, c0, c1, c2, c3, s0, s1, s2, s3, time);
}

void grDrawSpriteRect(const DrawState& state, int32_t x, int32_t y, int32_t w, int32_t h,
                      CSprite* sprite, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                      uint32_t colour, int32_t time) {
  grBlitSprite(state, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
               static_cast<float>(h), sprite, sx, sy, sw, sh, colour, colour, colour, colour, 0, 0,
               0, 0, time);
}

void grDrawSpriteF(const DrawState& state, float x, float y, float w, float h, CSprite* sprite,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t colour, int32_t time) {
  grBlitSprite(state, x, y, w, h, sprite, sx, sy, sw, sh, colour, colour, colour, colour, 0, 0, 0,
               0, time);
}

// The source takes its size from the target, so the scale is 1, or -1 on a mirrored axis: w = -32
// reads 32 columns and draws them reversed.
void grDrawSpriteRegion(const DrawState& state, int32_t x, int32_t y, int32_t w, int32_t h,
                        CSprite* sprite, int32_t sx, int32_t sy, uint32_t colour, int32_t time) {
  grDrawSpriteRect(state, x, y, w, h, sprite, sx, sy, std::abs(w), std::abs(h), colour, time);
}

// Draws the source quad q, in sprite coordinates, onto the target quad p, both clockwise from the
// top left. Null c means opaque white and null s means no specular.
void grDrawSpriteQuad(const DrawState& state, const FPoint p[4], CSprite* sprite, const FPoint q[4],
                      const uint32_t c[4], const uint32_t s[4], int32_t time) {
  if (!Drawing() || !sprite || !p || !q) return;
  const SpriteFrame* frame = sprite->Frame(sprite->GetFrameAtTime(time));
  if (!frame) return;
  const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  const uint32_t none[4] = {0, 0, 0, 0};
  if (!c) c = white;
  if (!s) s = none;

  for (const SpritePiece& piece : *frame) {
    const float px = piece.originX, py = piece.originY;
    const float pw = static_cast<float>(piece.Width()), ph = static_cast<float>(piece.Height());
    // Only q[0] and q[2] are compared, as the smallest and largest source corners. The negated
    // form also skips the piece when a coordinate is NaN.
    if (!(px < q[2].x && py < q[2].y && q[0].x < px + pw && q[0].y < py + ph)) continue;

    // Source corners made piece-local; `from` keeps them unmoved, since every
    // clip measures against the corners as given.
    FPoint from[4], src[4], dst[4];
    uint32_t cc[4], sc[4];
    for (int i = 0; i < 4; ++i) {
      from[i] = src[i] = {q[i].x - px, q[i].y - py};
      dst[i] = p[i];
      cc[i] = c[i];
      sc[i] = s[i];
    }
    // Moves `corner` towards `other` by the fraction that brings its source
    // coordinate (x or y) to `edge`.
    auto clip = [&](int corner, int other, bool alongX, float edge) {
      // With source x of -10 and 30 and the edge at 0, t is 10 / 40 = 0.25, so the corner moves a
      // quarter of the way in source and target alike. Equal coordinates would divide by zero and
      // leave the corner alone.
      const float a = alongX ? from[corner].x : from[corner].y;
      const float b = alongX ? from[other].x : from[other].y;
      if (a == b) return;
      const float t = std::clamp((edge - a) / (b - a), 0.0f, 1.0f);
      src[corner].x += t * (from[other].x - from[corner].x);
      src[corner].y += t * (from[other].y - from[corner].y);
      dst[corner].x += t * (p[other].x - p[corner].x);
      dst[corner].y += t * (p[other].y - p[corner].y);
      cc[corner] = LerpColour(cc[corner], cc[other], t);
      sc[corner] = LerpColour(sc[corner], sc[other], t);
    };
    // A side is moved only when both its corners lie beyond the piece's edge. The moves add up, so
    // a corner cut on x and then on y receives both shifts.
    if (from[0].x < 0 && from[3].x < 0) {
      clip(0, 1, true, 0.0f);
      clip(3, 2, true, 0.0f);
    }
    if (from[1].x > pw && from[2].x > pw) {
      clip(1, 0, true, pw);
      clip(2, 3, true, pw);
    }
    if (from[0].y < 0 && from[1].y < 0) {
      clip(0, 3, false, 0.0f);
      clip(1, 2, false, 0.0f);
    }
    if (from[2].y > ph && from[3].y > ph) {
      clip(2, 1, false, ph);
      clip(3, 0, false, ph);
    }

    const float tw = piece.texture ? static_cast<float>(piece.texture->Width()) : 1.0f;
    const float th = piece.texture ? static_cast<float>(piece.texture->Height()) : 1.0f;
    auto vertex = [&](int i) {
      return Vertex(dst[i].x, dst[i].y, cc[i], sc[i], (piece.left + src[i].x) / tw,
                    (piece.top + src[i].y) / th);
    };
    // Corners 3 and 2 change places to turn the clockwise order into the row order of the
    // submitted quads.
    const sVertexXYZDST2 v[4] = {vertex(0), vertex(1), vertex(3), vertex(2)};
    Submit(DrawOrigin::kSprite, v, 4, PrimKind::QuadList, 1, state, piece.texture, nullptr, sprite);
  }
}

// With `indices`, draws a list of separate triangles; without, one strip through all vertices in
// order. Positions and uvs are pairs of floats per vertex. Null colours give opaque white and null
// uvs give 0. A sprite whose first frame is absent or empty still draws the mesh, untextured.
void grDrawTriangles(const DrawState& state, CSprite* sprite, int32_t vertices,
                     const float* positions, const uint32_t* colours, const float* uvs,
                     int32_t triangles, const uint16_t* indices) {
  if (!Drawing() || !sprite || vertices <= 0 || !positions || triangles <= 0) return;
  sprite->EnsureLoaded();
  CBaseTexture* texture = nullptr;
  if (const SpriteFrame* first = sprite->Frame(0)) {
    // The coordinates are in one texture's space: a sprite spread over
    // several textures has no such space.
    if (first->size() > 1) return;
    if (!first->empty()) texture = first->front().texture;
  }
  auto vertex = [&](int32_t i) {
    const size_t k = static_cast<size_t>(i);
    return Vertex(positions[2 * k], positions[2 * k + 1], colours ? colours[k] : 0xFFFFFFFFu, 0,
                  uvs ? uvs[2 * k] : 0.0f, uvs ? uvs[2 * k + 1] : 0.0f);
  };
  std::vector<sVertexXYZDST2>& out = Scratch();
  out.clear();

  if (!indices) {
    // The limits of one strip; strips of one state after each other join in
    // one draw.
    constexpr int32_t kStripTriangles = 1024, kStripVertices = 2048;
    // A strip beyond the limits is dropped whole, not split. `triangles` serves only for this
    // check: the number drawn is vertices - 2, so 5 vertices give 3 triangles.
    if (triangles > kStripTriangles || vertices > kStripVertices || vertices < 3) return;
    for (int32_t i = 0; i < vertices; ++i) out.push_back(vertex(i));
    Submit(DrawOrigin::kMesh, out.data(), static_cast<uint32_t>(vertices), PrimKind::TriangleStrip,
           static_cast<uint32_t>(vertices - 2), state, texture, nullptr, sprite);
    return;
  }

  // As many whole triangles as one lock of the buffer holds, chunk by chunk.
  constexpr size_t kChunk = CRenderBatch::kCapacity / 3 * 3;
  auto send = [&] {
    if (out.empty()) return;
    Submit(DrawOrigin::kMesh, out.data(), static_cast<uint32_t>(out.size()), PrimKind::TriangleList,
           static_cast<uint32_t>(out.size() / 3), state, texture, nullptr, sprite);
    out.clear();
  };
  for (int32_t t = 0; t < triangles; ++t) {
    const uint16_t* tri = indices + 3 * static_cast<size_t>(t);
    // One index out of range drops its whole triangle, which keeps vertex() from reading past the
    // arrays and the list in groups of three.
    if (tri[0] >= vertices || tri[1] >= vertices || tri[2] >= vertices) continue;
    for (int k = 0; k < 3; ++k) out.push_back(vertex(tri[k]));
    if (out.size() >= kChunk) send();
  }
  // Sends the last, partly filled chunk; when nothing is left over, send() returns at once.
  send();
}

// Draws the whole sprite unscaled. The null check has to come first because the size is read from
// the sprite here.
void DrawSpriteAt(const DrawState& state, int32_t x, int32_t y, CSprite* sprite, uint32_t colour,
                  int32_t time) {
  if (!sprite) return;
  grDrawSpriteRegion(state, x, y, sprite->GetWidth(), sprite->GetHeight(), sprite, 0, 0, colour,
                     time);
}

void DrawSpriteScaled(int32_t x, int32_t y, int32_t w, int32_t h, CSprite* sprite, int32_t sx,
                      int32_t sy, int32_t sw, int32_t sh, int32_t time) {
  if (!sprite) return;
  // With the texture's colour selected the vertex colour only carries alpha.
  grDrawSpriteRect(DrawState::Init(2, 2, 1, kBlendAlpha), x, y, w, h, sprite, sx, sy, sw, sh,
                   0xFF000000u, time);
}
