#pragma once
// The draw capture's own helpers: how a captured draw samples its texels
// and which screen pixels it covers. Read by draw_capture.cpp and
// draw_capture_sight.cpp only.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/texture.h"
#include "platform/graphics/graphics_device.h"

namespace draw_capture_detail {

// Blend factors of the draw states' nibbles (the device's numbers).
inline constexpr uint32_t kFactorZero = 1, kFactorOne = 2, kFactorSrcAlpha = 5,
                          kFactorInvSrcAlpha = 6;
// Texture operations (stage 0).
inline constexpr uint8_t kOpDisable = 1, kOpTexture = 2, kOpDiffuse = 3, kOpModulate = 4;
inline constexpr uint8_t kOpModulate4x = 6, kOpAdd = 7;

// A texture's texels as the device keeps them, for reading.
struct Texels {
  const uint8_t* bytes = nullptr;
  int32_t pitch = 0, width = 0, height = 0, bytesPerPixel = 0;
  platform::PixelFormat format = platform::PixelFormat::Unknown;

  // 0xAARRGGBB at the texture coordinates, the nearest texel; opaque white
  // where there are none to read.
  uint32_t At(float u, float v) const {
    if (!bytes || width <= 0 || height <= 0) return 0xFFFFFFFFu;
    const int32_t x =
        std::clamp(static_cast<int32_t>(std::floor(u * static_cast<float>(width))), 0, width - 1);
    const int32_t y =
        std::clamp(static_cast<int32_t>(std::floor(v * static_cast<float>(height))), 0, height - 1);
    return platform::PixelToARGB(format, bytes + static_cast<ptrdiff_t>(y) * pitch +
                                             static_cast<ptrdiff_t>(x) * bytesPerPixel);
  }
};

inline Texels TexelsOf(CBaseTexture* texture) {
  Texels t;
  platform::Texture* device = texture ? texture->DeviceTexture() : nullptr;
  if (!device) return t;
  t.bytes = device->Texels(&t.pitch);
  t.width = device->Width();
  t.height = device->Height();
  t.format = device->Format();
  t.bytesPerPixel = platform::BytesPerPixel(t.format);
  if (t.bytesPerPixel == 0) t.bytes = nullptr;
  return t;
}

inline uint32_t Channel(uint32_t colour, int shift) {
  return colour >> shift & 0xFFu;
}

// The larger of the colour's red, green and blue after the stage's colour
// operation.
inline uint32_t Brightest(uint8_t op, uint32_t texel, uint32_t diffuse) {
  uint32_t best = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t t = Channel(texel, shift), d = Channel(diffuse, shift);
    uint32_t c = t;
    if (op == kOpDiffuse) c = d;
    if (op >= kOpModulate && op <= kOpModulate4x) c = t * d;
    if (op == kOpAdd) c = t + d;
    best = std::max(best, c);
  }
  return best;
}

// The alpha after the stage's alpha operation, unscaled: a product of two
// alphas under modulation.
inline uint32_t Alpha(uint8_t op, uint32_t texel, uint32_t diffuse) {
  const uint32_t t = texel >> 24, d = diffuse >> 24;
  switch (op) {
    case kOpTexture:
      return t;
    case kOpDiffuse:
    case kOpDisable:
      return d;
    default:
      return op >= kOpModulate && op <= kOpModulate4x ? t * d : t + d;
  }
}

// The same from 0 to 1.
inline float AlphaUnit(uint8_t op, uint32_t texel, uint32_t diffuse) {
  const bool product = op >= kOpModulate && op <= kOpModulate4x;
  const float a = static_cast<float>(Alpha(op, texel, diffuse)) / (product ? 65025.0f : 255.0f);
  return std::min(a, 1.0f);
}

// Whether a pixel of the draw shows over what is under it.
inline bool Shows(const DrawState& state, uint32_t texel, uint32_t diffuse) {
  if ((state.colorWriteMask & 0x07u) == 0) return false;
  if (state.blend == 0) return true;
  const uint32_t source = state.blend & 0x0Fu, destination = state.blend >> 4;
  const bool weighed = source == kFactorSrcAlpha;
  if (weighed && Alpha(state.alphaOp0, texel, diffuse) == 0) return false;
  if (destination == kFactorOne) return Brightest(state.colorOp0, texel, diffuse) > 0;
  return weighed || source != kFactorOne || Alpha(state.alphaOp0, texel, diffuse) > 0 ||
         Brightest(state.colorOp0, texel, diffuse) > 0;
}

// How much of what is under a pixel of the draw the draw covers, 0 to 1:
// all of it without blending; its alpha where it blends over by its alpha;
// nothing where it adds light (what is under still shows, brighter) or
// only tints what is under.
inline float Cover(const DrawState& state, uint32_t texel, uint32_t diffuse) {
  if ((state.colorWriteMask & 0x07u) == 0) return 0.0f;
  if (state.blend == 0) return 1.0f;
  const uint32_t destination = state.blend >> 4;
  if (destination == kFactorZero) return 1.0f;
  if (destination == kFactorInvSrcAlpha) return AlphaUnit(state.alphaOp0, texel, diffuse);
  return 0.0f;
}

inline uint32_t Mix(const sVertexXYZDST2& a, const sVertexXYZDST2& b, const sVertexXYZDST2& c,
                    float wa, float wb, float wc) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float v = wa * static_cast<float>(Channel(a.diffuse, shift)) +
                    wb * static_cast<float>(Channel(b.diffuse, shift)) +
                    wc * static_cast<float>(Channel(c.diffuse, shift));
    out |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
  }
  return out;
}

// The pixels of a picture under construction: [x0, x0 + width) x [y0, y0 +
// height) of the screen.
struct Mask {
  int32_t x0 = 0, y0 = 0, width = 0, height = 0;
  std::vector<uint8_t> shown;
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y - y0) * static_cast<size_t>(width) + static_cast<size_t>(x - x0);
  }
  uint8_t& Cell(int32_t x, int32_t y) { return shown[Index(x, y)]; }
  bool At(int32_t x, int32_t y) const { return shown[Index(x, y)] != 0; }
};

// The picture the draws `pick` picks make in [0, width) x [0, height), as
// DrawCapture::Picture tells it, its pixels in `mask` (over the part of the
// screen the draws span); with `topmost`, the index of the last draw shown
// at each of the mask's pixels (-1 where none).
CapturedPicture PictureOfDraws(const std::vector<CapturedDraw>& draws,
                               const DrawCapture::DrawFilter& pick, int32_t width, int32_t height,
                               Mask* mask, std::vector<int32_t>* topmost);

// A part of the screen: [left, right) x [top, bottom).
struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  Box Meet(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
};

// The screen's part the draw's vertices span (empty without a finite one).
inline Box SpanOf(const CapturedDraw& draw) {
  float lowX = 1e9f, lowY = 1e9f, highX = -1e9f, highY = -1e9f;
  for (const sVertexXYZDST2& v : draw.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    lowX = std::min(lowX, v.x), highX = std::max(highX, v.x);
    lowY = std::min(lowY, v.y), highY = std::max(highY, v.y);
  }
  if (lowX > highX) return {};
  return {static_cast<int32_t>(std::floor(std::max(lowX, -1e9f))),
          static_cast<int32_t>(std::floor(std::max(lowY, -1e9f))),
          static_cast<int32_t>(std::ceil(std::min(highX, 1e9f))),
          static_cast<int32_t>(std::ceil(std::min(highY, 1e9f)))};
}

// Each pixel of `area` (within the draw's clip) whose centre the triangle
// covers and for which want(x, y, piece) holds: visit(x, y, piece, texel,
// diffuse) with what the draw samples there. `piece` tells the draw's
// pieces apart (the quads of a list; a mesh is one piece), whose pixels
// each count once.
template <class Want, class Visit>
void RasterTriangle(const CapturedDraw& draw, const Texels& texels, const Box& area,
                    const sVertexXYZDST2& a, const sVertexXYZDST2& b, const sVertexXYZDST2& c,
                    int32_t piece, Want& want, Visit& visit) {
  const float area2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area2 == 0.0f || !std::isfinite(area2)) return;
  const float lowX = std::min({a.x, b.x, c.x}), highX = std::max({a.x, b.x, c.x});
  const float lowY = std::min({a.y, b.y, c.y}), highY = std::max({a.y, b.y, c.y});
  const auto from = [](float low, int32_t origin) {
    return std::max(origin, static_cast<int32_t>(std::max(std::floor(low), -1e9f)));
  };
  const auto to = [](float high, int32_t end) {
    return std::min(end, static_cast<int32_t>(std::min(std::ceil(high), 1e9f)));
  };
  const int32_t left = from(lowX, area.left), right = to(highX, area.right);
  const int32_t top = from(lowY, area.top), bottom = to(highY, area.bottom);
  const bool flat = a.diffuse == b.diffuse && b.diffuse == c.diffuse;
  for (int32_t y = top; y < bottom; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int32_t x = left; x < right; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      // The weights of a, b and c at the pixel's centre; inside (or on an
      // edge) when none is negative.
      const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area2;
      const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area2;
      const float wc = 1.0f - wa - wb;
      if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
      if (!want(x, y, piece)) continue;
      const float u = wa * a.u0 + wb * b.u0 + wc * c.u0;
      const float v = wa * a.v0 + wb * b.v0 + wc * c.v0;
      const uint32_t texel = draw.texture ? texels.At(u, v) : 0xFFFFFFFFu;
      visit(x, y, piece, texel, flat ? a.diffuse : Mix(a, b, c, wa, wb, wc));
    }
  }
}

// A quad whose sides follow the screen's axes, with its texture unturned
// and one colour, as the sprite draws make them: each column of pixels
// samples one column of texels and each row one row. Visits the pixels the
// device fills: those whose centre lies inside, or on its left or bottom
// edge (a centre on its right or top edge belongs to the quad beyond); false
// for any other quad.
template <class Want, class Visit>
bool RasterUpright(const CapturedDraw& draw, const Texels& texels, const Box& area,
                   const sVertexXYZDST2* q, int32_t piece, Want& want, Visit& visit) {
  if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x) return false;
  if (q[0].u0 != q[2].u0 || q[1].u0 != q[3].u0 || q[0].v0 != q[1].v0 || q[2].v0 != q[3].v0)
    return false;
  if (q[0].diffuse != q[1].diffuse || q[0].diffuse != q[2].diffuse || q[0].diffuse != q[3].diffuse)
    return false;
  const float w = q[1].x - q[0].x, h = q[2].y - q[0].y;
  if (w == 0.0f || h == 0.0f || !std::isfinite(w) || !std::isfinite(h)) return true;
  // The pixels [from, to) whose centres lie between a and b: with `lowEdge`
  // a centre on the lower coordinate is in and one on the higher out, else
  // the other way round.
  const auto span = [](float a, float b, bool lowEdge, int32_t low, int32_t high, int32_t* from,
                       int32_t* to) {
    const float lo = std::min(a, b) - 0.5f, hi = std::max(a, b) - 0.5f;
    const float first = lowEdge ? std::ceil(lo) : std::floor(lo) + 1.0f;
    const float end = lowEdge ? std::ceil(hi) : std::floor(hi) + 1.0f;
    *from = std::max(low, static_cast<int32_t>(std::max(first, -1e9f)));
    *to = std::min(high, static_cast<int32_t>(std::min(end, 1e9f)));
  };
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  span(q[0].x, q[1].x, true, area.left, area.right, &left, &right);
  span(q[0].y, q[2].y, false, area.top, area.bottom, &top, &bottom);
  for (int32_t y = top; y < bottom; ++y) {
    const float v = q[0].v0 + (static_cast<float>(y) + 0.5f - q[0].y) / h * (q[2].v0 - q[0].v0);
    for (int32_t x = left; x < right; ++x) {
      if (!want(x, y, piece)) continue;
      const float u = q[0].u0 + (static_cast<float>(x) + 0.5f - q[0].x) / w * (q[1].u0 - q[0].u0);
      visit(x, y, piece, draw.texture ? texels.At(u, v) : 0xFFFFFFFFu, q[0].diffuse);
    }
  }
  return true;
}

// Every pixel of `area` that the draw covers (lines cover none), within its
// clip, for which want(x, y, piece) holds: visit(x, y, piece, texel,
// diffuse).
template <class Want, class Visit>
void RasterDraw(const CapturedDraw& draw, const Texels& texels, const Box& area, Want&& want,
                Visit&& visit) {
  const Box clipped =
      area.Meet({draw.clipLeft, draw.clipTop, draw.clipRight, draw.clipBottom}).Meet(SpanOf(draw));
  if (clipped.Empty()) return;
  const std::vector<sVertexXYZDST2>& v = draw.vertices;
  int32_t piece = 0;
  const auto each = [&](const sVertexXYZDST2& a, const sVertexXYZDST2& b, const sVertexXYZDST2& c) {
    RasterTriangle(draw, texels, clipped, a, b, c, piece, want, visit);
  };
  switch (draw.kind) {
    case PrimKind::QuadList:
      for (size_t i = 0; i + 3 < v.size(); i += 4, ++piece) {
        if (RasterUpright(draw, texels, clipped, &v[i], piece, want, visit)) continue;
        each(v[i], v[i + 1], v[i + 2]);
        each(v[i + 2], v[i + 1], v[i + 3]);
      }
      break;
    case PrimKind::TriangleList:
      for (size_t i = 0; i + 2 < v.size(); i += 3) each(v[i], v[i + 1], v[i + 2]);
      break;
    case PrimKind::TriangleStrip:
      for (size_t i = 0; i + 2 < v.size(); ++i) each(v[i], v[i + 1], v[i + 2]);
      break;
    default:
      break;  // lines cover no area
  }
}

}  // namespace draw_capture_detail
