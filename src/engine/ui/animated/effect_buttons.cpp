/*
 * Gives two buttons their own drawing while pressing and clicking stay with the base class. The
 * floating one keeps a looping phase that Load starts, Update advances and Draw turns into an
 * offset for the body image. The glow one lets the base draw first and then adds a highlight
 * image, which it holds from Load until its destructor.
 */
#include "engine/ui/animated/effect_buttons.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/ui_ini.h"

namespace Core {

namespace {

// The highlight is added to the screen at this alpha.
constexpr uint32_t kHighlightColour = 0x5C000000u;

}  // namespace

void UIFloatingButton::Load(const char* file, const char* sectionName) {
  UIWndButtonIE::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  horizontal = GetIniInt(F, S, "isDeltaX", 0) != 0 ? 1 : 0;
  const CSprite* resting = sprites[0];
  // Without a state-0 sprite the phase is not started and a fresh button keeps delta 0, so the
  // swing in Draw comes out as 0.
  if (!resting) return;
  const int period = GetIniInt(F, S, "period", 0);
  delta = GetIniFloat(F, S, "delta", 0.0f);
  // A configured 0 counts the same as a missing key. A sprite 120 wide in a window 100 wide then
  // swings 20 pixels to each side.
  if (delta == 0.0f) {
    delta = static_cast<float>(horizontal ? std::abs(resting->GetWidth() - xs)
                                          : std::abs(resting->GetHeight() - ys));
  }
  phase.Start(period, 0.0f, kFullTurn);
  phase.Restart();
}

int UIFloatingButton::Update(int elapsedMs) {
  phase.Update(elapsedMs);
  return UIWnd::Update(elapsedMs);
}

int UIFloatingButton::Draw() {
  if (IsHidden()) return 0;
  if (CSprite* image = StateSprite()) {
    const int w = image->GetWidth(), h = image->GetHeight();
    float left = static_cast<float>(x + xs / 2 - w / 2);
    float top = static_cast<float>(y + ys / 2 - h / 2);
    // A horizontal swing goes around the centred position; a vertical one starts from the window's
    // top-left corner and drops the centring on both axes.
    if (state != kWndStateIgnore) {
      const float swing = delta * std::sin(phase.value);
      if (horizontal) {
        left += swing;
      } else {
        left = x;
        top = static_cast<float>(y) + swing;
      }
    }
    // The left cap is not drawn here, but its width still shifts the body to the right.
    const CSprite* leftCap = StateSprite(kLeftCapSlot);
    if (leftCap) left += static_cast<float>(leftCap->GetWidth());
    grDrawSpriteEx(WidgetDrawState(colour), left, top, static_cast<float>(FlipX() ? -w : w),
                   static_cast<float>(FlipY() ? -h : h), image, 0, 0, w, h, colour, colour, colour,
                   colour, 0, 0, 0, 0, clock);
  }
  DrawBounds();
  return 0;
}

UIGlowButton::~UIGlowButton() {
  ReleaseSprite(highlight);
}

void UIGlowButton::Load(const char* file, const char* sectionName) {
  UIWndButtonIE::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  const std::string name = ReadIniText(F, S, "Highlight");
  // The new sprite is fetched before the old one is released, so a reload that names the same
  // image holds a reference throughout. An empty name keeps the earlier highlight.
  if (!name.empty()) ReleaseSprite(std::exchange(highlight, GetSprite(name.c_str())));
  hlX = GetIniInt(F, S, "hlX", 0);
  hlY = GetIniInt(F, S, "hlY", 0);
}

int UIGlowButton::Draw() {
  UIWndButtonIE::Draw();
  // The base has returned by now even if it drew nothing, so the hidden test is needed again for
  // the highlight.
  if (IsHidden() || state != kWndStateActive || !highlight) return 0;
  grDrawSpriteRegion(DrawState::Init(7, 4, 1, kBlendAdditive), x + hlX, y + hlY,
                     highlight->GetWidth(), highlight->GetHeight(), highlight, 0, 0,
                     kHighlightColour, clock);
  return 0;
}

}  // namespace Core
