#pragma once
// Sprites drawn on turned quads, shared by the arrows, the glow and the
// waving image.
#include <cstdint>

#include "engine/render/draw/draw_calls.h"

// The corner offsets (u, v) from the centre (cx, cy), turned by `angle`
// radians: (cx + u cos a + v sin a, cy - u sin a + v cos a). Corners in the
// order top-left, top-right, bottom-right, bottom-left.
void RotateQuad(float cx, float cy, const FPoint offsets[4], float angle, FPoint out[4]);

// The source corners `source` of the sprite onto the turned quad, one colour
// on every corner, speculars 0.
void DrawRotatedSprite(const DrawState& state, CSprite* sprite, float cx, float cy,
                       const FPoint offsets[4], float angle, const FPoint source[4],
                       uint32_t colour, int32_t time);
