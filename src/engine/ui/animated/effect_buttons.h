#pragma once
// Two three-part buttons with a touch of motion; both press and report
// clicks like any button.
//
// The floating button ("floatButton") draws only its state's body image,
// which bobs "delta" pixels across ("isDeltaX") or down once per "period"
// milliseconds while the button is in any state but 0.
//
// The glow button ("glowButton") adds a "Highlight" image, drawn added to the
// screen at ("hlX", "hlY") from the window's position while it is active.
//
// Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/ui/widgets/button_ie.h"

namespace Core {

class UIFloatingButton : public UIWndButtonIE {
 public:
  static constexpr float kFullTurn = 6.28f;

  // The button's keys, then "isDeltaX"; with a state-0 sprite also "period"
  // and "delta" (0: the difference between that sprite's size and the
  // window's along the axis). Without one the image does not move.
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. The phase advances (looping), then the window clock
  // and the children.
  int Update(int elapsedMs) override;
  // The body image of the state (centred in state 0, else bobbing), then the
  // outline in bounds mode. Result 0.
  int Draw() override;

  cRampTimer phase;
  float delta = 0.0f;
  uint8_t horizontal = 0;
};

class UIGlowButton : public UIWndButtonIE {
 public:
  ~UIGlowButton() override;
  // The button's keys, then "Highlight", "hlX" and "hlY".
  void Load(const char* iniFile, const char* section) override;
  // The button; in state 2 also the highlight. Result 0.
  int Draw() override;

  CSprite* highlight = nullptr;  // an owned reference
  int32_t hlX = 0, hlY = 0;
};

}  // namespace Core
