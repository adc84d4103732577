#pragma once
// The engine's one window and the stream of window messages made from SDL's
// events (see input_codes.h for the format).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/links.h"

namespace platform {

struct WindowMessage {
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  // When the system took the event, on the monotonic clock (clock.h): for
  // input, the time the display stamped on it, which may lie well before
  // the frame that reads it; 0 for messages the program makes itself.
  uint64_t timeMs = 0;
};

struct WindowDesc {
  std::string title;  // UTF-8
  int x = 0, y = 0;   // position of the client area on the desktop
  int width = 1024, height = 768;
  bool fullScreen = false;  // desktop full screen
};

// Starts / stops SDL's video, events and joystick subsystems. Start is
// counted: each successful start needs one stop.
bool StartVideo();
void StopVideo();
// Why the last start of video or of a window failed, as the video system
// says it (its display that cannot be opened, a driver it lacks).
std::string VideoError();

// The desktop size of the first display (0 x 0 without video).
void GetScreenSize(int& width, int& height);

class Window {
 public:
  // Creates the window hidden (graphics start-up shows it). Null on failure.
  static std::unique_ptr<Window> Create(const WindowDesc& desc);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Show();
  void Minimize();
  // Restores a minimised window, raises it and gives it the focus.
  void RestoreAndRaise();
  // Whether the program asked to minimise the window since it last showed or
  // raised it (the window manager may not have done it yet, or at all).
  bool MinimizeRequested() const { return minimizeRequested_; }
  // The window's icon: `argb` holds width x height pixels, 0xAARRGGBB, row
  // by row. False when it could not be set.
  bool SetIcon(const uint32_t* argb, int width, int height);
  // Size of the icon last set; 0 x 0 before any.
  void GetIconSize(int& width, int& height) const {
    width = iconWidth_;
    height = iconHeight_;
  }
  void SetFullScreen(bool fullScreen);
  void SetTitle(const std::string& title);

  void GetPosition(int& x, int& y) const;
  void GetClientSize(int& width, int& height) const;
  void ScreenToClient(int& x, int& y) const;
  // Where the system pointer stands now, in client coordinates; false when
  // it is not over the client area (or the display cannot say).
  bool GetPointer(int& x, int& y) const;
  void CaptureMouse(bool capture);
  // Whether the mouse button (1 left, 2 right, 4 middle) is held now.
  bool IsButtonHeld(uint32_t button) const;
  // Whether the key with this key code is held now.
  static bool IsKeyHeld(uint32_t keyCode);

  // The SDL window, for platform code only (an SDL_Window*).
  void* Handle() const { return window_; }
  uint32_t Id() const { return id_; }

 private:
  Window() = default;
  void* window_ = nullptr;  // SDL_Window*
  uint32_t id_ = 0;
  bool minimizeRequested_ = false;
  int iconWidth_ = 0, iconHeight_ = 0;
};

// Takes every pending event and appends the window messages it makes; a
// quit signal (quit_signal.h) comes last, as a close request.
void PollWindowMessages(std::vector<WindowMessage>& out);
// Blocks until an event, a quit signal, the system's sleep or wake, or
// something to read on `wakeFd` (-1: none) is pending, or `timeoutMs` passed
// (-1: no limit). On X it sleeps in the kernel until one of them comes; on
// drivers that cannot wait for their events it looks every 50 ms. True when
// something came.
bool WaitForEvents(int timeoutMs, int wakeFd = -1);
// Asks the message stream to deliver a close request (as the window's close
// button does).
void PostQuitRequest();

// Key code of an SDL keycode / scancode pair (0 when the key has none).
uint32_t KeyCodeFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

// Keeps the screen saver and display sleep off while `inhibit` is true.
void InhibitScreenSaver(bool inhibit);

}  // namespace platform

namespace platform {
// Shows or hides the system's pointer over the engine window.
void ShowSystemCursor(bool show);
}  // namespace platform
