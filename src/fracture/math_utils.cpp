/*
 * Tells which side of a line a point lies on and where a segment crosses a plane.
 */
#include "fracture/math_utils.h"

#include <cmath>

#include "fracture/tolerance.h"

namespace rubble::fracture::MathUtils {

bool IsPointOnRightSideOfLine(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a) <= 0.0f; }

bool LinePlaneIntersection(Vec3 a, Vec3 b, Vec3 n, Vec3 p0, Vec3& x, float& s) {
  s = 0.0f;
  x = Vec3{};
  if (SamePosition(a, b) || SamePosition(n, Vec3{})) return false;
  s = Vec3::Dot(n, p0 - a) / Vec3::Dot(n, b - a);
  // A segment parallel to the plane divides by zero. An infinite result fails the range test, but
  // 0/0 gives NaN, for which both comparisons are false.
  if (s < 0.0f || s > 1.0f || std::isnan(s)) return false;
  x = a + (b - a) * s;
  return true;
}

}  // namespace rubble::fracture::MathUtils
