/*
 * Carries a point along a copied list of points by holding a segment index and the fraction of
 * that segment already covered. Start enters the first segment through NextSegment, which turns
 * length and speed into a fraction per millisecond; Advance adds that step up and calls
 * NextSegment again when the fraction reaches 1. GetPosition and GetSegmentDelta only read this
 * state, so they need a segment with both of its end points.
 */
#include "game/map/path_mover.h"

#include "engine/render/draw/draw_calls.h"
#include "game/map/map_math.h"

namespace {

constexpr uint32_t kPointColour = 0xFFFFFF00u;
constexpr uint32_t kFallingColour = 0xFFFF00FFu;
constexpr uint32_t kRisingColour = 0xFF00FFFFu;
constexpr uint32_t kLevelColour = 0xFFFF0000u;
constexpr int32_t kPointHalfSize = 3;

void DrawPoint(const PathPoint& p) {
  using Map::ClampedSum;
  grDrawRect(ClampedSum(p.x, -kPointHalfSize), ClampedSum(p.y, -kPointHalfSize),
             ClampedSum(p.x, kPointHalfSize), ClampedSum(p.y, kPointHalfSize), kPointColour);
}

}  // namespace

void PathMover::Start(const PathPoints& path, float speed) {
  finished_ = false;
  points_ = path;
  // NextSegment increments before it looks, so -1 makes segment 0 the first one.
  segment_ = -1;
  speed_ = speed;
  NextSegment();
}

void PathMover::NextSegment() {
  ++segment_;
  if (segment_ + 1 >= points_.Count()) {
    finished_ = true;
    return;
  }
  progress_ = 0.0f;
  const auto length =
      static_cast<float>(SegmentLength(points_.At(segment_), points_.At(segment_ + 1)));
  if (length > 0.001f) {
    // A length of 200 at speed 0.1 gives a step of 0.0005, so the segment takes 2000 ms.
    step_ = (1.0f / length) * speed_;
  } else {
    finished_ = true;
  }
}

void PathMover::SetSpeed(float speed) {
  if (speed <= 0.00001f) {
    step_ = 0.0f;
    return;
  }
  // A running step is scaled in place, which keeps the progress and needs no length.
  if (step_ > 0.0f && speed_ > 0.00001f) {
    step_ *= speed / speed_;
  } else if (!finished_ && segment_ >= 0 && segment_ + 1 < points_.Count()) {
    // A stopped point would stay stopped whatever the new speed: its step
    // comes from the segment again.
    const auto length =
        static_cast<float>(SegmentLength(points_.At(segment_), points_.At(segment_ + 1)));
    if (length > 0.001f) step_ = (1.0f / length) * speed;
  }
  speed_ = speed;
}

bool PathMover::Advance(float dt) {
  if (finished_) return true;
  progress_ += dt * step_;
  if (progress_ < 1.0f) return false;
  // With three points the last segment is 1 (3 - 2). The index stays there, so GetPosition still
  // finds two points after the end.
  if (segment_ >= points_.Count() - 2) {
    finished_ = true;
  } else {
    NextSegment();
  }
  return true;
}

PathMoverPosition PathMover::GetPosition() const {
  const float t = progress_;
  const PathPoint p = points_.At(segment_), q = points_.At(segment_ + 1);
  return {static_cast<float>(p.x) * (1.0f - t) + static_cast<float>(q.x) * t,
          static_cast<float>(p.y) * (1.0f - t) + static_cast<float>(q.y) * t};
}

IntPair PathMover::GetSegmentDelta() const {
  const PathPoint p = points_.At(segment_), q = points_.At(segment_ + 1);
  // The negation is done in 64 bits because the lowest int32 has no positive counterpart.
  return {Map::ClampedSum(q.x, -int64_t{p.x}), Map::ClampedSum(q.y, -int64_t{p.y})};
}

void PathMover::DrawPath() const {
  const int32_t count = points_.Count();
  if (count == 0) return;
  DrawPoint(points_.At(0));
  for (int32_t i = 1; i < count; ++i) {
    const PathPoint from = points_.At(i - 1), to = points_.At(i);
    const uint32_t colour = to.z < from.z   ? kFallingColour
                            : to.z > from.z ? kRisingColour
                                            : kLevelColour;
    grDrawLine(from.x, from.y, to.x, to.y, colour);
    DrawPoint(to);
  }
}
