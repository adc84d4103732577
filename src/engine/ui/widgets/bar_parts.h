#pragma once
// What the two bars share: their parts are their first three children
// (background, fill, marker or thumb), whose sprites the bar draws itself,
// always in the bar's own state.
#include "engine/ui/ui_wnd.h"

class CSprite;

inline constexpr int kBarBackground = 0, kBarFill = 1, kBarMarker = 2;

// The value a bar keeps: 0 to 1; NaN gives 0.
float ClampBarValue(float value);
// The sprite part `index` shows in the bar's state; null when the part is
// missing or hidden or has no sprite for that state.
CSprite* BarPartSprite(const UIWnd& bar, int index);
// The vertical bar over (x, y, xs, ys) of the bar, filling from the bottom:
// the top of the background, the bottom of the fill, the marker at the
// fill's edge, with outlines of the two parts in bounds mode.
void DrawVerticalBar(UIWnd& bar, float value);
// The horizontal parts on a track at (left, top) `width` wide, `fill` pixels
// of it full: the fill's first columns, the background's columns after them
// (both unscaled), the marker moved along by the fill.
void DrawHorizontalParts(UIWnd& bar, int left, int top, int width, int fill);
