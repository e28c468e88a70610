/*
 * Turns one vector toward another along an arc, handling length apart from direction.
 * RotateTowards converts its angle limit into a fraction and lets Slerp do the turning on unit
 * vectors.
 */
#include "platform/math/vec3.h"

#include "platform/math/quat.h"

namespace rubble {

Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  const float la = a.Length(), lb = b.Length();
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vec3 na = a / la, nb = b / lb;
  const float d = Clamp(Dot(na, nb), -1.0f, 1.0f);
  const float theta = std::acos(d) * t;
  // The part of nb perpendicular to na; together they span the plane of the turn.
  Vec3 rel = nb - na * d;
  if (rel.SqrLength() < 1e-12f) {
    if (d > 0.0f) return LerpUnclamped(a, b, t);
    // Opposite directions: turn about any perpendicular axis.
    rel = Cross(na, std::fabs(na.x) < 0.9f ? Right() : Up());
  }
  rel = rel.Normalized();
  const Vec3 dir = na * std::cos(theta) + rel * std::sin(theta);
  return dir * (la + (lb - la) * t);
}

Vec3 Vec3::RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude) {
  const float lc = current.Length(), lt = target.Length();
  // A near-zero vector has no direction to turn, so it moves in a straight line instead.
  if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitude);
  const float angle = std::acos(Clamp(Dot(current / lc, target / lt), -1.0f, 1.0f));
  // Qualified to reach the scalar function; the unqualified name would find the Vec3 member.
  const float newLen = rubble::MoveTowards(lc, lt, maxMagnitude);
  if (angle < 1e-6f) return target / lt * newLen;
  const float t = std::fmin(1.0f, maxRadians / angle);
  return Slerp(current / lc, target / lt, t).Normalized() * newLen;
}

}  // namespace rubble
