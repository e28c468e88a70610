/*
 * Tries two lookups in a fixed order: the parent of a piece tagged "Building", then the object
 * that owns the collider's rigid body. The first one that yields a damage component takes the hit
 * and ends the search, so one contact never damages both.
 */
#include "game/attacks/hit_target.h"

#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

HitResult DamageHitObject(const Contact& contact, AttackInfo& attackInfo, Vec3 hitPoint) {
  Collider* collider = contact.collider;
  if (!collider) return HitResult::Nothing;
  SceneObject* hit = contact.object ? contact.object : &collider->Object();
  // A tagged piece whose parent has no Destruction is not a miss yet: it goes on to the car test
  // below.
  if (collider->CompareTag("Building") && hit->Parent()) {
    if (auto* building = hit->Parent()->GetComponent<Destruction>()) {
      attackInfo.hitPoint = hitPoint;
      building->RecieveDamage(attackInfo);
      return HitResult::Building;
    }
  }
  if (RigidBody* body = collider->AttachedRigidBody()) {
    if (auto* car = body->Object().GetComponent<CarHealth>()) {
      car->RecieveDamage(attackInfo.damage);
      return HitResult::Car;
    }
  }
  return HitResult::Nothing;
}

Vec3 FirstContactPoint(const Contact& contact, Vec3 fallback) {
  return contact.points.empty() ? fallback : contact.points.front().point;
}

}  // namespace rubble
