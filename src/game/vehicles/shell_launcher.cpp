/*
 * Decides whether a shot may leave, takes a shell from the pool and sends it toward the sight.
 * Fire does its checks before it changes the timer or counter, so a refused shot costs no
 * cooldown.
 */
#include "game/vehicles/shell_launcher.h"

#include <algorithm>

#include "game/vehicles/shell.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace rubble {

float ShellLauncher::Cooldown() const {
  // Before the first shot lastFireTime is still 0, which would otherwise hold the gun back during
  // the first fireRate seconds of game time.
  if (shotsFired == 0) return 0;
  // With fireRate 0.7 and a shot 0.5 seconds ago, 0.2 seconds remain.
  return std::max(0.0f, fireRate - static_cast<float>(Time::Now() - lastFireTime));
}

bool ShellLauncher::Fire() {
  if (!IsActiveAndEnabled() || Cooldown() > 0) return false;
  const SceneObject* prefab = shellPrefab.Get();
  SceneObject* from = muzzle.Get();
  if (!prefab || !from) return false;
  if (shells.empty()) FillPool(shells, *prefab, poolSize, PoolNaming::AppendIndex);
  SceneObject* shell = FirstInactive(shells);
  // Every pooled shell is still in flight; the pool does not grow here.
  if (!shell) return false;

  const Transform& m = from->GetTransform();
  const Vec3 direction = AimDirection();
  shell->GetTransform().SetPositionAndRotation(m.Position(), Quat::LookRotation(direction, Vec3::Up()));
  Vec3 inherited;
  if (SceneObject* v = vehicle.Get()) {
    // The owner is set before activation, so the shell can ignore its own vehicle from its first
    // contact.
    if (auto* s = shell->GetComponent<Shell>()) s->owner = v;
    if (auto* rb = v->GetComponentInChildren<RigidBody>()) inherited = rb->Velocity();
  }
  shell->SetActive(true);
  if (auto* rb = shell->GetComponent<RigidBody>()) rb->SetVelocity(direction * launchSpeed + inherited);

  if (ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
  if (SoundSource* s = fireSound.Get()) s->Play();
  lastFireTime = Time::Now();
  ++shotsFired;
  return true;
}

Vec3 ShellLauncher::AimDirection() const {
  const SceneObject* from = muzzle.Get();
  if (!from) return Vec3::Forward();
  const Vec3 start = from->GetTransform().Position();
  const Vec3 barrel = from->GetTransform().Forward();
  const SceneObject* view = aimCamera.Get();
  if (!view) return barrel;
  const Transform& cam = view->GetTransform();
  const Vec3 look = cam.Forward();
  Vec3 target = cam.Position() + look * aimRange;
  const SceneObject* own = vehicle.Get();
  // The loop stops at the first acceptable hit, so it relies on hits arriving nearest first.
  for (const RaycastHit& hit : Physics::RaycastAll(Ray(cam.Position(), look), aimRange, layers::kDefaultQuery, QueryTriggers::Ignore)) {
    const SceneObject& o = hit.Object();
    if (own && (&o == own || o.IsChildOf(*own))) continue;
    if (o.GetComponent<Shell>()) continue;  // a shell in flight is no target
    target = hit.point;
    break;
  }
  const Vec3 toTarget = target - start;
  // A target behind or at the muzzle (the sight on the vehicle's own flank) gives no sound
  // direction; the view's direction does.
  if (toTarget.SqrLength() < 1e-4f || Vec3::Dot(toTarget, look) <= 0) return look.SqrLength() > 0 ? look.Normalized() : barrel;
  return toTarget.Normalized();
}

void ShellLauncher::OnFrame() {
  if (Input::GetKeyDown(Key::Space)) Fire();
}

}  // namespace rubble
