/*
 * Shows achievement texts as pads that rise from the bottom edge, one at a time. PopUpAchievement
 * reaches the panel through the HUD, and AddPad appends a loaded pad to the queue. The panel
 * forwards clicks, steps and drawing to the front pad alone, and that pad drives itself with its
 * padState and timer. When the pad's Update returns 1, the panel takes it off the queue and
 * destroys it, which brings the next one to the front.
 */
#include "game/screens/hud/achievement_interface.h"

#include "engine/render/fonts/font_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_root.h"
#include "game/levels/model/game_model.h"
#include "game/rules/game_sounds.h"
#include "game/screens/hud/hud_root.h"
#include "platform/window/input_codes.h"

namespace Interface {

// --- a pad ---

void UIAchPad::Load(const char* iniFile, const char* sectionName) {
  UIWnd::LoadFromIni(iniFile, sectionName, false);
  LoadChildWindow(this, iniFile, "Message", 1);
  LoadChildWindow(this, iniFile, "Pad", 1);
  activeChild = -1;
}

void UIAchPad::PlaceAt(float shown) {
  // The top runs from 768 (just out of sight) up by the pad's height plus the margin: with ys 89,
  // shown 1 gives 768 - 100 = 668, so the bottom stands at 757.
  MoveTo(x, kScreenBottom - static_cast<int>(static_cast<float>(ys + kMargin) * shown));
}

void UIAchPad::Rise() {
  padState = kRising;
  timer.StartPeriod(kRiseMs);
  PlaceAt(0.0f);
}

int UIAchPad::OnKeyDown(uint32_t key, int64_t lParam) {
  if (key != platform::kKeyMouseLeft && key != platform::kKeyMouseRight)
    return UIWnd::OnKeyDown(key, lParam);
  // A pad already on its way down is not sent again (nor counted twice).
  if ((padState != kRising && padState != kStaying) ||
      !HitTest(platform::PointX(lParam), platform::PointY(lParam)))
    return 0;
  RecordHudAction(Game::kActionAchievementPad, platform::PointX(lParam), platform::PointY(lParam),
                  -1);
  SendGameEvent(GameEvent(kEventAchievementPadClicked));
  padState = kSinking;
  timer.StartPeriod(kSinkMs);
  UIWnd::OnKeyDown(key, lParam);
  return 1;
}

int UIAchPad::Update(int dt) {
  // One call makes at most one change of state, so a long dt cannot jump over a phase.
  const bool ended = timer.Update(dt);
  switch (padState) {
    case kRising:
      if (ended) {
        // Fully up: the last step of the rise would leave it short.
        PlaceAt(1.0f);
        timer.StartPeriod(kStayMs);
        padState = kStaying;
      } else {
        PlaceAt(timer.GetProgress());
      }
      break;
    case kStaying:
      if (ended) {
        padState = kSinking;
        timer.StartPeriod(kSinkMs);
      }
      break;
    case kSinking:
      if (ended) {
        PlaceAt(0.0f);
        padState = kDone;
      } else {
        PlaceAt(1.0f - timer.GetProgress());
      }
      break;
    default:
      break;
  }
  UIWnd::Update(dt);
  return padState == kDone ? 1 : 0;
}

// --- the panel ---

UIAchievementInterface::~UIAchievementInterface() {
  // The waiting pads are not children, so the panel has to destroy them itself.
  for (UIAchPad* pad : pads) UIDestroyWindow(pad);
  pads.clear();
}

void UIAchievementInterface::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  SetName("AchievementInterface");
}

void UIAchievementInterface::AddPad(const char16_t* text) {
  if (IsHidden()) return;
  auto* pad = new UIAchPad;
  // The pad is no child of the panel (the panel steps and draws only the
  // front one), but it answers to the panel as its children would, and its
  // texts write in the HUD's font.
  pad->listener = this;
  pad->font = RetainFont(font);
  pad->Load(kAchievementsInterfaceFile, "Achieve");
  if (UIWnd* message = pad->FindChild("Message"); message && text) message->SetText(text);
  pad->Rise();
  pads.push_back(pad);
  // A pad that has to wait stays silent here; Update plays its sound when it reaches the front.
  if (pads.size() == 1) PlayGameSound(kGetSound);
}

bool UIAchievementInterface::HitTest(int px, int py) {
  UIAchPad* pad = Front();
  return !IsHidden() && pad && pad->HitTest(px, py);
}

int UIAchievementInterface::OnKeyDown(uint32_t key, int64_t lParam) {
  if (UIAchPad* pad = Front(); pad && !IsHidden()) return pad->OnKeyDown(key, lParam);
  return UIWnd::OnKeyDown(key, lParam);
}

int UIAchievementInterface::Update(int dt) {
  if (IsHidden()) return 0;
  if (UIAchPad* pad = Front(); pad && pad->Update(dt)) {
    // The next pad has stood below the screen since AddPad with its timer unstepped, so its rise
    // begins in full with the next Update.
    pads.erase(pads.begin());
    UIDestroyWindow(pad);
    if (!pads.empty()) PlayGameSound(kGetSound);
  }
  return UIWnd::Update(dt);
}

int UIAchievementInterface::Draw() {
  if (IsHidden()) return 0;
  UIWnd::Draw();
  if (UIAchPad* pad = Front()) pad->Draw();
  return 0;
}

void PopUpAchievement(const char16_t* text) {
  UIInterface* hud = GetGameInterface();
  // The cast gives null for a panel of another type, and the text is then dropped.
  auto* panel = hud ? dynamic_cast<UIAchievementInterface*>(hud->achievementPanel) : nullptr;
  if (panel && !panel->IsHidden()) panel->AddPad(text);
}

}  // namespace Interface
