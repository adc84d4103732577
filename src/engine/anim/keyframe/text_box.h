#pragma once
// Drawing the text of a keyframed animation's text layer in its box: the
// box is centred on a point and turned by the node's rotation; lines are
// aligned in it horizontally and vertically, and a reveal fraction shows the
// text's first characters only (the typewriter effect of captions).
#include <cstdint>
#include <string>
#include <vector>

struct DrawState;
class CGraphFont;

// One line as it is drawn, in box coordinates (the box spans -bw/2 to bw/2
// and -bh/2 to bh/2): x is where the line starts, is centred or ends (by the
// box's horizontal alignment), y is the line's top.
struct TextBoxLine {
  std::u16string text;
  int32_t x = 0;
  int32_t y = 0;
  float scale = 1.0f;

  bool operator==(const TextBoxLine&) const = default;
};

// The lines DrawTextBox draws. `wrap` breaks the text into lines
// (LayoutText); without it the text is one line shrunk to the box. Reveal
// below 1 keeps the first trunc(characters x reveal) characters.
std::vector<TextBoxLine> PlaceTextBox(CGraphFont* font, const char16_t* text, float bw, float bh,
                                      float scale, int32_t alignH, int32_t alignV, bool wrap,
                                      float reveal, float lineCountFactor);

// Draws the placed lines with the draw state and colour, in a box centred on
// (cx, cy) and turned by `rotation` radians. Nothing without font or text or
// for a box without area.
void DrawTextBox(CGraphFont* font, const char16_t* text, float cx, float cy, float bw, float bh,
                 float scale, const DrawState& drawState, uint32_t colour, int32_t alignH,
                 int32_t alignV, bool wrap, float rotation, float reveal, float lineCountFactor);
