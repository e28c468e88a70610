/*
 * Plays a strike as routines that run side by side. Launch activates the object, which starts the
 * lifetime countdown through OnEnable, and then adds a hit timeline for a tagged building or car.
 * Whichever routine gets to its end first hides the bolt, so a hit normally ends at 0.5 s and the
 * countdown matters for other targets.
 */
#include "game/attacks/lightning_attack.h"

#include "game/camera/camera_effect.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void LightningAttack::OnEnable() { StartRoutine(LifeTime()); }

// Enabled() tells the two causes apart: when the whole object was hidden the component is still
// enabled and nothing is left to do.
void LightningAttack::OnDisable() {
  // Switching the component off hides the bolt too, so no half-finished strike stays shown.
  if (!Enabled() && Object().ActiveSelf()) Object().SetActive(false);
}

void LightningAttack::Launch(const RaycastHit& hitInfo) {
  Transform& t = GetTransform();
  const Vec3 toHit = hitInfo.point - t.Position();
  // A zero vector has no direction, so a hit exactly at the bolt's position keeps the old facing.
  if (toHit.SqrLength() > 0) t.SetForward(toHit);
  Object().SetActive(true);
  if (!IsActiveAndEnabled()) return;  // the bolt's parent is hidden: nothing to show or time

  Collider* collider = hitInfo.collider;
  if (!collider) return;
  if (collider->CompareTag("Building")) {
    attackInfo.hitPoint = hitInfo.point;
    // The dust is copied once and then reused: each later strike only moves it, and delayDest
    // shows it.
    if (!dustPartClone.Get()) {
      if (const SceneObject* effect = dustEffect.Get()) {
        SceneObject& clone = Engine::Current().Copy(*effect);
        clone.SetActive(false);
        dustPartClone = clone;
      }
    }
    if (SceneObject* dust = dustPartClone.Get()) dust->GetTransform().SetPosition(hitInfo.point);
    StartRoutine(delayDest(Handle<Collider>(collider)));
  } else if (collider->CompareTag("TrafficCar")) {
    attackInfo.hitPoint = hitInfo.point;
    StartRoutine(delayCarDest(Handle<Collider>(collider)));
  }
}

Routine LightningAttack::LifeTime() {
  co_await WaitSeconds(lifeTime);
  Object().SetActive(false);
}

// Each wait counts from the one before: 0.2 + 0.25 + 0.05 puts the damage at 0.5 s, and
// lengthening one wait moves every later step.
Routine LightningAttack::delayDest(Handle<Collider> coll) {
  co_await WaitSeconds(0.2);
  CameraEffect::Shake(shakeForce, GetTransform().Position());
  co_await WaitSeconds(0.25);
  if (SceneObject* dust = dustPartClone.Get()) dust->SetActive(true);
  co_await WaitSeconds(0.05);
  if (Collider* c = coll.Get()) {
    if (SceneObject* parent = c->Object().Parent())
      if (auto* building = parent->GetComponent<Destruction>()) building->RecieveDamage(attackInfo);
  }
  Object().SetActive(false);
}

Routine LightningAttack::delayCarDest(Handle<Collider> coll) {
  co_await WaitSeconds(0.2);
  CameraEffect::Shake(shakeForce, GetTransform().Position());
  co_await WaitSeconds(0.25);
  // Kept apart from the wait above to mirror delayDest step by step; car and building damage both
  // land at 0.5 s.
  co_await WaitSeconds(0.05);
  if (Collider* c = coll.Get()) {
    if (RigidBody* body = c->AttachedRigidBody())
      if (auto* car = body->Object().GetComponent<CarHealth>()) car->RecieveDamage(attackInfo.damage);
  }
  Object().SetActive(false);
}

}  // namespace rubble
