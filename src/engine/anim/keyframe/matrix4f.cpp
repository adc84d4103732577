/*
 * Builds the 4 x 4 rotation and translation by overwriting cells of the identity, so z passes
 * through both unchanged.
 */
#include "engine/anim/keyframe/matrix4f.h"

#include <cmath>

Matrix4f Matrix4fRotationZ(float angle) {
  Matrix4f r = Matrix4f::Identity();
  const float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix4f Matrix4fTranslation(float x, float y) {
  Matrix4f r = Matrix4f::Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  return r;
}
