/*
 * OnEnable sets the facing once and OnFixedStep rewrites the velocity along it at each step, so
 * drag cannot slow the flight, until a contact or the LifeTime routine parks the rocket.
 */
#include "game/attacks/rocket.h"

#include "game/attacks/hit_target.h"
#include "game/camera/camera_effect.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"

namespace rubble {

void Rocket::OnStart() {
  rb = Object().GetComponent<RigidBody>();
  startPosition = GetTransform().Position();
}

void Rocket::OnEnable() {
  // Drops the old trail points, which would otherwise draw a streak from the last flight.
  if (auto* trail = Object().GetComponent<TrailRenderer>()) trail->Clear();
  StartRoutine(LifeTime());
  const Vec3 toTarget = Target - GetTransform().Position();
  // A target at the rocket's own position has no direction to normalise, so the old facing stays.
  if (toTarget.SqrLength() > 0) GetTransform().SetForward(toTarget.Normalized());
  isCollided = false;
}

Routine Rocket::LifeTime() {
  co_await WaitSeconds(maxLifetime);
  GetTransform().SetPosition(startPosition);
  Object().SetActive(false);
}

void Rocket::OnFixedStep() {
  if (RigidBody* body = rb.Get()) body->SetVelocity(GetTransform().Forward() * Speed);
}

void Rocket::OnContactBegin(const Contact& contact) {
  if (isCollided) return;
  isCollided = true;
  // Must come before the move to startPosition, because the current position is passed in.
  const Vec3 point = FirstContactPoint(contact, GetTransform().Position());

  Object().SetActive(false);
  CameraEffect::Shake(shakeForce, GetTransform().Position());
  GetTransform().SetPosition(startPosition);
  if (ExplosionSource* owner = airCraft.Get()) {
    if (SceneObject* explosion = owner->GetExplosion()) {
      explosion->GetTransform().SetPosition(point);
      explosion->SetActive(true);
    }
  }
  DamageHitObject(contact, attackInfo, point);
}

}  // namespace rubble
