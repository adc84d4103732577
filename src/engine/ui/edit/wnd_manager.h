#pragma once
// The layout editor: a full-screen developer window that lists the panels
// registered with it and their children, lets the designer mark children and
// move, centre or resize them with the keyboard and the mouse, and writes the
// children's geometry back into the panel's layout file.
//
// Visible, it navigates: Up and Down choose a panel, Right enters its child
// list, where Up and Down move the cursor, Enter marks or unmarks the child
// under it, "A" marks every named child, "Z" none, and Left goes back to the
// panel list. Hidden, it edits the marked children of the chosen panel on
// the screen below: arrows move them (with Shift held: resize them; with "S"
// held: change their sprites' drawn size), Tab held lets a click place them
// at the pointer, "X" and "Y" centre them on the screen, Space saves every
// named child of the panel and "0" the marked ones.
//
// At most one editor exists; panel builders register with it while it does.
// A registered window that is destroyed leaves it at once. Its owner makes it
// an input-list window (so that it gets the keys first) and draws it after
// the screen; toggling its hidden flag switches between navigating and
// editing.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui_wnd.h"

namespace Core {

class cWndManager : public UIWnd {
 public:
  static constexpr int32_t kModeMove = 0, kModePlace = 1, kModeResize = 2, kModeSpriteSize = 3;

  struct Entry {
    UIWnd* window = nullptr;  // not owned
    std::string panelIniFile;
    int32_t childCursor = -1;  // -1: on the panel list
    int32_t relativeToWindow = 0;
    int32_t relativeToCentre = 0;
    std::vector<int32_t> marked;  // child indexes
  };

  // Becomes the instance (replacing none: a second editor is refused by
  // Create).
  cWndManager();
  ~cWndManager() override;
  // A new editor, hidden, or null when one exists.
  static cWndManager* Create();
  // The editor, or null.
  static cWndManager* GetInstance();

  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Visible: the panel list over a black screen, with the chosen panel's
  // children when its list is entered; then the editor's own children.
  int Draw() override;

  // Appends an entry for the panel; its children's "x" and "y" in the file
  // are relative to the panel's position (relativeToWindow) or centre
  // (relativeToCentre) unless their loader noted another placement.
  void RegisterWindow(UIWnd* panel, const char* iniFile, int relativeToWindow,
                      int relativeToCentre);
  // Removes the first entry of the panel; null or unknown: nothing.
  void RemoveWindow(UIWnd* panel);
  // Writes "x", "y" (relative to each child's placement origin), "xs" and
  // "ys" (where the section has a non-zero value) and, for sprite windows,
  // "xsSpr" and "ysSpr" of every named child of the chosen panel (only the
  // marked ones with `markedOnly`) into the panel's file, in one save. False
  // when nothing was written.
  bool SaveLayout(bool markedOnly);

  std::vector<Entry> entries;
  int32_t selectedEntry = -1;
  int32_t editorMode = kModeMove;

 private:
  Entry* Selected();
  bool IsMarked(const Entry& entry, int index) const;
  void Navigate(uint32_t key);
  void Edit(uint32_t key, int64_t lParam);
  void SaveKeys(uint32_t key);
  // The origin of the child's file position under the entry's panel.
  void ChildOrigin(const Entry& entry, const UIWnd& child, int* ox, int* oy) const;
};

}  // namespace Core
