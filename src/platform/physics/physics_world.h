#pragma once
// The physics world: an engine system that owns the simulation. Each fixed step it moves
// kinematic bodies to their transforms, advances the simulation, writes dynamic bodies back to
// their transforms and then delivers contact and trigger callbacks on the main thread.
//
// Colliders and rigid bodies register themselves while they are active and enabled; add the
// world to the engine before creating them (PhysicsWorld::Install).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/quat.h"
#include "platform/math/ray.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace rubble {

class Engine;
class Collider;
class RigidBody;

namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Adds a world to the engine (or returns the one it has) and registers the colliders and
  /// rigid bodies that are already active.
  static PhysicsWorld& Install(Engine& engine);
  /// The current engine's world, or nullptr.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;

  /// m/s²; (0, -9.81, 0) by default.
  Vec3 Gravity() const;
  void SetGravity(Vec3 g);
  /// Whether queries see trigger volumes when a call does not say (true by default).
  bool QueriesHitTriggers() const { return queriesHitTriggers; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers = on; }

  // ---- queries (see Physics for the static forms) ----
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers);
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers);
  /// Every collider whose volume overlaps the sphere.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers);
  /// Sweeps a box (half extents, orientation) along direction; every hit, nearest first.
  std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                     float maxDistance, LayerMask mask, QueryTriggers triggers);
  /// Moves the simulation's copy of every collider and kinematic body to its transform now
  /// (queries otherwise see the poses of the last step, plus colliders added since).
  void SyncTransforms();

  // ---- registration (called by the components) ----
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(RigidBody& b);
  void Unregister(RigidBody& b);
  /// Settings of a registered component changed.
  void MarkChanged(Collider& c);
  void MarkChanged(RigidBody& b);

  /// Number of simulation objects (bodies, static and trigger shapes), for tests and tools.
  std::size_t ObjectCount() const;
  /// Checks that the simulation matches the registered components (after building what is
  /// pending); empty when it does, else the first problem found.
  std::string Validate() const;

  physics_detail::WorldImpl& Impl() { return *impl; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl;
  bool queriesHitTriggers = true;
};

}  // namespace rubble
