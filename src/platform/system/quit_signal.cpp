#include "platform/system/quit_signal.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

// Lock-free, so the handler may set it.
std::atomic<bool> gQuitPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnQuitSignal(int) {
  gQuitPending.store(true, std::memory_order_relaxed);
}

}  // namespace

void InstallQuitSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the loop sees the request at its
  // next look at the message stream.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  // A write past the file-size limit, or into a socket or pipe whose reader
  // is gone (the display's connection once the X server ended), fails with
  // an error its caller hears of, instead of ending the process unsaved.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGXFSZ, SIGPIPE}) sigaction(signal, &ignore, nullptr);
}

bool TakeQuitSignal() {
  return gQuitPending.exchange(false, std::memory_order_relaxed);
}

bool IsQuitSignalPending() {
  return gQuitPending.load(std::memory_order_relaxed);
}

}  // namespace platform
