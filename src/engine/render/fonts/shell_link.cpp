/*
 * Connects graphics and application shell through two one-way links, both set up by
 * grLinkApplicationShell. Graphics receives a table of plain functions that forward to the
 * application's state, input and settings. The shell receives a pointer to an interface object
 * whose methods forward to the gr functions and the debug text.
 */
#include "engine/render/fonts/shell_link.h"

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/app/shell_services.h"
#include "engine/core/settings/settings.h"
#include "engine/render/fonts/debug_text.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"

namespace {

// Holds no state, so one shared object serves all calls.
class RenderForShell : public IShellGraphics {
 public:
  void WindowToScreen(int x, int y, bool clamp, int& outX, int& outY) override {
    ScreenPoint in{x, y};
    ScreenPoint out{};
    grWindowToScreen(out, in, clamp);
    outX = out.x;
    outY = out.y;
  }
  void GetVideoMode(int& width, int& height, bool& fullScreen) override {
    // Locals bridge the differing parameter types. Their zeros are what the shell sees if nothing
    // is written.
    int32_t w = 0, h = 0, depth = 0;
    bool full = false;
    grGetVideoMode(&w, &h, &depth, &full);
    width = w;
    height = h;
    fullScreen = full;
  }
  void EndFrameNoBorders() override {
    // The shell may ask for a frame end while graphics is not running, so this does nothing then.
    if (grIsInited()) grEndFrame(nullptr, nullptr);
  }
  void DBGOut() override { grDBGOut(); }
  void ReleaseDeviceResources() override { grReleaseDeviceResources(); }
  void RestoreDeviceResources() override { grRestoreDeviceResources(); }
  bool IsInited() override { return grIsInited(); }
  void DrawDebugTextBoxed(const char16_t* text, int x, int y, const uint8_t* colour, int hAlign,
                          int vAlign) override {
    DrawDebugTextBoxedW(text, x, y, colour, hAlign, vAlign);
  }
};

// The shell keeps working through this object's address, so it has static lifetime.
RenderForShell gRenderForShell;

platform::DeviceWindow ApplicationWindow() {
  // The window object may not exist yet; the hook then reports a null handle.
  return gApp().window ? gApp().window->Handle() : nullptr;
}

bool IsActive() {
  return appIsActive() != 0;
}

void SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  appSendMessage(message, wParam, lParam);
}

int SettingInt(const char* key, int defaultValue) {
  return GetSettingInt("main", key, nullptr, defaultValue);
}

}  // namespace

void grLinkApplicationShell() {
  GraphicsShellHooks hooks;
  hooks.applicationWindow = ApplicationWindow;
  hooks.isActive = IsActive;
  hooks.drawOverlay = appDrawOverlay;
  hooks.sendMessage = SendMessage;
  hooks.getSettingInt = SettingInt;
  grSetShellHooks(hooks);
  SetShellGraphics(&gRenderForShell);
}
