#pragma once
// The draw calls: rectangles, outlines, lines, sprites (whole, partial,
// stretched, mirrored, with corner colours), sprites on free quadrilaterals
// and textured meshes, all in logical coordinates with 0xAARRGGBB colours,
// collected in the render batch. Every call does nothing outside a frame.
#include <cstdint>

#include "engine/render/draw/draw_state.h"

class CSprite;

struct FPoint {
  float x = 0.0f, y = 0.0f;
};

// A filled quad from (x1, y1) to (x2, y2), no texture.
void grFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// The outline through the four corners, drawn at once.
void grDrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
void grDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// The source rectangle (sx, sy, sw, sh) of the sprite's frame at `time` into
// the destination rectangle; a negative w or h mirrors into [x, x + |w|).
// Corner colours c and speculars s: top-left, top-right, bottom-right,
// bottom-left. Nothing for a null sprite, a zero size or a source rectangle
// that leaves the sprite.
void grBlitSprite(const DrawState& state, float x, float y, float w, float h, CSprite* sprite,
                  int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t c0, uint32_t c1,
                  uint32_t c2, uint32_t c3, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3,
                  int32_t time);
void grDrawSpriteEx(const DrawState& state, float x, float y, float w, float h, CSprite* sprite,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t c0, uint32_t c1,
                    uint32_t c2, uint32_t c3, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3,
                    int32_t time);
// One colour on all corners, speculars 0.
void grDrawSpriteRect(const DrawState& state, int32_t x, int32_t y, int32_t w, int32_t h,
                      CSprite* sprite, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                      uint32_t colour, int32_t time);
void grDrawSpriteF(const DrawState& state, float x, float y, float w, float h, CSprite* sprite,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t colour, int32_t time);
// Unscaled: the source is |w| x |h| at (sx, sy); the signs of w and h mirror.
void grDrawSpriteRegion(const DrawState& state, int32_t x, int32_t y, int32_t w, int32_t h,
                        CSprite* sprite, int32_t sx, int32_t sy, uint32_t colour, int32_t time);

// The sprite region with corners q (sprite pixels) onto the quadrilateral p,
// both clockwise from the top-left; colours and speculars per corner.
void grDrawSpriteQuad(const DrawState& state, const FPoint p[4], CSprite* sprite, const FPoint q[4],
                      const uint32_t c[4], const uint32_t s[4], int32_t time);

// A mesh textured by the sprite's single piece (u, v in texture space): with
// indices, `triangles` triples of vertex indices (triangles naming a vertex
// outside the `vertices` given are skipped); without, the vertices as one
// strip. Nothing for a sprite of several pieces.
void grDrawTriangles(const DrawState& state, CSprite* sprite, int32_t vertices,
                     const float* positions, const uint32_t* colours, const float* uvs,
                     int32_t triangles, const uint16_t* indices);

// The whole sprite at its own size with its top-left corner at (x, y).
void DrawSpriteAt(const DrawState& state, int32_t x, int32_t y, CSprite* sprite, uint32_t colour,
                  int32_t time);
// A sprite region stretched over (x, y, w, h) with the sprite's own colours.
void DrawSpriteScaled(int32_t x, int32_t y, int32_t w, int32_t h, CSprite* sprite, int32_t sx,
                      int32_t sy, int32_t sw, int32_t sh, int32_t time);

// The colour at (px, py) of the rectangle (x, y, w, h) whose corners have the
// colours c (top-left, top-right, bottom-right, bottom-left), bilinear with
// weights in 256ths per axis; channels are clamped to 255.
uint32_t InterpolateCornerColours(const uint32_t c[4], float x, float y, float w, float h, float px,
                                  float py);
// a + (b - a) x t per channel, t in 256ths.
uint32_t LerpColour(uint32_t a, uint32_t b, float t);
