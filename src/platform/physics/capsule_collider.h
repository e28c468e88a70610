#pragma once
#include "platform/physics/collider.h"

namespace rubble {

enum class Axis { X = 0, Y = 1, Z = 2 };

/// Capsule along a local axis: total height end to end, caps included. The radius scales with
/// the larger of the two other axes of the object's scale, the height with its own axis.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  float Radius() const { return radius; }
  void SetRadius(float r) { radius = r; Changed(); }
  float Height() const { return height; }
  void SetHeight(float h) { height = h; Changed(); }
  Axis Direction() const { return direction; }
  void SetDirection(Axis a) { direction = a; Changed(); }

 private:
  float radius = 0.5f;
  float height = 2.0f;
  Axis direction = Axis::Y;
};

}  // namespace rubble
