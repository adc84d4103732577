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
// The end is reported from Update, in the logic step after the one in which
// the fade ended: at the usual frame a step, the final alpha has been on
// screen once by then. Frames never move the report: screens open, load and
// leave on the same logic steps however often, or whether, they are drawn
// (a fade reported from its draws held a loading screen, and with it the
// level after it, for as many steps as frames were slow to come). A fade
// never takes input (state 0).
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
  // Inputs: dt in ms. State: a report due since an earlier step goes out
  // first, unless the fade is hidden (the listener's OnClick gets this fade,
  // which may replace the screen: 1, nothing else is done). Else the alpha moves by dt at the
  // fade's speed while it runs; at the end of the period it is exactly the
  // end value and the report is due from the next step. Out: 1 in the step
  // in which the fade ends or reports, else 0. Neither the clock nor any
  // child is updated.
  int Update(int elapsedMs) override;
  // The black rectangle (see DrawAlpha); changes nothing. No child is drawn.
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
  // Steps since the end, while a report is due; -1 when none is.
  int32_t notifyCounter = -1;
};

}  // namespace Core
