/*
 * Keeps two flags in file-local variables and hands the shell an object that flips them.
 */
#include "engine/ui/ui_modes.h"

#include "engine/core/app/shell_services.h"

namespace {

bool gBoundsMode = false;
bool gEditMode = false;

class UiForShell : public IShellUi {
 public:
  void ToggleBoundsDisplay() override { gBoundsMode = !gBoundsMode; }
  // Flips each flag by itself: with bounds already on and edit off, edit goes on and bounds off.
  void ToggleEditMode() override {
    gEditMode = !gEditMode;
    gBoundsMode = !gBoundsMode;
  }
};

UiForShell gUiForShell;

}  // namespace

bool UIIsBoundsMode() {
  return gBoundsMode;
}

void UISetBoundsMode(bool on) {
  gBoundsMode = on;
}

bool UIIsEditMode() {
  return gEditMode;
}

void UISetEditMode(bool on) {
  gEditMode = on;
}

void UILinkApplicationShell() {
  SetShellUi(&gUiForShell);
}
