/*
 * Keeps at most one SDL joystick open and polls it on request, turning SDL's signed axes and
 * single button queries into the unsigned positions and bit mask of a JoystickReading.
 */
#include "platform/window/joystick.h"

#include <SDL.h>

namespace platform {

int Joystick::Open() {
  Close();
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < 2 && index < count; ++index) {
    if (SDL_Joystick* j = SDL_JoystickOpen(index)) {
      device_ = j;
      return index;
    }
  }
  return -1;
}

void Joystick::Close() {
  if (device_) SDL_JoystickClose(static_cast<SDL_Joystick*>(device_));
  device_ = nullptr;
}

bool Joystick::Read(JoystickReading& reading) const {
  if (!device_) return false;
  auto* j = static_cast<SDL_Joystick*>(device_);
  SDL_JoystickUpdate();
  // SDL's axes run from -32768 to 32767; the engine's from 0 to 65535.
  auto axis = [j](int n) -> uint32_t {
    // An axis the device lacks reads 32767, one below the 32768 that a resting axis (SDL's 0)
    // gives.
    if (n >= SDL_JoystickNumAxes(j)) return 32767;
    return static_cast<uint32_t>(SDL_JoystickGetAxis(j, n) + 32768);
  };
  reading.x = axis(0);
  reading.y = axis(1);
  reading.z = axis(2);
  reading.buttons = 0;
  const int buttons = SDL_JoystickNumButtons(j);
  // The mask has 32 bits, so later buttons are left out.
  for (int b = 0; b < buttons && b < 32; ++b) {
    if (SDL_JoystickGetButton(j, b)) reading.buttons |= 1u << b;
  }
  return true;
}

}  // namespace platform
