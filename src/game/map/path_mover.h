#pragma once
// A point carried along a path at a constant speed: workers, snowballs, the
// white wolf, level actors and the path guide move with it. Each segment's
// length is the integer part of its 3-D length (the level z counts), and
// the point crosses it in length / speed milliseconds; a repeated point
// (a segment of length 0) ends the movement.
#include <cstdint>

#include "engine/core/base/int_pair.h"
#include "game/map/path_points.h"

struct PathMoverPosition {
  float x = 0.0f;
  float y = 0.0f;
};

class PathMover {
 public:
  // Copies the path and starts on its first segment at `speed` map units per
  // millisecond; a path of fewer than two points is finished at once.
  void Start(const PathPoints& path, float speed);
  // The next segment, or finished past the last one or at a repeated point.
  void NextSegment();
  // One step of dt milliseconds. Changes the progress and, when a segment
  // ends, the segment (the progress beyond its end is dropped) or finished
  // after the last one. True when a segment ended or the mover is finished.
  bool Advance(float dt);
  // A new speed for the rest of the walk: above 0.00001 the step scales by
  // new speed / old speed (from the segment's length when the mover stood
  // still), otherwise the point stops where it is (step 0) and keeps the old
  // speed.
  void SetSpeed(float speed);
  // The point on the current segment; the level is not interpolated.
  PathMoverPosition GetPosition() const;
  // The current segment's end minus its start, in x and y.
  IntPair GetSegmentDelta() const;
  // Developer overlay: the points as small squares and the segments coloured
  // by falling, rising or level.
  void DrawPath() const;

  const PathPoints& Points() const { return points_; }
  float Progress() const { return progress_; }
  float Step() const { return step_; }
  int32_t Segment() const { return segment_; }
  float Speed() const { return speed_; }
  bool IsFinished() const { return finished_; }

 private:
  PathPoints points_;
  float progress_ = 0.0f;
  float step_ = 0.0f;
  int32_t segment_ = 0;
  float speed_ = 0.0f;
  bool finished_ = false;
};
