#pragma once
#include "platform/physics/collider.h"

namespace rubble {

/// Sphere; the radius scales with the largest axis of the object's scale.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  float Radius() const { return radius; }
  void SetRadius(float r) { radius = r; Changed(); }

 private:
  float radius = 0.5f;
};

}  // namespace rubble
