#pragma once
// An image that swings about a pivot now and then ("wavingWnd"): a pause of
// random length, a swing that fades in over "FadePeriod" milliseconds, one
// that fades out over as long, and a new pause, for as long as the window
// lives. The pauses are drawn from the game's logged logic random stream,
// so screens that show the window take part in replays.
//
// Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace Core {

class UIWavingWnd : public UIWndSprite {
 public:
  static constexpr float kFullTurn = 6.28318f;

  // The sprite window's keys, then "AngleAmplitude" (degrees), "Period"
  // (ms per swing, negative: reversed), "CenterX", "CenterY" (the pixel of
  // the image that stays at the window's position), "FadePeriod" and
  // "PausePeriod" (the longest pause); then the first pause is drawn.
  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. State: when the fade timer completes, a pause that
  // ended starts a swing fading in; a fade-in that ended starts the
  // fade-out; a fade-out that ended stops the swing where it stands and
  // draws a new pause. Then the swing's phase (looping), the window clock
  // and the children.
  int Update(int elapsedMs) override;
  // The image of the current state turned about the pivot. Result 0.
  int Draw() override;
  // The turn of the next draw, in radians.
  float CurrentAngle() const;

  float pivotX = 0.0f, pivotY = 0.0f;
  cRampTimer wave;
  float amplitude = 0.0f;  // of the current swing, radians
  cPeriodTimer fadeTimer;  // times the fades and the pauses
  int32_t fadePeriod = 0;
  int32_t pausePeriod = 0;
  float fileAmplitude = 0.0f;  // radians
  int32_t period = 0;

 private:
  void StartPause();
};

}  // namespace Core
