#pragma once
// When an input event happened, on the program's own clock, from the time
// the display server stamped on it. Frames far apart read the events late,
// all of a frame's at once: a double click is measured between its
// presses, not between the frames that read them.
//
// The server's clock (32-bit milliseconds, wrapping) is tied to the
// program's by the event read soonest after it happened: no event is read
// before its time, so the smallest gap between a server time and the local
// time it was read at is the truest tie. Main thread only.
#include <cstdint>

namespace platform {

class EventClock {
 public:
  // The local time of an event the server stamped `serverMs`, read at the
  // local time `nowMs`: never later than `nowMs`, nor older than it by more
  // than kLongestLateMs (a server clock that jumped is tied anew).
  uint64_t Local(uint32_t serverMs, uint64_t nowMs);

  static constexpr uint64_t kLongestLateMs = 10000;

 private:
  bool tied_ = false;
  uint32_t server_ = 0;
  uint64_t local_ = 0;
};

}  // namespace platform
