#pragma once
// Orientation and in-circle signs of 2D points that are exact for single-precision input in
// (-128, 128) whose magnitude is 0 or at least 2^-30 (the triangulator's normalised coordinates): a
// double-precision evaluation with a bound on its rounding error decides almost every call, and
// only the nearly degenerate ones are recomputed in integer arithmetic. Dense outlines (a hundred
// thousand points and more on one cap) put neighbours closer than single precision can resolve
// in a cross product; with rounded signs the point walk circles, diagonal swaps undo each other
// and outline edges are missed.
#include <cmath>

#include "platform/math/vec2.h"

namespace rubble::fracture::ExactPredicates {

/// Exact sign of (b - a) x (c - a): 1 when c lies left of the directed line a->b, -1 right, 0 on.
int OrientExact(Vec2 a, Vec2 b, Vec2 c);
/// Exact sign of the in-circle determinant of a, b, c, d: positive when d lies inside the circle
/// through a, b, c taken counter-clockwise (outside when they run clockwise), 0 on it.
int InCircleExact(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

/// Sign of (b - a) x (c - a), exact.
inline int Orient(Vec2 a, Vec2 b, Vec2 c) {
  const double left = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y);
  const double right = (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
  const double det = left - right;
  // Rounding error bound of this evaluation for any double input (3 + 16 eps) eps.
  const double bound = 3.3306690738754716e-16 * (std::fabs(left) + std::fabs(right));
  if (det > bound) return 1;
  if (bound == 0.0) return 0;  // both products are exactly zero
  if (det < -bound) return -1;
  return OrientExact(a, b, c);
}

/// Sign of the in-circle determinant of a, b, c, d (see InCircleExact), exact.
inline int InCircle(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double adx = static_cast<double>(a.x) - d.x, ady = static_cast<double>(a.y) - d.y;
  const double bdx = static_cast<double>(b.x) - d.x, bdy = static_cast<double>(b.y) - d.y;
  const double cdx = static_cast<double>(c.x) - d.x, cdy = static_cast<double>(c.y) - d.y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy, clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  // Rounding error bound of this evaluation for any double input (10 + 96 eps) eps.
  const double bound = 1.1102230246251577e-15 * permanent;
  if (det > bound) return 1;
  if (det < -bound) return -1;
  return InCircleExact(a, b, c, d);
}

/// Should the diagonal v1-v2 of the quad with opposite corners v3 and v4 be replaced by v3-v4:
/// v4 lies strictly inside the circle through v1, v2, v3 (whichever way they run). When v1, v2,
/// v3 are collinear the roles of v3 and v4 are exchanged, so a flat triangle on either side of
/// the diagonal is swapped away. Equivalent to the angle-sum test (A + B above 180 degrees),
/// without its rounding.
inline bool SwapTest(Vec2 v1, Vec2 v2, Vec2 v3, Vec2 v4) {
  const int o3 = Orient(v1, v2, v3);
  if (o3 != 0) return o3 * InCircle(v1, v2, v3, v4) > 0;
  const int o4 = Orient(v1, v2, v4);
  return o4 != 0 && o4 * InCircle(v1, v2, v4, v3) > 0;
}

/// Do the segments a1-a2 and b1-b2 touch or cross, with exact signs (collinear segments count,
/// as in the single-precision test). Shared end points are the caller's to exclude.
inline bool SegmentsTouch(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
  if (Orient(b1, b2, a1) * Orient(b1, b2, a2) > 0) return false;
  return Orient(a1, a2, b1) * Orient(a1, a2, b2) <= 0;
}

}  // namespace rubble::fracture::ExactPredicates
