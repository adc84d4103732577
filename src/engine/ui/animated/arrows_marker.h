#pragma once
// Four arrows that pulse at the corners of the window's rectangle
// ("arrowsMarker"), pointing at what it frames: each arrow moves along the
// diagonal through its corner, "ampl" pixels out and in, once per "period"
// milliseconds. The arrow is the state-0 sprite ("ignore").
//
// Main thread only.
#include "engine/anim/interpolators.h"
#include "engine/ui/ui_wnd.h"

namespace Core {

class UIArrowsMarker : public UIWnd {
 public:
  static constexpr float kFullTurn = 6.28f;

  // The base keys, "ampl" and "period" (negative: the phase runs backwards).
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. The phase advances (looping), then the window clock
  // and the children.
  int Update(int elapsedMs) override;
  // The four arrows; nothing else. Result 0.
  int Draw() override;

  cRampTimer phase;
  float amplitude = 0.0f;
};

}  // namespace Core
