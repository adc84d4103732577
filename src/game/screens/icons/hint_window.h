#pragma once
// Icon::cHintInfo: the one window that tells the player about the map
// object pointed at: its name, a status line, what its work costs, what it
// gives now and later, the shortfall warning, why the work cannot start, the
// money changer's exchange and the bar of a running work. The map object
// factory makes it through the maker installed here and owns it; the info
// icons fill it, place it and draw it every frame while they show. It keeps
// nothing between frames but what the last show wrote.
//
// Files: data/hint/hint.ini ([Main] the gaps of the layout, [ShortFall]
// sizeIncrease, [ResourcesBox] x the exchange box's offset, then a section
// per child) and data/hint/hintResources.ini (one icon section per resource
// kind name). Every child is a child of the window; the resource icons and
// labels are also arranged by their group's box.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/animation.h"
#include "engine/core/base/int_pair.h"
#include "engine/ui/ui_wnd.h"
#include "game/map/load/object_factory.h"
#include "game/rules/resource_values.h"

namespace Icon {

class cHintInfo : public UIWnd, public IObjectHintWindow {
 public:
  static constexpr const char* kResourcesFile = "data/hint/hintResources.ini";
  static constexpr int16_t kDefaultShortfallWidening = 25;
  // The resource icon groups by the suffix of their names: spend (none),
  // get "2", the exchange's given "3" and got "4", will get "5".
  static constexpr int kGroupSpend = 0;
  static constexpr int kGroupGet = 1;
  static constexpr int kGroupGive = 2;
  static constexpr int kGroupGot = 3;
  static constexpr int kGroupWillGet = 4;

  // What one show puts into the window.
  struct Content {
    const char16_t* name = nullptr;
    const char* statusKey = nullptr;
    const char* operationStatusKey = nullptr;
    ResourceAmounts spend, get, willGet;
    const char* spendLabelKey = nullptr;
    const char* getLabelKey = nullptr;
    const char* willGetLabelKey = nullptr;
    bool isShortfall = false;
    bool isBlocked = false;
    bool isAvailable = true;
    bool isTrader = false;
  };

  // Named "Hint", 200 x 100, hidden, no children.
  cHintInfo();

  // The gaps, the widening and the exchange offset of the file's sections,
  // then the children in their order (above). The window's own position and
  // pictures are not read: each show places it.
  void Load(const char* iniFile, const char* section) override;
  int Update(int elapsedMs) override;
  // Lays the window out for what the last show wrote, draws it and sets its
  // height. Hidden: nothing.
  int Draw() override;
  // Nothing: the window keeps what the last show wrote.
  void Reset() override {}
  // The name's text, the name shown; null hides the name.
  void SetText(const char16_t* text) override;

  // Fills the window for one object, centred on `centre` with the half
  // size, at the alpha.
  void Show(IntPair centre, IntPair halfSize, int alpha, const Content& content);
  // Every resource icon, label, the arrow, the exchange box and the
  // shortfall text hidden.
  void HideResources();
  // Shows and places the window with the name, the status and the
  // operation status only (the resources stay as they are).
  void Place(IntPair centre, IntPair halfSize, int alpha, const char16_t* name,
             const char* statusKey, const char* operationStatusKey, bool isBlocked);
  // The bar of a running work: shown, the full style (empties from the
  // left) or the green one (fills from the left), the fraction 0..1.
  void SetBar(bool shown, bool fullStyle, float fraction);

  // The resource icon of the kind in the group; null when it is missing.
  UIWnd* ResourceIcon(int kind, int group) const;
  // Where the last draw put the work bar's middle (set only while the bar
  // shows and the resource groups are laid out).
  bool BarPlaced() const { return barPlaced_; }
  IntPair BarPoint() const { return barPoint_; }
  bool IsBlocked() const { return isBlocked_ != 0; }

  int16_t distanceFromUpperEdgeToName = 0;
  int16_t distanceFromNameToStatus = 0;
  int16_t distanceFromStatusToRest = 0;
  int16_t shortfallWidening = kDefaultShortfallWidening;
  int16_t exchangeOffsetX = 0;
  uint8_t barShown = 0;
  uint8_t barFullStyle = 0;
  float barFraction = 0.0f;

 private:
  void ResetExchange();
  void ShowExchange(const ResourceAmounts& give, const ResourceAmounts& get);
  void ShowGroup(const char* labelKey, const ResourceAmounts& amounts, int group);
  void ApplyShortfall(bool isShortfall);
  // The labels and the icons of the spend, get and will-get groups.
  void HideGroups(bool spend, bool get, bool willGet);
  void DrawOperationBar(IntPair point, int alpha);
  UIWnd* Child(const char* name) const { return FindChild(name); }
  // The box resets so that it arranges its windows again.
  void ResetBox(const char* name) const;

  std::unique_ptr<Core::cAnimation> bar_, barFull_, barGreenFull_;
  uint8_t isBlocked_ = 0;
  bool barPlaced_ = false;
  IntPair barPoint_{};
};

// Whether the game's texts hold a display text for the "#" key. A key
// without one would show an empty line (a reason taking the name's place
// would leave an empty board): it is told once in the log, and the window
// shows what it has without it.
bool HintKeyHasText(const char* key);

// The maker the object factory calls for its hint window: a cHintInfo
// loaded from the file and section.
std::unique_ptr<IObjectHintWindow> MakeHintWindow(const char* iniFile, const char* section);

}  // namespace Icon
