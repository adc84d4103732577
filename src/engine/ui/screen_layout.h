#pragma once
// Screens from layout files, and the current screen.
//
// A screen or panel is one ini file: the window itself in one section
// (usually "Main") and each child in a section of its own, whose name becomes
// the child's name and whose key "type" names the child's class (see
// widget_factory.h). The child loaders make the child, load it, apply the
// placement keys and add it to the screen:
//
//   "type"               the class keyword (read first)
//   "stage"              the child's state (0 to 3; missing: 0, never chosen)
//   "select"             the select value
//   "isIgnore"           lowest bit: hidden
//   "font"               the child's own font (else the parent's)
//   "center_to_center_x" docked only: centre the child on the parent's centre
//   "dockY"              docked only: -1 top edge, 1 bottom edge, else centre
//
// The current screen is the root window's only child (ui_root.h).
//
// Main thread only.
#include <string>
#include <vector>

class UIWnd;

// The child of (file, section), added to the parent; with `offset` not 0 its
// position is relative to the parent's. Both loaders note in the child's
// `placement` how they placed it. Null (and nothing else read) when
// the keyword makes nothing.
UIWnd* LoadChildWindow(UIWnd* parent, const char* iniFile, const char* section, int offset);
// The same, its position an offset from a dock point of the parent.
UIWnd* LoadChildWindowDocked(UIWnd* parent, const char* iniFile, const char* section);

// A whole screen file: the screen's own section (base keys, through the
// screen's Load), then every other section with a "type", in file order, as
// a child (offset 0). The screen is made current first, when it is to be, so
// that it loads as a member of the window tree. Returns the children made; a
// section whose type makes nothing is logged, skipped and, when `unmade` is
// given, named there.
int LoadScreenFile(UIWnd* screen, const char* iniFile, const char* screenSection,
                   std::vector<std::string>* unmade = nullptr);

// Destroys every child of the root (the old screen) and, with `destroy` 0,
// makes the window the root's only and active child and returns it. With
// `destroy` not 0 the root itself is destroyed, which ends the game's loop.
// Safe from inside the old screen's own handlers, updates and draws, which
// return non-zero at once after the call. Null without a root.
UIWnd* SetCurrentScreen(UIWnd* window, int destroy);
// Takes the window out of the root's child list without destroying it.
void RemoveFromRootWindow(UIWnd* window);

// MoveBy to the point, so the children move along; null is ignored.
void MoveWindowTo(UIWnd* window, int px, int py);
// Takes the child out of the parent's list without destroying it (it keeps
// its listener); nothing when either is null.
void DetachChildWindow(UIWnd* parent, UIWnd* child);
// Moves a child of the parent to index 2, shifting the ones between; widgets
// that address their parts by position rely on it. A list shorter than three
// is first filled up with hidden empty windows (state 0, no sprites), so that
// the child stands at index 2 with no free entry before it.
void MoveChildToSlot2(UIWnd* parent, UIWnd* child);
// Centre on the 1024 x 768 logical screen across (x) or down (y); the
// children do not move.
void CentreWindowX(UIWnd* window);
void CentreWindowY(UIWnd* window);
