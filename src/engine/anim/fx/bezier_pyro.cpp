/*
 * Moves a particle effect along a Bezier chain: Update turns the step into progress, places the
 * emitter, then lets the base class step the particles from the new position.
 */
#include "engine/anim/fx/bezier_pyro.h"

namespace FxManager {

bool cBezierPyro::Update(float dt) {
  if (state_ == kIdle) return false;
  // 0.016 becomes 16 ms, while 16 stays 16.
  const float ms = dt < 1.0f ? dt * 1000.0f : dt;
  if (state_ == kRunning) {
    // A duration of 0 or less ends the flight at once, avoiding the division.
    progress_ = duration_ > 0 ? progress_ + ms / static_cast<float>(duration_) : 1.0f;
    if (progress_ >= 1.0f) {
      if (!path_.empty()) SetPosition(path_.back().x, path_.back().y);
      if (stopAtEnd_) Stop(false);
      flying_ = false;
    } else {
      const FPoint p = EvalBezierChain(path_.data(), static_cast<int32_t>(path_.size()), progress_);
      SetPosition(p.x, p.y);
    }
  }
  cSimplePyro::Update(ms);
  return !flying_;
}

void cBezierPyro::Start() {
  cSimplePyro::Start();
  flying_ = true;
  // Negative progress holds the effect at the first knot, as EvalBezierChain clamps it to 0.
  progress_ = -static_cast<float>(startDelay_) / 1000.0f;
}

void cBezierPyro::SetPath(const BezierRecord* records, int32_t count) {
  if (!records) return;
  path_.assign(records, records + (count > 0 ? count : 0));
}

void cBezierPyro::StartAt(FPoint point) {
  SetPosition(point.x, point.y);
  cSimplePyro::Start();
  flying_ = true;
  progress_ = 0.0f;
}

}  // namespace FxManager
