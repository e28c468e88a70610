#include "fracture/math_utils.h"

#include <cmath>

#include "fracture/tolerance.h"

namespace rubble::fracture::MathUtils {

bool IsPointOnRightSideOfLine(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a) <= 0.0f; }

bool LinesIntersectInternal(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, bool includeSharedEndpoints) {
  if (SamePoint2D(a1, b1) || SamePoint2D(a1, b2) || SamePoint2D(a2, b1) || SamePoint2D(a2, b2)) {
    return includeSharedEndpoints;
  }
  const float a = Cross(a1 - b1, b2 - b1);
  const float b = Cross(a2 - b1, b2 - b1);
  if (!((a >= 0.0f && b <= 0.0f) || (a <= 0.0f && b >= 0.0f))) return false;
  const float c = (a2.y - a1.y) * (b1.x - a1.x) - (a2.x - a1.x) * (b1.y - a1.y);
  const float d = (a2.y - a1.y) * (b2.x - a1.x) - (a2.x - a1.x) * (b2.y - a1.y);
  return (c >= 0.0f && d <= 0.0f) || (c <= 0.0f && d >= 0.0f);
}

bool LinePlaneIntersection(Vec3 a, Vec3 b, Vec3 n, Vec3 p0, Vec3& x, float& s) {
  s = 0.0f;
  x = Vec3{};
  if (SamePosition(a, b) || SamePosition(n, Vec3{})) return false;
  s = Vec3::Dot(n, p0 - a) / Vec3::Dot(n, b - a);
  if (s < 0.0f || s > 1.0f || std::isnan(s)) return false;
  x = a + (b - a) * s;
  return true;
}

}  // namespace rubble::fracture::MathUtils
