#pragma once
// The engine's debug texts: the built-in font, unscaled, over whatever the
// frame holds; the boxed form puts a dark box behind the text (the FPS
// overlay uses it).
#include <cstdint>

// Left- and top-aligned. Returns 0 for a null or empty text, else 1.
int32_t DrawDebugText(int32_t x, int32_t y, const char* utf8Text, uint32_t colour);
// `colour` is four bytes in memory order blue, green, red, alpha.
void DrawDebugTextBoxed(const char* utf8Text, int32_t x, int32_t y, const uint8_t* colour,
                        int32_t hAlign, int32_t vAlign);
void DrawDebugTextBoxedW(const char16_t* text, int32_t x, int32_t y, const uint8_t* colour,
                         int32_t hAlign, int32_t vAlign);
// The box colour: black at 180 of 255.
inline constexpr uint32_t kDebugTextBoxColour = 0xB4000000;
