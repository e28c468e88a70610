/*
 * On each physics step, steers the bodies that the TornadoPhysics on the same object has caught,
 * and turns the visuals once per frame. It only reads that list and does nothing without that
 * component.
 */
#include "game/attacks/tornado_vortex.h"

#include <algorithm>

#include "game/attacks/tornado_physics.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void TornadoVortex::OnFixedStep() {
  auto* tornado = Object().GetComponent<TornadoPhysics>();
  if (!tornado) return;
  const Vec3 foot = GetTransform().Position();
  for (const Handle<RigidBody>& h : tornado->rigidBodies) {
    RigidBody* body = h.Get();
    if (!body || body->IsKinematic() || !body->IsActiveAndEnabled()) continue;
    const Vec3 rel = body->Position() - foot;
    Vec3 radial{rel.x, 0, rel.z};
    const float distance = radial.Length();
    // At the default values a body 10 units up gets 20 * (1 - 10/40) = 15; below the foot the lift
    // stays at 20.
    Vec3 a = Vec3::Up() * (lift * std::clamp(1.0f - rel.y / height, 0.0f, 1.0f));
    if (distance > 0.05f) {
      radial = radial / distance;
      const Vec3 along = Vec3::Cross(Vec3::Up(), radial);
      // The inward part grows with distance: 9 at 4 units, 18 at 8, and capped at 36 from 16
      // outward. Close to the axis it is skipped, as there is no direction to divide out.
      a += along * swirl - radial * (inward * std::min(distance / funnelRadius, 2.0f));
    }
    a -= body->Velocity() * damping;
    body->AddForce(a, ForceMode::Acceleration);
  }
}

void TornadoVortex::OnFrame() {
  if (SceneObject* v = visuals.Get()) v->GetTransform().Rotate({0, spinSpeed * Time::Delta(), 0});
}

}  // namespace rubble
