#pragma once
// The 3 x 3 transform of keyframed animation nodes, used with row vectors: a
// point (x, y, 1) times the matrix, so the translation sits in the third row
// and in a product A x B the transform A acts first.

struct Matrix3f {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  static Matrix3f Identity() { return Matrix3f{}; }
  // The identity with x and y in the third row.
  static Matrix3f Translation(float x, float y);
  // Diagonal sx, sy, 1.
  static Matrix3f Scale(float sx, float sy);
  // m00 = cos a, m01 = sin a, m10 = -sin a, m11 = cos a.
  static Matrix3f RotationZ(float angle);
  // This matrix times `other`.
  Matrix3f operator*(const Matrix3f& other) const;
  // The inverse of an affine matrix (third column 0, 0, 1 within 0.001) into
  // `target`. A matrix that is not affine, or whose upper-left 2 x 2 part has
  // no inverse (a node scaled to nothing), leaves `target` unchanged: false.
  bool Invert(Matrix3f* target) const;

  bool operator==(const Matrix3f&) const = default;
};
