#pragma once
// Quadratic Bezier paths (flying effects, rockets, task flares) and the
// rounding of a float position to a screen pixel.
#include <cstdint>

#include "engine/render/draw/draw_calls.h"     // FPoint
#include "engine/render/graphics/letterbox.h"  // ScreenPoint

// One record of a chain: record k's point is the path's k-th knot; its
// control point (k from 1) shapes the segment that ends at knot k. Record 0's
// control point is not used.
struct BezierRecord {
  float controlX = 0.0f, controlY = 0.0f;
  float x = 0.0f, y = 0.0f;
};

// The point at parameter t on the chain of `count` knots, whose segments are
// equally long in t whatever the distance between the knots. t at or past 1
// gives the last knot exactly; t below 0 (or not a number) the first. A chain
// of one knot is that knot; no chain is (0, 0).
FPoint EvalBezierChain(const BezierRecord* records, int32_t count, float t);

// (1 - t)^2 p0 + 2t(1 - t) control + t^2 p1, per coordinate.
FPoint EvalQuadBezier(FPoint p0, FPoint control, FPoint p1, float t);

// Each coordinate to the nearest integer, halves to the even neighbour.
ScreenPoint RoundToPoint(float x, float y);
