#pragma once
// An endlessly scrolling strip ("rollingSprite"): a band of the state-0
// sprite ("ignore") as wide and high as the window, moving left or right
// ("isMoveRight") by the sprite's width every "period" milliseconds and
// wrapping around its edge.
//
// Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/ui/ui_wnd.h"

namespace Core {

class UIRollingSprite : public UIWnd {
 public:
  // The base keys, "period" and "isMoveRight"; the strip moves only when
  // the sprite exists.
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. The offset advances (looping), then the window clock
  // and the children.
  int Update(int elapsedMs) override;
  // One or two unscaled pieces of the strip. Result 0.
  int Draw() override;

  uint8_t moveRight = 0;
  cRampTimer offset;
};

}  // namespace Core
