/*
 * Drives one fade child through two runs and tells them apart by fadeState. Load starts the first
 * run, and its end arrives in OnClick as a click from the child. StartFadeOut begins the second,
 * and the state it sets makes the next such click mean that the screen may go.
 */
#include "engine/ui/core/menu_with_fade.h"

#include "engine/core/base/text.h"
#include "engine/ui/core/fade.h"

namespace Core {

namespace {

constexpr const char* kFadeName = "Fade";
constexpr int kLogicalWidth = 1024, kLogicalHeight = 768;

}  // namespace

void UIMenuWithFade::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  auto* fade = new UIFade;
  fade->x = 0;
  fade->y = 0;
  fade->xs = kLogicalWidth;
  fade->ys = kLogicalHeight;
  fade->startAlpha = 255;
  fade->finAlpha = 0;
  fade->StartFade(kFadePeriod, true, true);
  fade->SetName(kFadeName);
  AddChild(fade);
}

int UIMenuWithFade::OnClick(UIWnd* sender) {
  if (sender && CompareNoCase(sender->GetName().c_str(), kFadeName) == 0) {
    if (fadeState == kFadingIn) {
      OnFadeInDone();
    } else if (fadeState == kFadingOut) {
      OnFadeOutDone();
      // Returns without touching the screen again, because an override such as UILogo's has
      // replaced the current screen by now.
      return 1;
    }
  }
  return UIWnd::OnClick(sender);
}

void UIMenuWithFade::OnFadeInDone() {
  fadeState = kShown;
}

void UIMenuWithFade::OnFadeOutDone() {}

void UIMenuWithFade::StartFadeOut() {
  if (UIWnd* fade = FindChild(kFadeName)) fade->Start(0, 1, 0);
  fadeState = kFadingOut;
}

}  // namespace Core
