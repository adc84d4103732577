#include "platform/window/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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
// The watched connection's socket; -1 while none is watched.
int gConnection = -1;
std::atomic<LostDisplayEnd> gEnd{nullptr};
std::atomic<bool> gEnding{false};

void Note(DisplayTrouble trouble) {
  if (trouble == DisplayTrouble::kDisplayGone) gLost = true;
  int seen = gTrouble.load();
  while (seen < static_cast<int>(trouble) &&
         !gTrouble.compare_exchange_weak(seen, static_cast<int>(trouble))) {
  }
}

// The connection is gone, seen inside an Xlib call (from its handler) or by
// the look at the socket. The program's end runs here, before anything
// returns into SDL or Xlib: SDL would go on with what the failed call left
// it, reading a dead connection.
void LoseDisplay() {
  Note(DisplayTrouble::kDisplayGone);
  NoteDisplayGone();
  const LostDisplayEnd end = gEnd.load();
  if (end && !gEnding.exchange(true)) end();
}

#ifdef QV_WATCH_X11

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

void WatchX11Display(void* sdlWindow) {
#ifdef QV_WATCH_X11
  Xlib& x = X();
  if (x.watching || !sdlWindow) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
      info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return;
  x.library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x.library) return;
  x.setError = reinterpret_cast<SetErrorHandler>(dlsym(x.library, "XSetErrorHandler"));
  x.setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(x.library, "XSetIOErrorHandler"));
  x.setIOErrorExit =
      reinterpret_cast<SetIOErrorExitHandler>(dlsym(x.library, "XSetIOErrorExitHandler"));
  if (!x.setError || !x.setIOError) {
    dlclose(x.library);
    x = Xlib();
    return;
  }
  x.previousError = x.setError(OnError);
  x.previousIOError = x.setIOError(OnIOError);
  // Xlib before 1.7 has no exit handler: a lost display still ends the
  // process there, though after the trouble was noted.
  if (x.setIOErrorExit) x.setIOErrorExit(info.info.x11.display, OnIOErrorExit, nullptr);
  x.watching = true;
  gLost = false;
  if (const auto number =
          reinterpret_cast<int (*)(Display*)>(dlsym(x.library, "XConnectionNumber")))
    gConnection = number(info.info.x11.display);
#else
  (void)sdlWindow;
#endif
}

void UnwatchX11Display() {
#ifdef QV_WATCH_X11
  Xlib& x = X();
  if (!x.watching) return;
  // The connection goes with SDL's video; its exit handler goes with it.
  x.setError(x.previousError);
  x.setIOError(x.previousIOError);
  dlclose(x.library);
  x = Xlib();
  gConnection = -1;
#endif
}

bool CheckX11Connection() {
  if (gLost) return true;
  if (gConnection < 0) return false;
  // A peek that reads nothing: the server has closed its end. Whatever
  // waits (events, replies) stays for SDL to read.
  char byte = 0;
  const ssize_t got = recv(gConnection, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
    LoseDisplay();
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

DisplayTrouble TakeDisplayTrouble() {
  return static_cast<DisplayTrouble>(gTrouble.exchange(static_cast<int>(DisplayTrouble::kNone)));
}

}  // namespace platform
