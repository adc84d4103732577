/*
 * Draws a window as the sprite of its current state with text and children on top, and turns key
 * presses into clicks. The inherited state ties the two halves together: the key handlers move it
 * between active and press, and the sprite slot, flip bits and glyph page are all looked up from
 * it at the next draw. Placement is worked out from the window's rectangle on every draw, so
 * nothing here has to be refreshed after a move or resize.
 */
#include "engine/ui/widgets/wnd_sprite.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/ui/ui_ini.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

namespace {

// Texture operations: select the texture, multiply it by the vertex colour.
constexpr uint8_t kOpTexture = 2, kOpModulate = 4, kOpDisable = 1;

}  // namespace

DrawState WidgetDrawState(uint32_t colour) {
  // White must also be fully opaque to skip the multiply: 0x80FFFFFF still modulates, so its alpha
  // takes effect.
  const uint8_t op = colour == 0xFFFFFFFFu ? kOpTexture : kOpModulate;
  return DrawState::Init(op, op, kOpDisable, kBlendAlpha);
}

int RoundToInt(float value) {
  if (std::isnan(value)) return 0;
  // The limits are compared as double, which holds INT_MAX exactly where float does not. Clamping
  // comes before the cast because casting an out-of-range value is undefined.
  const double rounded = std::round(static_cast<double>(value));
  if (rounded <= INT_MIN) return INT_MIN;
  if (rounded >= INT_MAX) return INT_MAX;
  return static_cast<int>(rounded);
}

void UIWndSprite::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  UIWnd::LoadFromIni(file, sectionName, reload);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  xsSpr = static_cast<int16_t>(ReadIniIntInRange(F, S, "xsSpr", 0, INT16_MIN, INT16_MAX));
  ysSpr = static_cast<int16_t>(ReadIniIntInRange(F, S, "ysSpr", 0, INT16_MIN, INT16_MAX));
  xalignSpr = static_cast<int8_t>(ReadIniIntInRange(F, S, "xalignSpr", -1, INT8_MIN, INT8_MAX));
  yalignSpr = static_cast<int8_t>(ReadIniIntInRange(F, S, "yalignSpr", -1, INT8_MIN, INT8_MAX));
}

int UIWndSprite::OnKeyDown(uint32_t key, int64_t lParam) {
  if (UIIsEditMode() || IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  if (state == kWndStateIgnore) return 0;
  // The base handler goes first; a key it consumes never presses this window.
  if (UIWnd::OnKeyDown(key, lParam)) return 1;
  if (state == kWndStateActive &&
      (key == platform::kKeyReturn || (key == platform::kKeyMouseLeft && PointerInside(lParam)))) {
    state = kWndStatePress;
    PlayStateSound(kWndStateActive, kWndStatePress);
    return 1;
  }
  return 0;
}

int UIWndSprite::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  if (UIIsEditMode()) return UIWnd::OnKeyUp(key, lParam) ? 1 : UiEditKeys(this, key, lParam);
  if (state == kWndStateIgnore) return 0;
  if (UIWnd::OnKeyUp(key, lParam)) return 1;
  if (state != kWndStatePress) return 0;
  // The state is restored before OnClick runs, so the listener finds the window active again, and
  // nothing here touches the window after that call.
  state = kWndStateActive;
  PlayStateSound(kWndStatePress, kWndStateActive);
  if (key == platform::kKeyReturn || (key == platform::kKeyMouseLeft && PointerInside(lParam))) {
    return OnClick(this);
  }
  // Released outside: back to active without a click.
  return 0;
}

int UIWndSprite::Draw() {
  if (IsHidden()) return 0;
  const bool pushed = PushEffect();
  DrawSprite();
  DrawText();
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->Draw();
  }
  PopEffect(pushed);
  return 0;
}

// On false the outputs are left unwritten. A negative xsSpr or ysSpr mirrors too, so together with
// a set flip bit the two cancel out.
bool UIWndSprite::StateSpriteRect(int* left, int* top, int* w, int* h) const {
  CSprite* sprite = StateSprite();
  if (!sprite) return false;
  int width = xsSpr != 0 ? xsSpr : sprite->GetWidth();
  int height = ysSpr != 0 ? ysSpr : sprite->GetHeight();
  if (FlipX()) width = -width;
  if (FlipY()) height = -height;
  // Halves truncate toward zero, as integer division does.
  auto place = [](int origin, int size, int drawn, int align) {
    if (align < 0) return origin;
    // The size is taken without its sign, so mirroring does not shift the picture: with xs 100 and
    // a drawn width of 40 or -40, centred starts at x + 30 and right-aligned at x + 60.
    if (align == 0) return origin + (size - std::abs(drawn)) / 2;
    return origin + size - std::abs(drawn);
  };
  *left = place(x, xs, width, xalignSpr);
  *top = place(y, ys, height, yalignSpr);
  *w = width;
  *h = height;
  return true;
}

void UIWndSprite::DrawSprite() {
  int left = 0, top = 0, w = 0, h = 0;
  if (StateSpriteRect(&left, &top, &w, &h)) {
    CSprite* sprite = StateSprite();
    // The source is the whole sprite, so a different drawn size stretches it rather than cropping
    // it.
    grDrawSpriteRect(WidgetDrawState(colour), left, top, w, h, sprite, 0, 0, sprite->GetWidth(),
                     sprite->GetHeight(), colour, 0);
  }
  DrawBounds();
}

void UIWndSprite::DrawText() {
  const char16_t* text = GetText();
  if (!text || !text[0] || !font) return;
  const int width = std::abs(static_cast<int>(xs)), height = std::abs(static_cast<int>(ys));
  // This is the anchor of the first line only; further lines run downward from it, and the block
  // as a whole is not centred again.
  int lineY = yalign > 0 ? y + height : yalign == 0 ? y + height / 2 : y;
  const int lineX = xalign > 0 ? x + width : xalign == 0 ? x + width / 2 : x;
  const DrawState drawn = WidgetDrawState(colour);
  const std::u16string all = text;
  size_t start = 0;
  while (true) {
    // "A<>B" gives "A" and then "B" from index 3. A trailing marker yields one last empty line,
    // since substr accepts a start equal to the length.
    const size_t marker = all.find(u"<>", start);
    const std::u16string line =
        all.substr(start, marker == std::u16string::npos ? std::u16string::npos : marker - start);
    DrawFontTextUnscaled(drawn, font, lineX, lineY, line.c_str(), colour, GlyphPage(), xalign,
                         yalign);
    // Two line heights apart: the look the layouts were made for.
    lineY += 2 * font->GetHeight();
    if (marker == std::u16string::npos) break;
    start = marker + 2;
  }
}

const char16_t* UIWndSprite::GetText() {
  return Text().c_str();
}

CSprite* UIWndSprite::StateSprite(int firstSlot) const {
  if (state > kWndStatePress) return nullptr;
  // A subclass can keep further sets of pictures: firstSlot 4 in state 3 reads slot 7, and a slot
  // past the array gives null.
  const int slot = firstSlot + state;
  return slot < kWndSpriteSlots ? sprites[static_cast<size_t>(slot)] : nullptr;
}

bool UIWndSprite::FlipX() const {
  return state <= kWndStatePress && (flip >> state & 1) != 0;
}

bool UIWndSprite::FlipY() const {
  // Bits 0 to 3 mirror horizontally and bits 4 to 7 vertically, one per state, so 0x44 mirrors
  // state 2 both ways.
  return state <= kWndStatePress && (flip >> (state + 4) & 1) != 0;
}

int UIWndSprite::GlyphPage() const {
  return (state + GetSelect()) % 4;
}

bool UIWndSprite::PointerInside(int64_t lParam) {
  return HitTest(platform::PointX(lParam), platform::PointY(lParam));
}

void UIWndSprite::DrawStateSpriteOwnSize() {
  if (CSprite* sprite = StateSprite()) {
    int w = xs < 0 ? xs : sprite->GetWidth();
    int h = ys < 0 ? ys : sprite->GetHeight();
    if (FlipX()) w = -w;
    if (FlipY()) h = -h;
    grDrawSpriteRect(WidgetDrawState(colour), x, y, w, h, sprite, 0, 0, sprite->GetWidth(),
                     sprite->GetHeight(), colour, 0);
  }
  DrawBounds();
}
