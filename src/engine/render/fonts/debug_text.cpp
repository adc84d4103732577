/*
 * Draws debug strings with the built-in font at scale 1. The plain form passes UTF-8 straight to
 * the font drawing, while the boxed form converts to UTF-16, measures the text, fills a box and
 * then draws the text over it. Both use the same draw state.
 */
#include "engine/render/fonts/debug_text.h"

#include <string>

#include "engine/core/base/color.h"
#include "engine/core/base/utf.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/builtin_font.h"
#include "engine/render/fonts/font_text.h"

namespace {

// Texture colour modulated by the vertex colour in both colour and alpha.
DrawState DebugTextState() {
  return DrawState::Init(4, 4, 1, 101);
}

// Null gives opaque white. The bytes 0x10, 0x20, 0x30, 0xFF become blue, green, red and alpha in
// that order.
uint32_t ColourOf(const uint8_t* bytes) {
  if (!bytes) return 0xFFFFFFFF;
  gColor c;
  c.b = bytes[0];
  c.g = bytes[1];
  c.r = bytes[2];
  c.a = bytes[3];
  return c.ARGB();
}

}  // namespace

int32_t DrawDebugText(int32_t x, int32_t y, const char* utf8Text, uint32_t colour) {
  if (!utf8Text || !*utf8Text) return 0;
  DrawFontTextUtf8(DebugTextState(), GetBuiltInFont(), x, y, 1.0f, 1.0f, utf8Text, colour, 0, -1,
                   -1);
  return 1;
}

void DrawDebugTextBoxedW(const char16_t* text, int32_t x, int32_t y, const uint8_t* colour,
                         int32_t hAlign, int32_t vAlign) {
  if (!text) return;
  CBuiltInFont* font = GetBuiltInFont();
  const int32_t w = GetTextWidth(font, text, kWholeText);
  const int32_t h = GetFontHeight(font);
  // With x = 100 and w = 40, a negative hAlign gives left = 100, zero gives 80 and a positive one
  // 60.
  const int32_t left = hAlign < 0 ? x : hAlign == 0 ? x - w / 2 : x - w;
  const int32_t top = vAlign < 0 ? y : vAlign == 0 ? y - h / 2 : y - h;
  grFillRect(left - 2, top - 2, left + w + 2, top + h + 2, kDebugTextBoxColour);
  // Takes the anchor x, y and not left, top: the alignments are passed along too, and would
  // otherwise be applied twice.
  DrawFontText(DebugTextState(), font, x, y, 1.0f, 1.0f, text, ColourOf(colour), 0, hAlign, vAlign);
}

void DrawDebugTextBoxed(const char* utf8Text, int32_t x, int32_t y, const uint8_t* colour,
                        int32_t hAlign, int32_t vAlign) {
  std::u16string wide;
  if (!utf8Text || !UTF8ToWide(wide, utf8Text)) return;
  DrawDebugTextBoxedW(wide.c_str(), x, y, colour, hAlign, vAlign);
}
