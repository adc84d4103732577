#pragma once
// Input routing. The game's message callback hands every key, character,
// pointer and wheel message to one of the dispatch functions. A dispatch
// first offers the message to the windows of the input list, newest first
// (windows that want input before anyone else, such as a slider while it is
// dragged), and then to the root window, which passes it down the chain of
// active children. The first non-zero result ends the dispatch and is
// returned.
//
// Windows may join or leave the input list, and be destroyed, inside their
// handlers: a window that leaves the list is not asked any more, the others
// still are, and destroyed windows are deleted after the dispatch.
//
// Main thread only.
#include <cstdint>

class UIWnd;

int UIDispatchKeyDown(uint32_t key, int64_t lParam);
int UIDispatchKeyUp(uint32_t key, int64_t lParam);
int UIDispatchChar(uint32_t code, int64_t lParam);
int UIDispatchMouseMove(uint64_t wParam, int64_t lParam);
int UIDispatchMouseWheel(float notches, uint64_t wParam, int64_t lParam);

// The game message (platform/input_codes.h) to its dispatch: key down (256),
// key up (257), character (258), pointer move (512) and wheel (522, the
// notches being the signed high word of wParam / 120). Other messages are
// ignored (result 0).
int UIDispatchMessage(uint32_t message, uint64_t wParam, int64_t lParam);

// A window stands in the input list at most once; adding it again does
// nothing, removing a window that is not there does nothing.
void UIAddInputWindow(UIWnd* window);
void UIRemoveInputWindow(UIWnd* window);
// The window and every window below it leave the input list.
void UIRemoveInputTree(UIWnd* window);
bool UIIsInputWindow(const UIWnd* window);
int UIInputWindowCount();

// The hover of screens and panels, from their pointer move: the child under
// the packed point (from the first, among the first 255, skipping state 0)
// becomes active and the others that were active or pressed become normal;
// with no child under it, none is active. True when the active index changed.
bool SelectChildUnderMouse(UIWnd* parent, int64_t point);
