#pragma once
#include "platform/math/mat4.h"

namespace rubble {

/// Axis-aligned box given by centre and half-size (extents).
struct Bounds {
  Vec3 center;
  Vec3 extents;

  constexpr Bounds() = default;
  /// size is the full edge length on each axis.
  constexpr Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vec3 mn, Vec3 mx) { Bounds b; b.SetMinMax(mn, mx); return b; }

  constexpr Vec3 Size() const { return extents * 2.0f; }
  constexpr Vec3 Min() const { return center - extents; }
  constexpr Vec3 Max() const { return center + extents; }
  void SetMinMax(Vec3 mn, Vec3 mx) { extents = (mx - mn) * 0.5f; center = mn + extents; }
  void Encapsulate(Vec3 p) { SetMinMax(Vec3::Min(Min(), p), Vec3::Max(Max(), p)); }
  void Encapsulate(const Bounds& b) { Encapsulate(b.Min()); Encapsulate(b.Max()); }
  /// Grows the full size by amount on every axis.
  void Expand(float amount) { extents += Vec3(amount, amount, amount) * 0.5f; }
  bool Contains(Vec3 p) const {
    const Vec3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  bool Intersects(const Bounds& b) const {
    const Vec3 a0 = Min(), a1 = Max(), b0 = b.Min(), b1 = b.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  Vec3 ClosestPoint(Vec3 p) const { return Vec3::Max(Min(), Vec3::Min(Max(), p)); }
  float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrLength(); }
  /// Slab test; on a hit distance is the entry distance along the (unit) direction, 0 if inside.
  bool IntersectRay(Vec3 origin, Vec3 direction, float* distance = nullptr) const;
  /// Bounds of this box after an affine transform (all eight corners).
  Bounds Transformed(const Mat4& m) const;
  bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace rubble
