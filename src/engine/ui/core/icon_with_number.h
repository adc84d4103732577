#pragma once
// The icon with a number (keyword "iconWithNumber"): the sprite window's
// state picture with a number, the window's text (which its owner sets),
// written right-aligned at the window's right edge and centred down its
// middle. Keys besides the sprite window's:
//   "r", "g", "b", "a"      the number's colour ("a" 0 gives 255); white or
//                           black draws the font's own colours
//   "numberX", "numberY"    the number's offset from that point
//
// Main thread only.
#include <cstdint>

#include "engine/ui/widgets/wnd_sprite.h"

namespace Core {

class UIIconWithNumber : public UIWndSprite {
 public:
  void Load(const char* iniFile, const char* section) override;
  // The child under the pointer is selected and gets the move, then the
  // move goes on to the active child as UIWnd passes it.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Widens the window when the number would reach past the state picture:
  // xs becomes the number's width minus numberX. Result 0.
  int Start(int unused1, int unused2, int unused3) override;
  // The state picture and the children (not the text as the sprite window
  // writes it), then the number in its colour with the window's alpha.
  // Result 0.
  int Draw() override;

  int32_t numberX = 0, numberY = 0;
  uint32_t numberColour = 0xFF000000;
};

}  // namespace Core
