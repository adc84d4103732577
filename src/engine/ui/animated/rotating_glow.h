#pragma once
// A rotating and pulsing glow ("rotatingGlow"): the state-0 sprite turned
// about its centre once per "glowPeriod" milliseconds and added to the
// screen, its strength pulsing up to "fadeAmpl" once per "fadePeriod".
//
// Main thread only.
#include "engine/anim/interpolators.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace Core {

class UIRotatingGlow : public UIWndSprite {
 public:
  static constexpr float kFullTurn = 6.28f;
  static constexpr float kHalfTurn = 3.14f;

  // The sprite window's keys, then "isClockWise" and the sign of
  // "glowPeriod" (the sense of the turn), "fadePeriod", "fadeAmpl", "a" (the
  // alpha byte, read only without a pulse) and "scale" (0: 1).
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. The angle, then the pulse (both looping), then the
  // window clock and the children.
  int Update(int elapsedMs) override;
  // The turned glow, added to the screen. Result 0.
  int Draw() override;
  // The alpha of the next draw: the window's, or the pulse's capped by it.
  int GlowAlpha() const;

  cRampTimer fade;
  float fadeAmplitude = 0.0f;
  cRampTimer angle;
  float scale = 1.0f;
};

}  // namespace Core
