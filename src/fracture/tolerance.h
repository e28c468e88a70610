#pragma once
// The one equality tolerance of the fracture library: two positions are the same point when the
// squared distance between them is below this value (a distance of 1e-5).
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

/// Nearest single-precision value to 1e-10 (squared mesh units).
inline constexpr float kSqrEpsilon = 9.99999944e-11f;

/// (dx^2 + dy^2) + dz^2 < kSqrEpsilon, in single precision and in this order.
inline bool SamePosition(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return (dx * dx + dy * dy) + dz * dz < kSqrEpsilon;
}

/// dx^2 + dy^2 < kSqrEpsilon.
inline bool SamePoint2D(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < kSqrEpsilon;
}

}  // namespace rubble::fracture
