#include "platform/system/quit_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {

// Lock-free, so the handler may set it.
std::atomic<bool> gQuitPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The pipe a request writes a byte into, for waits in poll() to wake on;
// -1 until the handlers stand.
int gWake[2] = {-1, -1};

void OnQuitSignal(int) {
  gQuitPending.store(true, std::memory_order_relaxed);
  if (gWake[1] >= 0) {
    const int saved = errno;
    const char byte = 1;
    // Full (requests not taken yet): it is readable all the same.
    [[maybe_unused]] const ssize_t written = write(gWake[1], &byte, 1);
    errno = saved;
  }
}

void EmptyWakePipe() {
  char bytes[64];
  while (gWake[0] >= 0 && read(gWake[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void InstallQuitSignalHandlers() {
  if (gWake[0] < 0 && pipe2(gWake, O_NONBLOCK | O_CLOEXEC) != 0) gWake[0] = gWake[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes in progress go on; the loop sees the request at its
  // next look at the message stream.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
  // A write past the file-size limit, or into a socket or pipe whose reader
  // is gone (the display's connection once the X server ended), fails with
  // an error its caller hears of, instead of ending the process unsaved.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGXFSZ, SIGPIPE}) sigaction(signal, &ignore, nullptr);
}

bool TakeQuitSignal() {
  // Emptied first: a request that comes meanwhile leaves both set.
  EmptyWakePipe();
  return gQuitPending.exchange(false, std::memory_order_relaxed);
}

int QuitSignalWakeFd() {
  return gWake[0];
}

bool IsQuitSignalPending() {
  return gQuitPending.load(std::memory_order_relaxed);
}

}  // namespace platform
