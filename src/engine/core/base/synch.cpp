/*
 * Maps a millisecond limit onto a recursive timed mutex: negative blocks until the lock is held, 0
 * tries once, positive waits that long.
 */
#include "engine/core/base/synch.h"

#include <chrono>

WaitResult gSynchMutex::Wait(int milliseconds) {
  if (milliseconds < 0) {
    mutex_.lock();
    return WaitResult::Signalled;
  }
  if (milliseconds == 0) return mutex_.try_lock() ? WaitResult::Signalled : WaitResult::TimedOut;
  return mutex_.try_lock_for(std::chrono::milliseconds(milliseconds)) ? WaitResult::Signalled
                                                                      : WaitResult::TimedOut;
}
