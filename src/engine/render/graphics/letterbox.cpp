/*
 * Fits a fixed logical screen into a client area and converts between the two. ComputeLetterBox
 * yields one scale and two offsets; LogicalViewport multiplies by the scale and adds the offsets,
 * and WindowToLogical subtracts and divides to go back. ClampViewport cuts a viewport to the
 * buffer along with the logical rectangle it shows, and ScreenProjection builds a matrix from such
 * a rectangle. No state is kept between calls.
 */
#include "engine/render/graphics/letterbox.h"

#include <algorithm>
#include <cmath>

int32_t NearestInt(float value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

LetterBox ComputeLetterBox(int32_t clientWidth, int32_t clientHeight, int32_t logicalWidth,
                           int32_t logicalHeight) {
  LetterBox box;
  box.logicalWidth = logicalWidth;
  box.logicalHeight = logicalHeight;
  // An empty logical size would divide by zero below; the box keeps scale 0, which WindowToLogical
  // tests for.
  if (logicalWidth <= 0 || logicalHeight <= 0) return box;
  const float cw = static_cast<float>(clientWidth), ch = static_cast<float>(clientHeight);
  const float w = static_cast<float>(logicalWidth), h = static_cast<float>(logicalHeight);
  float scale = ch / h;
  // The height decides first, the width only when the result is too wide. Client 600x600 with
  // logical 800x600: scale 1 needs 800 pixels, so it drops to 0.75 and offsetY becomes (600 - 450)
  // / 2 = 75.
  if (w * scale > cw) scale = cw / w;
  box.offsetX = NearestInt(cw - w * scale) / 2;
  box.offsetY = NearestInt(ch - h * scale) / 2;
  box.scaleX = box.scaleY = scale;
  return box;
}

ScreenPoint WindowToLogical(const LetterBox& box, ScreenPoint p, bool clamp) {
  ScreenPoint out;
  // A box without a scale answers (0, 0) instead of dividing by zero.
  if (box.scaleX <= 0.0f || box.scaleY <= 0.0f) return out;
  out.x = NearestInt(static_cast<float>(p.x - box.offsetX) / box.scaleX);
  out.y = NearestInt(static_cast<float>(p.y - box.offsetY) / box.scaleY);
  if (clamp) {
    out.x = std::clamp(out.x, 0, box.logicalWidth);
    out.y = std::clamp(out.y, 0, box.logicalHeight);
  }
  return out;
}

platform::Viewport LogicalViewport(const LetterBox& box, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
  platform::Viewport v;
  v.x = NearestInt(static_cast<float>(x) * box.scaleX + static_cast<float>(box.offsetX));
  v.y = NearestInt(static_cast<float>(y) * box.scaleY + static_cast<float>(box.offsetY));
  v.width = NearestInt(static_cast<float>(width) * box.scaleX);
  v.height = NearestInt(static_cast<float>(height) * box.scaleY);
  v.minZ = 0.0f;
  v.maxZ = 1.0f;
  return v;
}

namespace {

// One axis of ClampViewport: pixels [pos, pos + size) showing logical units
// [from, from + units).
void ClampAxis(int32_t* pos, int32_t* size, float* from, float* units, int32_t limit) {
  if (*size <= 0) return;
  const int32_t lo = std::max(*pos, 0), hi = std::min(*pos + *size, std::max(limit, 0));
  if (lo == *pos && hi == *pos + *size) return;
  // Logical units per pixel, taken before the size changes. Position -1, size 100, showing 50
  // units from 0 in a limit of 200: 0.5 per pixel, 99 pixels kept, now showing 49.5 units from
  // 0.5.
  const float perPixel = *units / static_cast<float>(*size);
  // A viewport wholly outside the buffer has hi below lo; it ends with size 0, not a negative one.
  const int32_t kept = std::max(hi - lo, 0);
  *from += static_cast<float>(lo - *pos) * perPixel;
  *units = static_cast<float>(kept) * perPixel;
  *pos = lo;
  *size = kept;
}

}  // namespace

void ClampViewport(platform::Viewport* viewport, LogicalRect* shown, int32_t bufferWidth,
                   int32_t bufferHeight) {
  ClampAxis(&viewport->x, &viewport->width, &shown->x, &shown->width, bufferWidth);
  ClampAxis(&viewport->y, &viewport->height, &shown->y, &shown->height, bufferHeight);
}

platform::Matrix4 ScreenProjection(float x, float y, float width, float height) {
  const float l = x, r = x + width, t = y, b = y + height, n = 0.0f, f = 1.0f;
  platform::Matrix4 ortho{};
  // A zero side leaves its scale and offset at 0 rather than dividing by zero.
  if (width != 0.0f) {
    ortho.m[0][0] = 2.0f / (r - l);
    ortho.m[3][0] = -(l + r) / (r - l);
  }
  if (height != 0.0f) {
    ortho.m[1][1] = 2.0f / (t - b);
    ortho.m[3][1] = -(t + b) / (t - b);
  }
  ortho.m[2][2] = 1.0f / (f - n);
  ortho.m[3][2] = -n / (f - n);
  ortho.m[3][3] = 1.0f;
  platform::Matrix4 shift = platform::Matrix4::Identity();
  shift.m[3][0] = -0.5f;
  shift.m[3][1] = -0.5f;
  // Translation sits in row 3, so the left factor acts first and the half is measured in logical
  // units, before the scaling.
  return shift * ortho;
}
