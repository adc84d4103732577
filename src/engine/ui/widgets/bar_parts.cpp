/*
 * Draws bars from the sprites of their child windows instead of letting the children draw
 * themselves. BarPartSprite decides whether a part shows; the two drawing functions then turn the
 * value or fill into matching source and target areas, so that background and fill meet at one
 * edge and the marker follows it. Neither clamps its input: ClampBarValue is for the callers to
 * apply first.
 */
#include "engine/ui/widgets/bar_parts.h"

#include <algorithm>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace {

// The source height of a part: the share of its sprite, at least one row.
int PartRows(float share, int spriteHeight) {
  const int rows = RoundToInt(share * static_cast<float>(spriteHeight));
  // An empty share still gives one row, so the source area is never empty.
  return rows < 2 ? 1 : rows;
}

void OutlinePart(int left, int top, int w, int h) {
  if (UIIsBoundsMode()) grDrawRect(left, top, left + w, top + h, kBoundsColour);
}

}  // namespace

float ClampBarValue(float value) {
  // Written as a negation so that a NaN, which fails the comparison, ends here as 0.
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

CSprite* BarPartSprite(const UIWnd& bar, int index) {
  const UIWnd* part = bar.PeekChild(index);
  // Sprite slots from 4 on hold the caps of the three-part button, so such a state must not be
  // used as an index.
  if (!part || part->IsHidden() || bar.state >= 4 || index >= bar.GetChildCount()) return nullptr;
  return part->sprites[bar.state];
}

void DrawVerticalBar(UIWnd& bar, float value) {
  const DrawState drawn = WidgetDrawState(bar.colour);
  // With ys 200 and value 0.25 the fill takes the lower 50 pixels and the background the upper
  // 150.
  const int fill = RoundToInt(static_cast<float>(bar.ys) * value);
  if (CSprite* back = BarPartSprite(bar, kBarBackground)) {
    const int rows = PartRows(1.0f - value, back->GetHeight());
    grDrawSpriteRect(drawn, bar.x, bar.y, bar.xs, bar.ys - fill, back, 0, 0, back->GetWidth(), rows,
                     bar.colour, 0);
    OutlinePart(bar.x, bar.y, bar.xs, bar.ys - fill);
  }
  if (CSprite* filled = BarPartSprite(bar, kBarFill)) {
    const int h = filled->GetHeight();
    const int rows = PartRows(value, h);
    // The source starts at h - rows to keep the picture's bottom: 40 rows at 0.25 give rows 30 to
    // 39.
    grDrawSpriteRect(drawn, bar.x, bar.y + bar.ys - fill, bar.xs, fill, filled, 0, h - rows,
                     filled->GetWidth(), rows, bar.colour, 0);
    OutlinePart(bar.x, bar.y + bar.ys - fill, bar.xs, fill);
  }
  if (CSprite* marker = BarPartSprite(bar, kBarMarker)) {
    const UIWnd* part = bar.PeekChild(kBarMarker);
    // At value 1 the marker stands at its own place; lower values push it down by the unfilled
    // height.
    DrawSpriteAt(drawn, part->x, part->y + bar.ys - fill, marker, bar.colour, 0);
  }
}

void DrawHorizontalParts(UIWnd& bar, int left, int top, int width, int fill) {
  const DrawState drawn = WidgetDrawState(bar.colour);
  if (CSprite* filled = BarPartSprite(bar, kBarFill)) {
    const int columns = std::min(fill, static_cast<int>(filled->GetWidth()));
    if (columns > 0) {
      grDrawSpriteRegion(drawn, left, top, columns, filled->GetHeight(), filled, 0, 0, bar.colour,
                         0);
    }
  }
  if (CSprite* back = BarPartSprite(bar, kBarBackground)) {
    // The background skips the columns the fill covers, so its picture does not shift: width 100,
    // sprite 80 and fill 30 draw 50 columns from column 30. Zero or less means nothing is left to
    // draw.
    const int columns = std::min(width, static_cast<int>(back->GetWidth())) - fill;
    if (columns > 0) {
      grDrawSpriteRegion(drawn, left + fill, top, columns, back->GetHeight(), back, fill, 0,
                         bar.colour, 0);
    }
  }
  if (CSprite* marker = BarPartSprite(bar, kBarMarker)) {
    const UIWnd* part = bar.PeekChild(kBarMarker);
    DrawSpriteAt(drawn, part->x + fill + left - bar.x, part->y + top - bar.y, marker, bar.colour,
                 0);
  }
}
