#pragma once
// Draws and batch flushes outside a frame are dropped: the device is only
// ready between the frame's begin and end. An open draw capture takes draws
// in or out of a frame, and the batch then gets none.
#include "engine/render/draw/draw_capture.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"

namespace draw_detail {

inline bool InFrame() {
  return grFrameCounter() > 0;
}

// A draw call goes on: in a frame, or for a capture.
inline bool Drawing() {
  return InFrame() || DrawCapture::Capturing();
}

// The draw's vertices to the open capture, else to the batch; true when
// either took them.
inline bool Submit(DrawOrigin origin, const sVertexXYZDST2* vertices, uint32_t count, PrimKind kind,
                   uint32_t primitives, const DrawState& state, CBaseTexture* texture0,
                   CBaseTexture* texture1, const CSprite* sprite = nullptr) {
  if (DrawCapture::Take(origin, vertices, count, kind, state, texture0, sprite)) return true;
  return grBatch().AddVertices2(vertices, count, kind, primitives, state, texture0, texture1);
}

}  // namespace draw_detail
