/*
 * Checks that a 5 ms sleep moves the monotonic millisecond clock on by at least 5.
 */
#include "platform/system/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, MonotonicAndSleepAdvancesIt) {
  const uint64_t before = platform::MonotonicMs();
  platform::SleepMs(5);
  const uint64_t after = platform::MonotonicMs();
  EXPECT_GE(after - before, 5u);
}

}  // namespace
