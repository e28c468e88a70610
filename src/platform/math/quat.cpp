/*
 * Builds, blends, compares and takes apart rotations held as quaternions. The builders work from
 * an axis and angle, from a basis through FromBasis, or from a cross and dot product, and give
 * identity when the axis or direction is too short to normalise. Because q and -q are the same
 * rotation, the blends negate one input to take the shorter way and the comparisons use the
 * absolute dot product. RotateTowards turns the result of Angle into a fraction for
 * SlerpUnclamped, and EulerAngles reverses the order used by Euler.
 */
#include "platform/math/quat.h"

#include <cmath>

namespace rubble {

Quat Quat::AngleAxis(float angleDegrees, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  // A quaternion stores half the angle: 90 degrees about +y gives y = sin 45 = 0.707 and w = cos
  // 45 = 0.707.
  const float half = angleDegrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  const Quat qx = AngleAxis(xDeg, Vec3::Right());
  const Quat qy = AngleAxis(yDeg, Vec3::Up());
  const Quat qz = AngleAxis(zDeg, Vec3::Forward());
  return qy * qx * qz;
}

namespace {

// Rotation from an orthonormal basis given as the images of +x, +y, +z.
Quat FromBasis(Vec3 xa, Vec3 ya, Vec3 za) {
  const float m00 = xa.x, m01 = ya.x, m02 = za.x;
  const float m10 = xa.y, m11 = ya.y, m12 = za.y;
  const float m20 = xa.z, m21 = ya.z, m22 = za.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is well away from zero, with s four times that
  // component, so the divisions stay accurate. A half turn about +y has diagonal (-1, 1, -1) and
  // trace -1, so the m11 branch runs with s = 4 and y = 1.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 z = forward.Normalized();
  if (z.SqrLength() == 0.0f) return Identity();
  Vec3 x = Vec3::Cross(up, z);
  // A zero up also gives a zero cross product and takes this path.
  if (x.SqrLength() < 1e-12f) {
    // forward is parallel to up: turn from +z onto forward by the shortest arc.
    return FromToRotation(Vec3::Forward(), z);
  }
  x = x.Normalized();
  const Vec3 y = Vec3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return Identity();
  const float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return Identity();
  // Opposite directions leave the cross product without an axis, so a half turn about a
  // perpendicular is used; the second try covers a lying along x.
  if (d <= -1.0f + 1e-7f) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-8f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vec3 c = Vec3::Cross(a, b);
  // The parts are sin and 1 + cos of the full angle, which normalise to sin and cos of half of it:
  // for 90 degrees, 1 and 1 become 0.707 and 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Normalized() const {
  const float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Rotations less than about 3.6 degrees apart are blended linearly, since dividing by a sine
  // near zero would lose precision.
  if (cosTheta > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  const float d = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  // Rotations within about 0.16 degrees of each other report exactly 0, which RotateTowards relies
  // on to return early instead of dividing by zero.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees between them and a limit of 30, t is 1/3. A negative limit gives a negative t
  // and turns away from the target.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

// Unlike Angle this does not normalise, so both sides must already be unit length.
bool Quat::operator==(Quat o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

namespace {
float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which has to become 0 to
  // stay inside the range.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // R = Ry * Rx * Rz; read the angles back from the rotated basis.
  const Quat q = Normalized();
  const Vec3 xa = q * Vec3::Right(), ya = q * Vec3::Up(), za = q * Vec3::Forward();
  const float r12 = za.y;  // row 1, column 2 = -sin(x)
  const float sx = Clamp(-r12, -1.0f, 1.0f);
  float ax, ay, az;
  // Near x = 90 or 270 degrees the cosine of x vanishes, and with it both arguments of the atan2
  // calls below.
  if (std::fabs(sx) < 0.99999f) {
    ax = std::asin(sx);
    ay = std::atan2(za.x, za.z);
    az = std::atan2(xa.y, ya.y);
  } else {
    // Gimbal lock: put the whole turn into y.
    ax = sx > 0 ? kPi / 2 : -kPi / 2;
    // With z taken as 0, the rotated +x axis is (cos y, 0, -sin y), so y can be read from it
    // directly.
    ay = std::atan2(-xa.z, xa.x);
    az = 0.0f;
  }
  return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

}  // namespace rubble
