/*
 * Builds, multiplies and inverts column-major matrices, and also holds the ray test and transform
 * of Bounds. Most builders start from the identity that a default Mat4 holds and overwrite only
 * the entries that differ. Products act on column vectors, so the right-hand matrix applies first.
 */
#include "platform/math/mat4.h"

#include <cmath>

#include "platform/math/bounds.h"

namespace rubble {

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
  return r;
}

Mat4 Mat4::Rotate(Quat q) { return TRS({}, q, Vec3::One()); }

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  // Each column is the image of a basis axis: the axis is rotated, then stretched by its own
  // scale, which gives rotation * scale without multiplying matrices.
  const Vec3 xa = q * Vec3::Right() * s.x, ya = q * Vec3::Up() * s.y, za = q * Vec3::Forward() * s.z;
  Mat4 r;
  r.m[0] = xa.x; r.m[1] = xa.y; r.m[2] = xa.z; r.m[3] = 0;
  r.m[4] = ya.x; r.m[5] = ya.y; r.m[6] = ya.z; r.m[7] = 0;
  r.m[8] = za.x; r.m[9] = za.y; r.m[10] = za.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, so a point at height y = z lands on
  // the top edge of the clip volume.
  const float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
  Mat4 r;
  // Clears the identity diagonal; a leftover 1 in m[15] would be added to the w that must equal
  // view z alone.
  for (float& v : r.m) v = 0;
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // With near 1 and far 3 this is 2 and the next term is -3, so z = 1 gives (2 - 3) / 1 = -1 and z
  // = 3 gives (6 - 3) / 3 = 1.
  r.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  r.At(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  r.At(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  // Scale and offset map each range to -1..1: for l = 0 and rt = 200 they are 0.01 and -1, so x =
  // 200 lands at 1.
  r.At(0, 0) = 2.0f / (rt - l);
  r.At(1, 1) = 2.0f / (t - b);
  r.At(2, 2) = 2.0f / (f - n);
  r.At(0, 3) = -(rt + l) / (rt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      // Column c of the result is this matrix applied to column c of o. Writing to a separate r
      // keeps the operands intact while they are read.
      r.m[c * 4 + row] = m[row] * o.m[c * 4] + m[4 + row] * o.m[c * 4 + 1] + m[8 + row] * o.m[c * 4 + 2] +
                         m[12 + row] * o.m[c * 4 + 3];
    }
  }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Vec4 r = *this * Vec4(p, 1.0f);
  // A w close to zero has no finite projection, so the point is returned undivided instead of as
  // infinities.
  const float w = std::fabs(r.w) > 1e-12f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[row * 4 + c];
  return r;
}

Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  // The sixteen entries form the adjugate, the transposed cofactors, which is the inverse before
  // division by the determinant.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Row 0 of the adjugate times column 0 of the matrix gives the determinant, reusing cofactors
  // already computed.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute, so scale counts: a uniform scale of 1e-11 has determinant 1e-33 and
  // yields identity too.
  if (std::fabs(det) < 1e-30f) return Identity();
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

bool Bounds::IntersectRay(Vec3 origin, Vec3 direction, float* distance) const {
  const Vec3 mn = Min(), mx = Max();
  // The interval starts as the whole line and each axis narrows it to the part inside that pair of
  // faces.
  float tmin = -INFINITY, tmax = INFINITY;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its faces, so it misses when the origin lies
    // outside and otherwise leaves the interval unchanged, avoiding a division by zero.
    if (std::fabs(direction[i]) < 1e-12f) {
      if (origin[i] < mn[i] || origin[i] > mx[i]) return false;
      continue;
    }
    float t1 = (mn[i] - origin[i]) / direction[i], t2 = (mx[i] - origin[i]) / direction[i];
    // A negative direction meets the max face first; swapping keeps t1 as the entry.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::fmax(tmin, t1);
    tmax = std::fmin(tmax, t2);
    if (tmin > tmax) return false;
  }
  // The whole box lies behind the origin.
  if (tmax < 0.0f) return false;
  // For a box from -1 to 1, an origin at -5 heading toward it enters at 4; from the centre tmin is
  // -1, reported as 0.
  if (distance) *distance = tmin > 0.0f ? tmin : 0.0f;
  return true;
}

Bounds Bounds::Transformed(const Mat4& m) const {
  // Arvo's method: the new extents are |M| applied to the old extents.
  const Vec3 c = m.MultiplyPoint3x4(center);
  Vec3 e;
  for (int row = 0; row < 3; ++row) {
    // Absolute values stop signs from cancelling: a 90 degree turn about z takes extents (2, 1, 0)
    // to (1, 2, 0).
    e[row] = std::fabs(m.At(row, 0)) * extents.x + std::fabs(m.At(row, 1)) * extents.y +
             std::fabs(m.At(row, 2)) * extents.z;
  }
  // Fields are set directly because the two-argument constructor takes a full size and would halve
  // e.
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

}  // namespace rubble
