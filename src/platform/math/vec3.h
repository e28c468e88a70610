/*
 * Value arithmetic for points and directions, on which the quaternion, mesh and ray code builds.
 * Operators return new vectors and the compound forms change the left side. Helpers that need a
 * direction test for near-zero length before dividing, whereas the plain division operators do
 * not. Vec3::Slerp and Vec3::RotateTowards are only declared here, and their definitions use the
 * inline helpers.
 */
#pragma once
#include <cmath>

#include "platform/math/mathf.h"

namespace rubble {

/// Three-component single-precision vector. World space is left-handed with y up.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  // Indices are not range-checked: anything other than 0 or 1 selects z.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  /// Equality within the usual vector tolerance (squared distance below 1e-10).
  bool operator==(Vec3 o) const { return (*this - o).SqrLength() < kVectorEpsilon * kVectorEpsilon; }
  // Shares the tolerance of operator==, so nearly equal vectors are not different; a vector
  // holding NaN differs even from itself.
  bool operator!=(Vec3 o) const { return !(*this == o); }
  /// Bitwise-exact equality, for code that must match values exactly.
  constexpr bool ExactlyEquals(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction, or zero for vectors shorter than 1e-5.
  Vec3 Normalized() const {
    const float l = Length();
    // The zero result is a signal that callers test, for instance through SqrLength() == 0, to
    // detect a missing direction.
    return l > 1e-5f ? *this / l : Vec3{};
  }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of arguments sets the sign: Right x Up gives Forward, and Up x Right gives Back.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // fmin and fmax return the other operand when one is NaN, so a NaN component does not spread
  // into the result.
  static Vec3 Min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vec3 Max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  static Vec3 Project(Vec3 v, Vec3 onNormal) {
    const float d = Dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 = 1.5 times it, or (3, 0, 0).
    return d < 1e-12f ? Vec3{} : onNormal * (Dot(v, onNormal) / d);
  }
  // A near-zero normal projects to zero, so v comes back unchanged.
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
  /// Unsigned angle between two vectors in degrees.
  static float Angle(Vec3 a, Vec3 b) {
    const float d = std::sqrt(a.SqrLength() * b.SqrLength());
    // With a near-zero vector the angle is undefined; 0 is returned instead of dividing.
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN,
    // hence the clamp.
    return std::acos(Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRadToDeg;
  }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float l = d.Length();
    // Returning target itself makes the move land exactly instead of overshooting. The zero test
    // matters for a negative maxDelta, which would otherwise reach the division with l = 0; with l
    // above 0 a negative value moves away from the target.
    if (l <= maxDelta || l == 0.0f) return target;
    return current + d / l * maxDelta;
  }
  /// Spherical interpolation of directions (lengths interpolated linearly); t limited to [0, 1].
  static Vec3 Slerp(Vec3 a, Vec3 b, float t);
  /// Rotates current toward target by at most maxRadians in angle and maxMagnitude in length.
  static Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude);
  static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    // Each axis is damped on its own with its own velocity component. The rubble:: prefix is
    // needed because the plain name would find this member.
    return {rubble::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            rubble::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            rubble::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
  }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace rubble
