#include "engine/render/draw/draw_capture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/render/draw/transform.h"
#include "engine/render/graphics/texture.h"
#include "platform/graphics/graphics_device.h"

// Named, so that its helpers meet no others where sources are built
// together.
namespace draw_capture_detail {
namespace {

// Blend factors of the draw states' nibbles (the device's numbers).
constexpr uint32_t kFactorOne = 2, kFactorSrcAlpha = 5;
// Texture operations (stage 0).
constexpr uint8_t kOpDisable = 1, kOpTexture = 2, kOpDiffuse = 3, kOpModulate = 4;
constexpr uint8_t kOpModulate4x = 6, kOpAdd = 7;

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

Texels TexelsOf(CBaseTexture* texture) {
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

uint32_t Channel(uint32_t colour, int shift) {
  return colour >> shift & 0xFFu;
}

// The larger of the colour's red, green and blue after the stage's colour
// operation.
uint32_t Brightest(uint8_t op, uint32_t texel, uint32_t diffuse) {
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

uint32_t Alpha(uint8_t op, uint32_t texel, uint32_t diffuse) {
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

// Whether a pixel of the draw shows over what is under it.
bool Shows(const DrawState& state, uint32_t texel, uint32_t diffuse) {
  if ((state.colorWriteMask & 0x07u) == 0) return false;
  if (state.blend == 0) return true;
  const uint32_t source = state.blend & 0x0Fu, destination = state.blend >> 4;
  const bool weighed = source == kFactorSrcAlpha;
  if (weighed && Alpha(state.alphaOp0, texel, diffuse) == 0) return false;
  if (destination == kFactorOne) return Brightest(state.colorOp0, texel, diffuse) > 0;
  return weighed || source != kFactorOne || Alpha(state.alphaOp0, texel, diffuse) > 0 ||
         Brightest(state.colorOp0, texel, diffuse) > 0;
}

uint32_t Mix(const sVertexXYZDST2& a, const sVertexXYZDST2& b, const sVertexXYZDST2& c, float wa,
             float wb, float wc) {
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
  bool At(int32_t x, int32_t y) const {
    return shown[static_cast<size_t>(y - y0) * static_cast<size_t>(width) +
                 static_cast<size_t>(x - x0)] != 0;
  }
};

// Marks the pixels whose centres the triangle covers and where its draw
// shows.
void Raster(Mask& mask, const CapturedDraw& draw, const Texels& texels, const sVertexXYZDST2& a,
            const sVertexXYZDST2& b, const sVertexXYZDST2& c) {
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0.0f || !std::isfinite(area)) return;
  const float lowX = std::min({a.x, b.x, c.x}), highX = std::max({a.x, b.x, c.x});
  const float lowY = std::min({a.y, b.y, c.y}), highY = std::max({a.y, b.y, c.y});
  const auto from = [](float low, int32_t origin) {
    return std::max(origin, static_cast<int32_t>(std::max(std::floor(low), -1e9f)));
  };
  const auto to = [](float high, int32_t end) {
    return std::min(end, static_cast<int32_t>(std::min(std::ceil(high), 1e9f)));
  };
  const int32_t left = from(lowX, mask.x0), right = to(highX, mask.x0 + mask.width);
  const int32_t top = from(lowY, mask.y0), bottom = to(highY, mask.y0 + mask.height);
  const bool flat = a.diffuse == b.diffuse && b.diffuse == c.diffuse;
  for (int32_t y = top; y < bottom; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int32_t x = left; x < right; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      // The weights of a, b and c at the pixel's centre; inside (or on an
      // edge) when none is negative.
      const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
      const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
      const float wc = 1.0f - wa - wb;
      if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
      uint8_t& cell =
          mask.shown[static_cast<size_t>(y - mask.y0) * static_cast<size_t>(mask.width) +
                     static_cast<size_t>(x - mask.x0)];
      if (cell) continue;
      const float u = wa * a.u0 + wb * b.u0 + wc * c.u0;
      const float v = wa * a.v0 + wb * b.v0 + wc * c.v0;
      const uint32_t texel = draw.texture ? texels.At(u, v) : 0xFFFFFFFFu;
      const uint32_t diffuse = flat ? a.diffuse : Mix(a, b, c, wa, wb, wc);
      if (Shows(draw.state, texel, diffuse)) cell = 1;
    }
  }
}

// A quad whose sides follow the screen's axes, with its texture unturned
// and one colour, as the sprite draws make them: each column of pixels
// samples one column of texels and each row one row. Marks its pixels as
// its two triangles would; false for any other quad.
bool RasterUpright(Mask& mask, const CapturedDraw& draw, const Texels& texels,
                   const sVertexXYZDST2* q) {
  if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x) return false;
  if (q[0].u0 != q[2].u0 || q[1].u0 != q[3].u0 || q[0].v0 != q[1].v0 || q[2].v0 != q[3].v0)
    return false;
  if (q[0].diffuse != q[1].diffuse || q[0].diffuse != q[2].diffuse || q[0].diffuse != q[3].diffuse)
    return false;
  const float w = q[1].x - q[0].x, h = q[2].y - q[0].y;
  if (w == 0.0f || h == 0.0f || !std::isfinite(w) || !std::isfinite(h)) return true;
  const auto span = [](float a, float b, int32_t origin, int32_t size, int32_t* from, int32_t* to) {
    const float low = std::min(a, b), high = std::max(a, b);
    *from = std::max(origin, static_cast<int32_t>(std::max(std::ceil(low - 0.5f), -1e9f)));
    *to =
        std::min(origin + size, static_cast<int32_t>(std::min(std::floor(high - 0.5f), 1e9f)) + 1);
  };
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  span(q[0].x, q[1].x, mask.x0, mask.width, &left, &right);
  span(q[0].y, q[2].y, mask.y0, mask.height, &top, &bottom);
  for (int32_t y = top; y < bottom; ++y) {
    const float v = q[0].v0 + (static_cast<float>(y) + 0.5f - q[0].y) / h * (q[2].v0 - q[0].v0);
    uint8_t* row = &mask.shown[static_cast<size_t>(y - mask.y0) * static_cast<size_t>(mask.width)];
    for (int32_t x = left; x < right; ++x) {
      uint8_t& cell = row[x - mask.x0];
      if (cell) continue;
      const float u = q[0].u0 + (static_cast<float>(x) + 0.5f - q[0].x) / w * (q[1].u0 - q[0].u0);
      const uint32_t texel = draw.texture ? texels.At(u, v) : 0xFFFFFFFFu;
      if (Shows(draw.state, texel, q[0].diffuse)) cell = 1;
    }
  }
  return true;
}

// Each triangle of the draw's primitives; `upright` may take a quad whole.
template <class Each, class Upright>
void ForEachTriangle(const CapturedDraw& draw, Each&& each, Upright&& upright) {
  const std::vector<sVertexXYZDST2>& v = draw.vertices;
  switch (draw.kind) {
    case PrimKind::QuadList:
      for (size_t i = 0; i + 3 < v.size(); i += 4) {
        if (upright(&v[i])) continue;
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

}  // namespace

DrawCapture* gOpen = nullptr;

}  // namespace draw_capture_detail

using draw_capture_detail::gOpen;

DrawCapture::DrawCapture() {
  if (gOpen) return;
  gOpen = this;
  open_ = true;
}

DrawCapture::~DrawCapture() {
  if (open_) gOpen = nullptr;
}

bool DrawCapture::Capturing() {
  return gOpen != nullptr;
}

bool DrawCapture::Take(DrawOrigin origin, const sVertexXYZDST2* vertices, uint32_t count,
                       PrimKind kind, const DrawState& state, CBaseTexture* texture,
                       const CSprite* sprite) {
  if (!gOpen) return false;
  if (!vertices || count == 0) return true;
  CapturedDraw& draw = gOpen->draws_.emplace_back();
  draw.origin = origin;
  draw.kind = kind;
  draw.state = state;
  draw.texture = texture;
  draw.sprite = sprite;
  draw.vertices.assign(vertices, vertices + count);
  // Where the device would put them: through the world matrix.
  platform::Matrix4 world;
  grGetTransform(&world);
  const platform::Matrix4 identity = platform::Matrix4::Identity();
  if (std::equal(&world.m[0][0], &world.m[0][0] + 16, &identity.m[0][0])) return true;
  for (sVertexXYZDST2& v : draw.vertices) {
    const float x = v.x, y = v.y;
    v.x = x * world.m[0][0] + y * world.m[1][0] + world.m[3][0];
    v.y = x * world.m[0][1] + y * world.m[1][1] + world.m[3][1];
  }
  return true;
}

CapturedPicture DrawCapture::Picture(uint32_t origins, int32_t width, int32_t height,
                                     const CSprite* sprite) const {
  using namespace draw_capture_detail;
  CapturedPicture picture;
  // The screen's part that the draws' vertices span.
  float lowX = std::numeric_limits<float>::max(), lowY = lowX;
  float highX = std::numeric_limits<float>::lowest(), highY = highX;
  for (const CapturedDraw& draw : draws_) {
    if (!(origins & OriginBit(draw.origin)) || (sprite && draw.sprite != sprite)) continue;
    for (const sVertexXYZDST2& v : draw.vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
      lowX = std::min(lowX, v.x), highX = std::max(highX, v.x);
      lowY = std::min(lowY, v.y), highY = std::max(highY, v.y);
    }
  }
  if (lowX > highX) return picture;
  Mask mask;
  mask.x0 = std::clamp(static_cast<int32_t>(std::floor(std::max(lowX, -1.0f))), 0, width);
  mask.y0 = std::clamp(static_cast<int32_t>(std::floor(std::max(lowY, -1.0f))), 0, height);
  const int32_t x1 =
      std::clamp(static_cast<int32_t>(std::ceil(std::min(highX, 1e9f))), mask.x0, width);
  const int32_t y1 =
      std::clamp(static_cast<int32_t>(std::ceil(std::min(highY, 1e9f))), mask.y0, height);
  mask.width = x1 - mask.x0;
  mask.height = y1 - mask.y0;
  if (mask.width <= 0 || mask.height <= 0) return picture;
  mask.shown.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), 0);

  for (const CapturedDraw& draw : draws_) {
    if (!(origins & OriginBit(draw.origin)) || (sprite && draw.sprite != sprite)) continue;
    const Texels texels = TexelsOf(draw.texture);
    ForEachTriangle(
        draw,
        [&](const sVertexXYZDST2& a, const sVertexXYZDST2& b, const sVertexXYZDST2& c) {
          Raster(mask, draw, texels, a, b, c);
        },
        [&](const sVertexXYZDST2* quad) { return RasterUpright(mask, draw, texels, quad); });
  }

  picture.left = x1, picture.top = y1, picture.right = mask.x0, picture.bottom = mask.y0;
  for (int32_t y = mask.y0; y < y1; ++y) {
    for (int32_t x = mask.x0; x < x1; ++x) {
      if (!mask.At(x, y)) continue;
      ++picture.pixels;
      picture.left = std::min(picture.left, x), picture.right = std::max(picture.right, x + 1);
      picture.top = std::min(picture.top, y), picture.bottom = std::max(picture.bottom, y + 1);
    }
  }
  if (picture.pixels == 0) return CapturedPicture{};
  const int32_t cx = (picture.left + picture.right - 1) / 2;
  const int32_t cy = (picture.top + picture.bottom - 1) / 2;
  picture.centreX = cx, picture.centreY = cy;
  if (mask.At(cx, cy)) return picture;
  // A ring or a crescent: the shown pixel nearest to the middle.
  int64_t best = std::numeric_limits<int64_t>::max();
  for (int32_t y = picture.top; y < picture.bottom; ++y) {
    for (int32_t x = picture.left; x < picture.right; ++x) {
      if (!mask.At(x, y)) continue;
      const int64_t dx = x - cx, dy = y - cy, d = dx * dx + dy * dy;
      if (d < best) best = d, picture.centreX = x, picture.centreY = y;
    }
  }
  return picture;
}
