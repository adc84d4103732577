#pragma once
// Measuring and drawing single lines of text with any font. States: 1 the
// plain look, 0 disabled, 2 selected, 3 pressed (one pixel lower).
// Horizontal align: 0 centres the text on x, above 0 ends it at x, below 0
// starts it at x. Vertical align: 0 centres the line on y, above 0 puts its
// bottom at y, below 0 its top at y.
#include <cstdint>

#include "engine/render/draw/draw_state.h"

class CGraphFont;
class cFontNG;
class cWrappedFontFH;

// The font's width of at most n code units, truncated; 0 without font.
int32_t GetTextWidth(CGraphFont* font, const char16_t* text, int32_t n);
// The width of the space glyph; 0 without font.
int32_t GetSpaceWidth(CGraphFont* font);
// The line height; 0 without font.
int32_t GetFontHeight(CGraphFont* font);

void DrawFontText(const DrawState& drawState, CGraphFont* font, int32_t x, int32_t y, float scaleX,
                  float scaleY, const char16_t* text, uint32_t colour, int32_t state,
                  int32_t hAlign, int32_t vAlign);
// Nothing is drawn for text that is not UTF-8.
void DrawFontTextUtf8(const DrawState& drawState, CGraphFont* font, int32_t x, int32_t y,
                      float scaleX, float scaleY, const char* text, uint32_t colour, int32_t state,
                      int32_t hAlign, int32_t vAlign);
void DrawFontTextUnscaled(const DrawState& drawState, CGraphFont* font, int32_t x, int32_t y,
                          const char16_t* text, uint32_t colour, int32_t state, int32_t hAlign,
                          int32_t vAlign);
// Scale 1, colour 0 and the font's own draw state.
void DrawFontTextDefault(CGraphFont* font, int32_t x, int32_t y, const char16_t* text,
                         int32_t state, int32_t hAlign, int32_t vAlign);
void DrawFontTextUtf8Default(CGraphFont* font, int32_t x, int32_t y, const char* text,
                             int32_t state, int32_t hAlign, int32_t vAlign);

// The default state of a sprite font: texture alpha only when the texture of
// the font sprite's first piece has alpha bits.
DrawState MakeSpriteFontDrawState(cWrappedFontFH* font);

void DrawTextureFontText(const DrawState& drawState, float scaleX, float scaleY, cFontNG* font,
                         float x, float y, const char16_t* text, int32_t state, int32_t hAlign,
                         int32_t vAlign, uint32_t colour);
void DrawSpriteFontText(const DrawState& drawState, float scaleX, float scaleY,
                        cWrappedFontFH* font, float x, int32_t y, const char16_t* text,
                        int32_t state, int32_t hAlign, int32_t vAlign, uint32_t colour);

// The stacked page a sprite font draws a state from, for n stacked pages.
int32_t SpriteFontPageForState(int32_t pages, int32_t state);
