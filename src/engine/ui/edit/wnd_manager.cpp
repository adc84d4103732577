/*
 * Keeps a list of registered panels and turns key and mouse messages into changes of their
 * children, then into key edits for a layout file. The editor's hidden flag routes a key press:
 * Navigate changes the chosen entry, its child cursor and its marks, while Edit applies the key to
 * the marked children according to editorMode. Both reach their panel through Selected, so
 * selectedEntry has to stay in step with entries. SaveLayout turns screen positions back into file
 * positions with ChildOrigin and hands them to WriteLayoutKeys. A hook on window destruction drops
 * the entries of a dying panel, since they hold plain pointers.
 */
#include "engine/ui/edit/wnd_manager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/debug_text.h"
#include "engine/ui/edit/edit_mode.h"
#include "engine/ui/edit/layout_file.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widgets/wnd_sprite.h"
#include "platform/window/input_codes.h"

namespace Core {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kBlack = 0xFF000000u;
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kRowHeight = 30, kLabelWidth = 80, kColumnWidth = 100, kLastRowY = 700;
// The outline of the chosen panel's name runs from x 10 to x 80.
constexpr int kPanelLeft = 10, kPanelRight = 80;
constexpr uint32_t kKeyA = platform::kKeyA, kKeyS = platform::kKeyA + 'S' - 'A',
                   kKeyX = platform::kKeyA + 'X' - 'A', kKeyY = platform::kKeyA + 'Y' - 'A',
                   kKeyZ = platform::kKeyA + 'Z' - 'A';

cWndManager* gInstance = nullptr;
UIForgetHook gPreviousForgetHook = nullptr;

// The earlier hook runs first, even when no editor exists or the window is the editor itself.
// RemoveWindow drops one entry per call and a panel may be registered twice, hence the loop: an
// entry left over would point to a deleted window.
void ForgetPanel(UIWnd* window) {
  if (gPreviousForgetHook) gPreviousForgetHook(window);
  if (!gInstance || window == gInstance) return;
  // Every entry of the window: it is about to be deleted.
  while (std::any_of(gInstance->entries.begin(), gInstance->entries.end(),
                     [&](const cWndManager::Entry& e) { return e.window == window; })) {
    gInstance->RemoveWindow(window);
  }
}

}  // namespace

// Only the first editor takes the instance and the hook. One constructed directly while another
// exists leaves both alone, and its destructor then restores nothing.
cWndManager::cWndManager() {
  if (!gInstance) {
    gInstance = this;
    gPreviousForgetHook = UISetForgetHook(&ForgetPanel);
  }
}

cWndManager::~cWndManager() {
  if (gInstance == this) {
    UISetForgetHook(gPreviousForgetHook);
    gPreviousForgetHook = nullptr;
    gInstance = nullptr;
  }
}

cWndManager* cWndManager::Create() {
  if (gInstance) return nullptr;
  auto* editor = new cWndManager;
  editor->SetName("LayoutEditor");
  editor->xs = kScreenWidth;
  editor->ys = kScreenHeight;
  editor->SetHidden(true);
  return editor;
}

cWndManager* cWndManager::GetInstance() {
  return gInstance;
}

// Duplicates are not looked for, so a panel registered twice gets two entries with marks of their
// own. A null file name becomes an empty one, which SaveLayout refuses.
void cWndManager::RegisterWindow(UIWnd* panel, const char* iniFile, int relativeToWindow,
                                 int relativeToCentre) {
  Entry entry;
  entry.window = panel;
  entry.panelIniFile = iniFile ? iniFile : "";
  entry.relativeToWindow = relativeToWindow;
  entry.relativeToCentre = relativeToCentre;
  entries.push_back(std::move(entry));
  if (selectedEntry == -1) selectedEntry = 0;
}

void cWndManager::RemoveWindow(UIWnd* panel) {
  if (!panel) return;
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.window == panel; });
  if (it == entries.end()) return;
  const int index = static_cast<int>(it - entries.begin());
  entries.erase(it);
  // Keeps the choice on the same panel when an earlier entry goes: with entry 3 chosen, removing
  // entry 1 makes it 2. Removing the chosen entry itself moves the choice to the one before it.
  if (selectedEntry >= index) --selectedEntry;
  // The first entry stays chosen while there is one.
  if (selectedEntry < 0 && !entries.empty()) selectedEntry = 0;
}

// The pointer leads into the entries vector, so it must not be kept across RegisterWindow or
// RemoveWindow, which may move the elements.
cWndManager::Entry* cWndManager::Selected() {
  if (selectedEntry < 0 || selectedEntry >= static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<size_t>(selectedEntry)];
}

bool cWndManager::IsMarked(const Entry& entry, int index) const {
  return std::find(entry.marked.begin(), entry.marked.end(), index) != entry.marked.end();
}

int cWndManager::OnKeyDown(uint32_t key, int64_t lParam) {
  if (!IsHidden()) {
    Navigate(key);
  } else {
    Edit(key, lParam);
  }
  return UIWnd::OnKeyDown(key, lParam);
}

void cWndManager::Navigate(uint32_t key) {
  Entry* entry = Selected();
  if (!entry) return;
  const int count = static_cast<int>(entries.size());
  // The early return keeps the Right that enters a child list from also being handled as a key
  // inside it.
  if (entry->childCursor == -1) {
    // Adding count before the modulo keeps the result from going negative: with 3 panels, Up on
    // entry 0 gives (0 + 3 - 1) % 3 = 2, the last one.
    if (key == platform::kKeyUp) selectedEntry = (selectedEntry + count - 1) % count;
    if (key == platform::kKeyDown) selectedEntry = (selectedEntry + 1) % count;
    if (key == platform::kKeyRight) entry->childCursor = 0;
    return;
  }
  UIWnd* panel = entry->window;
  const int children = panel ? panel->GetChildCount() : 0;
  auto named = [&](int i) {
    const UIWnd* child = panel ? panel->PeekChild(i) : nullptr;
    return child && !child->GetName().empty();
  };
  switch (key) {
    case platform::kKeyReturn:
      if (named(entry->childCursor)) {
        const auto it = std::find(entry->marked.begin(), entry->marked.end(), entry->childCursor);
        if (it != entry->marked.end()) {
          entry->marked.erase(it);
        } else {
          entry->marked.push_back(entry->childCursor);
        }
      }
      break;
    case platform::kKeyLeft:
      // The marks stay; entering the list again puts the cursor on child 0 with them still set.
      entry->childCursor = -1;
      break;
    case platform::kKeyUp:
      // Without the test a panel with no children would lead to a modulo by zero.
      if (children > 0) entry->childCursor = (entry->childCursor + children - 1) % children;
      break;
    case platform::kKeyDown:
      if (children > 0) entry->childCursor = (entry->childCursor + 1) % children;
      break;
    case kKeyA:
      for (int i = 0; i < children; ++i) {
        if (named(i) && !IsMarked(*entry, i)) entry->marked.push_back(i);
      }
      break;
    case kKeyZ:
      entry->marked.clear();
      break;
    default:
      break;
  }
}

void cWndManager::Edit(uint32_t key, int64_t lParam) {
  Entry* entry = Selected();
  if (!entry) return;
  const EditDelta d = ArrowKeyDelta(key);
  // The marked children of the panel, when its child list was entered.
  auto forMarked = [&](auto&& change) {
    // Going back to the panel list therefore suspends editing although the marks are kept.
    if (entry->childCursor == -1 || !entry->window) return;
    for (int i : entry->marked) {
      if (UIWnd* child = entry->window->PeekChild(i)) change(*child);
    }
  };
  // The other modes are entered from kModeMove only and OnKeyUp leads back there, so one held key
  // must be released before another can start its mode.
  switch (editorMode) {
    case kModeMove:
      if (d.dx != 0 || d.dy != 0) {
        forMarked([&](UIWnd& c) { c.MoveBy(d.dx, d.dy); });
      } else if (key == platform::kKeyTab) {
        editorMode = kModePlace;
      } else if (key == platform::kKeyShift) {
        editorMode = kModeResize;
      } else if (key == kKeyS) {
        editorMode = kModeSpriteSize;
      } else if (key == kKeyX) {
        forMarked([](UIWnd& c) { CentreWindowX(&c); });
      } else if (key == kKeyY) {
        forMarked([](UIWnd& c) { CentreWindowY(&c); });
      } else {
        SaveKeys(key);
      }
      break;
    case kModeResize:
      forMarked([&](UIWnd& c) {
        c.xs = static_cast<int16_t>(c.xs + d.dx);
        c.ys = static_cast<int16_t>(c.ys + d.dy);
      });
      SaveKeys(key);
      break;
    case kModeSpriteSize:
      forMarked([&](UIWnd& c) {
        // Marked children that are not sprite windows are passed over. The absolute value turns a
        // size pushed below zero positive again: a width of 1 with a delta of -3 becomes 2.
        if (auto* sprite = dynamic_cast<UIWndSprite*>(&c)) {
          sprite->xsSpr = static_cast<int16_t>(std::abs(sprite->xsSpr + d.dx));
          sprite->ysSpr = static_cast<int16_t>(std::abs(sprite->ysSpr + d.dy));
        }
      });
      SaveKeys(key);
      break;
    case kModePlace:
      if (key == platform::kKeyMouseLeft) {
        forMarked([&](UIWnd& c) {
          // The corner is set directly instead of through MoveBy, so several marked children all
          // land on the same point.
          c.x = static_cast<int16_t>(platform::PointX(lParam));
          c.y = static_cast<int16_t>(platform::PointY(lParam));
        });
      } else {
        SaveKeys(key);
      }
      break;
    default:
      break;
  }
}

// SaveLayout does not look at childCursor, so saving also works while the chosen entry is on the
// panel list.
void cWndManager::SaveKeys(uint32_t key) {
  if (key == platform::kKeySpace) SaveLayout(false);
  if (key == platform::kKey0) SaveLayout(true);
}

int cWndManager::OnKeyUp(uint32_t key, int64_t lParam) {
  // Just the key that began the current mode ends it; releasing Shift during kModeSpriteSize, for
  // example, changes nothing.
  if ((key == platform::kKeyTab && editorMode == kModePlace) ||
      (key == platform::kKeyShift && editorMode == kModeResize) ||
      (key == kKeyS && editorMode == kModeSpriteSize)) {
    editorMode = kModeMove;
  }
  return UIWnd::OnKeyUp(key, lParam);
}

int cWndManager::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildAt(lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int cWndManager::Draw() {
  if (IsHidden()) return 0;
  grFillRect(0, 0, kScreenWidth, kScreenHeight, kBlack);
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& entry = entries[k];
    const int top = static_cast<int>(k) * kRowHeight;
    DrawDebugText(kPanelLeft, top, entry.window ? entry.window->GetName().c_str() : "", kWhite);
    if (static_cast<int>(k) != selectedEntry) continue;
    grDrawRect(kPanelLeft, top, kPanelRight, top + kRowHeight, kWhite);
    if (entry.childCursor == -1 || !entry.window) continue;
    int columnX = kColumnWidth, rowY = kRowHeight;
    for (int i = 0; i < entry.window->GetChildCount(); ++i) {
      const UIWnd* child = entry.window->PeekChild(i);
      // One branch is a temporary, so the conditional yields a temporary either way, and the
      // reference keeps it alive for this pass of the loop.
      const std::string& name = child ? child->GetName() : std::string();
      DrawDebugText(columnX, rowY, name.empty() ? "unknown" : name.c_str(),
                    IsMarked(entry, i) ? kRed : kWhite);
      if (i == entry.childCursor) {
        grDrawRect(columnX, rowY, columnX + kLabelWidth, rowY + kRowHeight, kWhite);
      }
      // The test comes after the row is drawn, so a full column ends at y 720. The first column
      // starts at y 30 and holds 24 names; later ones start at 0 and hold 25.
      if (rowY > kLastRowY) {
        columnX += kColumnWidth;
        rowY = 0;
      } else {
        rowY += kRowHeight;
      }
    }
  }
  return UIWnd::Draw();
}

// A placement noted by the loader wins. Otherwise, for a panel at (100, 50) of size 400 x 300,
// relativeToCentre gives (300, 200), overriding relativeToWindow when both are set; dockY 1 then
// makes y 350, and center_to_center_x with a child 80 wide makes x 260.
void cWndManager::ChildOrigin(const Entry& entry, const UIWnd& child, int* ox, int* oy) const {
  if (PlacementOrigin(child, ox, oy)) return;
  // Placed by the panel's builder itself: as the registration says, with
  // the dock keys the child's section holds.
  const UIWnd& panel = *entry.window;
  *ox = 0;
  *oy = 0;
  if (entry.relativeToWindow) {
    *ox = panel.x;
    *oy = panel.y;
  }
  if (entry.relativeToCentre) {
    *ox = panel.x + panel.xs / 2;
    *oy = panel.y + panel.ys / 2;
  }
  const char* F = entry.panelIniFile.c_str();
  const char* S = child.section.empty() ? child.GetName().c_str() : child.section.c_str();
  const int dockY = GetIniInt(F, S, "dockY", 0);
  if (dockY == -1) *oy = panel.y;
  if (dockY == 1) *oy = panel.y + panel.ys;
  if (GetIniInt(F, S, "center_to_center_x", 0) != 0) *ox -= child.xs / 2;
}

bool cWndManager::SaveLayout(bool markedOnly) {
  Entry* entry = Selected();
  if (!entry || entry->panelIniFile.empty() || !entry->window) return false;
  const char* F = entry->panelIniFile.c_str();
  std::vector<LayoutKeyEdit> edits;
  for (int i = 0; i < entry->window->GetChildCount(); ++i) {
    const UIWnd* child = entry->window->PeekChild(i);
    if (!child || child->GetName().empty()) continue;
    if (markedOnly && !IsMarked(*entry, i)) continue;
    // The section the child was read from: its name may be cut short.
    const std::string section = child->section.empty() ? child->GetName() : child->section;
    const char* S = section.c_str();
    int ox = 0, oy = 0;
    ChildOrigin(*entry, *child, &ox, &oy);
    // Subtracting the origin undoes the placement done at load: a child at x 270 with origin 260
    // is written as 10, and loading adds the 260 again.
    edits.push_back({section, "x", std::to_string(child->x - ox)});
    edits.push_back({section, "y", std::to_string(child->y - oy)});
    // A size the section leaves out or holds as 0 is not written, even if the child was resized
    // here. The sprite sizes below have no such test, so their keys may be added to the section.
    if (GetIniInt(F, S, "xs", 0) != 0) edits.push_back({section, "xs", std::to_string(child->xs)});
    if (GetIniInt(F, S, "ys", 0) != 0) edits.push_back({section, "ys", std::to_string(child->ys)});
    if (const auto* sprite = dynamic_cast<const UIWndSprite*>(child)) {
      edits.push_back({section, "xsSpr", std::to_string(sprite->xsSpr)});
      edits.push_back({section, "ysSpr", std::to_string(sprite->ysSpr)});
    }
  }
  return !edits.empty() && WriteLayoutKeys(F, edits);
}

}  // namespace Core
