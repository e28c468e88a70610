#pragma once
// Base of every collider. A collider gives its object a shape in the physics world: part of the
// nearest rigid body on its object or up the parent chain, or a static shape without one. A
// trigger collider detects overlaps (trigger enter/stay/exit) instead of colliding.
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& o) = default;

  virtual ColliderShape Shape() const = 0;

  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool on);
  /// Copies of the object carry the material.
  const PhysicsMaterial& Material() const { return material; }
  void SetMaterial(const PhysicsMaterial& m);
  /// Centre of the shape in the object's local space.
  Vec3 Center() const { return center; }
  void SetCenter(Vec3 c);

  /// The rigid body this collider belongs to: its object's, or the nearest enabled one up the
  /// parent chain; nullptr for a static collider.
  RigidBody* AttachedRigidBody() const;
  /// World-space bounds of the shape as the physics world has it (empty before registration).
  Bounds WorldBounds() const;
  bool CompareTag(std::string_view tag) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Shape settings changed: the world rebuilds the shape before the next step or query.
  void Changed();

 private:
  friend struct physics_detail::ColliderState;
  friend struct physics_detail::WorldImpl;
  friend class PhysicsWorld;
  bool trigger = false;
  PhysicsMaterial material;
  Vec3 center;
  physics_detail::BackendPtr<physics_detail::ColliderState> state;
};

}  // namespace rubble
