/*
 * Freezes a resting fragment's rigid body and thaws it again when a hit is strong enough; the
 * settled flag gates the contact handler, so a loose fragment ignores collisions.
 */
#include "game/fracture/settled_fragment.h"

#include "game/fracture/trigger_options.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void SettledFragment::Settle() {
  if (auto* body = Object().GetComponent<RigidBody>()) body->SetConstraints(Freeze::All);
  settled = true;
}

void SettledFragment::Release() {
  if (auto* body = Object().GetComponent<RigidBody>()) {
    body->SetConstraints(Freeze::None);
    body->WakeUp();
  }
  settled = false;
}

void SettledFragment::OnContactBegin(const Contact& contact) {
  if (!settled || contact.points.empty()) return;
  const auto* body = Object().GetComponent<RigidBody>();
  // A 2 kg fragment weighs 19.62 N, so at the default 20 it takes more than 392.4 N to free it.
  const float weight = (body ? body->Mass() : 1.0f) * 9.81f;
  if (CollisionForce(contact) > releaseWeights * weight) Release();
}

}  // namespace rubble
