#include "game/attacks/destroyer.h"

#include "game/attacks/hit_target.h"
#include "game/camera/camera_effect.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void Destroyer::OnCreate() {
  rigBody = Object().GetComponent<RigidBody>();
  missile = Object().GetComponent<SoundSource>();
}

void Destroyer::OnEnable() {
  // The routine ends when the object is deactivated, so an early return to the pool never
  // leads to a second deactivation in a later flight.
  StartRoutine(LifeTime());
  if (SoundSource* s = missile.Get()) s->PlayDelayed(kSoundDelay);
}

Routine Destroyer::LifeTime() {
  co_await WaitSeconds(lifeTime);
  Object().SetActive(false);
}

void Destroyer::OnFixedStep() {
  if (RigidBody* body = rigBody.Get()) body->AddForce(GetTransform().Forward() * forceToAdd, ForceMode::Force);
}

void Destroyer::OnContactBegin(const Contact& contact) {
  attackInfo.hitPoint = FirstContactPoint(contact, GetTransform().Position());

  if (SceneObject* dust = dustParticles.Get()) {
    dust->SetActive(false);
    dust->SetParent(nullptr);
    dust->GetTransform().SetPosition(attackInfo.hitPoint);
    dust->GetTransform().SetRotation(Quat::Euler(-90, 0, 0));
    dust->SetActive(true);  // restarts the effect
  }

  Object().SetActive(false);
  CameraEffect::Shake(shakeForce, GetTransform().Position());
  DamageHitObject(contact, attackInfo, attackInfo.hitPoint);
}

}  // namespace rubble
