#pragma once
// Breaking the text of a keyframed animation's text layer into the lines of
// its box and choosing the scale to draw them at. Lines are filled towards
// an even width rather than greedily, so a caption of a few words gets lines
// of similar length; the two characters "<>" in a text force a line break.
// The layout runs for every visible text node on every frame, so texts are
// short.
#include <cstdint>
#include <string>
#include <vector>

class CGraphFont;

// The font's line height, or the width of the whole text, as floats; 0
// without a font.
float FontLineHeight(CGraphFont* font);
float FontTextWidth(CGraphFont* font, const char16_t* text);

// trunc(value) as an int32 that stays defined for fonts without height or
// width (infinite or undefined quotients): NaN gives 0, the rest is clamped.
int32_t TruncToInt32(double value);

// The first place of `pattern` in `text`; null when either is null, the
// pattern is empty or longer than the text, or it does not occur.
const char16_t* FindWideSubstring(const char16_t* text, const char16_t* pattern);

// The words of a text: pieces between spaces, each but the last keeping one
// trailing space; runs of spaces give no empty words.
std::vector<std::u16string> SplitTextWords(const char16_t* text);

// The word-wrap step of LayoutText: lines for a box of bw x bh at a scale no
// larger than `startScale`, written to `lines` and `scale`. True when the
// text fits at a scale of at least 1. Without text, lines, scale or font
// nothing is written; an empty text or a box without area gives no lines
// and the starting scale.
bool FitTextLines(const char16_t* text, std::vector<std::u16string>* lines, float* scale,
                  CGraphFont* font, float bw, float bh, float startScale);

// Lines of the text for a box of bw x bh and the scale to draw them at:
// paragraphs split at "<>" are fitted one by one and drawn at the starting
// scale; a text without the mark that does not fit at scale 1 or more is
// spread over about sqrt(width x lineCountFactor x bh / (line height x bw))
// lines and shrunk to the box. An empty text, no font or a box without area
// gives no lines and the starting scale.
void LayoutText(const char16_t* text, std::vector<std::u16string>* lines, float* scale,
                CGraphFont* font, float bw, float bh, float startScale, float lineCountFactor);
