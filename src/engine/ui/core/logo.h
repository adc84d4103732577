#pragma once
// The logo screen: shows the start-up logos of data/logo/logo.ini one after
// another and then hands over to the game's application loading screen.
//
// Every section of the file, in file order and counting from 0 ("Main" too),
// is one logo: a window built like any layout child (its "type" and the
// other child keys), "show_time" (milliseconds from the moment the screen
// opens until it may fade out; 0 or missing: 7000) and "sound" (played when
// the logo opens, stopped when it goes). "Main" also holds the screen's own
// base keys. Logo n fades in, stays until its show time has passed, fades out
// and opens logo n + 1; any key (mouse buttons included) opens logo n + 1 at
// once. A logo without a section, or whose type makes no window, ends the
// sequence at its first update.
//
// The engine does not know the game's screens: the game installs the hand-
// over at start-up (SetShowApplicationLoadingHook); until it does, the end of
// the sequence writes a log line and the last logo screen stays.
//
// Main thread only.
#include <cstdint>

#include "engine/core/sound/sound.h"
#include "engine/ui/core/menu_with_fade.h"

// The game's ShowApplicationLoading, which replaces the current screen.
using ShowApplicationLoadingHook = void (*)();
// Null takes the hook away again. Returns the previous one.
ShowApplicationLoadingHook SetShowApplicationLoadingHook(ShowApplicationLoadingHook hook);

class UILogo : public Core::UIMenuWithFade {
 public:
  static constexpr const char* kLogoFile = "data/logo/logo.ini";
  static constexpr int kDefaultShowTime = 7000;

  // A logo screen of logo n, loaded: its base keys and fade from "Main",
  // then the logo window (offset by the screen's position) and its sound.
  static UILogo* Create(int n);

  // Stops and releases the logo's sound.
  ~UILogo() override;

  // Any key opens the next logo at once, without a fade-out. Result 1.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Inputs: dt in ms. The clock and the children (the logo and the fade)
  // advance; without a logo window the sequence ends (1); once the fade-in
  // was reported and the clock has passed the show time, the fade-out starts
  // (1). Else 0.
  int Update(int elapsedMs) override;
  // The children; always 0.
  int Draw() override;
  // Opens the next logo.
  void OnFadeOutDone() override;

  int32_t logoIndex = 0;
  int32_t showTime = 0;
  SoundHandle sound;
};
