/*
 * Fits a text into a box around the origin and draws it. PlaceTextBox settles lines, scale and
 * positions for the full text and only then cuts it for the reveal, so letters already shown do
 * not move as more appear. DrawTextBox draws those lines under a pushed transform that it pops
 * again.
 */
#include "engine/anim/keyframe/text_box.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/keyframe/matrix4f.h"
#include "engine/anim/keyframe/text_layout.h"
#include "engine/render/draw/transform.h"
#include "engine/render/fonts/font_text.h"

namespace {

// Cuts the lines after the first `shown` characters of them all.
void Reveal(std::vector<TextBoxLine>* lines, size_t shown) {
  for (TextBoxLine& line : *lines) {
    // With 7 shown, lines of 5 and 4 characters keep 5 and 2; lines after that stay in the list,
    // empty.
    const size_t keep = std::min(shown, line.text.size());
    line.text.resize(keep);
    shown -= keep;
  }
}

}  // namespace

std::vector<TextBoxLine> PlaceTextBox(CGraphFont* font, const char16_t* text, float bw, float bh,
                                      float scale, int32_t alignH, int32_t alignV, bool wrap,
                                      float reveal, float lineCountFactor) {
  std::vector<TextBoxLine> placed;
  // Written as !(bw > 0) so that a NaN size is refused too.
  if (!font || !text || !(bw > 0) || !(bh > 0)) return placed;
  const float x = alignH == 0 ? 0.0f : alignH < 0 ? -bw / 2 : bw / 2;

  if (wrap) {
    std::vector<std::u16string> lines;
    float s = scale;
    LayoutText(text, &lines, &s, font, bw, bh, scale, lineCountFactor);
    const float advance = FontLineHeight(font) * s;
    const float total = static_cast<float>(lines.size()) * advance;
    // Two lines with an advance of 20 in a box 100 high start at -50, -20 or 10.
    const float top = alignV < 0 ? -bh / 2 : alignV == 0 ? -total / 2 : bh / 2 - total;
    for (size_t i = 0; i < lines.size(); ++i) {
      const float y = top + static_cast<float>(i) * advance;
      placed.push_back({std::move(lines[i]), TruncToInt32(x), TruncToInt32(y), s});
    }
  } else {
    float s = scale;
    const float width = FontTextWidth(font, text) * scale;
    // Shrinks, never enlarges, first to the width and then to the height: at scale 1 a text 200
    // wide and 80 high in a 100 x 20 box goes to 0.5, then to 0.25.
    if (width > bw) s = scale * bw / width;
    float h = FontLineHeight(font) * s;
    if (h > bh) {
      s = bh / h * s;
      h = bh;
    }
    const float top = alignV < 0 ? -bh / 2 : alignV == 0 ? -h / 2 : bh / 2 - h;
    placed.push_back({std::u16string(text), TruncToInt32(x), TruncToInt32(top), s});
  }

  if (reveal < 1.0f) {
    size_t total = 0;
    for (const TextBoxLine& line : placed) total += line.text.size();
    // Nine characters at 0.5 show 4; a negative reveal shows none.
    const int32_t shown = std::clamp(TruncToInt32(static_cast<float>(total) * reveal), 0,
                                     static_cast<int32_t>(total));
    Reveal(&placed, static_cast<size_t>(shown));
  }
  return placed;
}

void DrawTextBox(CGraphFont* font, const char16_t* text, float cx, float cy, float bw, float bh,
                 float scale, const DrawState& drawState, uint32_t colour, int32_t alignH,
                 int32_t alignV, bool wrap, float rotation, float reveal, float lineCountFactor) {
  const std::vector<TextBoxLine> lines =
      PlaceTextBox(font, text, bw, bh, scale, alignH, alignV, wrap, reveal, lineCountFactor);
  if (lines.empty()) return;
  // A full transform stack would leave the box's transform on it for every
  // later draw.
  if (!grPushTransform()) return;
  // The rotation acts first, about the box's centre; in the other order the box would swing around
  // the outer origin.
  grMultiplyTransform(Matrix4fRotationZ(rotation) * Matrix4fTranslation(cx, cy));
  for (const TextBoxLine& line : lines) {
    if (line.text.empty()) continue;
    DrawFontText(drawState, font, line.x, line.y, line.scale, line.scale, line.text.c_str(), colour,
                 0, alignH, -1);
  }
  grPopTransform();
}
