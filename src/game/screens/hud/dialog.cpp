/*
 * Runs the yes/no dialogs and warnings, from fading the background in to reporting the chosen
 * button. StartOpening dims the dialog's area; a click or a key on a closing button leads to
 * Close, which starts both fades and stores the button. Update hands that button to the listener
 * only when the dim fade ends, and the listener then destroys the dialog. UIWarning reuses the
 * fades and the closing with a single button of its own.
 */
#include "game/screens/hud/dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/text.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/screens/hud/hud_common.h"

namespace Menu {

using hud::kEnter;
using hud::kEscape;
using hud::Named;

namespace {

// Both the children LoadDialog loads and the names OnClick closes on; the two uses have to stay
// the same list.
constexpr const char* kClosers[] = {"DialogYes", "DialogNo", "DialogCancel"};

void RegisterWithEditor(UIWnd* dialog) {
  if (Core::cWndManager* editor = Core::cWndManager::GetInstance())
    editor->RegisterWindow(dialog, dialog->iniFile.c_str(), 1, 0);
}

int Alpha(float value) {
  return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

void DialogFade::Run(int ms, float from, float to) {
  start = value = from;
  end = to;
  // ms must be above 0, as it divides here.
  step = (to - from) / static_cast<float>(ms);
  timer.StartPeriod(ms);
}

bool DialogFade::Step(int dt) {
  if (!timer.IsFinished()) value += static_cast<float>(dt) * step;
  if (!timer.Update(dt)) return false;
  // Set outright, as the summed steps can miss the end.
  value = end;
  return true;
}

UIDialog* UIDialog::CreateYesNo(const char* question) {
  auto* dialog = new UIDialog;
  dialog->LoadDialog(kDialogFile, "Main", question);
  RegisterWithEditor(dialog);
  return dialog;
}

void UIDialog::LoadDialog(const char* iniFile, const char* sectionName, const char* extra) {
  UIWnd::Load(iniFile, sectionName);
  if (extra && *extra) LoadChildWindow(this, iniFile, extra, 1);
  for (const char* name : kClosers) LoadChildWindow(this, iniFile, name, 1);
  LoadChildWindow(this, iniFile, "Back", 1);
  StartOpening();
}

void UIDialog::StartOpening() {
  dimFade.Run(kFadeMs, 0.0f, kDim);
}

void UIDialog::Close(UIWnd* button) {
  contentFade.Run(kFadeMs, 255.0f, 0.0f);
  dimFade.Run(kFadeMs, kDim, 0.0f);
  state = kClosing;
  pendingButton = button;
}

int UIDialog::OnKeyDown(uint32_t key, int64_t lParam) {
  UIWnd* pick = nullptr;
  if (key == kEnter) {
    pick = FindChild("DialogYes");
  } else if (key == kEscape) {
    pick = FindChild("DialogNo");
    // Escape falls back on cancel when there is no shown DialogNo.
    if (!pick || pick->IsHidden()) pick = FindChild("DialogCancel");
  }
  if (PressShown(pick)) return 0;
  return UIWnd::OnKeyDown(key, lParam);
}

bool UIDialog::PressShown(UIWnd* child) {
  if (!child || child->IsHidden()) return false;
  child->SetState(kWndStatePress);
  // Virtual, so in a UIWarning this reaches its own OnClick.
  OnClick(child);
  return true;
}

int UIDialog::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildUnderMouse(this, lParam);
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UIDialog::OnClick(UIWnd* sender) {
  for (const char* name : kClosers) {
    if (Named(sender, name)) {
      Close(sender);
      return 0;
    }
  }
  return UIWnd::OnClick(sender);
}

int UIDialog::Update(int dt) {
  if (dimFade.Step(dt)) {
    if (state == kOpening) {
      state = kOpen;
    } else if (state == kClosing && listener) {
      // The listener destroys the dialog: nothing of it is touched after.
      listener->OnClick(pendingButton);
      return 1;
    }
  }
  if (state == kClosing) {
    contentFade.Step(dt);
    const uint32_t alpha = static_cast<uint32_t>(Alpha(contentFade.value));
    // Only the alpha changes: 128 gives 0x80FFFFFF. The dim has its own alpha in Draw.
    for (int i = 0; i < GetChildCount(); ++i) PeekChild(i)->SetColor(alpha << 24 | 0x00FFFFFFu);
  }
  return UIWnd::Update(dt);
}

int UIDialog::Draw() {
  // Black with the dim's alpha, drawn first so that it lies behind the children.
  grFillRect(x, y, x + xs, y + ys, static_cast<uint32_t>(Alpha(dimFade.value)) << 24);
  return UIWnd::Draw();
}

UIWarning* UIWarning::Create(const char* message) {
  auto* warning = new UIWarning;
  // The base Load and not LoadDialog, which would add the yes, no and cancel buttons.
  warning->UIWnd::Load(kDialogFile, "Main");
  if (message && *message) LoadChildWindow(warning, kDialogFile, message, 1);
  LoadChildWindow(warning, kDialogFile, "WarningOk", 1);
  LoadChildWindow(warning, kDialogFile, "Back", 1);
  warning->StartOpening();
  RegisterWithEditor(warning);
  return warning;
}

int UIWarning::OnKeyDown(uint32_t key, int64_t lParam) {
  if (key == kEnter || key == kEscape) PressShown(FindChild("WarningOk"));
  return UIWnd::OnKeyDown(key, lParam);
}

int UIWarning::OnClick(UIWnd* sender) {
  // WarningOk is not in kClosers, so it is closed on here; other clicks skip UIDialog's test.
  if (Named(sender, "WarningOk")) {
    Close(sender);
    return 0;
  }
  return UIWnd::OnClick(sender);
}

}  // namespace Menu
