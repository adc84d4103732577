/*
 * Compares each joystick reading with the previous one in the app state and sends only the
 * differences to appWndProc, so a held button or direction does not repeat. Opening stores the
 * baseline; each successful poll replaces it after comparing.
 */
#include "engine/core/app/app_joystick.h"

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_state.h"
#include "platform/window/input_codes.h"

using namespace platform;

namespace {
constexpr uint32_t kButtonKeys[4] = {kKeyJoyButton1, kKeyJoyButton2, kKeyJoyButton3,
                                     kKeyJoyButton4};
}  // namespace

void appJoystickAxisToKeys(int32_t previousOffset, int32_t currentOffset, uint32_t negativeKey,
                           uint32_t positiveKey) {
  const int32_t a = previousOffset >> 5;  // arithmetic shift: rounds towards minus infinity
  const int32_t b = currentOffset >> 5;
  // Release goes before press: from 64 to -10 (a = 2, b = -1) the positive key lifts, then the
  // negative one goes down.
  if (a > 0 && b <= 0) {
    appWndProc(kWmKeyUp, positiveKey, 0);
  } else if (a < 0 && b >= 0) {
    appWndProc(kWmKeyUp, negativeKey, 0);
  }
  if (a >= 0 && b < 0) {
    appWndProc(kWmKeyDown, negativeKey, 15);
  } else if (a <= 0 && b > 0) {
    appWndProc(kWmKeyDown, positiveKey, 15);
  }
}

bool appJoystickOpen() {
  JoystickState& js = gApp().joystick;
  const int id = js.device.Open();
  js.id = static_cast<int8_t>(id);
  if (id < 0) return false;
  JoystickReading reading;
  // With this baseline, a button already held at opening sends no key-down on the first poll.
  if (js.device.Read(reading)) {
    js.lastX = reading.x;
    js.lastY = reading.y;
    js.lastZ = reading.z;
    js.lastButtons = reading.buttons;
  }
  return true;
}

void appJoystickPoll() {
  JoystickState& js = gApp().joystick;
  if (js.id < 0) return;
  JoystickReading now;
  if (!js.device.Read(now)) return;
  for (int b = 0; b < 4; ++b) {
    const uint32_t bit = 1u << b;
    if ((now.buttons & bit) != (js.lastButtons & bit)) {
      appWndProc((now.buttons & bit) ? kWmKeyDown : kWmKeyUp, kButtonKeys[b], 15);
    }
  }
  const uint32_t half = (js.xMax - js.xMin) >> 1;
  // Below half the unsigned subtraction wraps and the cast makes it negative: 100 with half 128
  // gives -28.
  auto offset = [half](uint32_t v) { return static_cast<int32_t>(v - half); };
  appJoystickAxisToKeys(offset(js.lastX), offset(now.x), kKeyJoyLeft, kKeyJoyRight);
  appJoystickAxisToKeys(offset(js.lastY), offset(now.y), kKeyJoyUp, kKeyJoyDown);
  js.lastX = now.x;
  js.lastY = now.y;
  js.lastZ = now.z;
  js.lastButtons = now.buttons;
}
