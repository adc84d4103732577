/*
 * Turns window messages into the messages the game's callback receives. appWndProc is the entry:
 * it updates the shared AppState, converts mouse positions from window to logical coordinates and
 * passes the result down to appRouteInput, the one place that calls the callback. On the way,
 * mouse messages can also feed a list of simulated touches, and typed characters pass through a
 * short buffer that is searched for developer words. The touches, the buffer, the registered icons
 * and the replaceable key and pointer queries live in one InputState, apart from AppState.
 */
#include "engine/core/app/app_input.h"

#include <cstring>
#include <list>
#include <map>
#include <vector>

#include "engine/core/app/app_state.h"
#include "engine/core/app/shell_services.h"
#include "engine/core/base/text.h"
#include "engine/core/files/log.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

struct SimulatedTouch {
  int key;  // 0: the mouse alone (mode 1); else the digit key driving it
  int32_t number;
  int32_t x, y;
  // Set when the touch began with no other in the list. Only this touch also sends mouse messages;
  // when it ends, the role is not handed on to those still down.
  bool primary;
};

struct IconImage {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

struct InputState {
  char typed[32] = {};                // the last 31 characters, oldest first, then a 0
  std::list<SimulatedTouch> touches;  // newest first
  int32_t nextTouchNumber = 1;
  bool (*isKeyHeld)(uint32_t) = &Window::IsKeyHeld;
  bool (*clientPointer)(int&, int&) = nullptr;  // null: the window's
  std::map<int, IconImage> icons;               // by the handle appSetIcon takes
  uint64_t messageTime = 0;                     // 0: none, see appGetMessageTime
};

// The state is built on the first call, so code that runs during static initialisation can use it
// too.
InputState& Input() {
  static InputState state;
  return state;
}

// The digit keys that drive touches in mode 2, in table order.
constexpr int kTouchKeys[] = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30};

int64_t Pos(int x, int y) {
  return PackPoint(x, y);
}

// With clamp off, a position over the side bars can be told from one in the picture, which
// PointerMove depends on; the button, wheel and move routes ask for clamping.
void ToLogical(int x, int y, bool clamp, int& lx, int& ly) {
  ShellGraphics().WindowToScreen(x, y, clamp, lx, ly);
}

// Stores the active flag and tells the game when it changed.
void UpdateActive(int32_t active) {
  AppState& app = gApp();
  if (active == app.active) return;
  // Stored before the message goes out, so a callback that reads the flag sees the new value. Size
  // and activate messages both come here, and a second one with the same state tells the game
  // nothing.
  app.active = active;
  appDispatchMessage(kMsgAppEvent, kAppEventActivate, active);
}

void Capture(bool on) {
  if (gApp().window) gApp().window->CaptureMouse(on);
}

// Pointer moves while the loop runs: moves over the side bars release the
// held buttons instead of moving.
void PointerMove(uint64_t wParam, int x, int y) {
  int lx = 0, ly = 0;
  ToLogical(x, y, false, lx, ly);
  int w = 0, h = 0;
  bool fullScreen = false;
  ShellGraphics().GetVideoMode(w, h, fullScreen);
  if (fullScreen || w < 1 || h < 1) {
    appMouseMove(wParam, x, y);
    return;
  }
  if (lx < 0 || lx > w || ly < 0 || ly > h) {
    // The bits in wParam say which buttons are held; each gets its own release, so a drag that
    // leaves the picture does not stay pressed in the game.
    Capture(false);
    if (wParam & kMkLButton) appMouseUp(kKeyMouseLeft, x, y);
    if (wParam & kMkRButton) appMouseUp(kKeyMouseRight, x, y);
    if (wParam & kMkMButton) appMouseUp(kKeyMouseMiddle, x, y);
    return;
  }
  appMouseMove(wParam, x, y);
}

// Typed developer words, in the order they are tried.
bool RunTypedWord() {
  // A true result makes the caller swallow the character that completed the word; the earlier ones
  // have already gone to the game. The buffer needs no clearing, as the next character typed moves
  // the word off its end.
  if (appMatchTypedWord("grdbgout")) {
    ShellGraphics().DBGOut();
  } else if (appMatchTypedWord("grreload")) {
    ShellGraphics().ReleaseDeviceResources();
    ShellGraphics().RestoreDeviceResources();
  } else if (appMatchTypedWord("snddbgout")) {
    ShellSound().DBGOut();
  } else if (appMatchTypedWord("filedbgout")) {
    // takes the character and nothing more
  } else if (appMatchTypedWord("uibound")) {
    ShellUi().ToggleBoundsDisplay();
  } else if (appMatchTypedWord("uiedit")) {
    ShellUi().ToggleEditMode();
  } else if (appMatchTypedWord("showcursor")) {
    appShowCursor(!gApp().systemCursorShown);
  } else {
    return false;
  }
  return true;
}

// Two independent wishes, systemCursorShown and clientCursorShown, share this counter. Their
// setters call here only on a change, so each moves it by one step. From 0, hiding through both
// gives -2, and showing through one gives -1, which is still hidden.
void ShowCursorCounter(bool show) {
  AppState& app = gApp();
  app.cursorCounter += show ? 1 : -1;
  ShowSystemCursor(app.cursorCounter >= 0);
}

}  // namespace

void appRouteInput(uint32_t message, uint64_t wParam, int64_t lParam) {
  const AppState& app = gApp();
  // Input that arrives before the loop has started, or without a callback, is dropped and not
  // queued. The call is direct, so the game has handled the message when this returns.
  if (app.loopStarted && app.messageCallback) app.messageCallback(message, wParam, lParam);
}

void appDispatchMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  appRouteInput(message, wParam, lParam);
}

void appSendMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  appDispatchMessage(message, wParam, lParam);
}

void appRouteKeyDown(uint64_t wParam, int64_t lParam) {
  appRouteInput(kMsgKeyDown, wParam, lParam);
}
void appRouteKeyUp(uint64_t wParam, int64_t lParam) {
  appRouteInput(kMsgKeyUp, wParam, lParam);
}
void appRouteChar(uint64_t wParam, int64_t lParam) {
  appRouteInput(kMsgChar, wParam, lParam);
}

// Mouse buttons travel as key messages: the button's code stands in wParam like a key code, and
// lParam holds the packed logical position.
void appMouseDown(uint32_t button, int x, int y) {
  int lx = 0, ly = 0;
  ToLogical(x, y, true, lx, ly);
  appRouteInput(kMsgKeyDown, button, Pos(lx, ly));
}

void appMouseUp(uint32_t button, int x, int y) {
  int lx = 0, ly = 0;
  ToLogical(x, y, true, lx, ly);
  appRouteInput(kMsgKeyUp, button, Pos(lx, ly));
}

void appMouseMove(uint64_t wParam, int x, int y) {
  int lx = 0, ly = 0;
  ToLogical(x, y, true, lx, ly);
  appRouteInput(kMsgMouseMove, wParam, Pos(lx, ly));
}

void appMouseWheel(int delta, int x, int y) {
  int lx = 0, ly = 0;
  ToLogical(x, y, true, lx, ly);
  // The delta goes into bits 16 to 31 as a 16-bit pattern, so the receiver must sign-extend it:
  // -120 becomes 0xFF88 and wParam 0xFF880000.
  const uint64_t wParam = static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16;
  appRouteInput(kMsgMouseWheel, wParam, Pos(lx, ly));
}

// ---- simulated touches ----

namespace {
// The pointer leads into a list node, so it survives the adding of other touches but not the
// erasing of its own.
SimulatedTouch* FindTouch(int key) {
  for (SimulatedTouch& t : Input().touches) {
    if (t.key == key) return &t;
  }
  return nullptr;
}
}  // namespace

void appTouchBegin(int key, int x, int y) {
  InputState& in = Input();
  SimulatedTouch* touch = FindTouch(key);
  if (!touch) {
    // The emptiness test is evaluated before the insertion, so the first touch becomes primary. A
    // second begin for the same key reuses its entry and number.
    in.touches.push_front({key, in.nextTouchNumber++, 0, 0, in.touches.empty()});
    touch = &in.touches.front();
  }
  touch->x = x;
  touch->y = y;
  if (touch->primary) {
    appRouteInput(kMsgMouseMove, 1, Pos(x, y));
    appRouteInput(kMsgKeyDown, kKeyMouseLeft, Pos(x, y));
  }
  appDispatchMessage(kMsgTouchBegin, static_cast<uint64_t>(touch->number), Pos(x, y));
}

void appTouchMove(int key, int x, int y) {
  SimulatedTouch* touch = FindTouch(key);
  // Without a button press there is no touch for the key, so plain mouse movement sends no touch
  // messages.
  if (!touch) return;
  touch->x = x;
  touch->y = y;
  if (touch->primary) appRouteInput(kMsgMouseMove, 1, Pos(x, y));
  appDispatchMessage(kMsgTouchMove, static_cast<uint64_t>(touch->number), Pos(x, y));
}

void appTouchEnd(int key, int x, int y) {
  InputState& in = Input();
  for (auto it = in.touches.begin(); it != in.touches.end(); ++it) {
    if (it->key != key) continue;
    // Copied and erased before any message is sent: the callback then sees a touch count without
    // this one, and may change the list itself, since the iterator is not used again.
    const SimulatedTouch touch = *it;
    in.touches.erase(it);
    if (touch.primary) appRouteInput(kMsgKeyUp, kKeyMouseLeft, Pos(x, y));
    appDispatchMessage(kMsgTouchEnd, static_cast<uint64_t>(touch.number), Pos(x, y));
    return;
  }
}

int appTouchCount() {
  return static_cast<int>(Input().touches.size());
}

void appClearTouches() {
  // No end messages are sent for touches still down, and the next one is number 1 again.
  Input().touches.clear();
  Input().nextTouchNumber = 1;
}

void appSimulateTouch(uint32_t message, int64_t lParam) {
  const int mode = gApp().simulateMultitouch;
  if (mode != 1 && mode != 2) return;
  int x = 0, y = 0;
  ToLogical(PointX(lParam), PointY(lParam), true, x, y);
  auto act = [&](int key) {
    switch (message) {
      case kWmLButtonDown:
        appTouchBegin(key, x, y);
        break;
      case kWmLButtonUp:
        appTouchEnd(key, x, y);
        break;
      case kWmMouseMove:
        appTouchMove(key, x, y);
        break;
      default:
        break;
    }
  };
  if (mode == 1) {
    act(0);
    return;
  }
  // Every digit key held now acts at the mouse position. A touch whose key is not held when the
  // button goes up stays down: press with 1 held, let go of 1, release the button, then press with
  // 2 held, and two touches are down.
  for (int key : kTouchKeys) {
    if (Input().isKeyHeld(static_cast<uint32_t>(key))) act(key);
  }
}

void appSetKeyHeldQuery(bool (*isKeyHeld)(uint32_t)) {
  // Null brings back the window's own query, so the stored pointer is never null and callers need
  // no check.
  Input().isKeyHeld = isKeyHeld ? isKeyHeld : &Window::IsKeyHeld;
}

bool appIsKeyHeld(uint32_t keyCode) {
  return Input().isKeyHeld(keyCode);
}

void appSetPointerQuery(bool (*clientPointer)(int& x, int& y)) {
  Input().clientPointer = clientPointer;
}

bool appGetPointer(int& x, int& y) {
  int cx = 0, cy = 0;
  const AppState& app = gApp();
  // Either source must give client coordinates, as they are converted below. When the pointer is
  // not over the window, x and y keep what the caller had in them.
  const bool over = Input().clientPointer ? Input().clientPointer(cx, cy)
                                          : app.window && app.window->GetPointer(cx, cy);
  if (!over) return false;
  ToLogical(cx, cy, true, x, y);
  return true;
}

// ---- typed words ----

void appPushTypedChar(uint32_t character) {
  char* ring = Input().typed;
  // Bytes 1 to 30 move down one place and the oldest drops out; the new character then lies at 30,
  // just before the terminator.
  std::memmove(ring, ring + 1, 30);
  ring[30] = static_cast<char>(character & 0xFF);
  ring[31] = 0;
}

bool appMatchTypedWord(const char* word) {
  if (!word || !word[0]) return false;
  const size_t n = std::strlen(word);
  if (n > 31) return false;
  // Compares the last n characters with the word: for "uiedit", n is 6 and the comparison starts
  // at typed[25]. With fewer characters typed, it starts on a 0 byte and fails.
  return CompareNoCase(Input().typed + 31 - n, word) == 0;
}

void appClearTypedChars() {
  std::memset(Input().typed, 0, sizeof Input().typed);
}

// ---- cursor and icons ----

void appShowCursor(int show) {
  AppState& app = gApp();
  const bool wanted = show != 0;
  if (wanted == app.systemCursorShown) return;
  ShowCursorCounter(wanted);
  app.systemCursorShown = wanted;
}

void appShowSystemCursor(bool show) {
  AppState& app = gApp();
  if (show == app.clientCursorShown) return;
  ShowCursorCounter(show);
  app.clientCursorShown = show;
}

void appUpdateCursorInClient(bool inClient) {
  AppState& app = gApp();
  if (inClient == app.pointerInClient) return;
  app.pointerInClient = inClient;
  // The system cursor is hidden while the pointer is over the client area, where the game draws
  // its own, and comes back outside it.
  appShowSystemCursor(!inClient);
  appDispatchMessage(kMsgAppEvent, kAppEventPointerInClient, inClient ? 1 : 0);
}

void appSetCursor(int) {
  // Only the standard arrow exists here: cursor files are a format of the
  // original platform. The game draws its own cursor over the client area.
  gApp().cursorFile.clear();
}

void appLoadCursor(const char* file) {
  // This empties cursorFile before the name is read, so `file` must not point into that string.
  appSetCursor(0);
  if (file) gApp().cursorFile.assign(file, strnlen(file, 1023));
}

// The pixels are copied, and a handle used before gets the new image. Register an image before
// appSetIcon names its handle, because registering alone does not touch the window.
void appRegisterIcon(int icon, int width, int height, const uint32_t* argb) {
  if (!icon || !argb || width <= 0 || height <= 0) return;
  IconImage& image = Input().icons[icon];
  image.width = width;
  image.height = height;
  image.argb.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
}

void appSetIcon(int icon, int which) {
  if (!icon) return;
  AppState& app = gApp();
  (which == 1 ? app.bigIcon : app.smallIcon) = icon;
  // The window has one icon: the big one, else the small one.
  const int shown = app.bigIcon ? app.bigIcon : app.smallIcon;
  // A handle without a registered image leaves the window's icon as it was, though the handle
  // stays stored.
  const auto image = Input().icons.find(shown);
  if (app.window && image != Input().icons.end()) {
    app.window->SetIcon(image->second.argb.data(), image->second.width, image->second.height);
  }
}

// ---- the window procedure ----

void appWndProcAt(uint64_t clockMs, uint32_t message, uint64_t wParam, int64_t lParam) {
  InputState& in = Input();
  // Handling one message can lead to another call of this function; putting the outer time back
  // lets the rest of the outer message still read its own time.
  const uint64_t outer = in.messageTime;
  in.messageTime = clockMs;
  appWndProc(message, wParam, lParam);
  in.messageTime = outer;
}

bool appGetMessageTime(uint64_t& clockMs) {
  if (Input().messageTime == 0) return false;
  clockMs = Input().messageTime;
  return true;
}

void appWndProc(uint32_t message, uint64_t wParam, int64_t lParam) {
  AppState& app = gApp();
  const int x = PointX(lParam);
  const int y = PointY(lParam);
  switch (message) {
    case kWmClose:
      if (wParam == kCloseWindowGone) {
        LogAndDebugOutPrintf(
            "The game's window was destroyed by another program: the game "
            "closes as on a close request");
      } else if (wParam == kCloseDisplayGone) {
        LogAndDebugOutPrintf("The display went away: the game closes as on a close request");
      }
      // The default handling destroys the window.
      appWndProc(kWmDestroy, 0, 0);
      // Must come after the destroy handling, which still asks the window for its position.
      app.window.reset();
      break;
    case kWmDestroy:
      // The position is kept only in windowed mode, so full screen does not overwrite the windowed
      // place.
      if (app.window && !(app.fullScreen & 1)) app.window->GetPosition(app.x, app.y);
      app.quitPosted = true;
      break;
    case kWmSize: {
      const int32_t active = wParam != 1 && wParam != 4;
      ShellSound().PauseAll(active);
      UpdateActive(active);
      if (wParam == 2) appDispatchMessage(kMsgAppEvent, kAppEventMaximised, 0);
      break;
    }
    case kWmActivate: {
      const int32_t active = wParam == 1 || wParam == 2;
      ShellSound().PauseAll(active);
      if (!active) ShellGraphics().EndFrameNoBorders();
      UpdateActive(active);
      break;
    }
    case kWmDisplayChange:
      // A temporary copy is passed because appLoadCursor clears cursorFile before it reads its
      // argument.
      if (!app.cursorFile.empty()) appLoadCursor(std::string(app.cursorFile).c_str());
      break;
    case kWmNcHitTest:
      appUpdateCursorInClient(wParam == 1);
      break;
    case kWmNcMouseMove:
      appUpdateCursorInClient(false);
      break;
    case kWmKeyDown:
    case kWmSysKeyDown:
      appRouteKeyDown(wParam, lParam);
      break;
    case kWmKeyUp:
    case kWmSysKeyUp:
      appRouteKeyUp(wParam, lParam);
      break;
    case kWmChar:
      // Pushed first, so that the word search sees this character as the last one. IME characters
      // below skip both the buffer and the search.
      appPushTypedChar(static_cast<uint32_t>(wParam));
      if (!RunTypedWord()) appRouteChar(wParam, lParam);
      break;
    case kWmImeChar:
      appRouteChar(wParam, lParam);
      break;
    case kWmTimer:
      if (wParam == 1001) InhibitScreenSaver((app.fullScreen & 1) && app.active);
      break;
    case kWmMouseMove:
      appUpdateCursorInClient(true);
      appSimulateTouch(kWmMouseMove, lParam);
      if (app.loopStarted) PointerMove(wParam, x, y);
      break;
    case kWmLButtonDown:
      appSimulateTouch(kWmLButtonDown, lParam);
      Capture(true);
      appMouseDown(kKeyMouseLeft, x, y);
      break;
    case kWmLButtonDblClk:
      // The second press of a double click begins no simulated touch and takes no capture; the
      // button-up that follows then finds no touch to end, unless one was left down.
      appMouseDown(kKeyMouseLeft, x, y);
      break;
    case kWmLButtonUp:
      Capture(false);
      appSimulateTouch(kWmLButtonUp, lParam);
      appMouseUp(kKeyMouseLeft, x, y);
      break;
    case kWmRButtonDown:
    case kWmMButtonDown:
      Capture(true);
      appMouseDown(message == kWmRButtonDown ? kKeyMouseRight : kKeyMouseMiddle, x, y);
      break;
    case kWmRButtonDblClk:
    case kWmMButtonDblClk:
      appMouseDown(message == kWmRButtonDblClk ? kKeyMouseRight : kKeyMouseMiddle, x, y);
      break;
    case kWmRButtonUp:
    case kWmMButtonUp:
      Capture(false);
      appMouseUp(message == kWmRButtonUp ? kKeyMouseRight : kKeyMouseMiddle, x, y);
      break;
    case kWmMouseWheel: {
      int cx = x, cy = y;
      // Wheel positions arrive in screen coordinates, unlike those of the other mouse messages,
      // and need this step before the logical conversion.
      if (app.window) app.window->ScreenToClient(cx, cy);
      appMouseWheel(static_cast<int16_t>((wParam >> 16) & 0xFFFF), cx, cy);
      break;
    }
    case kWmPowerBroadcast:
      if (wParam == 4) appDispatchMessage(kMsgAppEvent, kAppEventSuspend, 0);
      if (wParam == 18) appDispatchMessage(kMsgAppEvent, kAppEventResume, 0);
      break;
    case kWmDeviceChange:
      ShellSound().CheckDevice();
      break;
    default:
      break;
  }
}
