// Collider registration and the settings every shape shares.
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_bullet.h"

namespace rubble {

void Collider::Changed() {
  // Without state the collider is in no world, so there is nothing to mark and the setter only
  // stores its value.
  if (state.ptr) state.ptr->world->owner.MarkChanged(*this);
}

void Collider::SetTrigger(bool on) {
  // Setting the same value again returns early, so it does not mark the shape as changed.
  if (trigger == on) return;
  trigger = on;
  Changed();
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
  material = m;
  Changed();
}

void Collider::SetCenter(Vec3 c) {
  // Tested before the assignment, so a NaN or infinite centre leaves both the stored value and the
  // world untouched.
  if (!c.IsFinite()) {
    Log::Warning(physics_detail::NameOf(*this) + ": centre is not finite; keeping the current one.");
    return;
  }
  center = c;
  Changed();
}

RigidBody* Collider::AttachedRigidBody() const {
  // Once registered, the answer is the world's own record, and a null body there means a static
  // collider.
  if (state.ptr) return state.ptr->body ? state.ptr->body->rb : nullptr;
  // Not in a world: the nearest enabled body up the chain.
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    for (RigidBody* rb : o->GetComponents<RigidBody>())
      if (rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider::WorldBounds() const {
  if (!state.ptr) return {};
  // Flush runs before the object and shape are read, so the bounds reflect pending changes.
  state.ptr->world->Flush();
  const physics_detail::ColliderState& c = *state.ptr;
  if (!c.obj || !c.obj->bt || !c.shape) return {};
  btTransform frame = c.obj->bt->getWorldTransform();
  // A child's transform is relative to its compound, so it is applied after the object's world
  // transform.
  if (c.child >= 0 && c.obj->compound) frame = frame * c.obj->compound->getChildTransform(c.child);
  btVector3 mn, mx;
  // The box is aligned to the world axes, so for a rotated shape it can be larger than the shape
  // itself.
  c.shape->getAabb(frame, mn, mx);
  return Bounds::FromMinMax(physics_detail::FromBt(mn), physics_detail::FromBt(mx));
}

bool Collider::CompareTag(std::string_view tag) const { return Object().CompareTag(tag); }

void Collider::OnEnable() {
  // With no world to join, the collider stays unregistered and has no state.
  if (PhysicsWorld* w = physics_detail::WorldToJoin()) w->Register(*this);
}

void Collider::OnDisable() {
  // The world it registered with, even if another engine is current now.
  if (state.ptr) state.ptr->world->owner.Unregister(*this);
}

}  // namespace rubble
