/*
 * Ties one owned window to the button: SetPrompt replaces and destroys it, UpdateSelection shows
 * or hides it by state, and Draw puts it under the button.
 */
#include "engine/ui/widgets/button_prompt.h"

#include <utility>

#include "engine/ui/ui_ini.h"
#include "engine/ui/ui_root.h"

UIWndButtonPrompt::~UIWndButtonPrompt() {
  SetPrompt(nullptr);
}

void UIWndButtonPrompt::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  UIWndSprite::LoadFromIni(file, sectionName, reload);
  if (ReadIniText(iniFile.c_str(), section.c_str(), "prompt").empty()) SetPrompt(nullptr);
}

void UIWndButtonPrompt::UpdateSelection() {
  if (prompt) prompt->SetHidden(state != kWndStateActive && state != kWndStatePress);
}

int UIWndButtonPrompt::Draw() {
  if (IsHidden()) return 0;
  DrawPrompt();
  return UIWndSprite::Draw();
}

void UIWndButtonPrompt::SetPrompt(UIWnd* window) {
  // The member changes before the old window is destroyed, and passing the current window again
  // destroys nothing.
  if (UIWnd* old = std::exchange(prompt, window); old && old != window) UIDestroyWindow(old);
}

void UIWndButtonPrompt::DrawPrompt() {
  if (prompt) prompt->Draw();
}
