#include "game/vehicles/shell_launcher.h"

#include <algorithm>

#include "game/vehicles/shell.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace rubble {

float ShellLauncher::Cooldown() const {
  if (shotsFired == 0) return 0;
  return std::max(0.0f, fireRate - static_cast<float>(Time::Now() - lastFireTime));
}

bool ShellLauncher::Fire() {
  if (!IsActiveAndEnabled() || Cooldown() > 0) return false;
  const SceneObject* prefab = shellPrefab.Get();
  SceneObject* from = muzzle.Get();
  if (!prefab || !from) return false;
  if (shells.empty()) FillPool(shells, *prefab, poolSize, PoolNaming::AppendIndex);
  SceneObject* shell = FirstInactive(shells);
  if (!shell) return false;

  const Transform& m = from->GetTransform();
  shell->GetTransform().SetPositionAndRotation(m.Position(), m.Rotation());
  Vec3 inherited;
  if (SceneObject* v = vehicle.Get()) {
    if (auto* s = shell->GetComponent<Shell>()) s->owner = v;
    if (auto* rb = v->GetComponentInChildren<RigidBody>()) inherited = rb->Velocity();
  }
  shell->SetActive(true);
  if (auto* rb = shell->GetComponent<RigidBody>()) rb->SetVelocity(m.Forward() * launchSpeed + inherited);

  if (ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
  if (SoundSource* s = fireSound.Get()) s->Play();
  lastFireTime = Time::Now();
  ++shotsFired;
  return true;
}

void ShellLauncher::OnFrame() {
  if (Input::GetKeyDown(Key::Space)) Fire();
}

}  // namespace rubble
