#pragma once
// The hint (keyword "hint"): a tooltip the game's screens show with a text
// and hide again. After Show it waits (present but fully transparent), fades
// in, stays, and after Hide fades out. Keys besides the static text's:
//   "period"   milliseconds of the fade in and of the fade out
//   "timeout"  milliseconds between Show and the start of the fade in
// Whatever its section is called, a loaded hint is named "Hint".
//
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/ui/widgets/text_static.h"

namespace Core {

class UIHint : public UITextStatic {
 public:
  static constexpr int kAppearing = 0, kFadingOut = 1, kShown = 2, kHidden = 3;

  void Load(const char* iniFile, const char* section) override;
  // Inputs: dt in ms. Advances the wait and the fades and sets the alpha of
  // the window's colour from them; then the clock and the children.
  int Update(int elapsedMs) override;
  // Nothing while hidden; else as the static text. Result 0.
  int Draw() override;

  // Only a hidden hint shows: the text, then the wait.
  void Show(const char16_t* text);
  // A shown hint fades out over the fade period; one still waiting or fading
  // in jumps to full alpha and fades out over what is left of the fade in
  // (the whole period while waiting). Nothing while fading out or hidden.
  void Hide();

  int32_t hintState = kHidden;
  cPeriodTimer fadeTimer;
  int32_t fadePeriod = 0;
  cPeriodTimer delayTimer;
};

}  // namespace Core
