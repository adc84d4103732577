/*
 * Collects draw calls in memory and works out which screen pixels they show. The static entry
 * points reach the capture through one shared pointer, which the constructor sets and Close
 * clears. Take stores each draw with its state, clip rectangle and owner, its vertices already in
 * screen space. Picture later replays the stored draws in order through the rasteriser into a
 * mask, then reduces the mask to a pixel count, a bounding rectangle and a shown point near its
 * middle.
 */
#include "engine/render/draw/draw_capture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "engine/render/draw/draw_capture_raster.h"
#include "engine/render/draw/transform.h"
#include "engine/render/graphics/graphics.h"

namespace draw_capture_detail {

// Null while no capture is open; otherwise the one capture whose open_ is true.
DrawCapture* gOpen = nullptr;

}  // namespace draw_capture_detail

using draw_capture_detail::gOpen;

DrawCapture::DrawCapture() {
  if (gOpen) return;
  gOpen = this;
  open_ = true;
}

DrawCapture::~DrawCapture() {
  Close();
}

void DrawCapture::Close() {
  // A capture that found another one open has open_ false, so closing or destroying it leaves the
  // other's registration alone.
  if (open_) gOpen = nullptr;
  open_ = false;
}

bool DrawCapture::Capturing() {
  return gOpen != nullptr;
}

DrawOwner DrawCapture::SetOwner(DrawOwner owner) {
  if (!gOpen) return {};
  // Hands back the owner it replaces, which lets OwnerScope restore it and so nest.
  return std::exchange(gOpen->owner_, owner);
}

bool DrawCapture::Take(DrawOrigin origin, const sVertexXYZDST2* vertices, uint32_t count,
                       PrimKind kind, const DrawState& state, CBaseTexture* texture,
                       const CSprite* sprite) {
  if (!gOpen) return false;
  // An empty draw still counts as taken: nothing is stored, but false would tell the caller that
  // no capture is open.
  if (!vertices || count == 0) return true;
  CapturedDraw& draw = gOpen->draws_.emplace_back();
  draw.origin = origin;
  draw.kind = kind;
  draw.state = state;
  draw.texture = texture;
  draw.sprite = sprite;
  draw.vertices.assign(vertices, vertices + count);
  // Copied per draw, so a later SetOwner changes only the draws that follow.
  draw.owner = gOpen->owner_;
  grGetClipRect(&draw.clipLeft, &draw.clipTop, &draw.clipRight, &draw.clipBottom);
  // Where the device would put them: through the world matrix.
  platform::Matrix4 world;
  grGetTransform(&world);
  const platform::Matrix4 identity = platform::Matrix4::Identity();
  if (std::equal(&world.m[0][0], &world.m[0][0] + 16, &identity.m[0][0])) return true;
  for (sVertexXYZDST2& v : draw.vertices) {
    // Both inputs are read first, because v.x is overwritten before the new y is computed from the
    // old x.
    const float x = v.x, y = v.y;
    v.x = x * world.m[0][0] + y * world.m[1][0] + world.m[3][0];
    v.y = x * world.m[0][1] + y * world.m[1][1] + world.m[3][1];
  }
  return true;
}

namespace draw_capture_detail {

CapturedPicture PictureOfDraws(const std::vector<CapturedDraw>& draws,
                               const DrawCapture::DrawFilter& pick, int32_t width, int32_t height,
                               Mask* mask, std::vector<int32_t>* topmost) {
  CapturedPicture picture;
  *mask = Mask{};
  // The screen's part that the draws' vertices span.
  float lowX = std::numeric_limits<float>::max(), lowY = lowX;
  // The bounds start inverted, so lowX stays above highX when no picked draw has a finite vertex.
  float highX = std::numeric_limits<float>::lowest(), highY = highX;
  for (size_t i = 0; i < draws.size(); ++i) {
    if (!pick(i, draws[i])) continue;
    for (const sVertexXYZDST2& v : draws[i].vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
      lowX = std::min(lowX, v.x), highX = std::max(highX, v.x);
      lowY = std::min(lowY, v.y), highY = std::max(highY, v.y);
    }
  }
  if (lowX > highX) return picture;
  // Rounds outwards and clamps to the screen: x from -3.5 to 10.2 on a width of 800 gives x0 = 0
  // and x1 = 11, eleven columns.
  mask->x0 = std::clamp(static_cast<int32_t>(std::floor(std::max(lowX, -1.0f))), 0, width);
  mask->y0 = std::clamp(static_cast<int32_t>(std::floor(std::max(lowY, -1.0f))), 0, height);
  const int32_t x1 =
      std::clamp(static_cast<int32_t>(std::ceil(std::min(highX, 1e9f))), mask->x0, width);
  const int32_t y1 =
      std::clamp(static_cast<int32_t>(std::ceil(std::min(highY, 1e9f))), mask->y0, height);
  mask->width = x1 - mask->x0;
  mask->height = y1 - mask->y0;
  // On this return and the one above, `topmost` is left untouched, so check Shown() before
  // indexing it.
  if (mask->width <= 0 || mask->height <= 0) return picture;
  const size_t cells = static_cast<size_t>(mask->width) * static_cast<size_t>(mask->height);
  mask->shown.assign(cells, 0);
  if (topmost) topmost->assign(cells, -1);

  const Box area{mask->x0, mask->y0, x1, y1};
  for (size_t i = 0; i < draws.size(); ++i) {
    const CapturedDraw& draw = draws[i];
    if (!pick(i, draw)) continue;
    // A pixel shown once is shown; only its topmost draw is still to learn.
    RasterDraw(
        draw, TexelsOf(draw.texture), area,
        [&](int32_t x, int32_t y, int32_t) { return topmost || !mask->At(x, y); },
        [&](int32_t x, int32_t y, int32_t, uint32_t texel, uint32_t diffuse) {
          if (!Shows(draw.state, texel, diffuse)) return;
          mask->Cell(x, y) = 1;
          // Draws run in ascending order, so a later one that shows here overwrites the index; one
          // that is transparent here leaves it.
          if (topmost) (*topmost)[mask->Index(x, y)] = static_cast<int32_t>(i);
        });
  }

  // Starts inverted, at the mask's opposite edges, so the first shown pixel sets all four sides.
  picture.left = x1, picture.top = y1, picture.right = mask->x0, picture.bottom = mask->y0;
  for (int32_t y = mask->y0; y < y1; ++y) {
    for (int32_t x = mask->x0; x < x1; ++x) {
      if (!mask->At(x, y)) continue;
      ++picture.pixels;
      picture.left = std::min(picture.left, x), picture.right = std::max(picture.right, x + 1);
      picture.top = std::min(picture.top, y), picture.bottom = std::max(picture.bottom, y + 1);
    }
  }
  // A fresh result, since the inverted bounds must not reach the caller.
  if (picture.pixels == 0) return CapturedPicture{};
  // The right edge is exclusive, hence the -1: columns 10 to 14 have left 10 and right 15, giving
  // 12.
  const int32_t cx = (picture.left + picture.right - 1) / 2;
  const int32_t cy = (picture.top + picture.bottom - 1) / 2;
  picture.centreX = cx, picture.centreY = cy;
  if (mask->At(cx, cy)) return picture;
  // A ring or a crescent: the shown pixel nearest to the middle.
  int64_t best = std::numeric_limits<int64_t>::max();
  for (int32_t y = picture.top; y < picture.bottom; ++y) {
    for (int32_t x = picture.left; x < picture.right; ++x) {
      if (!mask->At(x, y)) continue;
      const int64_t dx = x - cx, dy = y - cy, d = dx * dx + dy * dy;
      // Strictly less, so among equally near pixels the first in row order wins.
      if (d < best) best = d, picture.centreX = x, picture.centreY = y;
    }
  }
  return picture;
}

}  // namespace draw_capture_detail

CapturedPicture DrawCapture::Picture(uint32_t origins, int32_t width, int32_t height,
                                     const CSprite* sprite) const {
  draw_capture_detail::Mask mask;
  return draw_capture_detail::PictureOfDraws(
      draws_,
      [&](size_t, const CapturedDraw& draw) {
        return (origins & OriginBit(draw.origin)) && (!sprite || draw.sprite == sprite);
      },
      width, height, &mask, nullptr);
}
