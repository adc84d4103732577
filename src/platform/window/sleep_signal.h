#pragma once
// The system's sleep and wake, as logind announces them on the system bus
// (its PrepareForSleep signal), made into the power messages of the engine's
// input format: kWmPowerBroadcast with kPowerSuspend before the system
// sleeps and kPowerResumeAutomatic after it woke.
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace platform {

inline constexpr uint64_t kPowerSuspend = 4;
inline constexpr uint64_t kPowerResumeAutomatic = 18;

class SleepSignal {
 public:
  SleepSignal() = default;
  SleepSignal(const SleepSignal&) = delete;
  SleepSignal& operator=(const SleepSignal&) = delete;
  ~SleepSignal() { Close(); }

  // Listens for logind's signal on the bus at `address` (empty: the system
  // bus). False when there is no such bus: then no power messages come.
  bool Open(const std::string& address = "");
  bool IsOpen() const { return connection_ != nullptr; }
  // Appends a message for each signal that arrived since the last call;
  // never blocks. A bus that went away is closed.
  void Poll(std::vector<WindowMessage>& out);
  // The bus connection's socket, readable when a signal may have come (for a
  // wait to wake on); -1 when closed.
  int Fd() const;
  void Close();

 private:
  void* connection_ = nullptr;  // DBusConnection*
};

}  // namespace platform
