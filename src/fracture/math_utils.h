#pragma once
// Geometry helpers of the slicer and the triangulator, all in single precision.
#include "fracture/tolerance.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture::MathUtils {

/// 2D cross product u.x * v.y - u.y * v.x.
inline float Cross(Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; }

/// True when c lies right of, or on, the directed line a->b.
bool IsPointOnRightSideOfLine(Vec2 a, Vec2 b, Vec2 c);

/// Segment test a1-a2 against b1-b2; touching counts. Segments sharing an end point (within the
/// tolerance) give includeSharedEndpoints. Inline: the constraint search calls it in its inner loops.
inline bool LinesIntersectInternal(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, bool includeSharedEndpoints) {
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

/// Segments that only share an end point do not intersect.
inline bool LinesIntersect(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
  return LinesIntersectInternal(a1, a2, b1, b2, false);
}

/// The quad with diagonals a1-a2 and b1-b2 is convex when the diagonals cross.
inline bool IsQuadConvex(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
  return LinesIntersectInternal(a1, a2, b1, b2, true);
}

/// Intersection of segment a->b with the plane (point p0, normal n). On success x is the point
/// and s its parameter along a->b (0..1). Fails for a degenerate segment, a zero normal, or a
/// parameter outside 0..1 or not a number; s then keeps the computed value and x stays zero.
bool LinePlaneIntersection(Vec3 a, Vec3 b, Vec3 n, Vec3 p0, Vec3& x, float& s);

}  // namespace rubble::fracture::MathUtils
