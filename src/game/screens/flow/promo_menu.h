#pragma once
// The promo page (data/menu/UIPromoMenu.ini), opened from the main menu's
// "Promo" button: up to 30 pictures from a content file, each with a link.
// The entry under the pointer is drawn brightened and a hint with its title
// and description fades in below it; a click opens the entry's link through
// the game's one checked opener (the window is minimised only for a link it
// accepts). "PromoExit" fades the page out, and the page then tells its
// listener (the main menu) with itself as the sender, named "PromoMenu".
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/interpolators.h"
#include "engine/ui/core/menu_with_fade.h"

namespace Menu {

inline constexpr char kPromoFile[] = "data/menu/UIPromoMenu.ini";
inline constexpr char kPromoContentFile[] = "data/menu/UIPromoMenu_content.ini";
inline constexpr char kPromoContentFile2[] = "data/menu/UIPromoMenu_content2.ini";
inline constexpr int kPromoEntries = 30;
// The hint's fade in or out, ms.
inline constexpr int kPromoHintFade = 300;
// What a hovered entry's picture gains: alpha 50, red 30, green 30, blue 16.
inline constexpr uint32_t kPromoBrighten = 0x321E1E10;

// The content file game.ini [main] "promo" chooses: 2 the second, any other
// value the first.
const char* PromoContentFile(int promo);

class UIPromoMenu : public Core::UIMenuWithFade {
 public:
  struct Entry {
    std::string url;    // opened on a click; empty: nothing
    std::string title;  // translation keys of the hint's title and text
    std::string info;
    UIWnd* window = nullptr;  // the entry's picture, a child of the page
  };

  // The page made and loaded from kPromoFile, section "Main".
  static UIPromoMenu* Create();
  UIPromoMenu();
  ~UIPromoMenu() override;

  // The fading screen, the entries of the content file, "Text",
  // "PromoExit", "Back", and the hint windows ("Hint", "HintText",
  // "HintTextTitle", hidden); named "PromoMenu".
  void Load(const char* iniFile, const char* section) override;
  // Sections "Content1" .. "Content30" up to the first whose "ignore" is
  // empty or missing: "url", "title", "info", and the section as the
  // entry's window (placed relative to the page). Texts are kept whole.
  void LoadContent(const char* contentFile);
  // The entry under the pointer gets the hint; leaving it fades the hint.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // "PromoExit" while shown fades out; an entry's click opens its link in
  // any state; the fade's reports as for every fading screen.
  int OnClick(UIWnd* sender) override;
  int Update(int dt) override;
  // The children; while shown the hovered or pressed entry once more,
  // brightened; the hint over everything.
  int Draw() override;
  // Tells the listener, with the page as the sender.
  void OnFadeOutDone() override;

  // The entry whose window this is; null for any other window.
  const Entry* EntryOf(const UIWnd* window) const;
  const std::vector<Entry>& Entries() const { return entries; }
  UIWnd* HintBack() const { return hintBack.get(); }
  UIWnd* HintTitle() const { return hintTitle.get(); }
  UIWnd* HintText() const { return hintText.get(); }
  // The hint's alpha now: the fade's value to the nearest integer, 0..255.
  int HintAlpha() const;

  UIWnd* hoveredEntry = nullptr;
  cRampTimer hintFade;

 private:
  void FadeHint(float from, float to);
  void ShowHint(const Entry& entry);

  std::unique_ptr<UIWnd> hintBack, hintTitle, hintText;
  std::vector<Entry> entries;
};

}  // namespace Menu
