#include "platform/window/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system/crash_handler.h"
#include "platform/system/message_box.h"

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <dlfcn.h>
#define QV_WATCH_X11 1
#endif

namespace platform {
namespace {

std::atomic<int> gTrouble{static_cast<int>(DisplayTrouble::kNone)};
std::atomic<bool> gLost{false};
// The sockets of the watched connections to the server (SDL opens more than
// one), read by the fatal-signal divert too; -1 where none.
constexpr int kMaxConnections = 8;
std::atomic<int> gConnections[kMaxConnections] = {-1, -1, -1, -1, -1, -1, -1, -1};
std::atomic<LostDisplayEnd> gEnd{nullptr};
std::atomic<bool> gEnding{false};

void ForgetConnections() {
  for (auto& fd : gConnections) fd = -1;
}

void AddConnection(int fd) {
  for (auto& slot : gConnections)
    if (slot == fd) return;
  for (auto& slot : gConnections) {
    int none = -1;
    if (slot.compare_exchange_strong(none, fd)) return;
  }
}

// Whether the server has closed its end of a watched connection: a poll that
// waits for nothing (async-signal-safe). Data it sent before may still wait
// unread; the hang-up shows all the same.
bool AConnectionEnded() {
  for (const auto& slot : gConnections) {
    const int fd = slot.load();
    if (fd < 0) continue;
    pollfd look{fd, POLLIN | POLLRDHUP, 0};
    if (poll(&look, 1, 0) == 1 && (look.revents & (POLLHUP | POLLRDHUP | POLLERR))) return true;
  }
  return false;
}

void Note(DisplayTrouble trouble) {
  if (trouble == DisplayTrouble::kDisplayGone) gLost = true;
  int seen = gTrouble.load();
  while (seen < static_cast<int>(trouble) &&
         !gTrouble.compare_exchange_weak(seen, static_cast<int>(trouble))) {
  }
}

// The connection is gone, seen inside an Xlib call (from its handler), by
// the look at the sockets or at a fault. The program's end runs here, before anything
// returns into SDL or Xlib: SDL would go on with what the failed call left
// it, reading a dead connection.
void LoseDisplay() {
  Note(DisplayTrouble::kDisplayGone);
  NoteDisplayGone();
  const LostDisplayEnd end = gEnd.load();
  if (end && !gEnding.exchange(true)) end();
}

#ifdef QV_WATCH_X11

// The thread that runs the window: a fault there may be the display's loss.
std::atomic<long> gWindowThread{0};

long ThisThread() {
  return syscall(SYS_gettid);
}

// Whether the socket is connected to an X server: a local one (its socket
// under /tmp/.X11-unix, by path or abstract name) or one over TCP (ports
// 6000 and up, as forwarded by ssh).
bool IsX11Socket(int fd) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
  if (peer.ss_family == AF_UNIX) {
    const auto& local = reinterpret_cast<const sockaddr_un&>(peer);
    const size_t length =
        size > offsetof(sockaddr_un, sun_path) ? size - offsetof(sockaddr_un, sun_path) : 0;
    static constexpr char kX11Unix[] = "/.X11-unix/X";
    const char* end = local.sun_path + length;
    return std::search(local.sun_path, end, kX11Unix, kX11Unix + sizeof kX11Unix - 1) != end;
  }
  uint16_t port = 0;
  if (peer.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
  if (peer.ss_family == AF_INET6)
    port = ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
  return port >= 6000 && port < 6100;
}

// A fault on the window's thread while a connection has ended: a library
// that read the failed reply of the dead connection without a check (the
// graphics library does while the window is made). The end runs in place of
// the crash report; any other fault is reported as a crash.
void OnFatalSignal(int) {
  if (ThisThread() == gWindowThread.load() && AConnectionEnded()) LoseDisplay();
}

// Xlib is SDL's: it loads the library itself, so the program reaches it
// through the copy already in the process rather than linking its own.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);
using IOErrorExitHandler = void (*)(Display*, void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, IOErrorExitHandler, void*);

struct Xlib {
  void* library = nullptr;
  SetErrorHandler setError = nullptr;
  SetIOErrorHandler setIOError = nullptr;
  SetIOErrorExitHandler setIOErrorExit = nullptr;
  ErrorHandler previousError = nullptr;
  IOErrorHandler previousIOError = nullptr;
  bool watching = false;
  // The window's connection, once WatchX11Display found it.
  Display* display = nullptr;
  int connection = -1;
  int (*eventsQueued)(Display*, int) = nullptr;
};

Xlib& X() {
  static Xlib xlib;
  return xlib;
}

// A request about a window or drawable that no longer exists: the game's
// window was destroyed by another client. Every other error is SDL's or
// the driver's to live with, as it would be under a handler that ignores.
int OnError(Display*, XErrorEvent* error) {
  if (error && (error->error_code == BadWindow || error->error_code == BadDrawable))
    Note(DisplayTrouble::kWindowGone);
  return 0;
}

// Xlib calls this first when the connection breaks: the end runs from here
// (and does not return when one is set).
int OnIOError(Display*) {
  LoseDisplay();
  return 0;
}

// Without an end set, returning instead of ending the process: Xlib marks
// the connection dead and fails every later request on it.
void OnIOErrorExit(Display*, void*) {
  LoseDisplay();
}

#endif

}  // namespace

#ifdef QV_WATCH_X11
namespace {

// Loads Xlib (the copy SDL loads too) and installs the handlers.
bool InstallHandlers() {
  Xlib& x = X();
  if (x.watching) return true;
  x.library = dlopen("libX11.so.6", RTLD_NOW);
  if (!x.library) return false;
  x.setError = reinterpret_cast<SetErrorHandler>(dlsym(x.library, "XSetErrorHandler"));
  x.setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(x.library, "XSetIOErrorHandler"));
  x.setIOErrorExit =
      reinterpret_cast<SetIOErrorExitHandler>(dlsym(x.library, "XSetIOErrorExitHandler"));
  if (!x.setError || !x.setIOError) {
    dlclose(x.library);
    x = Xlib();
    return false;
  }
  // SDL's own error handler, installed later, passes what it does not
  // handle on to the one it found: this.
  x.previousError = x.setError(OnError);
  x.previousIOError = x.setIOError(OnIOError);
  x.watching = true;
  gLost = false;
  gWindowThread = ThisThread();
  SetFatalSignalDivert(OnFatalSignal);
  return true;
}

}  // namespace
#endif

void WatchX11Errors() {
#ifdef QV_WATCH_X11
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && driver[0] && std::strcmp(driver, "x11") != 0) return;
  const char* display = std::getenv("DISPLAY");
  if (!display || !display[0]) return;
  InstallHandlers();
#endif
}

void NoteX11Connections() {
#ifdef QV_WATCH_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) {
    UnwatchX11Display();
    return;
  }
  if (!X().watching) return;
  rlimit files{};
  const int last = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 4096
                       ? static_cast<int>(files.rlim_cur)
                       : 4096;
  for (int fd = 0; fd < last; ++fd)
    if (IsX11Socket(fd)) AddConnection(fd);
#endif
}

void WatchX11Display(void* sdlWindow) {
#ifdef QV_WATCH_X11
  if (!sdlWindow) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
      info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return;
  if (!InstallHandlers()) return;
  Xlib& x = X();
  // Xlib before 1.7 has no exit handler: a lost display still ends the
  // process there, though after the trouble was noted.
  if (x.setIOErrorExit) x.setIOErrorExit(info.info.x11.display, OnIOErrorExit, nullptr);
  if (const auto number =
          reinterpret_cast<int (*)(Display*)>(dlsym(x.library, "XConnectionNumber"))) {
    x.display = info.info.x11.display;
    x.connection = number(x.display);
    x.eventsQueued = reinterpret_cast<int (*)(Display*, int)>(dlsym(x.library, "XEventsQueued"));
    AddConnection(x.connection);
  }
#else
  (void)sdlWindow;
#endif
}

void UnwatchX11Display() {
#ifdef QV_WATCH_X11
  Xlib& x = X();
  if (!x.watching) return;
  SetFatalSignalDivert(nullptr);
  // The connection goes with SDL's video; its exit handler goes with it.
  x.setError(x.previousError);
  x.setIOError(x.previousIOError);
  dlclose(x.library);
  x = Xlib();
  ForgetConnections();
#endif
}

bool CheckX11Connection() {
  if (gLost) return true;
  if (AConnectionEnded()) LoseDisplay();
  return gLost;
}

void SetLostDisplayEnd(LostDisplayEnd end) {
  gEnd = end;
}

bool DisplayLost() {
  return gLost;
}

bool X11InputEventTime(const void* sysWmMessage, uint32_t* serverMs) {
#ifdef QV_WATCH_X11
  const auto* message = static_cast<const SDL_SysWMmsg*>(sysWmMessage);
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
      *serverMs = static_cast<uint32_t>(event.xbutton.time);
      return true;
    case MotionNotify:
      *serverMs = static_cast<uint32_t>(event.xmotion.time);
      return true;
    case KeyPress:
    case KeyRelease:
      *serverMs = static_cast<uint32_t>(event.xkey.time);
      return true;
    default:
      return false;
  }
#else
  (void)sysWmMessage;
  (void)serverMs;
  return false;
#endif
}

int X11WindowConnection() {
#ifdef QV_WATCH_X11
  if (X().eventsQueued) return X().connection;
#endif
  return -1;
}

bool X11EventsQueued() {
#ifdef QV_WATCH_X11
  const Xlib& x = X();
  if (x.eventsQueued && x.display && !gLost) return x.eventsQueued(x.display, QueuedAfterFlush) > 0;
#endif
  return false;
}

DisplayTrouble TakeDisplayTrouble() {
  return static_cast<DisplayTrouble>(gTrouble.exchange(static_cast<int>(DisplayTrouble::kNone)));
}

}  // namespace platform
