#pragma once
// Draws and batch flushes outside a frame are dropped: the device is only
// ready between the frame's begin and end.
#include "engine/render/graphics/graphics.h"

namespace draw_detail {

inline bool InFrame() {
  return grFrameCounter() > 0;
}

}  // namespace draw_detail
