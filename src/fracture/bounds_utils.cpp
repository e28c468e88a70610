/*
 * Fits an axis-aligned box around points in one pass, and expands a box into its corners as center
 * plus or minus extents on each axis.
 */
#include "fracture/bounds_utils.h"

namespace rubble::fracture {
namespace {

// Per component the first value if strictly smaller (larger), else the second.
Vec3 MinOf(Vec3 a, Vec3 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z}; }
Vec3 MaxOf(Vec3 a, Vec3 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z}; }

}  // namespace

Bounds ToBounds(std::span<const Vec3> vertices) {
  Vec3 mn(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
  Vec3 mx = -mn;
  for (const Vec3& p : vertices) {
    // The running bound goes second: a NaN coordinate fails the comparison, so the bound found so
    // far stays.
    mn = MinOf(p, mn);
    mx = MaxOf(p, mx);
  }
  // Points with x from 2 to 6 give center 4 and size 4.
  return Bounds(mn + (mx - mn) * 0.5f, mx - mn);
}

std::array<Vec3, 8> GetVertices(const Bounds& b) {
  const Vec3 c = b.center, e = b.extents;
  return {Vec3(c.x - e.x, c.y - e.y, c.z - e.z), Vec3(c.x + e.x, c.y - e.y, c.z - e.z),
          Vec3(c.x - e.x, c.y - e.y, c.z + e.z), Vec3(c.x + e.x, c.y - e.y, c.z + e.z),
          Vec3(c.x - e.x, c.y + e.y, c.z - e.z), Vec3(c.x + e.x, c.y + e.y, c.z - e.z),
          Vec3(c.x - e.x, c.y + e.y, c.z + e.z), Vec3(c.x + e.x, c.y + e.y, c.z + e.z)};
}

}  // namespace rubble::fracture
