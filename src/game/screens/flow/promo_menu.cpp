#include "game/screens/flow/promo_menu.h"

#include <cmath>
#include <string>

#include "engine/core/app/app_main.h"
#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_whole.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widgets/text_static.h"
#include "engine/ui/widgets/wnd_sprite.h"
#include "game/rules/text_helpers.h"
#include "game/screens/flow/flow_common.h"

namespace Menu {

using flow::Named;

namespace {

constexpr char kPageName[] = "PromoMenu";
constexpr int kHintTextInset = 15;
constexpr int kHintBelow = 20;

// A hint window: owned by the page, not its child, so it takes the page's
// font (its own "font" key still wins) and the page as its listener.
template <class T>
std::unique_ptr<UIWnd> LoadHintWindow(UIWnd* page, const char* file, const char* section) {
  auto window = std::make_unique<T>();
  window->listener = page;
  window->font = RetainFont(page->font);
  window->Load(file, section);
  window->SetHidden(true);
  return window;
}

}  // namespace

const char* PromoContentFile(int promo) {
  return promo == 2 ? kPromoContentFile2 : kPromoContentFile;
}

UIPromoMenu* UIPromoMenu::Create() {
  auto* page = new UIPromoMenu;
  page->Load(kPromoFile, "Main");
  return page;
}

UIPromoMenu::UIPromoMenu() {
  hintFade.timer.Stop();
}

UIPromoMenu::~UIPromoMenu() = default;

void UIPromoMenu::Load(const char* file, const char* sectionName) {
  UIMenuWithFade::Load(file, sectionName);
  // The setting is read once at start-up; game.ini is the game's own file
  // and the ini cache keeps the value the start-up read.
  LoadContent(PromoContentFile(GetIniInt("game.ini", "main", "promo", 0)));
  for (const char* name : {"Text", "PromoExit", "Back"}) LoadChildWindow(this, file, name, 1);
  hintBack = LoadHintWindow<UIWndSprite>(this, file, "Hint");
  hintBack->state = kWndStateIgnore;
  hintText = LoadHintWindow<UITextStatic>(this, file, "HintText");
  hintText->xs = static_cast<int16_t>(hintBack->xs - 2 * kHintTextInset);
  hintTitle = LoadHintWindow<UITextStatic>(this, file, "HintTextTitle");
  hintTitle->xs = hintBack->xs;
  hintFade.timer.SetFlags(cPeriodTimer::kHold, true);
  SetName(kPageName);
}

void UIPromoMenu::LoadContent(const char* contentFile) {
  for (int i = 1; i <= kPromoEntries; ++i) {
    const std::string section = "Content" + std::to_string(i);
    const char* ignore = GetIniString(contentFile, section.c_str(), "ignore", "");
    if (!ignore || !ignore[0]) break;
    Entry entry;
    // Kept whole: a cut link would open another page than the one named.
    entry.url = GetIniStringWhole(contentFile, section.c_str(), "url", "");
    entry.title = GetIniStringWhole(contentFile, section.c_str(), "title", "");
    entry.info = GetIniStringWhole(contentFile, section.c_str(), "info", "");
    entry.window = LoadChildWindow(this, contentFile, section.c_str(), 1);
    entries.push_back(std::move(entry));
  }
}

const UIPromoMenu::Entry* UIPromoMenu::EntryOf(const UIWnd* window) const {
  if (!window) return nullptr;
  for (const Entry& entry : entries) {
    if (entry.window == window) return &entry;
  }
  return nullptr;
}

void UIPromoMenu::FadeHint(float from, float to) {
  hintFade.Start(kPromoHintFade, from, to);
  hintFade.Restart();
}

void UIPromoMenu::ShowHint(const Entry& entry) {
  const UIWnd* window = entry.window;
  MoveWindowTo(hintBack.get(), window->x + window->xs / 2 - hintBack->xs / 2,
               window->y + window->ys - kHintBelow);
  hintText->SetText(GetTranslationText(entry.info.c_str()));
  hintTitle->SetText(GetTranslationText(entry.title.c_str()));
  MoveWindowTo(hintTitle.get(), hintBack->x, hintBack->y);
  MoveWindowTo(hintText.get(), hintBack->x + kHintTextInset, hintBack->y + hintBack->ys / 2 - 5);
  for (UIWnd* window : {hintBack.get(), hintText.get(), hintTitle.get()}) window->SetHidden(false);
  FadeHint(0.0f, 255.0f);
}

int UIPromoMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildUnderMouse(this, lParam);
  UIWnd* active = ActiveChild();
  if (active != hoveredEntry) {
    // Only a hint that was shown fades out: leaving for a window that is
    // not an entry would otherwise flash the last hint at every move.
    const bool wasShown = hoveredEntry != nullptr;
    hoveredEntry = nullptr;
    const Entry* entry = EntryOf(active);
    if (entry) {
      hoveredEntry = active;
      ShowHint(*entry);
    } else if (wasShown) {
      FadeHint(255.0f, 0.0f);
    }
  }
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UIPromoMenu::OnClick(UIWnd* sender) {
  if (Named(sender, "PromoExit") && fadeState == kShown) {
    StartFadeOut();
    return 0;
  }
  if (const Entry* entry = EntryOf(sender); entry && !entry->url.empty()) {
    // The one checked opener: the window is minimised only for a link it
    // accepts.
    appShellOpen(entry->url.c_str());
  }
  return UIMenuWithFade::OnClick(sender);
}

int UIPromoMenu::Update(int dt) {
  hintFade.UpdateOnce(dt);
  return UIWnd::Update(dt);
}

int UIPromoMenu::HintAlpha() const {
  const float value = hintFade.value;
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<int>(std::lround(value));
}

int UIPromoMenu::Draw() {
  if (IsHidden()) return 0;
  // The fade's end report may take the page away: nothing after it.
  if (UIWnd::Draw()) return 1;
  if (fadeState == kShown) {
    const DrawState brighten = DrawState::Init(7, 2, 1, kBlendAlpha);
    for (int i = 0; i < GetChildCount(); ++i) {
      UIWnd* child = PeekChild(i);
      if (!child || (child->state != kWndStateActive && child->state != kWndStatePress)) continue;
      CSprite* sprite = child->sprites[0];
      if (!sprite || !EntryOf(child)) continue;
      const int w = sprite->GetWidth(), h = sprite->GetHeight();
      grDrawSpriteRect(brighten, child->x, child->y, w, h, sprite, 0, 0, w, h, kPromoBrighten, 0);
    }
  }
  if (hintBack && hintText && hintTitle && !hintBack->IsHidden()) {
    const uint32_t colour = static_cast<uint32_t>(HintAlpha()) << 24 | 0x00FFFFFFu;
    for (UIWnd* window : {hintBack.get(), hintText.get(), hintTitle.get()}) {
      window->SetColor(colour);
      window->Draw();
    }
  }
  return 0;
}

void UIPromoMenu::OnFadeOutDone() {
  // The listener destroys the page: nothing of it after the call.
  if (listener) listener->OnClick(this);
}

}  // namespace Menu
