#pragma once
// The colour text (keyword "colorText"): a text laid out in word-wrapped
// lines inside the window, in a colour from its section, that can fade in
// after a delay. Keys besides the static text's ("xFont", "yFont",
// "spacing"):
//   "r", "g", "b"          the colour; all three 0 (or missing) gives white
//   "a"                    its alpha; 0 gives 255
//   "beforeAppearPeriod"   milliseconds before the text fades in over
//                          300 ms; 0 shows it at once
//   "isMul"                read and kept, used by nothing
// The window's sprite is never drawn.
//
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/ui/widgets/text_static.h"

namespace Core {

class UIColorText : public UITextStatic {
 public:
  static constexpr int kWaiting = 0, kFadingIn = 1, kShown = 2;
  static constexpr int kFadeInPeriod = 300;

  void Load(const char* iniFile, const char* section) override;
  // The delay becomes `delay`, then as Reset. Result 0.
  int Start(int delay, int unused1, int unused2) override;
  // Waits for the delay (when there is one) and fades in again; shows the
  // window.
  void Reset() override;
  // Inputs: dt in ms. The end of the delay starts the fade-in, the end of
  // the fade-in shows the text; then the clock and the children.
  int Update(int elapsedMs) override;
  // Nothing while hidden or waiting. The lines (wrapped to the width, at
  // "<>" too) aligned in the window at a line height of the font's times
  // "spacing", then the children from first to last. Result 0.
  int Draw() override;
  // In DrawnColour, on the font's page of the state and select value.
  void DrawTextLine(const std::u16string& line, int lineX, int lineY) override;

  // The window colour with its alpha scaled by the fade-in (truncated).
  uint32_t DrawnColour() const;

  uint8_t isMul = 0;
  int32_t appearDelay = 0;
  cPeriodTimer timer;
  int32_t phase = kShown;
};

}  // namespace Core
