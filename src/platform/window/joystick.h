#pragma once
// The first usable joystick, read the way the engine polls it: a position of
// three axes in 0..65535 and a mask of buttons.
#include <cstdint>

namespace platform {

struct JoystickReading {
  uint32_t x = 0, y = 0, z = 0;
  uint32_t buttons = 0;  // bit n = button n + 1
};

class Joystick {
 public:
  Joystick() = default;
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;
  ~Joystick() { Close(); }

  // Opens device 0, else device 1. Returns the index opened, or -1 when no
  // joystick answers. Video must be started.
  int Open();
  void Close();
  bool IsOpen() const { return device_ != nullptr; }
  bool Read(JoystickReading& reading) const;
  // The range of the x axis.
  static constexpr uint32_t kAxisMin = 0;
  static constexpr uint32_t kAxisMax = 65535;

 private:
  void* device_ = nullptr;  // SDL_Joystick*
};

}  // namespace platform
