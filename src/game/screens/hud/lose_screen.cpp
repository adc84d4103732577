/*
 * Shows the window of a lost level with a randomly drawn phrase that has the player's name filled
 * in. Show brings it up, and either button, or Enter in place of "StatisticsOK", ends in OnClick,
 * which hides it and passes the button to the listener. While hidden it ignores input, time and
 * drawing.
 */
#include "game/screens/hud/lose_screen.h"

#include <string>

#include "engine/core/files/localisation.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/rules/random.h"
#include "game/rules/text_helpers.h"

namespace Interface {

namespace {

constexpr const char* kLoseChildren[] = {"StatisticsOK", "StatisticsRestart", "text", "Frame"};
constexpr uint32_t kLoseKeyEnter = 13;

}  // namespace

void UILoseScreen::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  for (const char* name : kLoseChildren) LoadChildWindow(this, iniFile, name, 1);
  SetName("LoseScreen");
}

void UILoseScreen::Show(const char* player) {
  SetHidden(false);
  UIWnd::Reset();
  for (int i = 0; i < GetChildCount(); ++i) PeekChild(i)->Reset();
  UIWnd* text = FindChild("text");
  // Returns before the draw below, so a layout without this child takes nothing from the logged
  // stream.
  if (!text) return;
  // The phrase is part of the replay: the logged stream draws it.
  const int n = Random::getPeriod(0, 2);
  // The keys count from 1: a draw of 0 reads "#INTERFACE_LOSE_PHRASE1".
  const std::string key = "#INTERFACE_LOSE_PHRASE" + std::to_string(n + 1);
  const char* phrase = Translate(key.c_str(), "");
  text->SetTextUtf8(FillName(phrase, player).c_str());
}

int UILoseScreen::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  if (key == kLoseKeyEnter) {
    UIWnd* ok = FindChild("StatisticsOK");
    if (ok && !ok->IsHidden()) {
      // OnClick runs within this call and sets the button back to normal.
      ok->state = kWndStatePress;
      OnClick(ok);
      return 0;
    }
  }
  return UIWnd::OnKeyDown(key, lParam);
}

int UILoseScreen::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  return UIWnd::OnKeyUp(key, lParam);
}

int UILoseScreen::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (IsHidden()) return 0;
  SelectChildUnderMouse(this, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UILoseScreen::OnClick(UIWnd* sender) {
  const bool button =
      sender && (sender->GetName() == "StatisticsOK" || sender->GetName() == "StatisticsRestart");
  if (!button) return UIWnd::OnClick(sender);
  // Hiding, the button's state and closedBy all come before the listener's call, so the listener
  // finds the window already closed and can read which button did it.
  SetHidden(true);
  sender->SetState(kWndStateNormal);
  closedBy = sender;
  if (listener) listener->OnClick(sender);
  return 1;
}

int UILoseScreen::Update(int dt) {
  if (IsHidden()) return 0;
  return UIWnd::Update(dt);
}

int UILoseScreen::Draw() {
  if (IsHidden()) return 0;
  return UIWnd::Draw();
}

}  // namespace Interface
