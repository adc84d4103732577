#pragma once
// The base of screens that fade in from black when they open and out to
// black before they go: at load the screen makes a fade child named "Fade"
// over the whole logical screen, black clearing over 500 ms, and turns the
// fade's two end reports into OnFadeInDone and OnFadeOutDone. Screens start
// the way out with StartFadeOut and open their next screen in OnFadeOutDone.
//
// The fade is the first child, so it is drawn over every other child and
// updated after them. It takes no input, and the screen does not block any:
// a subclass that ignores input while fading tests fadeState itself.
//
// Main thread only.
#include <cstdint>

#include "engine/ui/ui_wnd.h"

namespace Core {

class UIMenuWithFade : public UIWnd {
 public:
  static constexpr int kFadingIn = 0, kShown = 1, kFadingOut = 2;
  // Milliseconds of either fade.
  static constexpr int kFadePeriod = 500;

  // The base keys, then the fade child (added last, so it is the first child
  // only when the screen had none before).
  void Load(const char* iniFile, const char* section) override;
  // A click of the child named "Fade" (in any letter case): while fading in,
  // OnFadeInDone, then passed on to the listener; while fading out,
  // OnFadeOutDone and 1, nothing passed on. Every other click is passed on.
  int OnClick(UIWnd* sender) override;

  // The fade-in ended: shown.
  virtual void OnFadeInDone();
  // The fade-out ended; nothing in the base.
  virtual void OnFadeOutDone();

  // Darkens to black over the same 500 ms and keeps the screen black, when
  // the fade child is there; fading out in any case.
  void StartFadeOut();

  int32_t fadeState = kFadingIn;
};

}  // namespace Core
