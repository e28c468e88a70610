// RigidBody over the library body. Settings go through the world (which rebuilds the body
// before the next step or query); motion reads and writes the library body directly.
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_bullet.h"

namespace rubble {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
/// The built library body, or nullptr while the component is not in a world.
btRigidBody* Built(const physics_detail::BackendPtr<physics_detail::BodyState>& s) {
  // A null slot means the component is not registered with a world, so callers fall back to stored
  // fields or do nothing.
  if (!s.ptr) return nullptr;
  // Settings only queue a rebuild, so pending work is built first; otherwise a read or write could
  // hit a library body that is about to be replaced.
  s.ptr->world->Flush();
  // The slot is checked again after the flush, and a registered body may still have no object.
  return s.ptr && s.ptr->obj ? s.ptr->obj->bt.get() : nullptr;
}

/// The built body when it moves under forces (not kinematic, not frozen on every axis).
btRigidBody* Movable(const physics_detail::BackendPtr<physics_detail::BodyState>& s) {
  // Uses Built, so pending setting changes are applied before kinematicBuilt is read. That flag
  // describes the body as last built, not the current setting.
  btRigidBody* bt = Built(s);
  return bt && !s.ptr->kinematicBuilt ? bt : nullptr;
}

// Returns false after logging, and the callers then return before touching any state, so one NaN
// cannot spread into the simulation.
bool CheckFinite(const RigidBody& rb, Vec3 v, const char* what) {
  if (v.IsFinite()) return true;
  Log::Warning(physics_detail::NameOf(rb) + ": " + what + " is not finite and is ignored.");
  return false;
}
}  // namespace

// Does nothing while unregistered; the new value simply waits in its field.
void RigidBody::Changed() {
  if (state.ptr) state.ptr->world->owner.MarkChanged(*this);
}

void RigidBody::SetMass(float kg) {
  mass = kg;
  Changed();
}
void RigidBody::SetDrag(float perSecond) {
  // Negative, NaN and infinite values all become 0, so -2 means no damping.
  drag = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
  Changed();
}
void RigidBody::SetAngularDrag(float perSecond) {
  angularDrag = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
  Changed();
}
void RigidBody::SetUseGravity(bool on) {
  // Setting the same value again returns early and avoids a needless rebuild.
  if (useGravity == on) return;
  useGravity = on;
  Changed();
}
void RigidBody::SetKinematic(bool on) {
  if (kinematic == on) return;
  kinematic = on;
  Changed();
}
void RigidBody::SetConstraints(Freeze f) {
  if (constraints == f) return;
  constraints = f;
  Changed();
}

Vec3 RigidBody::Velocity() const {
  const btRigidBody* bt = Built(state);
  return bt ? FromBt(bt->getLinearVelocity()) : velocity;
}

void RigidBody::SetVelocity(Vec3 v) {
  if (!CheckFinite(*this, v, "velocity")) return;
  // Stored before looking for a library body, so the value is kept when there is none to write to.
  velocity = v;
  if (btRigidBody* bt = Movable(state)) {
    // The linear factor cancels locked axes: (3, 4, 0) with factor (0, 1, 1) becomes (0, 4, 0).
    bt->setLinearVelocity(ToBt(v) * bt->getLinearFactor());
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    bt->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  const btRigidBody* bt = Built(state);
  return bt ? FromBt(bt->getAngularVelocity()) : angularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  if (!CheckFinite(*this, w, "angular velocity")) return;
  angularVelocity = w;
  if (btRigidBody* bt = Movable(state)) {
    bt->setAngularVelocity(ToBt(w) * bt->getAngularFactor());
    bt->activate(true);
  }
}

// Read from the transform, not the library body, whose origin is the centre of mass.
Vec3 RigidBody::Position() const { return GetTransform().Position(); }

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
  if (!CheckFinite(*this, f, "force")) return;
  btRigidBody* bt = Movable(state);
  if (!bt) return;
  const btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: bt->applyCentralForce(v); break;
    // Dividing by the inverse mass multiplies by the mass, which the library divides out again: at
    // 2 kg the inverse is 0.5 and the force doubles.
    case ForceMode::Acceleration: bt->applyCentralForce(v / bt->getInvMass()); break;
    case ForceMode::Impulse: bt->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange:
      // Writing the velocity directly bypasses the library's own axis factor, so it is applied
      // here.
      bt->setLinearVelocity(bt->getLinearVelocity() + v * bt->getLinearFactor());
      break;
  }
  bt->activate(true);
}

void RigidBody::AddTorque(Vec3 t, ForceMode mode) {
  if (!CheckFinite(*this, t, "torque")) return;
  btRigidBody* bt = Movable(state);
  if (!bt) return;
  const btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force: bt->applyTorque(v); break;
    // Inverting the world inverse inertia gives the inertia tensor, and tensor times acceleration
    // is the torque that produces it whatever the body's shape.
    case ForceMode::Acceleration: bt->applyTorque(bt->getInvInertiaTensorWorld().inverse() * v); break;
    case ForceMode::Impulse: bt->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange:
      bt->setAngularVelocity(bt->getAngularVelocity() + v * bt->getAngularFactor());
      break;
  }
  bt->activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !position.IsFinite() || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    Log::Warning(physics_detail::NameOf(*this) + ": explosion force with non-finite values is ignored.");
    return;
  }
  btRigidBody* bt = Movable(state);
  if (!bt) return;
  const Vec3 body = FromBt(bt->getCenterOfMassPosition());
  const float dist = Vec3::Distance(body, position);
  // A radius of 0 or less skips this test and also turns off the fall-off below.
  if (radius > 0 && dist > radius) return;
  // Lowering the centre for the direction only lifts bodies without changing the fall-off.
  Vec3 dir = body - (position - Vec3::Up() * upwardsModifier);
  // A body exactly at the lowered centre has no direction to normalize, so it is pushed straight
  // up.
  dir = dir.SqrLength() > 1e-12f ? dir.Normalized() : Vec3::Up();
  // Uses the distance to the real centre: 4 units away with radius 10 gives 0.6, so a force of 100
  // pushes with 60.
  const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  AddForce(dir * (force * falloff), mode);
}

bool RigidBody::IsSleeping() const {
  const btRigidBody* bt = Built(state);
  // A component without a library body counts as awake.
  return bt && bt->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
  if (btRigidBody* bt = Built(state)) {
    // Velocities are cleared first so that the body does not resume its old motion when it wakes.
    bt->setLinearVelocity(btVector3(0, 0, 0));
    bt->setAngularVelocity(btVector3(0, 0, 0));
    bt->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::WakeUp() {
  // Passing true wakes kinematic bodies too, which the library would otherwise skip.
  if (btRigidBody* bt = Built(state)) bt->activate(true);
}

void RigidBody::OnEnable() {
  // Without a world to join the component stays unregistered, and its setters just store values.
  if (PhysicsWorld* w = physics_detail::WorldToJoin()) w->Register(*this);
}

void RigidBody::OnDisable() {
  // The world it registered with, even if another engine is current now.
  if (state.ptr) state.ptr->world->owner.Unregister(*this);
}

}  // namespace rubble
