/*
 * Turns contacts and trigger entries into a release, for this fragment or its whole set; isFrozen
 * makes both handlers ignore a fragment already released.
 */
#include "game/fracture/unfreeze_fragment.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"

namespace rubble {

void UnfreezeFragment::OnContactBegin(const Contact& contact) {
  if (!isFrozen || contact.points.empty()) return;
  // A contact without a collider gets an empty tag, kept alive by the const reference.
  const std::string& tag = contact.collider ? contact.collider->Object().Tag() : std::string();
  if (CollisionForce(contact) > triggerOptions.minimumCollisionForce && triggerOptions.Passes(tag)) Unfreeze();
}

void UnfreezeFragment::OnTriggerEnter(Collider& other) {
  if (isFrozen && triggerOptions.Passes(other.Object().Tag())) Unfreeze();
}

void UnfreezeFragment::Unfreeze() {
  if (unfreezeAll && Object().Parent()) {
    // UnfreezeThis rather than Unfreeze: siblings neither recurse nor invoke their own event, and
    // their cleared isFrozen stops later hits from doing so.
    for (UnfreezeFragment* f : Object().Parent()->GetComponentsInChildren<UnfreezeFragment>()) f->UnfreezeThis();
  } else {
    UnfreezeThis();
  }
  if (onFractureCompleted) onFractureCompleted->Invoke();
}

void UnfreezeFragment::UnfreezeThis() {
  if (auto* body = Object().GetComponent<RigidBody>()) {
    body->SetConstraints(Freeze::None);
    body->WakeUp();
  }
  isFrozen = false;
}

}  // namespace rubble
