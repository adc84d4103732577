#pragma once
// The root window and the lifetime of destroyed windows.
//
// The root is the window that gets every input message after the input list
// (ui_input.h) and whose only child is the current screen (screen_layout.h).
// The game creates it at init as a plain window; it is null before that and
// after it is destroyed.
//
// Screens are replaced from inside their own key handlers, updates and even
// draws, while the callers up the stack still run code of the replaced
// window. So destruction comes in two steps: a destroyed window leaves the
// tree, the input list and the root reference at once, but while a dispatch,
// update or draw runs (a UIDispatchScope is open) it is deleted only when the
// outermost scope closes. Outside every scope it is deleted at once.
class UIWnd;

UIWnd* UIGetRootWindow();
// The new root; the old one is neither destroyed nor detached.
void UISetRootWindow(UIWnd* root);

// Open around every call into the window tree that may replace windows: the
// input dispatch opens one itself; the game's frame opens one around each
// logic step and around the draw.
class UIDispatchScope {
 public:
  UIDispatchScope();
  // The outermost scope deletes the windows destroyed while it was open.
  ~UIDispatchScope();
  UIDispatchScope(const UIDispatchScope&) = delete;
  UIDispatchScope& operator=(const UIDispatchScope&) = delete;
};

// Destroys a window that is in no child list (UIWnd::RemoveChild destroys
// children): it and its subtree leave the input list, it stops being the
// root, its listener is forgotten, and it is deleted now or when the
// outermost scope closes. A second call for a window waiting to be deleted
// does nothing; null does nothing.
void UIDestroyWindow(UIWnd* window);

// Windows destroyed and not yet deleted (for tests).
int UIPendingDestroyCount();

// Windows whose child list holds windows they do not own (the layouts, which
// arrange windows of their screen) register here, so that a window destroyed
// anywhere leaves every such list at once instead of staying there dangling.
// Registering twice or unregistering an unknown window does nothing.
void UIRegisterReferenceList(UIWnd* holder);
void UIUnregisterReferenceList(UIWnd* holder);
// Takes the window out of every registered list but its own; UIDestroyWindow
// and the window's destructor call it.
void UIForgetInReferenceLists(UIWnd* window);
