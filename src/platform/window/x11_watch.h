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
// A lost display is left alone from then on: Xlib fails every later request
// on it quietly, but reading events from it hands back stale ones, so the
// message stream stops reading SDL's events, and the window and the video
// subsystem are not torn down (the process ends soon after). The message
// stream also looks at the connection before each read and notes a server
// that has gone before SDL would read from it.
//
// Main thread only, except that the handlers may run on whichever thread
// makes an X request.
namespace platform {

enum class DisplayTrouble { kNone, kWindowGone, kDisplayGone };

// Installs the handlers for the SDL window's connection (an SDL_Window*);
// nothing under another video driver. Calling it again changes nothing.
void WatchX11Display(void* sdlWindow);
// Puts Xlib's previous handlers back.
void UnwatchX11Display();
// Notes a lost display when the watched connection has reached its end of
// file (the server closed it). True when the display is lost.
bool CheckX11Connection();
// The worst trouble noted since the last call, then kNone until more comes.
DisplayTrouble TakeDisplayTrouble();
// The display was lost (stays so until the next watch).
bool DisplayLost();

}  // namespace platform
