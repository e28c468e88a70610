/*
 * Forwards static physics calls to the world of the current engine, looked up afresh on each call,
 * so no pointer to a world is kept here. The queries and setters go through World(), which logs a
 * warning the first time there is none, and then give an empty result or do nothing. The two
 * getters ask PhysicsWorld::Current() directly and fall back to fixed values without a warning. A
 * setting made before a world exists is dropped, not stored for later.
 */
#include "platform/physics/physics.h"

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace rubble {
namespace {
PhysicsWorld* World() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) {
    // Static, so one warning covers the whole run, whichever call comes first.
    static bool warned = false;
    if (!warned) Log::Warning("Physics: query without a physics world finds nothing.");
    warned = true;
  }
  return w;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->Raycast(ray, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->RaycastAll(ray, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                            float maxDistance, LayerMask mask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, mask, triggers)
           : std::vector<RaycastHit>{};
}

bool Physics::QueriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->QueriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
  if (PhysicsWorld* w = World()) w->SetQueriesHitTriggers(on);
}

Vec3 Physics::Gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Same value a new world starts with, so callers read one default before and after a world is
  // added.
  return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(Vec3 g) {
  if (PhysicsWorld* w = World()) w->SetGravity(g);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace rubble
