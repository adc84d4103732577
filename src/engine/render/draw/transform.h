#pragma once
// The world matrix of the draws and a stack of 16 saved matrices. A new
// matrix draws what is pending under the old one first.
#include "platform/graphics/graphics_device.h"

inline constexpr int kTransformStackDepth = 16;

// Inside a frame: flush, then the world matrix. Outside a frame nothing,
// but for an open draw capture, which takes the draws' vertices through it.
void grSetTransform(const platform::Matrix4& matrix);
void grGetTransform(platform::Matrix4* out);
// world = matrix x world (the matrix applies first).
void grMultiplyTransform(const platform::Matrix4& matrix);
// Push and pop refuse (with a log line, and false) beyond the stack's 16
// entries and on an empty stack.
bool grPushTransform();
bool grPopTransform();
int grTransformDepth();
