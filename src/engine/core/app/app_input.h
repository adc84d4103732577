#pragma once
// The engine's window procedure: keeps the active flag, turns window input
// into the game's messages (logical coordinates), simulated touches and typed
// developer words.
#include <cstdint>

// Handles one raw window message (see platform/input_codes.h).
void appWndProc(uint32_t message, uint64_t wParam, int64_t lParam);
// The same for a message the system took at `clockMs` on the engine's clock
// (the raw milliseconds of SetEngineClock's clock; 0: not known): while it
// is handled, appGetMessageTime reads that time.
void appWndProcAt(uint64_t clockMs, uint32_t message, uint64_t wParam, int64_t lParam);
// When the system took the window message being handled: the input's own
// time, which at a slow frame pace lies well before the frame that reads
// it (a double click is timed by its presses, not by frames). False outside
// appWndProcAt and for a message without a time.
bool appGetMessageTime(uint64_t& clockMs);

// Hand a message to the game's callback once the main loop has started.
void appRouteInput(uint32_t message, uint64_t wParam, int64_t lParam);
void appDispatchMessage(uint32_t message, uint64_t wParam, int64_t lParam);
void appSendMessage(uint32_t message, uint64_t wParam, int64_t lParam);
void appRouteKeyDown(uint64_t wParam, int64_t lParam);
void appRouteKeyUp(uint64_t wParam, int64_t lParam);
void appRouteChar(uint64_t wParam, int64_t lParam);
// Window client points, converted to clamped logical coordinates.
void appMouseDown(uint32_t button, int x, int y);
void appMouseUp(uint32_t button, int x, int y);
void appMouseMove(uint64_t wParam, int x, int y);
void appMouseWheel(int delta, int x, int y);

// Simulated touches from the mouse (SimulateMultitouch 1) or from the mouse
// with held digit keys (2).
void appSimulateTouch(uint32_t message, int64_t lParam);
void appTouchBegin(int key, int x, int y);
void appTouchMove(int key, int x, int y);
void appTouchEnd(int key, int x, int y);
// Number of simulated touches now active.
int appTouchCount();
void appClearTouches();

// Where the touch simulation and the developer edit mode ask whether a key
// is held (the keyboard by default; tests put their own in). Null restores
// the keyboard.
void appSetKeyHeldQuery(bool (*isKeyHeld)(uint32_t keyCode));
// Whether the key with that key code is held now, through that query.
bool appIsKeyHeld(uint32_t keyCode);

// Where the system pointer stands now, in logical coordinates: false when
// it is not over the window's client area (or there is no window). Tests put
// their own query of client coordinates in; null restores the window's.
bool appGetPointer(int& x, int& y);
void appSetPointerQuery(bool (*clientPointer)(int& x, int& y));

// The ring of the last 31 typed characters.
void appPushTypedChar(uint32_t character);
bool appMatchTypedWord(const char* word);
void appClearTypedChars();

// Cursor and icons.
void appShowCursor(int show);
void appShowSystemCursor(bool show);
void appUpdateCursorInClient(bool inClient);
void appLoadCursor(const char* file);
void appSetCursor(int cursor);
// The program's icon images by the handle the game passes to appSetIcon (its
// icon resource number): width x height pixels, 0xAARRGGBB, row by row.
void appRegisterIcon(int icon, int width, int height, const uint32_t* argb);
// which 1: the big icon, 0: the small one; icon 0 does nothing. The icon is
// remembered and shown on the window when it exists (a window has one icon
// here: the big one, else the small one).
void appSetIcon(int icon, int which);
