#pragma once
#include "platform/math/quat.h"
#include "platform/math/vec4.h"

namespace rubble {

/// 4x4 single-precision matrix stored column-major (m[column * 4 + row]), acting on column
/// vectors, ready for upload to GL.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  static Mat4 Rotate(Quat q);
  /// Translation * rotation * scale.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  /// Perspective projection for a view space that looks along +z (left-handed), mapping
  /// near..far to GL clip depth -1..1. fovY in degrees.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  /// Orthographic projection for a +z-looking view space.
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Vec4 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  /// Full projective transform of a point (divides by w).
  Vec3 MultiplyPoint(Vec3 p) const;
  /// Affine transform of a point (ignores the bottom row).
  Vec3 MultiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  Mat4 Transposed() const;
  /// General inverse; returns identity for a singular matrix.
  Mat4 Inverse() const;
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace rubble
