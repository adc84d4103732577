#pragma once
// The application shell's state: one engine-wide record.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/instance_lock.h"
#include "platform/window/joystick.h"
#include "platform/window/window.h"

using AppMessageCallback = void (*)(uint32_t message, uint64_t wParam, int64_t lParam);
using AppFrameCallback = int (*)();

struct JoystickState {
  int8_t id = -1;  // -1: no joystick, the loop never polls
  platform::Joystick device;
  uint32_t lastX = 0, lastY = 0, lastZ = 0;
  uint32_t lastButtons = 0;
  uint32_t xMin = platform::Joystick::kAxisMin;
  uint32_t xMax = platform::Joystick::kAxisMax;
};

struct AppState {
  std::u16string instanceId;  // also the window class name
  std::u16string title;       // game.ini [main] name; empty: no window, no loop
  std::unique_ptr<platform::Window> window;
  int32_t x = 0, y = 0, xs = 0, ys = 0;
  int32_t fullScreen = 0;
  int32_t logEnabled = 0;
  int32_t alwaysActive = 0;
  int32_t active = 1;
  bool systemCursorShown = true;
  bool pointerInClient = true;
  bool clientCursorShown = false;  // the show state used while over the client area
  std::string cursorFile;
  int32_t bigIcon = 0, smallIcon = 0;
  AppMessageCallback messageCallback = nullptr;
  bool loopStarted = false;
  int32_t simulateMultitouch = 0;  // 0 off, 1 mouse, 2 digit keys
  platform::InstanceLock instanceLock;
  JoystickState joystick;
  uint8_t engineOption = 1;
  bool versionChecked = false;
  bool quitPosted = false;  // the window was destroyed: the loop ends
  // How often the loop has waited for a message while inactive.
  uint64_t inactiveWaits = 0;
  int32_t cursorCounter = 0;  // the system cursor shows while this is not negative
};

AppState& gApp();
int appIsActive();
int appIsFullScreen();
// Back to the state at program start (tests).
void ResetAppState();
