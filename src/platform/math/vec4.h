/*
 * Four-float value arithmetic, with a constructor and Xyz to pass between this and Vec3. The w
 * component takes part in the arithmetic, dot product and equality like the other three.
 */
#pragma once
#include "platform/math/vec3.h"

namespace rubble {

/// Four-component vector (homogeneous points, shader vector properties).
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The caller chooses what w means; mesh tangents, for example, keep a sign of 1 or -1 in it.
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr Vec3 Xyz() const { return {x, y, z}; }
  // Indices are not range-checked: anything outside 0 to 2 selects w.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(Vec4 o) const {
    const Vec4 d = *this - o;
    // Two tangents that differ only in the sign of w are 2 apart and so compare unequal.
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < kVectorEpsilon * kVectorEpsilon;
  }
  static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

}  // namespace rubble
