/*
 * Offers monotonic time and thread sleep in whole milliseconds.
 */
#include "platform/system/clock.h"

#include <errno.h>
#include <time.h>

namespace platform {

uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void SleepMs(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal interrupts nanosleep, which stores the unslept time in ts, so the loop continues with
  // that.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
