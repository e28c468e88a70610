#include "game/vehicles/shell.h"

#include "game/attacks/hit_target.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shaker.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact.h"

namespace rubble {

void Shell::OnEnable() { StartRoutine(LifeTime()); }

Routine Shell::LifeTime() {
  co_await WaitSeconds(lifeTime);
  Object().SetActive(false);
}

void Shell::OnContactBegin(const Contact& contact) {
  if (!Object().ActiveInHierarchy()) return;  // a second contact of the same step
  const SceneObject* shooter = owner.Get();
  const SceneObject* other = contact.object;
  if (shooter && other && (other == shooter || other->IsChildOf(*shooter))) return;

  attackInfo.hitPoint = FirstContactPoint(contact, GetTransform().Position());
  if (SceneObject* effect = impact.Get()) {
    effect->SetActive(false);
    effect->SetParent(nullptr);
    effect->GetTransform().SetPosition(attackInfo.hitPoint);
    effect->SetActive(true);  // restarts the effect
  }
  ++hits;
  Object().SetActive(false);
  // The city's shaker sits on the main camera, which is hidden while a vehicle is driven.
  if (CameraShaker* shaker = CameraEffect::cameraShaker.Get(); shaker && shaker->IsActiveAndEnabled())
    CameraEffect::Shake(shakeForce, attackInfo.hitPoint);
  DamageHitObject(contact, attackInfo, attackInfo.hitPoint);
}

}  // namespace rubble
