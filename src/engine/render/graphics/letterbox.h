#pragma once
// The fixed logical screen scaled uniformly into the back buffer, centred,
// with bars on two sides; and the way back from window pixels to logical
// points. Pure arithmetic, in single-precision float as the frame code uses.
#include <cstdint>

#include "platform/graphics/graphics_device.h"

// Nearest integer, ties to even.
int32_t NearestInt(float value);

struct LetterBox {
  int32_t logicalWidth = 0, logicalHeight = 0;
  float scaleX = 0.0f, scaleY = 0.0f;  // always equal
  int32_t offsetX = 0, offsetY = 0;    // back-buffer pixels
};

// The largest uniform scale that fits `logical` into `client`, centred; the
// offsets are halved with truncation after rounding the spare room.
LetterBox ComputeLetterBox(int32_t clientWidth, int32_t clientHeight, int32_t logicalWidth,
                           int32_t logicalHeight);

struct ScreenPoint {
  int32_t x = 0, y = 0;
};

// A client-area point in logical units; with `clamp`, pulled into
// [0, logical width] x [0, logical height] (both ends included).
ScreenPoint WindowToLogical(const LetterBox& box, ScreenPoint p, bool clamp);

// The back-buffer viewport of a logical rectangle.
platform::Viewport LogicalViewport(const LetterBox& box, int32_t x, int32_t y, int32_t width,
                                   int32_t height);

// A rectangle in logical units; fractional where a viewport was clamped.
struct LogicalRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Keeps a viewport inside a back buffer of bufferWidth x bufferHeight
// (rounding takes the bars' viewport a pixel past its edge at some window
// sizes). `shown`, the logical rectangle the viewport shows, loses what the
// viewport loses, so that every logical point stays on its pixel.
void ClampViewport(platform::Viewport* viewport, LogicalRect* shown, int32_t bufferWidth,
                   int32_t bufferHeight);

// The projection of a rectangle that a viewport shows: an orthographic screen
// with y downward (left x, top y), preceded by a shift of half a unit left and
// up, so that whole logical coordinates fall on pixel edges.
platform::Matrix4 ScreenProjection(float x, float y, float width, float height);
