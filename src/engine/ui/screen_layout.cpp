/*
 * Builds a window tree from the sections of an ini file and swaps that tree in and out under the
 * root window. Both child loaders go through MakeAndAddChild and differ only in how they shift the
 * child afterwards, noting that in its placement so that the file position can be worked out again
 * later. LoadScreenFile loads the screen's own section first, because children without a font take
 * over the parent's. The remaining functions move, centre, detach or reorder windows that already
 * exist.
 */
#include "engine/ui/screen_layout.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/ui/ui_ini.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widget_factory.h"

namespace {

constexpr int kLogicalWidth = 1024, kLogicalHeight = 768;

// The section names of the file in file order.
std::vector<std::string> SectionNames(const char* file) {
  // The buffer starts at 64 KB and doubles while fewer than 1024 bytes are left over, so a list of
  // 65,000 bytes already causes another round at 128 KB. Growth ends at 16 MB.
  std::vector<char> buffer(1 << 16);
  // Only whole names that fit are written: grow until the list ends short.
  while (GetIniSectionNames(file, buffer.data(), buffer.size()) + 1024 > buffer.size() &&
         buffer.size() < (1u << 24)) {
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::string> names;
  // Names stand one after another, each ended by a zero, and an empty name ends the list. The step
  // is the length plus that zero: 5 for "Main".
  for (const char* name = buffer.data(); *name; name += names.back().size() + 1) {
    names.emplace_back(name);
  }
  return names;
}

// Steps shared by both child loaders: make, load, place the state keys, add
// to the parent, then the child's own font.
UIWnd* MakeAndAddChild(UIWnd* parent, const char* file, const char* section) {
  if (!parent) return nullptr;
  const std::string keyword = ReadIniText(file, section, "type");
  UIWnd* child = CreateWidgetByType(keyword.c_str());
  if (!child) {
    if (!keyword.empty()) {
      DebugOutPrintf("%s [%s]: no widget of type \"%s\"", file ? file : "", section ? section : "",
                     keyword.c_str());
    }
    return nullptr;
  }
  // Load comes before the keys below, so the state, select and hidden values read here override
  // whatever it set.
  child->Load(file, section);
  child->state = static_cast<uint8_t>(
      ReadIniIntInRange(file, section, "stage", kWndStateIgnore, kWndStateIgnore, kWndStatePress));
  child->SetSelect(GetIniInt(file, section, "select", 0));
  child->SetHidden((GetIniInt(file, section, "isIgnore", 0) & 1) != 0);
  // RetainFont takes a reference of the child's own, so parent and child can release the shared
  // font independently.
  if (!child->font) child->font = RetainFont(parent->font);
  parent->AddChild(child);
  const std::string fontName = ReadIniText(file, section, "font");
  if (!fontName.empty()) {
    // The new font is put in place before the reference to the old one is given back, so the child
    // never holds a released font.
    ReleaseFont(std::exchange(child->font, GetFont(fontName.c_str(), nullptr, nullptr)));
  }
  return child;
}

}  // namespace

UIWnd* LoadChildWindow(UIWnd* parent, const char* iniFile, const char* section, int offset) {
  UIWnd* child = MakeAndAddChild(parent, iniFile, section);
  // Load leaves the file position in the child, so MoveBy adds the parent's to it: x 20 under a
  // parent at 100 becomes 120. With offset 0 the position stays as read and placement is
  // untouched.
  if (child && offset != 0) {
    child->MoveBy(parent->x, parent->y);
    child->placement = kPlacedOffset;
  }
  return child;
}

UIWnd* LoadChildWindowDocked(UIWnd* parent, const char* iniFile, const char* section) {
  UIWnd* child = MakeAndAddChild(parent, iniFile, section);
  if (!child) return nullptr;
  const int centred = GetIniInt(iniFile, section, "center_to_center_x", 0);
  const int dockY = GetIniInt(iniFile, section, "dockY", 0);
  // The dock point starts at the parent's centre, and the child's file position is added to it.
  // For a parent at (100, 50) of size 400 x 300, dockY 1 and a centred child 80 wide, the point is
  // (260, 350), so a file x of 10 ends at 270. Vertically the child's top edge is what gets
  // docked.
  int ty = parent->y + parent->ys / 2;
  if (dockY == -1) ty = parent->y;
  if (dockY == 1) ty = parent->y + parent->ys;
  int tx = parent->x + parent->xs / 2;
  if (centred != 0) tx -= child->xs / 2;
  child->MoveBy(tx, ty);
  child->placement = kPlacedDocked;
  return child;
}

// The window is detached before the root is emptied, since the loop below would otherwise destroy
// it when it is already the current screen. Passing the root itself changes nothing and returns
// null; a null window with destroy 0 just empties the root.
UIWnd* SetCurrentScreen(UIWnd* window, int destroy) {
  UIWnd* root = UIGetRootWindow();
  if (window && window == root) return nullptr;
  if (window) {
    // Making the current screen current again keeps it alive.
    if (root) root->DetachChild(window);
    // The window is handed over: when it has nowhere to go it is destroyed.
    if (!root || destroy != 0) {
      UIDestroyWindow(window);
      window = nullptr;
    }
  }
  if (!root) return nullptr;
  while (UIWnd* old = root->PeekChild(0)) root->RemoveChild(old);
  if (destroy != 0) {
    UIDestroyWindow(root);
    return nullptr;
  }
  return window ? root->AddChild(window) : nullptr;
}

void RemoveFromRootWindow(UIWnd* window) {
  DetachChildWindow(UIGetRootWindow(), window);
}

void MoveWindowTo(UIWnd* window, int px, int py) {
  if (window) window->MoveBy(px - window->x, py - window->y);
}

void DetachChildWindow(UIWnd* parent, UIWnd* child) {
  if (parent && child) parent->DetachChild(child);
}

void MoveChildToSlot2(UIWnd* parent, UIWnd* child) {
  if (!parent || !child) return;
  // Remembered as a pointer, not an index, because the shifting below changes indexes;
  // FixActiveChild gets it once the order is final.
  UIWnd* remembered = parent->ActiveChild();
  int index = -1;
  for (int i = 0; i < parent->GetChildCount(); ++i) {
    if (parent->PeekChild(i) == child) {
      index = i;
      break;
    }
  }
  if (index < 0 || index == 2) return;
  // A short list is filled up with empty windows first: a free entry before
  // the child would end every loop over the children, which would then
  // neither move, colour, update nor draw it.
  while (parent->GetChildCount() < 3) {
    auto* filler = new UIWnd;
    filler->SetHidden(true);
    filler->state = kWndStateIgnore;
    filler->listener = parent;
    parent->ChildListAppend(filler);
  }
  std::vector<UIWnd*>& list = parent->children_;
  // The children between close the gap and the rest stay put: moving A in A B C D gives B C A D,
  // and moving E in A B C D E gives A B E C D.
  if (index < 2) {
    for (int k = index; k < 2; ++k) list[k] = list[k + 1];
  } else {
    for (int k = index; k > 2; --k) list[k] = list[k - 1];
  }
  list[2] = child;
  parent->FixActiveChild(remembered);
}

void CentreWindowX(UIWnd* window) {
  // Only x is set. A width of 300 gives 512 - 150 = 362, and so does 301, whose odd pixel falls to
  // the right.
  if (window) window->x = static_cast<int16_t>(kLogicalWidth / 2 - window->xs / 2);
}

void CentreWindowY(UIWnd* window) {
  if (window) window->y = static_cast<int16_t>(kLogicalHeight / 2 - window->ys / 2);
}

int LoadScreenFile(UIWnd* screen, const char* iniFile, const char* screenSection,
                   std::vector<std::string>* unmade) {
  if (!screen || !iniFile || !screenSection) return 0;
  screen->Load(iniFile, screenSection);
  int made = 0;
  for (const std::string& name : SectionNames(iniFile)) {
    if (CompareNoCase(name.c_str(), screenSection) == 0) continue;
    // Sections without a type are plain data: they are passed over here so that they do not end up
    // in unmade.
    if (ReadIniText(iniFile, name.c_str(), "type").empty()) continue;
    if (LoadChildWindow(screen, iniFile, name.c_str(), 0)) {
      ++made;
    } else if (unmade) {
      unmade->push_back(name);
    }
  }
  return made;
}
