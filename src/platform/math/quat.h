#pragma once
#include "platform/math/vec3.h"

namespace rubble {

/// Unit quaternion rotation. Euler angles are degrees applied z first, then x, then y
/// (q = qy * qx * qz). A positive angle about +y turns +z toward +x (left-handed, y up).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  /// Rotation of angleDegrees about axis (normalised here).
  static Quat AngleAxis(float angleDegrees, Vec3 axis);
  /// Rotation from Euler angles in degrees (z, then x, then y).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose +z looks along forward and whose +y is as close to up as possible.
  /// A zero forward gives identity; forward parallel to up picks a stable perpendicular.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Shortest rotation taking direction from onto direction to.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  static Quat Lerp(Quat a, Quat b, float t);
  /// Rotates from toward to by at most maxDegrees.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);

  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  Quat Normalized() const;

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  constexpr Vec3 operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  /// Equal when the rotations are the same within tolerance (q and -q are equal).
  bool operator==(Quat o) const;
  bool operator!=(Quat o) const { return !(*this == o); }
};

}  // namespace rubble
