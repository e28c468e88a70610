#pragma once
// Static physics queries against the current engine's physics world. Without a world they find
// nothing (and log one warning). Distances are world units; maxDistance defaults to unlimited.
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/ray.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace rubble {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// First hit along the ray, or nothing.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           LayerMask mask = layers::kDefaultQuery,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                           LayerMask mask = layers::kDefaultQuery,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return Raycast(Ray(origin, direction), maxDistance, mask, triggers);
  }
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            LayerMask mask = layers::kDefaultQuery,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Every collider whose volume overlaps the sphere (all layers unless a mask is given).
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = layers::kAll,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Box sweep (centre, half extents) along direction; every hit, nearest first.
  static std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction,
                                            Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                                            LayerMask mask = layers::kDefaultQuery,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);

  /// Global default for whether queries see trigger volumes (true unless changed).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static Vec3 Gravity();
  static void SetGravity(Vec3 g);
  /// See PhysicsWorld::SyncTransforms.
  static void SyncTransforms();
};

}  // namespace rubble
