#pragma once
#include "platform/physics/collider.h"

namespace rubble {

/// Box of the given size (full edge lengths, local units) around Center().
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  ColliderShape Shape() const override { return ColliderShape::Box; }
  Vec3 Size() const { return size; }
  void SetSize(Vec3 s) { size = s; Changed(); }

 private:
  Vec3 size{1, 1, 1};
};

}  // namespace rubble
