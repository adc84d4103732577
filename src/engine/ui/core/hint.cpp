/*
 * Runs a tooltip through appearing, shown, fading out and hidden. Show and Hide set the state and
 * the timers; Update advances them and writes the matching alpha into the window's colour.
 */
#include "engine/ui/core/hint.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"

namespace Core {

namespace {

// The alpha of a fade's progress, 0 to 255.
uint32_t AlphaOfOpacity(float opacity) {
  // Clamped first, so the result fits the top byte it is shifted into; 0.2 gives 51.
  return static_cast<uint32_t>(RoundToInt(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void UIHint::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  fadePeriod = GetIniInt(F, S, "period", 0);
  fadeTimer.SetPeriod(fadePeriod);
  delayTimer.SetPeriod(GetIniInt(F, S, "timeout", 0));
  SetName("Hint");
}

void UIHint::Show(const char16_t* text) {
  if (hintState != kHidden) return;
  SetText(text);
  delayTimer.Restart();
  hintState = kAppearing;
}

void UIHint::Hide() {
  if (hintState == kShown) {
    fadeTimer.StartPeriod(fadePeriod);
    hintState = kFadingOut;
  } else if (hintState == kAppearing) {
    delayTimer.Stop();
    // With a period of 300 and 100 ms of the fade in done, the fade out lasts 200 ms.
    fadeTimer.StartPeriod(fadePeriod - fadeTimer.current);
    hintState = kFadingOut;
  }
}

int UIHint::Update(int elapsedMs) {
  if (hintState == kAppearing) {
    // The step that ends the wait just starts the fade; the fade first advances in the next step.
    if (delayTimer.Update(elapsedMs)) {
      fadeTimer.StartPeriod(fadePeriod);
    } else if (fadeTimer.Update(elapsedMs)) {
      hintState = kShown;
      // Full alpha is written here because the code below leaves a shown hint's colour alone.
      colour = colour | 0xFF000000u;
    }
  } else if (hintState == kFadingOut && fadeTimer.Update(elapsedMs)) {
    hintState = kHidden;
  }
  // A period of 0 reads as progress 0: transparent while appearing, opaque
  // while fading out.
  if (hintState == kAppearing) {
    colour = (colour & 0x00FFFFFFu) | AlphaOfOpacity(fadeTimer.GetProgress()) << 24;
  } else if (hintState == kFadingOut) {
    colour = (colour & 0x00FFFFFFu) | AlphaOfOpacity(1.0f - fadeTimer.GetProgress()) << 24;
  }
  return UIWnd::Update(elapsedMs);
}

int UIHint::Draw() {
  if (hintState == kHidden) return 0;
  UITextStatic::Draw();
  return 0;
}

}  // namespace Core
