/*
 * Moves the missile by its transform each frame until a touch with "Planet" or the end of its
 * lifetime deactivates it. The target is read only in OnEnable, so it must be set before
 * activation; a later change does not steer the flight.
 */
#include "game/attacks/missile.h"

#include "game/camera/camera_shake.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/render/trail_renderer.h"

namespace rubble {

void Missile::OnEnable() {
  const Vec3 toTarget = target - GetTransform().Position();
  if (toTarget.SqrLength() > 0) GetTransform().SetForward(toTarget.Normalized());
  if (auto* sound = Object().GetComponent<SoundSource>()) sound->PlayDelayed(kSoundDelay);
  if (TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
}

void Missile::OnFrame() {
  const float dt = Time::Delta();
  GetTransform().Translate(GetTransform().Forward() * (missileSpeed * dt), Space::World);
  lifetime += dt;
  if (lifetime >= maxLifetime) {
    // OnEnable does not reset the count, so it is zeroed here; otherwise the next flight would end
    // on its first frame.
    lifetime = 0;
    Object().SetActive(false);
  }
}

void Missile::OnContactBegin(const Contact& contact) {
  lifetime = 0;
  if (contact.collider && contact.collider->CompareTag("Planet")) {
    CameraShake::ShakeCamera(0.5f, 1.0f);
    Object().SetActive(false);
  }
}

}  // namespace rubble
