#pragma once
// What the X server tells the program behind SDL's back. Xlib's own
// handlers end the process at once, from deep inside a drawing call, on an
// error about a window another client destroyed or on a lost connection to
// the display (the server ended): the game would neither save nor shut down
// in order. With SDL's X11 driver the program installs handlers of its own
// that note the trouble and let the call return; the window's message stream
// then brings a close request, and the program shuts down as on its close
// button.
//
// The handlers stand before anything talks to the display (before SDL opens
// its connections), so that a server that ends while video starts, the
// window is made or the graphics come up is met by them too.
//
// A lost display ends the program where the loss is met: inside the Xlib
// call that met it (from Xlib's handler), at a look at the connections (the
// message stream's before SDL reads from them, the start's between its
// steps), or at a fault on the main thread while a connection has reached
// its end (the graphics library reads the failed reply of a dead connection
// without a check). SDL, returned into, would go on with what the failed call
// left it and read a dead connection, so no SDL or Xlib code runs after it:
// the end set with SetLostDisplayEnd makes the close's saves and ends the
// process. Without one the trouble is noted, a close request follows, and
// the window and the video subsystem are not torn down.
//
// The server also stamps each input event with its own time, which SDL
// does not pass on: the message stream reads it from the event itself
// (X11InputEventTime), so that input keeps the time it happened at however
// late a slow frame reads it.
//
// Main thread only, except that the handlers may run on whichever thread
// makes an X request (SDL's driver makes them on the thread that runs the
// window).
#include <cstdint>

namespace platform {

enum class DisplayTrouble { kNone, kWindowGone, kDisplayGone };

// Installs the handlers before video starts, on the thread that will run
// the window; nothing when video will not be X (SDL_VIDEODRIVER names
// another driver, or there is no DISPLAY). Calling it again changes nothing.
void WatchX11Errors();
// Once video started: notes the connections to the X server it opened, whose
// end is a lost display from then on; puts the handlers back when the video
// driver is not X11.
void NoteX11Connections();
// Installs the handlers for the SDL window's connection (an SDL_Window*),
// where WatchX11Errors has not, and the window's connection's own end;
// nothing under another video driver. Calling it again changes nothing.
void WatchX11Display(void* sdlWindow);
// Puts Xlib's previous handlers back and forgets the connections.
void UnwatchX11Display();
// Notes a lost display when a watched connection has reached its end (the
// server closed it). True when the display is lost.
bool CheckX11Connection();
// The window's connection's socket (WatchX11Display), for a wait that
// blocks in poll() until the server sends something; -1 without one.
int X11WindowConnection();
// Whether Xlib holds events of the window's connection that it has read
// from the socket already (a wait in poll() would not see them), after
// sending what it holds for the server; false without a connection.
bool X11EventsQueued();
// The server's time stamp of the input event (a press, a release, a
// pointer move, a key) that the window-manager message `sysWmMessage` (an
// SDL_SysWMmsg*) carries; false for any other event, or another driver.
bool X11InputEventTime(const void* sysWmMessage, uint32_t* serverMs);
// The worst trouble noted since the last call, then kNone until more comes.
DisplayTrouble TakeDisplayTrouble();
// The display was lost (stays so until the next watch).
bool DisplayLost();

// What ends the program when its display is lost, run at most once, on the
// thread that met the loss, before anything returns into SDL or Xlib. It
// must call nothing of SDL, Xlib or the graphics driver (message boxes are
// off by then), and should not return; it ends the process. Null: none.
using LostDisplayEnd = void (*)();
void SetLostDisplayEnd(LostDisplayEnd end);

}  // namespace platform
