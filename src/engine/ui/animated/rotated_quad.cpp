/*
 * Turns four corner offsets about a centre and draws a sprite on the resulting quad.
 */
#include "engine/ui/animated/rotated_quad.h"

#include <cmath>

void RotateQuad(float cx, float cy, const FPoint offsets[4], float angle, FPoint out[4]) {
  const float c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < 4; ++i) {
    const float u = offsets[i].x, v = offsets[i].y;
    // With y growing downwards, the offset (10, 0) at a quarter turn lands at (cx, cy - 10), above
    // the centre.
    out[i] = {cx + u * c + v * s, cy - u * s + v * c};
  }
}

void DrawRotatedSprite(const DrawState& state, CSprite* sprite, float cx, float cy,
                       const FPoint offsets[4], float angle, const FPoint source[4],
                       uint32_t colour, int32_t time) {
  FPoint corners[4];
  RotateQuad(cx, cy, offsets, angle, corners);
  const uint32_t colours[4] = {colour, colour, colour, colour};
  const uint32_t speculars[4] = {0, 0, 0, 0};
  grDrawSpriteQuad(state, corners, sprite, source, colours, speculars, time);
}
