#pragma once
// What the map hands to every object's Draw and DebugDraw. Objects pass a
// changed copy down to their bases (a fading object lowers the alpha for its
// own draw only), so the map's context is never altered.
#include <cstdint>

struct MapDrawContext {
  // Non-null while the map draws; an object draws nothing for a null target.
  const void* target = nullptr;
  int32_t dx = 0;  // the screen-shake offset
  int32_t dy = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t alpha = 255;
};
