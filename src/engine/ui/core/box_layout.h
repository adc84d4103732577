#pragma once
// The box layout (keyword "box"): lines windows up in one row or one column
// with a fixed gap. Keys, each read with default 0:
//   "orient"  0 left to right, 1 top to bottom; other values arrange nothing
//   "layout"  0 a row centred on the box, 1 packed from the box's position;
//             other values arrange nothing
//   "step"    the gap between two neighbours in pixels (negative overlaps)
// A centred row only exists across (orient 0): a centred column arranges
// nothing. Hidden windows take no room and are not moved.
//
// Main thread only.
#include "engine/ui/core/layout_base.h"

namespace Core {

class UIBoxLayout : public UILayoutBase {
 public:
  // The base keys, then "step", "orient" and "layout".
  void Load(const char* iniFile, const char* section) override;
  // Its outline in bounds mode, nothing else: the windows it arranges are
  // drawn by their owner.
  int Draw() override;
  // A centred row writes each window's position straight (the window's own
  // children stay where they are); the packed forms move each window with
  // its MoveBy, so its children move along.
  void Arrange() override;

  int32_t orient = 0;
  int32_t layout = 0;
  int32_t step = 0;
};

}  // namespace Core
