#pragma once
// A lock for the few places where the audio thread meets other threads. The
// audio thread must not wait on a mutex that another thread may hold for long,
// nor call into the allocator; this lock is only ever held for bounded work
// (a copy, a mix pass) and costs no system call while free. A waiter spins a
// little, then yields its time slice so that a holder that was preempted can
// finish.
#include <atomic>
#include <thread>

namespace platform {

class SpinLock {
 public:
  void lock() noexcept {
    for (int spins = 0; locked_.exchange(true, std::memory_order_acquire);) {
      while (locked_.load(std::memory_order_relaxed)) {
        if (++spins > 64) std::this_thread::yield();
      }
    }
  }
  bool try_lock() noexcept { return !locked_.exchange(true, std::memory_order_acquire); }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
};

}  // namespace platform
