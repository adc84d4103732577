#pragma once
// The menus' modal dialog: it dims what lies under it over 400 ms, shows a
// frame with a text and its buttons, and when a closing button is pressed
// fades out over 400 ms and only then tells its listener (its opener) which
// button closed it. The opener is not its parent: it holds the dialog,
// routes input, updates and draws to it, and destroys it when told (through
// the framework's deferred deletion, since the report comes from inside the
// dialog's own update). Two stock dialogs come from data/menu/dialog.ini: a
// yes/no question and a warning with one OK button. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"

namespace Menu {

inline constexpr char kDialogFile[] = "data/menu/dialog.ini";

// A float that runs from start to end over a timer's period.
struct DialogFade {
  cPeriodTimer timer;
  float value = 0.0f, start = 0.0f, end = 0.0f, step = 0.0f;
  void Run(int ms, float from, float to);
  // True when the period completed in this step.
  bool Step(int dt);
};

class UIDialog : public UIWnd {
 public:
  static constexpr int kOpening = 0, kOpen = 1, kClosing = 2;
  static constexpr int kFadeMs = 400;
  static constexpr float kDim = 150.0f;

  // The question of the section, "DialogYes", "DialogNo", "DialogCancel" and
  // "Back" of data/menu/dialog.ini; opening.
  static UIDialog* CreateYesNo(const char* question);
  // The base keys of (file, section), the extra child when named, the three
  // closing buttons and "Back", each moved by the dialog's place; opening.
  void LoadDialog(const char* iniFile, const char* section, const char* extra);
  void StartOpening();
  // Fades out, then reports `button` (a second call restarts the fades and
  // replaces the button).
  void Close(UIWnd* button);

  // Enter presses "DialogYes", Escape "DialogNo" (else "DialogCancel").
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // A closing button closes; any other click goes to the listener.
  int OnClick(UIWnd* sender) override;
  // 1 on the step that reports the closing button; nothing of the dialog is
  // touched after the report.
  int Update(int dt) override;
  // The dimming over the dialog's rectangle, then the children.
  int Draw() override;

  int32_t state = kOpening;
  UIWnd* pendingButton = nullptr;
  DialogFade contentFade;
  DialogFade dimFade;

 protected:
  // The child, when it is there and shown, pressed and clicked on the
  // dialog, as a key of the dialog presses its button; false otherwise.
  bool PressShown(UIWnd* child);
};

// A message with one "WarningOk" button.
class UIWarning : public UIDialog {
 public:
  static UIWarning* Create(const char* message);
  // Enter or Escape presses "WarningOk", and the key goes on to the base.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
};

}  // namespace Menu
