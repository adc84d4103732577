#include "platform/window/window.h"

#include <SDL.h>
#include <poll.h>

#include <cerrno>
#include <cstring>

#include "platform/system/clock.h"
#include "platform/system/quit_signal.h"
#include "platform/window/event_clock.h"
#include "platform/window/input_codes.h"
#include "platform/window/sleep_signal.h"
#include "platform/window/x11_watch.h"

namespace platform {
namespace {

SDL_Window* Sdl(void* w) {
  return static_cast<SDL_Window*>(w);
}

int gVideoStarts = 0;
// Whether the first start of video started the joysticks too.
bool gJoysticks = false;

// How often a wait looks for events where the video driver cannot block on
// them (the offscreen and dummy drivers), and how long SDL's own wait goes
// on before the other things a wait wakes for are looked at, off X.
constexpr Uint32 kPolledWaitSliceMs = 50;
constexpr Uint32 kSdlWaitSliceMs = 500;

bool DriverWaitsForEvents() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
// The system's sleep and wake, heard while video runs.
SleepSignal gSleepSignal;

constexpr struct {
  SDL_Keycode sdl;
  uint32_t key;
} kKeyTable[] = {
    {SDLK_BACKSPACE, kKeyBack},
    {SDLK_TAB, kKeyTab},
    {SDLK_RETURN, kKeyReturn},
    {SDLK_KP_ENTER, kKeyReturn},
    {SDLK_LSHIFT, kKeyShift},
    {SDLK_RSHIFT, kKeyShift},
    {SDLK_LCTRL, kKeyControl},
    {SDLK_RCTRL, kKeyControl},
    {SDLK_LALT, kKeyMenu},
    {SDLK_RALT, kKeyMenu},
    {SDLK_PAUSE, kKeyPause},
    {SDLK_CAPSLOCK, kKeyCapital},
    {SDLK_ESCAPE, kKeyEscape},
    {SDLK_SPACE, kKeySpace},
    {SDLK_PAGEUP, kKeyPrior},
    {SDLK_PAGEDOWN, kKeyNext},
    {SDLK_END, kKeyEnd},
    {SDLK_HOME, kKeyHome},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_DOWN, kKeyDown},
    {SDLK_PRINTSCREEN, kKeySnapshot},
    {SDLK_INSERT, kKeyInsert},
    {SDLK_DELETE, kKeyDelete},
    {SDLK_LGUI, kKeyLWin},
    {SDLK_RGUI, kKeyRWin},
    {SDLK_APPLICATION, kKeyApps},
    {SDLK_KP_MULTIPLY, kKeyMultiply},
    {SDLK_KP_PLUS, kKeyAdd},
    {SDLK_KP_MINUS, kKeySubtract},
    {SDLK_KP_PERIOD, kKeyDecimal},
    {SDLK_KP_DIVIDE, kKeyDivide},
    {SDLK_NUMLOCKCLEAR, kKeyNumLock},
    {SDLK_SCROLLLOCK, kKeyScroll},
    {SDLK_SEMICOLON, kKeyOem1},
    {SDLK_EQUALS, kKeyOemPlus},
    {SDLK_PLUS, kKeyOemPlus},
    {SDLK_COMMA, kKeyOemComma},
    {SDLK_MINUS, kKeyOemMinus},
    {SDLK_PERIOD, kKeyOemPeriod},
    {SDLK_SLASH, kKeyOem2},
    {SDLK_BACKQUOTE, kKeyOem3},
    {SDLK_LEFTBRACKET, kKeyOem4},
    {SDLK_BACKSLASH, kKeyOem5},
    {SDLK_RIGHTBRACKET, kKeyOem6},
    {SDLK_QUOTE, kKeyOem7},
};

// The PC scan code (set 1) that a key message's lParam carries in bits
// 16-23, with the extended-key flag of the keys that send an E0 prefix. SDL
// numbers keys by their USB usage, which the engine's input format does not
// know.
struct PcScanCode {
  uint8_t code;
  bool extended;
};

constexpr struct {
  SDL_Scancode sdl;
  uint8_t code;
  bool extended;
} kScanTable[] = {
    {SDL_SCANCODE_RETURN, 0x1C, false},       {SDL_SCANCODE_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false},    {SDL_SCANCODE_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, 0x39, false},        {SDL_SCANCODE_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0x0D, false},       {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false}, {SDL_SCANCODE_BACKSLASH, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 0x2B, false},    {SDL_SCANCODE_SEMICOLON, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false},   {SDL_SCANCODE_GRAVE, 0x29, false},
    {SDL_SCANCODE_COMMA, 0x33, false},        {SDL_SCANCODE_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, 0x35, false},        {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false},     {SDL_SCANCODE_F11, 0x57, false},
    {SDL_SCANCODE_F12, 0x58, false},          {SDL_SCANCODE_PRINTSCREEN, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false},   {SDL_SCANCODE_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, 0x52, true},        {SDL_SCANCODE_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, 0x49, true},        {SDL_SCANCODE_DELETE, 0x53, true},
    {SDL_SCANCODE_END, 0x4F, true},           {SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {SDL_SCANCODE_RIGHT, 0x4D, true},         {SDL_SCANCODE_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, 0x50, true},          {SDL_SCANCODE_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true},  {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},  {SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},      {SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {SDL_SCANCODE_KP_1, 0x4F, false},         {SDL_SCANCODE_KP_2, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x51, false},         {SDL_SCANCODE_KP_4, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x4C, false},         {SDL_SCANCODE_KP_6, 0x4D, false},
    {SDL_SCANCODE_KP_7, 0x47, false},         {SDL_SCANCODE_KP_8, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x49, false},         {SDL_SCANCODE_KP_0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false},    {SDL_SCANCODE_APPLICATION, 0x5D, true},
    {SDL_SCANCODE_LCTRL, 0x1D, false},        {SDL_SCANCODE_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, 0x38, false},         {SDL_SCANCODE_LGUI, 0x5B, true},
    {SDL_SCANCODE_RCTRL, 0x1D, true},         {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, 0x38, true},          {SDL_SCANCODE_RGUI, 0x5C, true},
};

PcScanCode PcScanCodeOf(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    return {static_cast<uint8_t>(0x02 + (sc - SDL_SCANCODE_1)), false};
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    return {static_cast<uint8_t>(0x3B + (sc - SDL_SCANCODE_F1)), false};
  }
  // Letters in A to Z order.
  static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {kLetters[sc - SDL_SCANCODE_A], false};
  for (const auto& entry : kScanTable) {
    if (entry.sdl == sc) return {entry.code, entry.extended};
  }
  return {0, false};
}

// The key code of a key by its position, for keys whose character on the
// user's layout has no key code of its own (the digit row of AZERTY, the
// punctuation of most layouts, letters of non-Latin ones): the key code of the
// key at that place on a US keyboard.
constexpr struct {
  SDL_Scancode sdl;
  uint32_t key;
} kPositionTable[] = {
    {SDL_SCANCODE_MINUS, kKeyOemMinus},       {SDL_SCANCODE_EQUALS, kKeyOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, kKeyOem4},     {SDL_SCANCODE_RIGHTBRACKET, kKeyOem6},
    {SDL_SCANCODE_BACKSLASH, kKeyOem5},       {SDL_SCANCODE_NONUSHASH, kKeyOem5},
    {SDL_SCANCODE_SEMICOLON, kKeyOem1},       {SDL_SCANCODE_APOSTROPHE, kKeyOem7},
    {SDL_SCANCODE_GRAVE, kKeyOem3},           {SDL_SCANCODE_COMMA, kKeyOemComma},
    {SDL_SCANCODE_PERIOD, kKeyOemPeriod},     {SDL_SCANCODE_SLASH, kKeyOem2},
    {SDL_SCANCODE_NONUSBACKSLASH, kKeyOem102}};

uint32_t KeyCodeByPosition(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    return static_cast<uint32_t>(sc - SDL_SCANCODE_A) + kKeyA;
  }
  for (const auto& entry : kPositionTable) {
    if (entry.sdl == sc) return entry.key;
  }
  return 0;
}

uint32_t HeldFlags() {
  const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  const SDL_Keymod mods = SDL_GetModState();
  uint32_t flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= kMkLButton;
  if (buttons & SDL_BUTTON_RMASK) flags |= kMkRButton;
  if (buttons & SDL_BUTTON_MMASK) flags |= kMkMButton;
  if (mods & KMOD_SHIFT) flags |= kMkShift;
  if (mods & KMOD_CTRL) flags |= kMkControl;
  return flags;
}

// Characters that the keyboard produces as control codes with their key
// (text input does not report them).
uint32_t ControlCharOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

void AppendKey(const SDL_KeyboardEvent& e, std::vector<WindowMessage>& out) {
  const uint32_t key = KeyCodeFromSdl(e.keysym.sym, e.keysym.scancode);
  if (!key) return;
  const bool down = e.type == SDL_KEYDOWN;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || key == kKeyMenu;
  const PcScanCode scan = PcScanCodeOf(e.keysym.scancode);
  uint32_t lParam = 1u | (static_cast<uint32_t>(scan.code) << 16);
  if (scan.extended) lParam |= kKeyExtendedBit;
  if ((e.keysym.mod & KMOD_ALT) != 0) lParam |= kKeyAltBit;
  if (!down || e.repeat) lParam |= kKeyPreviousStateBit;
  if (!down) lParam |= kKeyTransitionBit;
  const uint32_t message =
      down ? (alt ? kWmSysKeyDown : kWmKeyDown) : (alt ? kWmSysKeyUp : kWmKeyUp);
  out.push_back({message, key, static_cast<int64_t>(lParam)});
  if (down && !alt) {
    if (const uint32_t c = ControlCharOf(e.keysym.sym)) out.push_back({kWmChar, c, 1});
  }
}

void AppendText(const char* utf8, std::vector<WindowMessage>& out) {
  // Each UTF-16 unit is one character message; code points past U+FFFF come
  // as a surrogate pair, as the engine's text handling expects.
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  size_t i = 0;
  const size_t n = std::strlen(utf8);
  while (i < n) {
    uint32_t cp = s[i];
    int extra = cp < 0x80             ? 0
                : (cp & 0xE0) == 0xC0 ? 1
                : (cp & 0xF0) == 0xE0 ? 2
                : (cp & 0xF8) == 0xF0 ? 3
                                      : -1;
    if (extra < 0 || static_cast<size_t>(extra) >= n - i) {
      ++i;
      continue;
    }
    if (extra > 0) {
      cp &= 0x3Fu >> extra;
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back({kWmChar, 0xD800 + (cp >> 10), 1});
      out.push_back({kWmChar, 0xDC00 + (cp & 0x3FF), 1});
    } else {
      out.push_back({kWmChar, cp, 1});
    }
  }
}

void AppendButton(const SDL_MouseButtonEvent& e, std::vector<WindowMessage>& out) {
  uint32_t down, up, dbl;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      down = kWmLButtonDown, up = kWmLButtonUp, dbl = kWmLButtonDblClk;
      break;
    case SDL_BUTTON_RIGHT:
      down = kWmRButtonDown, up = kWmRButtonUp, dbl = kWmRButtonDblClk;
      break;
    case SDL_BUTTON_MIDDLE:
      down = kWmMButtonDown, up = kWmMButtonUp, dbl = kWmMButtonDblClk;
      break;
    default:
      return;
  }
  uint32_t message = up;
  if (e.type == SDL_MOUSEBUTTONDOWN) message = e.clicks == 2 ? dbl : down;
  out.push_back({message, HeldFlags(), PackPoint(e.x, e.y)});
}

void AppendWheel(const SDL_MouseWheelEvent& e, std::vector<WindowMessage>& out) {
  int notches = e.y;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (!notches) return;
  // Wheel messages carry the pointer in desktop coordinates.
  int x = 0, y = 0, wx = 0, wy = 0;
  SDL_GetMouseState(&x, &y);
  if (SDL_Window* w = SDL_GetWindowFromID(e.windowID)) SDL_GetWindowPosition(w, &wx, &wy);
  const uint64_t delta = static_cast<uint16_t>(static_cast<int16_t>(notches * kWheelDelta));
  out.push_back({kWmMouseWheel, (delta << 16) | HeldFlags(), PackPoint(x + wx, y + wy)});
}

void AppendWindowEvent(const SDL_WindowEvent& e, std::vector<WindowMessage>& out) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out.push_back({kWmActivate, 1, 0});
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      out.push_back({kWmActivate, 0, 0});
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      out.push_back({kWmSize, 1, 0});
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      out.push_back({kWmSize, 2, 0});
      break;
    case SDL_WINDOWEVENT_RESTORED:
      out.push_back({kWmSize, 0, 0});
      break;
    case SDL_WINDOWEVENT_ENTER:
      out.push_back({kWmNcHitTest, 1, 0});
      break;
    case SDL_WINDOWEVENT_LEAVE:
      out.push_back({kWmNcMouseMove, 0, 0});
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out.push_back({kWmPaint, 0, 0});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.push_back({kWmClose, 0, 0});
      break;
    default:
      break;
  }
}

void Translate(const SDL_Event& e, std::vector<WindowMessage>& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      AppendKey(e.key, out);
      break;
    case SDL_TEXTINPUT:
      AppendText(e.text.text, out);
      break;
    case SDL_MOUSEMOTION: {
      // The buttons held come with the event; the modifier keys from now.
      uint32_t flags = HeldFlags() & (kMkShift | kMkControl);
      if (e.motion.state & SDL_BUTTON_LMASK) flags |= kMkLButton;
      if (e.motion.state & SDL_BUTTON_RMASK) flags |= kMkRButton;
      if (e.motion.state & SDL_BUTTON_MMASK) flags |= kMkMButton;
      out.push_back({kWmMouseMove, flags, PackPoint(e.motion.x, e.motion.y)});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      AppendButton(e.button, out);
      break;
    case SDL_MOUSEWHEEL:
      AppendWheel(e.wheel, out);
      break;
    case SDL_WINDOWEVENT:
      AppendWindowEvent(e.window, out);
      break;
    case SDL_QUIT:
      out.push_back({kWmClose, 0, 0});
      break;
    case SDL_DISPLAYEVENT:
      out.push_back({kWmDisplayChange, 0, 0});
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      out.push_back({kWmDeviceChange, 0, 0});
      break;
    default:
      break;
  }
}

bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

// SDL stamps an event with the time it read it, which at a slow frame pace
// is the frame's, not the press's. Under X the server's own time of each
// input event comes in the window-manager message SDL sends just before
// the events it makes of it: the filter puts that time (on SDL's clock) on
// them and drops the message, which the program reads for nothing else.
struct ServerStamp {
  bool pending = false;
  Uint32 ticks = 0;
  EventClock clock;
};
ServerStamp gServerStamp;

int StampServerTime(void*, SDL_Event* e) {
  if (e->type == SDL_SYSWMEVENT) {
    uint32_t serverMs = 0;
    gServerStamp.pending = X11InputEventTime(e->syswm.msg, &serverMs);
    if (gServerStamp.pending)
      gServerStamp.ticks =
          static_cast<Uint32>(gServerStamp.clock.Local(serverMs, SDL_GetTicks64()));
    return 0;
  }
  // Only the input events that follow their message take its time: those
  // SDL makes on its own keep the time it read them.
  if (IsInputEvent(e->type) && gServerStamp.pending) {
    e->common.timestamp = gServerStamp.ticks;
    // A key's text comes right after its key.
    gServerStamp.pending = e->type == SDL_KEYDOWN;
  }
  return 1;
}

// SDL's clock runs from its start: the monotonic clock's time then, taken
// once so that every event's time moves with SDL's alone.
int64_t gSdlStartMs = 0;

// An event's time stamp (SDL's clock, 32 bits) on the monotonic clock.
uint64_t EventTimeMs(Uint32 timestamp) {
  const uint64_t now = SDL_GetTicks64();
  const uint64_t ago = static_cast<Uint32>(static_cast<Uint32>(now) - timestamp);
  const int64_t at = gSdlStartMs + static_cast<int64_t>(ago < now ? now - ago : 0);
  return at > 0 ? static_cast<uint64_t>(at) : 0;
}

}  // namespace

bool StartVideo() {
  // The display's watch stands before SDL opens its connections: a server
  // that ends while video starts is met by it.
  if (gVideoStarts == 0) WatchX11Errors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (gVideoStarts == 0 && !DisplayLost()) UnwatchX11Display();
    return false;
  }
  if (++gVideoStarts == 1) {
    // Joysticks are a help, not a need: a device monitor that cannot be had
    // (the system's limit on them reached) leaves the game without one.
    gJoysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    NoteX11Connections();
    gSleepSignal.Open();
    gServerStamp = ServerStamp();
    gSdlStartMs = static_cast<int64_t>(MonotonicMs()) - static_cast<int64_t>(SDL_GetTicks64());
    SDL_SetEventFilter(StampServerTime, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  return true;
}

void StopVideo() {
  if (gVideoStarts <= 0) return;
  if (--gVideoStarts == 0) {
    gSleepSignal.Close();
    SDL_SetEventFilter(nullptr, nullptr);
    // SDL's teardown of a lost display would read from it once more.
    if (DisplayLost()) return;
    UnwatchX11Display();
  }
  if (gVideoStarts == 0 && gJoysticks) {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    gJoysticks = false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string VideoError() {
  const char* error = SDL_GetError();
  return error && error[0] ? error : "no reason given";
}

void GetScreenSize(int& width, int& height) {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    width = height = 0;
    return;
  }
  width = mode.w;
  height = mode.h;
}

uint32_t KeyCodeFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  const auto scancode = static_cast<SDL_Scancode>(sdlScancode);
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z')
    return static_cast<uint32_t>(sdlKeycode - 'a') + kKeyA;
  // The digit row gives digits on every layout, also where its keys type
  // other characters unshifted (AZERTY: "&", e acute, "'", "-" and more).
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return scancode == SDL_SCANCODE_0
               ? kKey0
               : static_cast<uint32_t>(scancode - SDL_SCANCODE_1) + kKey0 + 1;
  }
  if (sdlKeycode >= '0' && sdlKeycode <= '9')
    return static_cast<uint32_t>(sdlKeycode - '0') + kKey0;
  if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
    return static_cast<uint32_t>(sdlKeycode - SDLK_F1) + kKeyF1;
  }
  if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9) {
    return static_cast<uint32_t>(sdlKeycode - SDLK_KP_1) + kKeyNumpad0 + 1;
  }
  if (sdlKeycode == SDLK_KP_0) return kKeyNumpad0;
  for (const auto& entry : kKeyTable) {
    if (entry.sdl == sdlKeycode) return entry.key;
  }
  return KeyCodeByPosition(scancode);
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdl =
      SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
  if (!sdl) return nullptr;
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdl;
  window->id_ = SDL_GetWindowID(sdl);
  WatchX11Display(sdl);
  SDL_StartTextInput();
  return window;
}

Window::~Window() {
  // A window on a lost display is left to the end of the process.
  if (window_ && !DisplayLost()) SDL_DestroyWindow(Sdl(window_));
}

void Window::Show() {
  minimizeRequested_ = false;
  SDL_ShowWindow(Sdl(window_));
}
void Window::Minimize() {
  minimizeRequested_ = true;
  SDL_MinimizeWindow(Sdl(window_));
}

void Window::RestoreAndRaise() {
  minimizeRequested_ = false;
  SDL_RestoreWindow(Sdl(window_));
  SDL_RaiseWindow(Sdl(window_));
}

bool Window::SetIcon(const uint32_t* argb, int width, int height) {
  if (!argb || width <= 0 || height <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_SetWindowIcon(Sdl(window_), surface);
  SDL_FreeSurface(surface);
  iconWidth_ = width;
  iconHeight_ = height;
  return true;
}

void Window::SetFullScreen(bool fullScreen) {
  SDL_SetWindowFullscreen(Sdl(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(Sdl(window_), title.c_str());
}
void Window::GetPosition(int& x, int& y) const {
  SDL_GetWindowPosition(Sdl(window_), &x, &y);
}
bool Window::GetPointer(int& x, int& y) const {
  // The desktop's pointer: the window need not have the mouse's focus yet
  // (it has just opened under a pointer that has not moved).
  int px = 0, py = 0, wx = 0, wy = 0, w = 0, h = 0;
  if (!window_ || DisplayLost()) return false;
  SDL_GetGlobalMouseState(&px, &py);
  SDL_GetWindowPosition(Sdl(window_), &wx, &wy);
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  px -= wx;
  py -= wy;
  if (px < 0 || py < 0 || px >= w || py >= h) return false;
  x = px;
  y = py;
  return true;
}

void Window::GetClientSize(int& width, int& height) const {
  SDL_GetWindowSize(Sdl(window_), &width, &height);
}

void Window::ScreenToClient(int& x, int& y) const {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(Sdl(window_), &wx, &wy);
  x -= wx;
  y -= wy;
}

void Window::CaptureMouse(bool capture) {
  SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

bool Window::IsButtonHeld(uint32_t button) const {
  const uint32_t state = SDL_GetMouseState(nullptr, nullptr);
  switch (button) {
    case kKeyMouseLeft:
      return state & SDL_BUTTON_LMASK;
    case kKeyMouseRight:
      return state & SDL_BUTTON_RMASK;
    case kKeyMouseMiddle:
      return state & SDL_BUTTON_MMASK;
    default:
      return false;
  }
}

bool Window::IsKeyHeld(uint32_t keyCode) {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!keys[sc]) continue;
    const auto scancode = static_cast<SDL_Scancode>(sc);
    if (KeyCodeFromSdl(SDL_GetKeyFromScancode(scancode), scancode) == keyCode) return true;
  }
  return false;
}

void PollWindowMessages(std::vector<WindowMessage>& out) {
  // SDL's events come from the display: a lost one is not read from again.
  if (!CheckX11Connection()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      const size_t first = out.size();
      Translate(e, out);
      const uint64_t when = EventTimeMs(e.common.timestamp);
      for (size_t i = first; i < out.size(); ++i) out[i].timeMs = when;
    }
  }
  gSleepSignal.Poll(out);
  if (TakeQuitSignal()) out.push_back({kWmClose, kCloseRequested, 0});
  switch (TakeDisplayTrouble()) {
    case DisplayTrouble::kWindowGone:
      out.push_back({kWmClose, kCloseWindowGone, 0});
      break;
    case DisplayTrouble::kDisplayGone:
      out.push_back({kWmClose, kCloseDisplayGone, 0});
      break;
    case DisplayTrouble::kNone:
      break;
  }
}

namespace {

// Whether something came on the descriptors within `timeoutMs` (-1: no
// limit); a signal that interrupts the wait counts when it is a quit request.
bool PollFds(pollfd* fds, nfds_t count, int timeoutMs) {
  const uint64_t start = MonotonicMs();
  for (;;) {
    int left = timeoutMs;
    if (timeoutMs > 0) {
      const uint64_t waited = MonotonicMs() - start;
      left = waited >= static_cast<uint64_t>(timeoutMs) ? 0 : timeoutMs - static_cast<int>(waited);
    }
    const int ready = poll(fds, count, left);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
    if (IsQuitSignalPending()) return true;
  }
}

}  // namespace

bool WaitForEvents(int timeoutMs, int wakeFd) {
  if (IsQuitSignalPending() || CheckX11Connection()) return true;
  pollfd fds[] = {{QuitSignalWakeFd(), POLLIN, 0},
                  {gSleepSignal.Fd(), POLLIN, 0},
                  {wakeFd, POLLIN, 0},
                  {X11WindowConnection(), POLLIN, 0}};
  constexpr nfds_t kCount = sizeof fds / sizeof fds[0];
  if (fds[kCount - 1].fd >= 0) {
    // What the connection holds goes into SDL's queue first; then nothing
    // waits but what the server sends next, which the socket shows.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ||
        X11EventsQueued())
      return true;
    return PollFds(fds, kCount, timeoutMs);
  }
  // Elsewhere SDL waits for its events alone (or, where the driver cannot
  // wait, looks every millisecond): the wait goes in slices, between which
  // the other things are looked at.
  const bool sdlWaits = DriverWaitsForEvents();
  const Uint32 slice = sdlWaits ? kSdlWaitSliceMs : kPolledWaitSliceMs;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    const Uint32 waited = SDL_GetTicks() - start;
    if (timeoutMs >= 0 && waited >= static_cast<Uint32>(timeoutMs)) return false;
    const Uint32 left = timeoutMs < 0 ? slice : static_cast<Uint32>(timeoutMs) - waited;
    const Uint32 now = left < slice ? left : slice;
    if (sdlWaits) {
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(now)) == 1) return true;
    } else {
      SDL_PumpEvents();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    }
    if (PollFds(fds, kCount - 1, 0)) return true;
    if (!sdlWaits) SDL_Delay(now);
  }
}

void PostQuitRequest() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void InhibitScreenSaver(bool inhibit) {
  if (inhibit) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace platform

namespace platform {
void ShowSystemCursor(bool show) {
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace platform
