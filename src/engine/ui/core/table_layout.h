#pragma once
// The table layout (keyword "table"): places windows on a grid of fixed
// pitch. Keys, each read with default 0:
//   "stepX", "stepY"  the pitch from one column (row) to the next, in pixels
//   "rows"            the number that closes a column; below 1 counts as 1
//   "layout"          2 fills columns from right to left; any other value
//                     fills them from the left by the index rule of Arrange
// It draws nothing at all, not even an outline in bounds mode.
//
// Main thread only.
#include "engine/ui/core/layout_base.h"

namespace Core {

class UITableLayout : public UILayoutBase {
 public:
  // The base keys, then "stepX", "stepY", "rows" and "layout".
  void Load(const char* iniFile, const char* section) override;
  int Draw() override;
  // Every visible window moves with its MoveBy to its cell; hidden windows
  // stay where they are.
  //  layout 2: the first column is the last of ceil(n / rows) (n counts the
  //    hidden windows too); the visible windows fill it downwards, `rows` to
  //    a column, then the column to its left.
  //  otherwise: after the window at list index i (hidden ones count) the next
  //    cell is one row lower when i modulo rows is 0, else the top of the
  //    next column; a hidden window keeps the cell for the next one. So rows
  //    1 makes one column going down, rows 2 columns of two.
  void Arrange() override;

  int32_t stepX = 0;
  int32_t stepY = 0;
  int32_t rows = 0;
  int32_t layout = 1;
};

}  // namespace Core
