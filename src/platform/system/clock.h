#pragma once
#include <cstdint>

namespace platform {

// Milliseconds from a fixed point in the past; never goes backwards.
uint64_t MonotonicMs();

// Sleeps the calling thread for the given number of milliseconds.
void SleepMs(uint32_t ms);

}  // namespace platform
