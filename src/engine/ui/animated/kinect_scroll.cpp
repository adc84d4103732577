/*
 * Turns pointer input and elapsed time into calls of ScrollBy, from three sources: the drag
 * itself, the glide after a flick and the spring back into bounds. BeginDrag, DragMove and EndDrag
 * follow one press, while Update and SpringBack are fed the logic steps. The drag leaves its
 * velocity in vx and vy, which the glide then uses up. The dragging flag and the finished flag of
 * glideTimer keep SpringBack out while either of the others is at work.
 */
#include "engine/ui/animated/kinect_scroll.h"

#include <cmath>

#include "engine/ui/widgets/wnd_sprite.h"  // RoundToInt

namespace Core {

void ScrollHistory::Append(const Sample& sample) {
  // The first 50 samples go in place and the 51st becomes spill_[0], the same split that At uses.
  // The first spill reserves room for 100.
  if (size_ < kInPlace) {
    inPlace_[size_] = sample;
  } else {
    if (spill_.capacity() == 0) spill_.reserve(2 * kInPlace);
    spill_.push_back(sample);
  }
  ++size_;
}

void ScrollHistory::Clear() {
  // The in-place samples are not wiped; size_ alone says which are valid. The vector keeps its
  // capacity for the next long drag.
  spill_.clear();
  size_ = 0;
}

cKinectScroll::cKinectScroll() {
  // The longest period, about 24 days, so that in practice neither clock runs out by itself and a
  // glide ends only when its flag is set.
  sampleClock.SetPeriod(kForever);
  glideTimer.SetPeriod(kForever);
}

bool cKinectScroll::ScrollBy(int, int) {
  return false;
}

int cKinectScroll::OnDragStep() {
  return 0;
}

ScrollPoint cKinectScroll::GetCorrection() {
  return {};
}

float cKinectScroll::CorrectionLength() {
  const ScrollPoint c = GetCorrection();
  return std::sqrt(static_cast<float>(c.x) * static_cast<float>(c.x) +
                   static_cast<float>(c.y) * static_cast<float>(c.y));
}

void cKinectScroll::BeginDrag(int x, int y) {
  lastX = pressX = x;
  lastY = pressY = y;
  glideTimer.SetFlags(cPeriodTimer::kFinished, true);
  sampleClock.Restart();
  pressTimer.Restart();
  lastSampleTime = 0;
  travelled = 0;
  dragging = 1;
}

int cKinectScroll::DragMove(int x, int y) {
  const int dx = x - lastX, dy = y - lastY;
  const int d = RoundToInt(std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) +
                                     static_cast<float>(dy) * static_cast<float>(dy)));
  OnDragStep();
  const int32_t now = sampleClock.current;
  const int32_t e = now - lastSampleTime;
  lastSampleTime = now;
  // Two moves at the same clock time would divide by zero, so the second takes no sample, though
  // its distance still counts and may move the content. Moving 12 pixels in 16 ms gives 0.75.
  if (e > 0) {
    vx = static_cast<float>(dx) / static_cast<float>(e);
    vy = static_cast<float>(dy) / static_cast<float>(e);
    history.Append({vx, vy, now});
  }
  // The bounds are tested before the move, so the move that crosses an end is made in full and
  // only the following ones are held back.
  travelled += d;
  // Content that has left its bounds stays until it is released and has
  // sprung back.
  if (CorrectionLength() == 0.0f) ScrollBy(dx, dy);
  lastX = x;
  lastY = y;
  pressTimer.SetFlags(cPeriodTimer::kFinished, true);
  return 1;
}

void cKinectScroll::EndDrag() {
  if (!dragging) return;
  dragging = 0;
  if (lastSampleTime > kFlickWindow) {
    history.Clear();
    return;
  }
  // vx and vy still hold the last timed move, which is normally the newest sample too and so
  // weighs double: samples 0.5 and 1.0 give (1.0 + 0.5 + 1.0) / 3, about 0.83.
  const int32_t now = sampleClock.current;
  int n = 0;
  for (size_t i = 0; i < history.Size(); ++i) {
    const ScrollHistory::Sample& s = history.At(i);
    if (now - s.time < kFlickWindow) {
      vx += s.vx;
      vy += s.vy;
      ++n;
    }
  }
  history.Clear();
  if (n > 0) {
    // The mean of the last move and the recent samples.
    const float share = 1.0f / static_cast<float>(n + 1);
    vx *= share;
    vy *= share;
  }
  if (CorrectionLength() < kGlideOutLimit) {
    glideTimer.Restart();
    friction = 1;
  }
}

void cKinectScroll::Update(int dt) {
  sampleClock.Update(dt);
  pressTimer.Update(dt);
  if (glideTimer.IsFinished()) return;
  glideTimer.Update(dt);
  // The step uses the velocity from before the slowdown. At 1 pixel per ms and dt = 16 the content
  // moves 16 pixels and the speed falls to about 0.93. The power makes the slowdown the same for
  // two steps of 80 ms as for one of 160.
  const float stepX = vx * static_cast<float>(dt), stepY = vy * static_cast<float>(dt);
  if (friction) {
    const float slowdown = std::pow(0.5f, static_cast<float>(dt) / kHalfLife);
    vx *= slowdown;
    vy *= slowdown;
  }
  const float speed = std::sqrt(vx * vx + vy * vy);
  if (speed >= kStopSpeed && CorrectionLength() <= kGlideOutLimit) {
    ScrollBy(RoundToInt(stepX), RoundToInt(stepY));
  } else {
    glideTimer.SetFlags(cPeriodTimer::kFinished, true);
    vx = vy = 0.0f;
  }
}

void cKinectScroll::SpringBack(int dt) {
  if (!glideTimer.IsFinished() || dragging) return;
  const ScrollPoint c = GetCorrection();
  const float cx = static_cast<float>(c.x), cy = static_cast<float>(c.y);
  const float length = std::sqrt(cx * cx + cy * cy);
  float mx = 0.0f, my = 0.0f;
  if (length > 1.0f) {
    // The pull covers the whole distance in 300 ms at its present rate: 100 pixels out and dt = 16
    // give about 5.3 pixels. A dt above 300 would overshoot, so the step is cut to the full
    // correction.
    const float f = static_cast<float>(dt) * 0.0033333334f;
    const float sx = cx * f, sy = cy * f;
    const float step = std::sqrt(sx * sx + sy * sy);
    if (step > length) {
      mx = cx;
      my = cy;
    } else if (step <= 1.0f) {
      // Near the end the steps would stall below a pixel: take a share of
      // what is left instead.
      const float share = length >= 4.0f ? 0.25f : 0.5f;
      mx = cx * share;
      my = cy * share;
    } else {
      mx = sx;
      my = sy;
    }
  } else if (length == 1.0f) {
    mx = cx;
    my = cy;
  } else {
    // Within bounds: no move, and no movement told to the owner's listener
    // at every step.
    return;
  }
  ScrollBy(RoundToInt(mx), RoundToInt(my));
}

}  // namespace Core
