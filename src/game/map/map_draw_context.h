#pragma once
// What the map hands to every object's Draw and DebugDraw. Objects pass a
// changed copy down to their bases (a fading object lowers the alpha for its
// own draw only), so the map's context is never altered.
#include <cstdint>
#include <vector>

// A rectangle of the screen: [left, right) x [top, bottom).
struct ScreenBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct MapDrawContext {
  // Non-null while the map draws; an object draws nothing for a null target.
  const void* target = nullptr;
  int32_t dx = 0;  // the screen-shake offset
  int32_t dy = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t alpha = 255;
  // What the screen draws over the map this frame (the HUD's panels), which
  // a text drawn on the map keeps clear of; null or empty when nothing.
  const std::vector<ScreenBox>* covered = nullptr;
};
