#pragma once
// A named particle effect that flies in one second from a random point low
// on the screen to a random point high on it, swinging sideways in a wave
// that dies out towards the end. The points come from the visual random
// stream (game_services.h).
//
// Main thread only.
#include "engine/anim/fx/simple_pyro.h"

namespace FxManager {

class cDecreaseSinEffect : public cSimplePyro {
 public:
  explicit cDecreaseSinEffect(const char* name = nullptr) : cSimplePyro(name) {}

  // Steps dt seconds. In: the flight. State: the emitters step (dt x 1000
  // ms); the flight advances by its length x dt along the line to the end,
  // displaced sideways by the wave cos(frequency x share x pi) x (1 - share)
  // x amplitude. Out: true on the update after the end was reached, false
  // otherwise.
  bool Update(float dt) override;
  // Not flying; binds the section's "name" (when both texts are given) and
  // reads its "amplitude" and "frequency".
  void Load(const char* file, const char* section) override;
  // Not flying, then as cSimplePyro.
  bool Stop(bool immediate) override;
  // Unless already flying: starts the effect, draws the start in x 50 to
  // 974, y 443 to 718 and the end in x 50 to 974, y 50 to 325 (four visual
  // random values: start y, start x, end y, end x) and flies.
  void Launch();

  void SetWave(float amplitude, float frequency) {
    amplitude_ = amplitude;
    frequency_ = frequency;
  }
  bool IsFlying() const { return flying_; }
  FPoint GetStart() const { return {startX_, startY_}; }
  FPoint GetEnd() const { return {endX_, endY_}; }
  float GetWave() const { return wave_; }
  float GetLength() const { return length_; }

 private:
  float length_ = 0.0f;
  float angle_ = 0.0f;  // radians
  float amplitude_ = 0.0f;
  float frequency_ = 0.0f;
  float travelled_ = 0.0f;
  float wave_ = 0.0f;
  float startX_ = 0.0f, startY_ = 0.0f;
  float endX_ = 0.0f, endY_ = 0.0f;
  bool flying_ = false;
};

}  // namespace FxManager
