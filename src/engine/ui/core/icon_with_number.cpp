/*
 * Draws a picture with a text placed from its right edge and middle height. Start widens the
 * window for a long text, so it needs the font, text and sprite in place first.
 */
#include "engine/ui/core/icon_with_number.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/font_text.h"
#include "engine/ui/core/colour_keys.h"
#include "engine/ui/core/stage_ops.h"

namespace Core {

namespace {

// Offsets come from files: sums are taken in 64 bits and kept in the int
// range.
int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void UIIconWithNumber::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  numberColour = ReadColourKeys(F, S, false);
  numberX = GetIniInt(F, S, "numberX", 0);
  numberY = GetIniInt(F, S, "numberY", 0);
}

int UIIconWithNumber::OnMouseMove(uint64_t wParam, int64_t lParam) {
  // Selecting comes first, so the child active afterwards gets this same move.
  SelectChildAt(lParam);
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UIIconWithNumber::Start(int, int, int) {
  const int64_t textWidth = GetTextWidth(font, Text().c_str(), static_cast<int32_t>(Text().size()));
  const CSprite* sprite = StateSprite();
  const int64_t pictureWidth = sprite ? sprite->GetWidth() : xs;
  // With a picture of 20, numberX 5 and a text of 40, xs becomes 35, and Draw's text position is x
  // + 35 + 5, one text width from x.
  if (pictureWidth + numberX < textWidth) xs = static_cast<int16_t>(textWidth - numberX);
  return 0;
}

int UIIconWithNumber::Draw() {
  // The sprite window would write the text too: without its font it does not.
  CGraphFont* own = std::exchange(font, nullptr);
  UIWndSprite::Draw();
  // Put back before the hidden test, so the early return keeps the font too.
  font = own;
  if (IsHidden()) return 0;
  // The alpha counts here: white with an "a" of 128 takes the vertex colour.
  const bool fontColours = numberColour == 0xFFFFFFFFu || numberColour == 0xFF000000u;
  const DrawState drawState =
      DrawState::Init(fontColours ? kOpTexture : kOpVertex, kOpModulate, kOpDisable, kBlendAlpha);
  // The alpha drawn is the window's, so the text fades with it.
  const uint32_t drawn = (numberColour & 0x00FFFFFFu) | (colour & 0xFF000000u);
  DrawFontText(drawState, font, ClampToInt(int64_t{x} + xs + numberX),
               ClampToInt(int64_t{y} + ys / 2 + numberY), 1.0f, 1.0f, Text().c_str(), drawn, 0, 1,
               0);
  return 0;
}

}  // namespace Core
