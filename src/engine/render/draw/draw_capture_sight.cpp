// What of a captured picture shows on the finished frame, and the picture
// some draws compose.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/render/draw/draw_capture.h"
#include "engine/render/draw/draw_capture_raster.h"

namespace raster = draw_capture_detail;

// Bounds are half-open, so right and bottom themselves lie outside. Rows run from the picture's
// top left corner: with left 10, top 20 and right 14, pixel (11, 22) is entry 2 * 4 + 1 = 9.
CapturedSight::Pixel CapturedSight::At(int32_t x, int32_t y) const {
  if (x < picture.left || x >= picture.right || y < picture.top || y >= picture.bottom)
    return kNotThePicture;
  const size_t width = static_cast<size_t>(picture.right - picture.left);
  return static_cast<Pixel>(
      pixels[static_cast<size_t>(y - picture.top) * width + static_cast<size_t>(x - picture.left)]);
}

// The At check does two jobs: it keeps the index inside hiddenBy, which has one entry for each of
// pixels, and it gives -1 for pixels that are seen or not of the picture.
int32_t CapturedSight::HiddenBy(int32_t x, int32_t y) const {
  if (At(x, y) != kHidden) return -1;
  const size_t width = static_cast<size_t>(picture.right - picture.left);
  return hiddenBy[static_cast<size_t>(y - picture.top) * width +
                  static_cast<size_t>(x - picture.left)];
}

// Works in three steps: PictureOfDraws finds the picture's pixels and the topmost draw at each,
// later draws accepted by `cover` reduce what comes through, then each pixel is classed as seen or
// hidden.
CapturedSight DrawCapture::Sight(const DrawFilter& own, const DrawFilter& cover, int32_t width,
                                 int32_t height) const {
  CapturedSight sight;
  raster::Mask mask;
  std::vector<int32_t> topmost;
  sight.picture = raster::PictureOfDraws(draws_, own, width, height, &mask, &topmost);
  if (!sight.picture.Shown()) return sight;
  // How much of each pixel's colour comes through the draws over it, the
  // draw that covers most of it, and the last draw that reached it (a
  // quad's two triangles share an edge).
  const size_t cells = mask.shown.size();
  std::vector<float> through(cells, 1.0f), most(cells, 0.0f);
  std::vector<int32_t> coverer(cells, -1);
  // The piece of a draw that last reached each pixel.
  std::vector<int64_t> visited(cells, -1);
  int32_t lowest = std::numeric_limits<int32_t>::max();
  // No draw at or below the smallest topmost index can lie over a shown pixel, so the covering
  // loop starts just after it.
  for (size_t i = 0; i < cells; ++i)
    if (mask.shown[i]) lowest = std::min(lowest, topmost[i]);
  const raster::Box area{sight.picture.left, sight.picture.top, sight.picture.right,
                         sight.picture.bottom};
  for (size_t j = static_cast<size_t>(lowest) + 1; j < draws_.size(); ++j) {
    const CapturedDraw& draw = draws_[j];
    if (!cover(j, draw) || area.Meet(raster::SpanOf(draw)).Empty()) continue;
    const auto index = static_cast<int32_t>(j);
    // Draw index in the high half, piece in the low: draw 3, piece 1 gives 3 * 2^32 + 1. A pixel
    // on an edge shared within one piece is weighed once, while another piece of the same draw
    // weighs again. Pieces must not be negative; the initial -1 then matches no stamp.
    const auto stamp = [&](int32_t piece) { return int64_t{index} << 32 | piece; };
    raster::RasterDraw(
        draw, raster::TexelsOf(draw.texture), area,
        [&](int32_t x, int32_t y, int32_t piece) {
          const size_t at = mask.Index(x, y);
          return mask.shown[at] && topmost[at] < index && visited[at] != stamp(piece) &&
                 through[at] > 0.0f;
        },
        [&](int32_t x, int32_t y, int32_t piece, uint32_t texel, uint32_t diffuse) {
          const size_t at = mask.Index(x, y);
          visited[at] = stamp(piece);
          const float covered = raster::Cover(draw.state, texel, diffuse);
          // Covers multiply: 0.5 and then 0.6 leave 1 * 0.5 * 0.4 = 0.2. The second becomes the
          // coverer as the stronger one; on a tie the earlier draw stays.
          through[at] *= 1.0f - covered;
          if (covered > most[at]) most[at] = covered, coverer[at] = index;
        });
  }
  const int32_t w = sight.picture.right - sight.picture.left;
  const int32_t h = sight.picture.bottom - sight.picture.top;
  sight.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h),
                      CapturedSight::kNotThePicture);
  sight.hiddenBy.assign(sight.pixels.size(), -1);
  // The seen box starts inside out so that the first seen pixel sets all four sides. One pixel at
  // (12, 5) gives 12 to 13 and 5 to 6, right and bottom exclusive.
  sight.seenLeft = sight.picture.right, sight.seenTop = sight.picture.bottom;
  sight.seenRight = sight.picture.left, sight.seenBottom = sight.picture.top;
  for (int32_t y = sight.picture.top; y < sight.picture.bottom; ++y) {
    for (int32_t x = sight.picture.left; x < sight.picture.right; ++x) {
      const size_t at = mask.Index(x, y);
      if (!mask.shown[at]) continue;
      const size_t out = static_cast<size_t>(y - sight.picture.top) * static_cast<size_t>(w) +
                         static_cast<size_t>(x - sight.picture.left);
      if (through[at] < kSeenThrough) {
        sight.pixels[out] = CapturedSight::kHidden;
        sight.hiddenBy[out] = coverer[at];
        continue;
      }
      sight.pixels[out] = CapturedSight::kSeen;
      ++sight.seen;
      sight.seenLeft = std::min(sight.seenLeft, x),
      sight.seenRight = std::max(sight.seenRight, x + 1);
      sight.seenTop = std::min(sight.seenTop, y),
      sight.seenBottom = std::max(sight.seenBottom, y + 1);
    }
  }
  // With no pixel seen the box would stay inside out, so it is made empty at 0.
  if (sight.seen == 0) sight.seenLeft = sight.seenTop = sight.seenRight = sight.seenBottom = 0;
  return sight;
}

// Lays the picked draws over each other in index order on a transparent canvas, in floats so that
// rounding to bytes happens once at the end. A width or height of 0 or less gives an empty vector.
std::vector<uint32_t> DrawCapture::Compose(const DrawFilter& pick, int32_t left, int32_t top,
                                           int32_t width, int32_t height) const {
  std::vector<uint32_t> out(
      static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0u);
  if (out.empty()) return out;
  // Straight colour and alpha, 0 to 1, composed "over".
  std::vector<float> colour(out.size() * 4, 0.0f);
  std::vector<int64_t> visited(out.size(), -1);
  const raster::Box area{left, top, left + width, top + height};
  for (size_t j = 0; j < draws_.size(); ++j) {
    const CapturedDraw& draw = draws_[j];
    if (!pick(j, draw)) continue;
    const auto index = static_cast<int32_t>(j);
    const auto stamp = [&](int32_t piece) { return int64_t{index} << 32 | piece; };
    const auto at = [&](int32_t x, int32_t y) {
      return static_cast<size_t>(y - top) * static_cast<size_t>(width) +
             static_cast<size_t>(x - left);
    };
    raster::RasterDraw(
        draw, raster::TexelsOf(draw.texture), area,
        [&](int32_t x, int32_t y, int32_t piece) { return visited[at(x, y)] != stamp(piece); },
        [&](int32_t x, int32_t y, int32_t piece, uint32_t texel, uint32_t diffuse) {
          const size_t i = at(x, y);
          visited[i] = stamp(piece);
          if (!raster::Shows(draw.state, texel, diffuse)) return;
          // Without blending the draw replaces what is under it. With it, alpha 0.5 over a stored
          // alpha of 0.5 leaves under = 0.25 and alpha = 0.75; source 1 over colour 0 becomes 0.5
          // / 0.75, about 0.67.
          const float a =
              draw.state.blend == 0 ? 1.0f : raster::AlphaUnit(draw.state.alphaOp0, texel, diffuse);
          float* c = &colour[i * 4];
          const float under = c[3] * (1.0f - a), alpha = a + under;
          for (int k = 0; k < 3; ++k) {
            const int shift = 16 - 8 * k;
            const uint8_t op = draw.state.colorOp0;
            uint32_t v = raster::Channel(texel, shift);
            if (op == raster::kOpDiffuse) v = raster::Channel(diffuse, shift);
            if (op >= raster::kOpModulate && op <= raster::kOpModulate4x)
              v = raster::Channel(texel, shift) * raster::Channel(diffuse, shift) / 255;
            const float source = std::min(static_cast<float>(v) / 255.0f, 1.0f);
            c[k] = alpha > 0.0f ? (source * a + c[k] * under) / alpha : 0.0f;
          }
          c[3] = alpha;
        });
  }
  for (size_t i = 0; i < out.size(); ++i) {
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) {
      const auto v =
          static_cast<uint32_t>(std::lround(std::clamp(colour[i * 4 + k], 0.0f, 1.0f) * 255.0f));
      // Channels 0 to 2 go to bits 16, 8 and 0 and alpha to 24, so opaque full red becomes
      // 0xFFFF0000.
      pixel |= v << (k == 3 ? 24 : 16 - 8 * k);
    }
    out[i] = pixel;
  }
  return out;
}
