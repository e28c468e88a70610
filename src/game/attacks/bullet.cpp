/*
 * Flies a pooled projectile from activation to its return. Enabling it aims it at Target and
 * starts the lifetime countdown, each physics step sets its velocity along its facing, and a
 * contact or the timeout deactivates it and moves it to startPosition. Position and Target are
 * read once on enabling, so both must be set before activation.
 */
#include "game/attacks/bullet.h"

#include "game/attacks/hit_target.h"
#include "game/camera/camera_effect.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"

namespace rubble {

// The cached placement belongs to the source object; a copy caches its own when it starts.
Bullet::Bullet(const Bullet& o)
    : ComponentOf<Bullet>(o),
      attackInfo(o.attackInfo),
      Speed(o.Speed),
      maxLifetime(o.maxLifetime),
      spaceShip(o.spaceShip),
      Target(o.Target),
      rb(o.rb),
      startPosition(o.startPosition),
      shakeForce(o.shakeForce) {}

void Bullet::OnStart() {
  self = &GetTransform();
  rb = Object().GetComponent<RigidBody>();
  startPosition = self->Position();
}

void Bullet::OnEnable() {
  // The object was moved while inactive; without clearing, the trail could streak across from the
  // previous flight.
  if (auto* trail = Object().GetComponent<TrailRenderer>()) trail->Clear();
  StartRoutine(LifeTime());
  const Vec3 toTarget = Target - GetTransform().Position();
  // A Target equal to the position gives no direction, so the current facing stays.
  if (toTarget.SqrLength() > 0) GetTransform().SetForward(toTarget.Normalized());
}

Routine Bullet::LifeTime() {
  co_await WaitSeconds(maxLifetime);
  GetTransform().SetPosition(startPosition);
  Object().SetActive(false);
}

void Bullet::OnFixedStep() {
  if (RigidBody* body = rb.Get()) body->SetVelocity(GetTransform().Forward() * Speed);
}

void Bullet::OnContactBegin(const Contact& contact) {
  const Vec3 point = FirstContactPoint(contact, GetTransform().Position());

  Object().SetActive(false);
  CameraEffect::Shake(shakeForce, GetTransform().Position());
  // Moved only after the shake, which needs the place of impact.
  GetTransform().SetPosition(startPosition);
  if (ExplosionSource* owner = spaceShip.Get()) {
    if (SceneObject* explosion = owner->GetExplosion()) {
      explosion->GetTransform().SetPosition(point);
      explosion->SetActive(true);
    }
  }
  DamageHitObject(contact, attackInfo, point);
}

}  // namespace rubble
