#pragma once
// The fade (keyword "fade"): fills its rectangle with black of a changing
// alpha and tells its listener, with a click whose sender is the fade, when
// the change is over. Screens fade in from black and out to black with one
// (menu_with_fade.h).
//
// Keys (a missing file or section, or an empty section name, loads nothing
// and leaves a finished fade that draws nothing):
//   "start", "fin"  the two alphas (a fade in runs from start to fin)
//   "period"        milliseconds; negative runs the other way round
//   "isFreeze"      non-zero: after its end the fade keeps covering its
//                   rectangle with the end alpha (above 5 only)
//   "isStart"       non-zero: starts at load, as a fade in when "isFadeIn"
//                   is non-zero and from fin to start otherwise
//
// The end is reported from Draw, two frames after the logic step in which
// the fade ended, so that the final alpha has been on screen at least once.
// A fade never takes input (state 0).
//
// Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/ui/ui_wnd.h"

namespace Core {

class UIFade : public UIWnd {
 public:
  UIFade();

  void Load(const char* iniFile, const char* section) override;
  // StartFade with the period it has, as a fade in when `fadeIn` is non-zero,
  // frozen at its end when `freeze` is non-zero. Result 0.
  int Start(int fadeIn, int freeze, int unused) override;
  // Inputs: dt in ms. Moves the alpha by dt at the fade's speed while it
  // runs; at the end of the period the alpha is exactly the end value and
  // the report is due. 1 in the step in which the fade ends, else 0. Neither
  // the clock nor any child is updated.
  int Update(int elapsedMs) override;
  // The black rectangle (see DrawAlpha), then the report: in the second draw
  // after the end the listener's OnClick gets this fade, and Draw returns 1.
  // No child is drawn.
  int Draw() override;

  // Runs the fade from start to fin alpha (fade in) or from fin to start
  // over |period| ms; a negative period swaps the ends once more. A period
  // of 0 ends at once: the end alpha stands and the report is due.
  void StartFade(int period, bool fadeIn, bool freeze);
  // The alpha Draw fills with (0 to 255), or -1 when it draws nothing.
  int DrawAlpha() const;
  bool IsRunning() const { return !ramp.timer.IsFinished(); }

  int32_t startAlpha = 255;
  int32_t finAlpha = 0;
  bool freeze = false;
  cRampTimer ramp;  // value: the current alpha; start and end: the run's ends
  // Draws since the end, while a report is due; -1 when none is.
  int32_t notifyCounter = -1;
};

}  // namespace Core
