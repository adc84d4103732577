/*
 * Builds, multiplies and inverts the nodes' row-vector transforms. The builders start from the
 * default identity and overwrite only the cells they need.
 */
#include "engine/anim/keyframe/matrix3f.h"

#include <cmath>

Matrix3f Matrix3f::Translation(float x, float y) {
  Matrix3f t;
  t.m[2][0] = x;
  t.m[2][1] = y;
  return t;
}

Matrix3f Matrix3f::Scale(float sx, float sy) {
  Matrix3f s;
  s.m[0][0] = sx;
  s.m[1][1] = sy;
  return s;
}

Matrix3f Matrix3f::RotationZ(float angle) {
  Matrix3f r;
  r.m[0][0] = std::cos(angle);
  r.m[0][1] = std::sin(angle);
  r.m[1][0] = -std::sin(angle);
  r.m[1][1] = std::cos(angle);
  return r;
}

Matrix3f Matrix3f::operator*(const Matrix3f& other) const {
  Matrix3f r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    }
  }
  return r;
}

bool Matrix3f::Invert(Matrix3f* target) const {
  constexpr float kAffineTolerance = 0.001f;
  if (std::fabs(m[0][2]) > kAffineTolerance || std::fabs(m[1][2]) > kAffineTolerance ||
      std::fabs(m[2][2] - 1.0f) > kAffineTolerance) {
    return false;
  }
  const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  const float k = 1.0f / det;
  // A node scaled to nothing has no inverse; infinities would spread into
  // every hit test made with it.
  if (!std::isfinite(k)) return false;
  // Built apart from `target`, so a matrix can be inverted into itself.
  Matrix3f r;
  r.m[0][0] = m[1][1] * k;
  r.m[0][1] = -m[0][1] * k;
  r.m[1][0] = -m[1][0] * k;
  r.m[1][1] = m[0][0] * k;
  // Small deviations that passed the tolerance are dropped here.
  r.m[0][2] = r.m[1][2] = 0;
  // The new translation is the old one negated and taken through the inverted 2 x 2 part, so that
  // part must be filled first: scale (2, 4) with translation (6, 8) gives -3 and -2.
  r.m[2][0] = -(m[2][0] * r.m[0][0] + m[2][1] * r.m[1][0]);
  r.m[2][1] = -(m[2][0] * r.m[0][1] + m[2][1] * r.m[1][1]);
  r.m[2][2] = 1;
  *target = r;
  return true;
}
