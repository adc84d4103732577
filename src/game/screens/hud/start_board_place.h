#pragma once
// Where the start prompt's board stands on a level. The board blinks over
// the map until the player starts the day, so it must not stand over what
// the player came to click: its own place (from its file) when that is
// clear, else the clear place nearest to it, sideways along the map's foot
// before higher up. Clear means off the HUD's panels and off every object
// that takes orders or that an unfinished task names, with a margin for the
// part of a picture that reaches past the object's hit box. Main thread only.
#include <vector>

#include "engine/core/base/int_pair.h"

class UIWnd;

namespace Interface {

// [left, right) x [top, bottom), screen pixels.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  // The area this rectangle shares with the other.
  long long Overlap(const ScreenRect& other) const;
};

// The top-left corner for a board of `size` whose own place is `home`:
// inside the screen, on no panel, over none of `keepClear`; when every
// place covers something of them, the place that covers least of them.
// Ties go to the place nearest home (a step up costs two sideways).
IntPair ChooseBoardPlace(IntPair home, IntPair size, IntPair screen,
                         const std::vector<ScreenRect>& panels,
                         const std::vector<ScreenRect>& keepClear);

// What the board must leave clear on the current level: the hit box of
// every shown object that takes orders (not a worker) or that an
// unfinished task names, grown by a quarter of its size each way (8 pixels
// at least).
std::vector<ScreenRect> ObjectsTheBoardLeavesClear();

// The window's rectangle where it stands now, or at its own place (from
// its file), where a panel that slides in comes to rest.
ScreenRect RectOf(const UIWnd& window);
ScreenRect RestingRectOf(const UIWnd& window);

}  // namespace Interface
