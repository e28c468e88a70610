#pragma once
#include "platform/math/vec3.h"

namespace rubble {

/// Half-line from origin along a unit direction (world space).
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};

  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Plane n·p + distance = 0 with unit normal n.
struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;

  Plane() = default;
  Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Vec3::Dot(normal, point)) {}
  float GetDistanceToPoint(Vec3 p) const { return Vec3::Dot(normal, p) + distance; }
  bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  /// Distance along the ray to the plane; false when parallel or behind.
  bool Raycast(const Ray& r, float& enter) const {
    const float a = Vec3::Dot(r.direction, normal);
    const float num = -Vec3::Dot(r.origin, normal) - distance;
    if (std::fabs(a) < 1e-8f) { enter = 0; return false; }
    enter = num / a;
    return enter > 0.0f;
  }
};

}  // namespace rubble
