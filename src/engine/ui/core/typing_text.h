#pragma once
// The typing text (keyword "typingText"): types its text one character after
// another and tells its listener, with one click whose sender is this window,
// a while after the last character. Keys besides the static text's:
//   "name"     the text (a "#" key of the localisation, as for every window)
//   "period"   milliseconds per typed character
//   "timeout"  milliseconds from the end of the typing to the report
// Typing begins with Reset; Start shows the whole text at once and cancels
// the report. No sound is played while typing.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "engine/ui/widgets/text_static.h"

namespace Core {

class UITypingText : public UITextStatic {
 public:
  // Characters the full text holds at most; a longer one is cut.
  static constexpr size_t kTextLength = 1023;

  // The window text is appended to the full text and the window shows
  // nothing yet; the periods of the two timers come from the file.
  void Load(const char* iniFile, const char* section) override;
  // Typing from the first character; shows the window.
  void Reset() override;
  // The whole text shows at once; typing and the report stop. Result 0.
  int Start(int unused1, int unused2, int unused3) override;
  // Inputs: dt in ms. Each typing period adds the next character to the
  // shown text; a period that finds no further character (or the character
  // already shown) starts the timeout, whose end reports to the listener
  // (then 1, with neither clock nor children updated). Else the clock and
  // the children, as UIWnd updates them.
  int Update(int elapsedMs) override;
  // Nothing while hidden; else the shown text as the static text draws.
  int Draw() override;

  std::u16string fullText;
  std::u16string shownText;
  int32_t position = 0;
  cPeriodTimer typingTimer;
  cPeriodTimer timeoutTimer;
};

}  // namespace Core
