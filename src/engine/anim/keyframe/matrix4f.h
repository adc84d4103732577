#pragma once
// The 4 x 4 matrices of the renderer's transform stack as keyframed
// animations build them: row-major, used with row vectors, translation in
// the fourth row, so in a product A x B the transform A acts first.
#include "platform/graphics/graphics_device.h"

using Matrix4f = platform::Matrix4;

// Rotation about z by `angle` radians (m00 = cos, m01 = sin).
Matrix4f Matrix4fRotationZ(float angle);
Matrix4f Matrix4fTranslation(float x, float y);
