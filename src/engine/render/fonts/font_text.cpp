/*
 * Measures a line of text and draws it glyph by glyph with a texture font or a sprite font. The
 * DrawFontText variants convert UTF-8 or fill in defaults and end in DrawFontText, which picks the
 * path by IsTextureFont. Both paths work alike: they measure the unscaled text, derive the start
 * point from the alignment, then walk the string, moving startX on by the scaled bearings and
 * width. They skip the same characters as the fonts' measuring, so changing one side alone would
 * shift centred and right-aligned text.
 */
#include "engine/render/fonts/font_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/base/utf.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/render/fonts/sprite_font.h"
#include "engine/render/fonts/texture_font.h"
#include "engine/render/graphics/texture.h"

namespace {

// Widths far past any screen are clamped so the conversion stays defined.
int32_t TruncToInt(float value) {
  // NaN is the one value unequal to itself. The clamp below would let it through, and converting
  // it to an integer is undefined.
  if (!(value == value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// Passed to DrawState::Init below: kOpTexture as its first argument, and either of the two as the
// alpha operation.
constexpr uint8_t kOpTexture = 2;
constexpr uint8_t kOpDisable = 1;

void ReportMissingGlyph(int32_t code) {
  VerbosePrintf(2, "Glyph was not found for code %d\n", code);
}

// The sprite a texture font draws a glyph of `page` with in `state`; loads
// what is missing. Null when there is none.
CSprite* TexturePageSprite(cFontNG* font, int32_t pageIndex, int32_t state) {
  // The pointer is kept across the load calls, and its fields are read again after them.
  FontPage* page = font->Page(pageIndex);
  if (!page) return nullptr;
  // The tried flags keep a page that could not be loaded from being requested again for every
  // glyph once they are set.
  if (!page->normal && !page->normalTried) font->LoadPage(pageIndex);
  // A font without state pages shows its normal page in all states.
  if (state == 1 || !font->HasStates()) return page->normal;
  // One missing state page is enough to ask for the set. A page still missing afterwards gives
  // null, not the normal look.
  if ((!page->selected || !page->disabled || !page->pressed) && !page->statesTried) {
    font->LoadStatePages(pageIndex);
  }
  switch (state) {
    case 0:
      return page->disabled;
    case 2:
      return page->selected;
    case 3:
      return page->pressed;
    default:
      return nullptr;
  }
}

}  // namespace

int32_t GetTextWidth(CGraphFont* font, const char16_t* text, int32_t n) {
  return font ? TruncToInt(font->GetTextWidthW(text, n)) : 0;
}

int32_t GetSpaceWidth(CGraphFont* font) {
  return font ? font->GetCharWidth(32) : 0;
}

int32_t GetFontHeight(CGraphFont* font) {
  return font ? font->GetHeight() : 0;
}

void DrawTextureFontText(const DrawState& drawState, float scaleX, float scaleY, cFontNG* font,
                         float x, float y, const char16_t* text, int32_t state, int32_t hAlign,
                         int32_t vAlign, uint32_t colour) {
  // A zero scale would give only empty rectangles, so nothing is measured or loaded for it.
  if (!font || !text || scaleX == 0 || scaleY == 0) return;
  // The pressed shift is one screen pixel whatever the scale.
  if (state == 3) y += 1;
  const float width = font->GetTextWidthW(text, kWholeText);
  float startX = x;
  if (hAlign == 0) {
    // The width is unscaled, so it is scaled here: width 100 at scale 2 centred on x 300 starts at
    // 300 - 100 = 200.
    startX = x - width * scaleX * 0.5f;
  } else if (hAlign > 0) {
    startX = x - width * scaleX;
  }
  // Rounded to a whole pixel height first, then halved as an integer: height 13 at scale 1.5 gives
  // 19.5, rounded to 20, and centring lifts the text by 10.
  const int32_t lineHeight =
      TruncToInt(std::nearbyint(static_cast<float>(font->GetHeight()) * scaleY));
  if (vAlign == 0) {
    y -= static_cast<float>(lineHeight / 2);
  } else if (vAlign > 0) {
    y -= static_cast<float>(lineHeight);
  }
  const float spacing = static_cast<float>(font->GetSpacing());
  // Half the spacing is taken off at the left and the top, while the loop takes the whole spacing
  // off after a glyph. With spacing 4 at scale 1 the text starts 2 pixels further left and higher.
  startX -= spacing * scaleX * 0.5f;
  y -= spacing * scaleY * 0.5f;

  for (const char16_t* p = text; *p; ++p) {
    const int32_t code = *p;
    if (code == kSoftHyphen) continue;
    const FontGlyph* glyph = font->Glyph(code);
    const float left = font->GetCharLeft(code);
    const int32_t glyphWidth = font->GetCharWidth(code);
    const float right = font->GetCharRight(code);
    // A glyph whose bearings and width are all 0 counts as missing too. It is logged and takes no
    // room.
    if (!glyph || (left == 0 && glyphWidth == 0 && right == 0)) {
      ReportMissingGlyph(code);
      continue;
    }
    const float l = left * scaleX;
    const float w = static_cast<float>(glyphWidth) * scaleX;
    const float r = right * scaleX;
    const float s = spacing * scaleX;
    // Without a page sprite the glyph is not drawn, but startX still moves on, so the rest of the
    // line keeps its place.
    if (CSprite* sprite = TexturePageSprite(font, glyph->page, state)) {
      // Only the drawn rectangle is cut to whole pixels. startX keeps its fraction, so rounding
      // errors do not add up along the line. A positive yOffset raises the glyph.
      grDrawSpriteF(drawState, std::trunc(l + startX),
                    std::trunc(y - static_cast<float>(glyph->yOffset) * scaleY), std::trunc(w),
                    std::trunc(static_cast<float>(glyph->height) * scaleY), sprite,
                    font->GetCharX(code), font->GetCharY(code), glyphWidth, glyph->height, colour,
                    0);
    }
    // Left 1, width 10, right 1 and spacing 2 at scale 2 advance by 20 + 2 + 2 - 4 = 20.
    startX = w + l + r - s + startX;
  }
}

// With two pages, disabled and plain share page 0 while selected and pressed share page 1. With
// three, disabled and plain share page 0, selected takes 1 and pressed 2. With four, the state is
// the page number.
int32_t SpriteFontPageForState(int32_t pages, int32_t state) {
  const int32_t s = state & 3;
  switch (pages) {
    case 1:
      return 0;
    case 2:
      return s >= 2 ? 1 : 0;
    case 3:
      return s == 0 ? 0 : s - 1;
    default:
      return s;
  }
}

void DrawSpriteFontText(const DrawState& drawState, float scaleX, float scaleY,
                        cWrappedFontFH* font, float x, int32_t y, const char16_t* text,
                        int32_t state, int32_t hAlign, int32_t vAlign, uint32_t colour) {
  if (!font || !text || !font->Sprite()) return;
  cFontFH* sprite = font->Sprite();
  // The period, line height and space width read below come from the metrics, which exist only
  // once the sprite has loaded.
  sprite->EnsureLoaded();
  if (scaleX == 0 || scaleY == 0) return;
  const int32_t s = state & 3;
  const int32_t page = SpriteFontPageForState(sprite->Period(), s);
  const int32_t lineHeight = sprite->LineHeight();
  const int32_t h = TruncToInt(std::nearbyint(static_cast<float>(lineHeight) * scaleY));
  // Positions come from layout files: the top is worked out wide and held to
  // the int range rather than wrapping.
  int64_t top = y;
  if (s == 3) top += 1;
  // This goes through the font's own measuring, which gives a space without a glyph and control
  // codes the same space width as the loop below.
  const float width = static_cast<float>(GetTextWidth(font, text, kWholeText));
  float startX = x;
  if (hAlign == 0) {
    startX = x - width * scaleX * 0.5f;
  } else if (hAlign > 0) {
    startX = x - width * scaleX;
  }
  if (vAlign == 0) {
    top -= h / 2;
  } else if (vAlign > 0) {
    top -= h;
  }
  // With y at INT32_MIN, centring a line of height 20 would go 10 below the range; it stays at
  // INT32_MIN instead.
  y = static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
  const float space = static_cast<float>(sprite->SpaceWidth()) * scaleX;
  for (const char16_t* p = text; *p; ++p) {
    const int32_t code = *p;
    if (code == kSoftHyphen) continue;
    const int32_t glyphWidth = font->GetCharWidth(code);
    // These codes advance without drawing. A space that has a glyph of its own width goes on to be
    // drawn like a letter.
    if (code < 32 || (code == 32 && glyphWidth == 0)) {
      startX += space;
      continue;
    }
    const float left = font->GetCharLeft(code);
    const float right = font->GetCharRight(code);
    // A missing glyph is only logged here. Its zero metrics then give a rectangle of width 0 and
    // no advance.
    if (left == 0 && glyphWidth == 0 && right == 0) ReportMissingGlyph(code);
    const float l = left * scaleX;
    const float w = static_cast<float>(glyphWidth) * scaleX;
    // The rectangle has the full line height for all glyphs, and its position is not cut to whole
    // pixels as in the texture font path.
    grDrawSpriteF(drawState, l + startX, static_cast<float>(y), w, static_cast<float>(h), sprite,
                  font->GetCharX(code), font->GetCharY(code) + lineHeight * page, glyphWidth,
                  lineHeight, colour, 0);
    // Sprite fonts have no spacing, so the advance is just left, width and right, scaled.
    startX = right * scaleX + (w + l) + startX;
  }
}

void DrawFontText(const DrawState& drawState, CGraphFont* font, int32_t x, int32_t y, float scaleX,
                  float scaleY, const char16_t* text, uint32_t colour, int32_t state,
                  int32_t hAlign, int32_t vAlign) {
  if (!font) return;
  if (font->IsTextureFont()) {
    // If the font is not of the class that IsTextureFont suggests, the cast gives null and the
    // drawing function returns at once. The same holds for the sprite font branch.
    DrawTextureFontText(drawState, scaleX, scaleY, dynamic_cast<cFontNG*>(font),
                        static_cast<float>(x), static_cast<float>(y), text, state, hAlign, vAlign,
                        colour);
  } else {
    DrawSpriteFontText(drawState, scaleX, scaleY, dynamic_cast<cWrappedFontFH*>(font),
                       static_cast<float>(x), y, text, state, hAlign, vAlign, colour);
  }
}

void DrawFontTextUtf8(const DrawState& drawState, CGraphFont* font, int32_t x, int32_t y,
                      float scaleX, float scaleY, const char* text, uint32_t colour, int32_t state,
                      int32_t hAlign, int32_t vAlign) {
  std::u16string wide;
  // Text that fails to convert is dropped whole, so no partial line appears.
  if (!text || !UTF8ToWide(wide, text)) return;
  DrawFontText(drawState, font, x, y, scaleX, scaleY, wide.c_str(), colour, state, hAlign, vAlign);
}

void DrawFontTextUnscaled(const DrawState& drawState, CGraphFont* font, int32_t x, int32_t y,
                          const char16_t* text, uint32_t colour, int32_t state, int32_t hAlign,
                          int32_t vAlign) {
  DrawFontText(drawState, font, x, y, 1.0f, 1.0f, text, colour, state, hAlign, vAlign);
}

DrawState MakeSpriteFontDrawState(cWrappedFontFH* font) {
  uint8_t alphaOp = kOpDisable;
  cFontFH* sprite = font ? font->Sprite() : nullptr;
  const SpriteFrame* frame = sprite ? sprite->Frame(0) : nullptr;
  // A null font, a missing sprite, an empty frame or a missing texture all leave the alpha
  // operation disabled.
  if (frame && !frame->empty() && frame->front().texture) {
    const TextureFormat* format = frame->front().texture->Format();
    if (format && format->bitsA > 0) alphaOp = kOpTexture;
  }
  return DrawState::Init(kOpTexture, alphaOp, 1, kBlendAlpha);
}

void DrawFontTextDefault(CGraphFont* font, int32_t x, int32_t y, const char16_t* text,
                         int32_t state, int32_t hAlign, int32_t vAlign) {
  // Checked here as well as in DrawFontText, because the font is asked for its kind before that
  // call.
  if (!font) return;
  const DrawState drawState = font->IsTextureFont()
                                  ? DrawState::Init(kOpTexture, kOpTexture, 1, kBlendAlpha)
                                  : MakeSpriteFontDrawState(dynamic_cast<cWrappedFontFH*>(font));
  DrawFontText(drawState, font, x, y, 1.0f, 1.0f, text, 0, state, hAlign, vAlign);
}

void DrawFontTextUtf8Default(CGraphFont* font, int32_t x, int32_t y, const char* text,
                             int32_t state, int32_t hAlign, int32_t vAlign) {
  std::u16string wide;
  if (!text || !UTF8ToWide(wide, text)) return;
  DrawFontTextDefault(font, x, y, wide.c_str(), state, hAlign, vAlign);
}
