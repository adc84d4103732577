/*
 * Routes the shell's calls to whichever graphics, sound and UI objects are registered, falling
 * back to built-in neutral ones. The setters store bare pointers and take no ownership, so an
 * implementation has to be unregistered with null before it is destroyed.
 */
#include "engine/core/app/shell_services.h"

namespace {

IShellGraphics gNullGraphics;
IShellSound gNullSound;
IShellUi gNullUi;
// These are never null, because the setters swap null for the neutral object; the accessors can
// dereference them unchecked.
IShellGraphics* gGraphics = &gNullGraphics;
IShellSound* gSound = &gNullSound;
IShellUi* gUi = &gNullUi;

constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;

}  // namespace

void IShellGraphics::WindowToScreen(int x, int y, bool clamp, int& outX, int& outY) {
  outX = x;
  outY = y;
  // Clamping turns x = 1024 into 1023 and x = -5 into 0.
  if (clamp) {
    outX = outX < 0 ? 0 : outX > kLogicalWidth - 1 ? kLogicalWidth - 1 : outX;
    outY = outY < 0 ? 0 : outY > kLogicalHeight - 1 ? kLogicalHeight - 1 : outY;
  }
}

void IShellGraphics::GetVideoMode(int& width, int& height, bool& fullScreen) {
  width = kLogicalWidth;
  height = kLogicalHeight;
  fullScreen = false;
}

IShellGraphics& ShellGraphics() {
  return *gGraphics;
}
IShellSound& ShellSound() {
  return *gSound;
}
IShellUi& ShellUi() {
  return *gUi;
}
void SetShellGraphics(IShellGraphics* graphics) {
  gGraphics = graphics ? graphics : &gNullGraphics;
}
void SetShellSound(IShellSound* sound) {
  gSound = sound ? sound : &gNullSound;
}
void SetShellUi(IShellUi* ui) {
  gUi = ui ? ui : &gNullUi;
}
