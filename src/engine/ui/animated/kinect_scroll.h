#pragma once
// Kinetic scrolling: the physics behind a strip of content that the player
// drags along, flicks so that it glides on and slows down, and pulls beyond
// its ends so that it springs back. The owner feeds presses, moves, releases
// and logic steps and implements three operations: move the content, and
// report how far the content lies outside its bounds.
//
// Times are integer milliseconds, positions logical pixels, velocities
// pixels per millisecond. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/period_timer.h"

namespace Core {

struct ScrollPoint {
  int32_t x = 0, y = 0;
  bool operator==(const ScrollPoint&) const = default;
};

// Velocity samples of a drag: the first kInPlace held in place, so that a
// drag of that many moves allocates nothing.
class ScrollHistory {
 public:
  static constexpr size_t kInPlace = 50;
  struct Sample {
    float vx = 0.0f, vy = 0.0f;
    int32_t time = 0;
  };

  void Append(const Sample& sample);
  void Clear();
  size_t Size() const { return size_; }
  const Sample& At(size_t i) const { return i < kInPlace ? inPlace_[i] : spill_[i - kInPlace]; }
  // Whether samples have moved beyond the in-place ones.
  bool Spilled() const { return !spill_.empty(); }

 private:
  std::array<Sample, kInPlace> inPlace_{};
  std::vector<Sample> spill_;
  size_t size_ = 0;
};

class cKinectScroll {
 public:
  static constexpr int32_t kForever = 2147483647;
  // Only moves this recent (ms) count into a flick; a drag whose last move
  // came later than this after the press does not glide.
  static constexpr int32_t kFlickWindow = 250;
  // Content further out of bounds than this (pixels) does not glide.
  static constexpr float kGlideOutLimit = 50.0f;
  // The speed halves every kHalfLife ms; below kStopSpeed the glide ends.
  static constexpr float kHalfLife = 160.0f;
  static constexpr float kStopSpeed = 0.005f;

  cKinectScroll();
  virtual ~cKinectScroll() = default;

  // Moves the content; true when it moved. The base does nothing.
  virtual bool ScrollBy(int dx, int dy);
  // Called at each move before anything else. The base returns 0.
  virtual int OnDragStep();
  // The move that would bring the content back within its bounds, (0, 0)
  // when it is within them. The base returns (0, 0).
  virtual ScrollPoint GetCorrection();

  // A press at (x, y): stops a glide and starts a drag.
  void BeginDrag(int x, int y);
  // The pointer at (x, y) while dragging: samples the velocity and moves the
  // content with it, unless the content has left its bounds. Returns 1.
  int DragMove(int x, int y);
  // The release: a quick flick within bounds starts a glide with the mean
  // velocity of the last 250 ms.
  void EndDrag();
  // Inputs: dt in ms. The clocks advance; a glide moves the content by the
  // velocity and slows down, ending below 0.005 pixels per ms or more than
  // 50 pixels out of bounds.
  void Update(int dt);
  // Inputs: dt in ms. Only while neither gliding nor dragging: moves content
  // that lies out of bounds a step back towards them (content within them
  // is not moved at all).
  void SpringBack(int dt);

  bool IsDragging() const { return dragging != 0; }
  bool IsGliding() const { return !glideTimer.IsFinished(); }

  int32_t lastX = 0, lastY = 0;
  int32_t pressX = 0, pressY = 0;
  int32_t travelled = 0;     // the rounded lengths of the current drag's moves
  cPeriodTimer pressTimer;   // restarted at a press, finished at a move; for the owner
  cPeriodTimer sampleClock;  // the time since the press
  uint8_t dragging = 0;
  uint8_t friction = 0;
  float vx = 0.0f, vy = 0.0f;
  cPeriodTimer glideTimer;  // finished: no glide
  int32_t lastSampleTime = 0;
  ScrollHistory history;

 private:
  float CorrectionLength();
};

}  // namespace Core
