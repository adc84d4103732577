#include "platform/window/event_clock.h"

namespace platform {

uint64_t EventClock::Local(uint32_t serverMs, uint64_t nowMs) {
  if (tied_) {
    // The server's clock wraps: the signed difference reads across it.
    const int64_t since = static_cast<int32_t>(serverMs - server_);
    const int64_t local = static_cast<int64_t>(local_) + since;
    const int64_t now = static_cast<int64_t>(nowMs);
    if (local <= now && now - local <= static_cast<int64_t>(kLongestLateMs))
      return static_cast<uint64_t>(local);
  }
  // The first event, one read sooner after its time than any before (a
  // truer tie), or a clock that jumped.
  tied_ = true;
  server_ = serverMs;
  local_ = nowMs;
  return nowMs;
}

}  // namespace platform
