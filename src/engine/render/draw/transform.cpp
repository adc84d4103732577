/*
 * Keeps the world matrix and its saved copies in one state shared by all the functions here.
 * Multiplying and popping both end in grSetTransform, so the flush and the device update happen in
 * a single place. A push merely copies the current matrix, leaving the device untouched.
 */
#include "engine/render/draw/transform.h"

#include <array>

#include "engine/core/files/log.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"

namespace {

struct TransformState {
  platform::Matrix4 world = platform::Matrix4::Identity();
  std::array<platform::Matrix4, kTransformStackDepth> stack{};
  int depth = 0;
};

TransformState& T() {
  static TransformState state;
  return state;
}

}  // namespace

void grSetTransform(const platform::Matrix4& matrix) {
  if (grFrameCounter() <= 0) {
    if (DrawCapture::Capturing()) T().world = matrix;
    return;
  }
  // Vertices already batched belong to the old matrix, so they must be drawn before the device
  // gets the new one.
  grFlush();
  T().world = matrix;
  if (platform::GraphicsDevice* device = grDevice()) {
    device->SetTransform(platform::TransformKind::World, matrix);
  }
}

void grGetTransform(platform::Matrix4* out) {
  if (out) *out = T().world;
}

void grMultiplyTransform(const platform::Matrix4& matrix) {
  grSetTransform(matrix * T().world);
}

bool grPushTransform() {
  TransformState& t = T();
  if (t.depth >= kTransformStackDepth) {
    LogPrintf("grPushTransform: the transform stack is full (%d)", kTransformStackDepth);
    return false;
  }
  t.stack[static_cast<size_t>(t.depth++)] = t.world;
  return true;
}

bool grPopTransform() {
  TransformState& t = T();
  if (t.depth <= 0) {
    LogPrintf("grPopTransform: the transform stack is empty");
    return false;
  }
  // The entry is taken off even when grSetTransform ignores the matrix outside a frame.
  grSetTransform(t.stack[static_cast<size_t>(--t.depth)]);
  return true;
}

int grTransformDepth() {
  return T().depth;
}
