/*
 * Adds two caps to the prompt button, each with one sprite per state, held in the slots after the
 * body's four. Load fills those slots after the base has loaded, and Draw picks the sprites of the
 * current state, lays the body first and then the caps, text, outline and prompt over it.
 */
#include "engine/ui/widgets/button_ie.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/ui_ini.h"

namespace {

constexpr const char* kCapKeys[2][4] = {
    {"leftignore", "leftnormal", "leftactive", "leftpress"},
    {"rightignore", "rightnormal", "rightactive", "rightpress"}};

int SpriteWidth(const CSprite* sprite) {
  return sprite ? sprite->GetWidth() : 0;
}

}  // namespace

void UIWndButtonIE::Load(const char* file, const char* sectionName) {
  UIWndButtonPrompt::Load(file, sectionName);
  for (int side = 0; side < 2; ++side) {
    for (int n = 0; n < 4; ++n) {
      const std::string name = ReadIniText(iniFile.c_str(), section.c_str(), kCapKeys[side][n]);
      if (name.empty()) continue;
      const size_t slot = static_cast<size_t>((side == 0 ? kLeftCapSlot : kRightCapSlot) + n);
      // The slot already holds the new sprite when the old one is released, so it never points to
      // a released one.
      ReleaseSprite(std::exchange(sprites[slot], GetSprite(name.c_str())));
    }
  }
}

int UIWndButtonIE::Draw() {
  if (IsHidden()) return 0;
  CSprite* leftCap = StateSprite(kLeftCapSlot);
  CSprite* rightCap = StateSprite(kRightCapSlot);
  const int lw = SpriteWidth(leftCap), rw = SpriteWidth(rightCap);
  // The width may be negative, and the right cap is placed from its absolute value.
  const int width = std::abs(static_cast<int>(xs));
  const DrawState drawn = WidgetDrawState(colour);
  if (CSprite* body = StateSprite()) {
    const int bw = body->GetWidth(), bh = body->GetHeight();
    if (leftCap && rightCap) {
      // Tiled at the body's own size; the last piece is cut to what is left.
      const int span = width - lw - rw;
      // Width 200 with caps of 20 leaves 160, which a body of 64 fills as 64, 64 and 32. A body
      // without width would never advance, hence the test on bw.
      for (int done = 0; bw > 0 && done < span; done += bw) {
        grDrawSpriteRegion(drawn, x + lw + done, y, std::min(bw, span - done), bh, body, 0, 0,
                           colour, 0);
      }
    } else {
      grDrawSpriteRect(drawn, x + lw, y, FlipX() ? -xs : xs, FlipY() ? -bh : bh, body, 0, 0, bw, bh,
                       colour, 0);
    }
  }
  if (leftCap) DrawSpriteAt(drawn, x, y, leftCap, colour, 0);
  if (rightCap) DrawSpriteAt(drawn, x + width - rw, y, rightCap, colour, 0);
  DrawText();
  DrawBounds();
  // The prompt comes last here and so lies over the button; the base Draw, which is not called,
  // puts it underneath.
  DrawPrompt();
  return 0;
}
