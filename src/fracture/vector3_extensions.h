#pragma once
#include "platform/math/vec3.h"

namespace rubble::fracture::Vector3Extensions {

/// True when p lies on the side of the plane (through o, normal n) the normal points to, or on
/// the plane itself: n.(p - o) >= 0 in single precision.
inline bool IsAbovePlane(Vec3 p, Vec3 n, Vec3 o) {
  return n.x * (p.x - o.x) + n.y * (p.y - o.y) + n.z * (p.z - o.z) >= 0.0f;
}

}  // namespace rubble::fracture::Vector3Extensions
