/*
 * Evaluates chains of quadratic Bezier segments: EvalBezierChain maps t to a segment and a local
 * parameter, and EvalQuadBezier blends that segment's three points.
 */
#include "engine/anim/bezier.h"

#include "engine/anim/anim_math.h"

FPoint EvalBezierChain(const BezierRecord* records, int32_t count, float t) {
  if (!records || count <= 0) return {};
  const BezierRecord& last = records[count - 1];
  if (t >= 1.0f || count == 1) return {last.x, last.y};
  if (!(t >= 0.0f)) t = 0.0f;
  // With 5 knots each segment spans 0.25 of t: t = 0.6 gives s = 2.4, so segment 2 at u = 0.4,
  // from knot 2 to knot 3 with record 3's control point.
  const float s = t / (1.0f / static_cast<float>(count - 1));
  // Rounding can carry s to the last knot's index; the segment before it
  // then ends there (u = 1).
  int32_t i = TruncToInt(s);
  if (i > count - 2) i = count - 2;
  if (i < 0) i = 0;
  const float u = s - static_cast<float>(i);
  const BezierRecord& a = records[i];
  const BezierRecord& b = records[i + 1];
  return EvalQuadBezier({a.x, a.y}, {b.controlX, b.controlY}, {b.x, b.y}, u);
}

FPoint EvalQuadBezier(FPoint p0, FPoint control, FPoint p1, float t) {
  const float a = (1.0f - t) * (1.0f - t);
  const float b = 2.0f * t * (1.0f - t);
  const float c = t * t;
  return {a * p0.x + b * control.x + c * p1.x, a * p0.y + b * control.y + c * p1.y};
}

ScreenPoint RoundToPoint(float x, float y) {
  return {RoundToInt(x), RoundToInt(y)};
}
