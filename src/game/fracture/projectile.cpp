/*
 * Removes the earlier shots before looking at the template, so a press clears them even when there
 * is nothing to fire. The new shot starts unrotated; only its velocity follows this object's
 * forward axis.
 */
#include "game/fracture/projectile.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void Projectile::OnFrame() {
  if (Input::GetKeyDown(FireKey)) Fire();
}

void Projectile::Fire() {
  Engine& engine = Engine::Current();
  for (SceneObject* shot : engine.FindAllWithTag("Projectile")) engine.Destroy(shot);
  if (!projectile) return;
  SceneObject& shot = engine.Copy(*projectile, GetTransform().Position(), Quat::Identity());
  shot.SetActive(true);
  if (auto* body = shot.GetComponent<RigidBody>()) body->SetVelocity(GetTransform().Forward() * initialVelocity);
}

}  // namespace rubble
