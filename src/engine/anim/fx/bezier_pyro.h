#pragma once
// A named particle effect that flies along a chain of quadratic Bezier
// segments (bezier.h) over its duration and, by default, stops emitting at
// the end so that its particles die out at the last point. Rockets of the
// fireworks, task flares, unlock effects.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/anim/bezier.h"
#include "engine/anim/fx/simple_pyro.h"

namespace FxManager {

class cBezierPyro : public cSimplePyro {
 public:
  explicit cBezierPyro(const char* name = nullptr) : cSimplePyro(name) {}

  // Steps dt: a value below 1 counts as seconds, any other as milliseconds.
  // In: the path, the duration. State: while running, progress grows by the
  // step's share of the duration and the position follows the path; at the
  // end it rests on the last knot, flying ends and (stopAtEnd) the effect
  // stops softly. While stopping the position stays. Then the emitters step
  // as in cSimplePyro. Out: true once the flight is over (or never began);
  // false while idle.
  bool Update(float dt) override;
  // The simple Start; flying from the path's start (less the start delay).
  void Start() override;
  // Replaces the path with a copy of `count` records; null is ignored.
  void SetPath(const BezierRecord* records, int32_t count);
  // SetPosition (point), the simple Start, flying from progress 0.
  void StartAt(FPoint point);
  void SetDuration(int32_t ms) { duration_ = ms; }
  int32_t GetDuration() const { return duration_; }
  void SetStopAtEnd(bool on) { stopAtEnd_ = on; }

  bool IsFlying() const { return flying_; }
  float GetProgress() const { return progress_; }
  const std::vector<BezierRecord>& Path() const { return path_; }

 private:
  std::vector<BezierRecord> path_;
  bool flying_ = false;
  float progress_ = 0.0f;  // 0 to 1 along the path
  int32_t duration_ = 1000;
  int32_t startDelay_ = 0;  // ms; nothing sets another
  bool stopAtEnd_ = true;
};

}  // namespace FxManager
