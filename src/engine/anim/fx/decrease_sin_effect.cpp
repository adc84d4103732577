/*
 * Flies a particle effect along a straight line with a fading sideways wave. Launch picks the end
 * points and derives length and angle, which Update then uses until it reports the end.
 */
#include "engine/anim/fx/decrease_sin_effect.h"

#include <cmath>

#include "engine/anim/fx/visual_random.h"
#include "engine/core/files/ini_cache.h"

namespace FxManager {

void cDecreaseSinEffect::Load(const char* file, const char* section) {
  // The flight is reset even when a text is missing; the wave settings then stay as they were.
  flying_ = false;
  travelled_ = 0.0f;
  wave_ = 0.0f;
  if (!file || !*file || !section || !*section) return;
  SetEffect(GetIniString(file, section, "name", ""));
  amplitude_ = GetIniFloat(file, section, "amplitude", 0.0f);
  frequency_ = GetIniFloat(file, section, "frequency", 0.0f);
}

bool cDecreaseSinEffect::Stop(bool immediate) {
  flying_ = false;
  return cSimplePyro::Stop(immediate);
}

void cDecreaseSinEffect::Launch() {
  if (flying_) return;
  cSimplePyro::Start();
  startY_ = 718.0f - VisualRandomUpTo(275.0f);
  startX_ = 50.0f + VisualRandomUpTo(924.0f);
  endY_ = 50.0f + VisualRandomUpTo(275.0f);
  endX_ = 50.0f + VisualRandomUpTo(924.0f);
  SetPosition(startX_, startY_);
  flying_ = true;
  travelled_ = 0.0f;
  wave_ = 0.0f;
  const float dx = endX_ - startX_, dy = startY_ - endY_;
  // Start y is at least 443 and end y at most 325, so the length is at least 118 and Update can
  // divide by it.
  length_ = std::sqrt(dy * dy + dx * dx);
  // The end always lies above the start: the angle points upwards.
  angle_ = length_ > 0.0f ? -std::acos(dx / length_) : -std::acos(0.0f);
}

bool cDecreaseSinEffect::Update(float dt) {
  cSimplePyro::Update(dt * 1000.0f);
  if (!flying_) return false;
  if (travelled_ >= length_) {
    flying_ = false;
    return true;
  }
  const float step = length_ * dt;
  travelled_ += step;
  const float share = travelled_ / length_;
  // With frequency 2, amplitude 40 and share 0.5 this is cos(pi) x 0.5 x 40 = -20.
  wave_ = std::cos(frequency_ * share * 3.141592f) * (1.0f - share) * amplitude_;
  // Snaps when the next step would reach the end. At dt = 0.4 the second step brings 0.8 of the
  // length, the remaining 0.2 is less than a step, and the third update returns true.
  if (step >= length_ - travelled_) travelled_ = length_;
  const float c = std::cos(angle_), s = std::sin(angle_);
  SetPosition(startX_ + c * travelled_ - s * wave_, startY_ + s * travelled_ + c * wave_);
  return false;
}

}  // namespace FxManager
