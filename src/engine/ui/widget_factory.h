#pragma once
// The widget factory: one registry from type keywords (compared without
// regard to ASCII case) to the classes that layout files name in their key
// "type". Each layer registers its own keywords at start-up: the engine its
// widgets, then the core widget set, then the game its screen widgets, so
// that no lower layer names a higher one. A keyword registered again is
// taken over by the later registration (with a log line).
//
// Main thread only.
class UIWnd;

// Makes a new, unloaded window; null when it cannot.
using WidgetCreator = UIWnd* (*)();

// Null or empty keywords and null creators are refused (false).
bool RegisterWidgetType(const char* keyword, WidgetCreator create);
// A class made with its constructor without arguments.
template <class T>
bool RegisterWidgetClass(const char* keyword) {
  return RegisterWidgetType(keyword, [] { return static_cast<UIWnd*>(new T()); });
}
// False when the keyword was not registered.
bool UnregisterWidgetType(const char* keyword);
bool IsWidgetTypeRegistered(const char* keyword);

// A new, unloaded window of the keyword's class; null for a null, empty or
// unknown keyword. The caller loads it (Load) and adds it to a parent.
UIWnd* CreateWidgetByType(const char* keyword);
