// The physics world over the library: registration, building, stepping, pose write-back and
// the collection and delivery of contacts and triggers.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_bullet.h"

namespace rubble {
namespace physics_detail {
namespace {

// Manifold points closer than this count as touching (the library keeps points a little apart).
constexpr btScalar kContactSkin = 0.01f;

// The constructor installs this and the restitution twin as the library's combine callbacks. The
// library's own default multiplies the two values, so 0.6 against 0.2 would give 0.12; here it
// gives 0.4.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// The kind test matters because the object of a trigger that follows a body also has body set, and
// it must not count as a moving solid.
bool IsDynamic(const ObjState* o) { return o->kind == ObjKind::Body && o->body && !o->body->kinematicBuilt; }

/// Which pairs of objects the library looks at: triggers against anything with a rigid body,
/// solid shapes when at least one side is a dynamic body. Static and kinematic shapes never
/// collide with each other, which keeps a resting city out of the pair cache.
struct PairFilter : btOverlapFilterCallback {
  // With a filter callback installed, the pair cache asks this instead of comparing collision
  // groups and masks, so the rules here alone decide which pairs reach the narrow phase.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = ObjOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const auto* o1 = ObjOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!o0 || !o1 || o0->empty || o1->empty) return false;
    if (o0->body && o0->body == o1->body) return false;  // parts of one body
    const bool t0 = o0->kind == ObjKind::Trigger, t1 = o1->kind == ObjKind::Trigger;
    // A trigger with no body against a static shape gives false, and so do two triggers with no
    // body. One side belonging to a body is enough, be it kinematic, dynamic or a trigger that
    // follows one.
    if (t0 || t1) return o0->body != nullptr || o1->body != nullptr;
    return IsDynamic(o0) || IsDynamic(o1);
  }
};

bool Finite(const btTransform& t) {
  const btVector3& p = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// Removes in constant time by moving the last element into the gap, so the order of the vector is
// not kept. With four items, removing index 1 puts the old index 3 there and rewrites its stored
// index. The item is destroyed on the way, which is why its index is read first and why callers
// must be done with the pointer.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& v, T* item) {
  const std::size_t i = item->index;
  if (i != v.size() - 1) {
    v[i] = std::move(v.back());
    v[i]->index = i;
  }
  v.pop_back();
}

/// Converts a per-second drag to the library's damping fraction so that a step of dt keeps
/// 1 - drag * dt of the velocity.
btScalar Damping(float drag, float dt) {
  // The library multiplies velocity by (1 - damping)^dt, so the wanted factor is raised to 1/dt to
  // cancel that power. For drag 1 and dt 0.02, keep is 0.98, 0.98^50 is about 0.364 and the
  // damping about 0.636; the library then applies 0.364^0.02 = 0.98. A zero, negative or NaN drag
  // gives no damping, and drag * dt of 1 or more gives full damping.
  if (!(drag > 0)) return 0;
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

btTransform WorldImpl::Pivot(const Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// The frame holds rotation and position alone; scale goes into the shape through BuildShape. Scale
// still has to move the centre: a Center of (1, 0, 0) on an object scaled by 2 lies 2 units along
// the object's rotated x axis.
btTransform WorldImpl::ColliderFrame(const Collider& c) {
  const Transform& t = c.GetTransform();
  const Vec3 off = t.Rotation() * Vec3::Scale(c.Center(), t.LossyScale());
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position() + off));
}

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, btScalar(-9.81), 0));
  // The library then refreshes bounds during a step for active objects alone. Code that moves a
  // sleeping or static object has to call updateSingleAabb itself, or the broadphase keeps the old
  // box.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // These two callbacks are globals of the library, so they apply to each world in the process and
  // not just to this one.
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

// Takes the library objects out while the library world still exists, and clears the components'
// pointers to their records. A component that outlives the world then reads as unregistered, so a
// later change or removal does nothing instead of reaching freed memory.
WorldImpl::~WorldImpl() {
  for (auto& b : bodies) {
    if (b->obj) RemoveObject(*b->obj);
    b->rb->state.ptr = nullptr;
  }
  for (auto& c : colliders) {
    if (c->own) RemoveObject(*c->own);
    c->collider->state.ptr = nullptr;
  }
}

// ---- registration ---------------------------------------------------------------------------

BodyState* WorldImpl::FindBodyFor(const Collider& c) const {
  // The search starts at the collider's own object and climbs, so the nearest body wins. A rigid
  // body without a record is passed over, which lets RemoveBody find the next body up simply by
  // clearing the record pointer first.
  for (const SceneObject* o = &c.Object(); o; o = o->Parent())
    for (RigidBody* rb : o->GetComponents<RigidBody>())
      if (rb->state.ptr) return rb->state.ptr;
  return nullptr;
}

void WorldImpl::MarkBodyDirty(BodyState& b) {
  // The flag keeps a body in the list at most once however many settings change before the next
  // flush.
  if (!b.dirty) {
    b.dirty = true;
    dirtyBodies.push_back(&b);
  }
  anyDirty = true;
}

void WorldImpl::MarkColliderDirty(ColliderState& c) {
  if (!c.dirty) {
    c.dirty = true;
    dirtyColliders.push_back(&c);
  }
  anyDirty = true;
}

void WorldImpl::Attach(ColliderState& c, BodyState* body) {
  // Expects a collider that is in no body's list, since nothing here checks for duplicates, and a
  // trigger flag already up to date, since it picks the list. With a body, the body is marked
  // rather than the collider, because RebuildBody builds the shapes of its colliders too.
  c.body = body;
  c.onBodyObject = body && &c.collider->Object() == &body->rb->Object();
  if (body) {
    (c.trigger ? body->triggers : body->solids).push_back(&c);
    MarkBodyDirty(*body);
  } else {
    MarkColliderDirty(c);
  }
}

void WorldImpl::Detach(ColliderState& c) {
  // Undoes Attach and leaves the record registered but without an object. The trigger flag must
  // still be the one Attach saw, or the collider would be searched for in the wrong list and stay
  // in the other.
  if (c.own) {
    RemoveObject(*c.own);
    c.own.reset();
  }
  if (c.body) {
    auto& list = c.trigger ? c.body->triggers : c.body->solids;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    MarkBodyDirty(*c.body);
    if (c.body->obj) {
      // The body's library object may use this collider's shape: keep it out of the world
      // until it is rebuilt.
      RemoveObject(*c.body->obj);
      auto& ch = c.body->obj->children;
      // The slot is set to null rather than erased: positions in children match the child indices
      // of the compound shape, and Resolve looks colliders up by them.
      std::replace(ch.begin(), ch.end(), &c, static_cast<ColliderState*>(nullptr));
      if (c.body->obj->single == &c) c.body->obj->single = nullptr;
    }
  }
  // The record may be freed right after this call, so no pointer to it may stay in the list that
  // FlushNow walks.
  dirtyColliders.erase(std::remove(dirtyColliders.begin(), dirtyColliders.end(), &c), dirtyColliders.end());
  c.dirty = false;
  c.body = nullptr;
  c.onBodyObject = false;
  c.obj = nullptr;
  c.child = -1;
}

void WorldImpl::AddCollider(Collider& col) {
  // A second registration does nothing, so Install can register components that have already
  // joined.
  if (col.state.ptr) return;
  auto owned = std::make_unique<ColliderState>();
  ColliderState& c = *owned;
  c.world = this;
  c.collider = &col;
  c.handle = &col;
  c.id = nextId++;
  c.trigger = col.IsTrigger();
  c.index = colliders.size();
  colliders.push_back(std::move(owned));
  col.state.ptr = &c;
  liveColliders[c.id] = &c;
  // Comes last because Attach reads the collider, trigger flag and object set above. The shape
  // itself is built at the next flush.
  Attach(c, FindBodyFor(col));
}

void WorldImpl::RemoveCollider(Collider& col) {
  ColliderState* c = col.state.ptr;
  if (!c) return;
  Detach(*c);
  liveColliders.erase(c->id);
  // Tells a delivery in progress that record pointers in its queue may now be stale; StillLive and
  // Deliver then look ids up instead of assuming both sides exist.
  ++removals;
  col.state.ptr = nullptr;
  SwapRemove(colliders, c);
}

void WorldImpl::AddBody(RigidBody& rb) {
  if (rb.state.ptr) return;
  auto owned = std::make_unique<BodyState>();
  BodyState& b = *owned;
  b.world = this;
  b.rb = &rb;
  b.handle = &rb;
  b.id = nextId++;
  b.index = bodies.size();
  bodies.push_back(std::move(owned));
  rb.state.ptr = &b;
  MarkBodyDirty(b);
  // Colliders below that now belong to this body (instead of a static shape or a body higher up).
  for (Collider* col : rb.Object().GetComponentsInChildren<Collider>()) {
    // Unregistered colliders are skipped here; they look for their body when they register. The
    // FindBodyFor test leaves alone a collider that has a nearer body between itself and this one.
    ColliderState* c = col->state.ptr;
    if (!c || c->body == &b) continue;
    if (FindBodyFor(*col) == &b) {
      Detach(*c);
      Attach(*c, &b);
    }
  }
}

void WorldImpl::RemoveBody(RigidBody& rb) {
  BodyState* b = rb.state.ptr;
  if (!b) return;
  // Saves the simulated motion in the component before the library body goes away. RebuildBody
  // starts from these values, so a body that is unregistered and registered again carries on at
  // the same velocity.
  rb.velocity = FromBt(b->obj && b->obj->bt ? b->obj->bt->getLinearVelocity() : ToBt(rb.velocity));
  rb.angularVelocity = FromBt(b->obj && b->obj->bt ? b->obj->bt->getAngularVelocity() : ToBt(rb.angularVelocity));
  // Must precede the FindBodyFor calls below, which would otherwise hand the colliders back to the
  // body being removed.
  rb.state.ptr = nullptr;
  // Works on a copy, because Detach erases from the very lists being walked.
  std::vector<ColliderState*> orphans = b->solids;
  orphans.insert(orphans.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderState* c : orphans) Detach(*c);
  for (ColliderState* c : orphans) Attach(*c, FindBodyFor(*c->collider));
  if (b->obj) RemoveObject(*b->obj);
  // Has to follow the Detach calls, since these mark the body dirty and put it back in the list.
  // SwapRemove then frees the record, and a pointer left behind would dangle.
  dirtyBodies.erase(std::remove(dirtyBodies.begin(), dirtyBodies.end(), b), dirtyBodies.end());
  SwapRemove(bodies, b);
}

void WorldImpl::ColliderChanged(ColliderState& c) {
  if (c.trigger != c.collider->IsTrigger()) {
    // Trigger and solid shapes live in different library objects: register anew.
    BodyState* body = c.body;
    // Detach must run before the flag changes, as it uses the old value to choose the list. The
    // new id gives the collider new pair keys: old pairs are dropped without an end callback, and
    // a touch found in the next step is reported as a begin.
    Detach(c);
    c.trigger = c.collider->IsTrigger();
    liveColliders.erase(c.id);
    ++removals;
    c.id = nextId++;
    liveColliders[c.id] = &c;
    Attach(c, body);
    return;
  }
  if (c.body) MarkBodyDirty(*c.body);
  else MarkColliderDirty(c);
}

void WorldImpl::BodyChanged(BodyState& b) { MarkBodyDirty(b); }

// ---- building -------------------------------------------------------------------------------

void WorldImpl::RemoveObject(ObjState& o) {
  if (o.inWorld && o.bt) {
    world->removeRigidBody(o.bt.get());
    o.inWorld = false;
  }
}

void WorldImpl::AddObject(ObjState& o) {
  if (!o.inWorld) {
    world->addRigidBody(o.bt.get());
    o.inWorld = true;
  }
}

void WorldImpl::FlushNow() {
  anyDirty = false;
  // Building may log; it never registers anything, so the lists stay as they are.
  auto bodyList = std::move(dirtyBodies);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly.
  dirtyBodies.clear();
  for (BodyState* b : bodyList)
    if (b->dirty) RebuildBody(*b);
  auto colList = std::move(dirtyColliders);
  dirtyColliders.clear();
  // Colliders that belong to a body are skipped, because rebuilding the body builds their shapes
  // as well.
  for (ColliderState* c : colList)
    if (c->dirty && !c->body) RebuildStandalone(*c);
}

namespace {
// On a non-finite pose this returns the fallback and sets ok to false, so callers can tell a
// usable pose from a substitute and avoid recording it as the last valid one.
btTransform CheckedPivot(const Component& owner, const Transform& t, const btTransform& fallback, bool& ok) {
  btTransform p = WorldImpl::Pivot(t);
  ok = Finite(p);
  if (!ok) {
    Log::Error(NameOf(owner) + ": position or rotation is not finite; the physics keeps its last valid pose.");
    return fallback;
  }
  return p;
}

std::unique_ptr<btRigidBody> NewBody(btScalar mass, btCollisionShape* shape, const btVector3& inertia) {
  // There is no motion state, so poses are written to and read from the body's world transform
  // directly. A mass of 0 makes the library treat the object as immovable.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  return std::make_unique<btRigidBody>(info);
}

void ApplyMaterial(btCollisionObject& co, const Collider& c) {
  // Non-finite values fall back to the PhysicsMaterial defaults. Friction has no upper limit,
  // while bounciness is held to 0..1: 1.5 becomes 1.
  co.setFriction(std::isfinite(c.Material().friction) ? std::max(0.0f, c.Material().friction) : 0.6f);
  co.setRestitution(std::isfinite(c.Material().bounciness) ? std::clamp(c.Material().bounciness, 0.0f, 1.0f) : 0.0f);
}
}  // namespace

void WorldImpl::RebuildStandalone(ColliderState& c) {
  c.dirty = false;
  // The old object leaves the world before BuildShape touches the shape it may point to. The old
  // ObjState is freed when c.own is replaced further down.
  if (c.own) RemoveObject(*c.own);
  const Transform& t = c.collider->GetTransform();
  BuildShape(c, t.LossyScale(), false);
  auto o = std::make_unique<ObjState>();
  o->kind = c.trigger ? ObjKind::Trigger : ObjKind::Static;
  o->single = &c;
  o->empty = c.info.inert;
  o->bt = NewBody(0, c.shape.get(), btVector3(0, 0, 0));
  btTransform frame = ColliderFrame(*c.collider);
  if (!Finite(frame)) {
    Log::Error(NameOf(*c.collider) + ": position or rotation is not finite; the collider stays at the origin.");
    frame = btTransform::getIdentity();
  }
  o->bt->setWorldTransform(frame);
  o->bt->setUserPointer(o.get());
  ApplyMaterial(*o->bt, *c.collider);
  if (c.trigger) {
    o->bt->setCollisionFlags(o->bt->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Always awake, so that resting bodies and sleeping kinematic pieces are still seen.
    o->bt->setActivationState(DISABLE_DEACTIVATION);
  }
  c.obj = o.get();
  c.child = -1;
  c.own = std::move(o);
  AddObject(*c.own);
}

void WorldImpl::RebuildBody(BodyState& b) {
  b.dirty = false;
  RigidBody& rb = *b.rb;
  const Transform& t = rb.GetTransform();
  bool ok = true;
  const btTransform pivot = CheckedPivot(rb, t, b.lastGood, ok);
  // Recorded only when valid, since lastGood is what a body falls back to after a bad transform or
  // a failed simulation step.
  if (ok) b.lastGood = pivot;

  float mass = rb.mass;
  // A body frozen on every axis cannot move: the solver treats it as kinematic, so resting
  // frozen pieces neither push each other nor report contacts among themselves.
  const bool kinematic = rb.kinematic || rb.constraints == Freeze::All;
  if (!kinematic && !(std::isfinite(mass) && mass > 0)) {
    Log::Warning(NameOf(rb) + ": mass " + std::to_string(mass) + " is not positive; using 1.");
    mass = 1;
  }

  // Keep the motion of a body that is rebuilt in place.
  btVector3 vel = ToBt(rb.velocity), ang = ToBt(rb.angularVelocity);
  // On a first build the velocity comes from the component; on a rebuild the library body holds
  // the current one and takes precedence.
  if (b.obj && b.obj->bt) {
    vel = b.obj->bt->getLinearVelocity();
    ang = b.obj->bt->getAngularVelocity();
    RemoveObject(*b.obj);
  }
  for (ColliderState* c : b.triggers)
    if (c->own) {
      RemoveObject(*c->own);
      c->own.reset();
    }
  auto o = std::make_unique<ObjState>();
  o->kind = ObjKind::Body;
  o->body = &b;
  const btTransform inv = pivot.inverse();

  // Shapes, each relative to the body's object.
  const bool many = b.solids.size() > 1;
  btVector3 comSum(0, 0, 0);
  btScalar volume = 0;
  for (ColliderState* c : b.solids) {
    // The last argument is true for a dynamic body or one with several solids, the cases in which
    // a mesh collider uses its convex hull instead of its triangles.
    BuildShape(*c, c->collider->GetTransform().LossyScale(), !kinematic || many);
    btTransform frame = ColliderFrame(*c->collider);
    c->relToPivot = Finite(frame) ? inv * frame : btTransform::getIdentity();
    btVector3 mn, mx;
    c->shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 ext = mx - mn;
    // Each shape is weighted by the volume of its bounding box, as an estimate of its share of the
    // mass. Boxes of volume 1 centred at x = 0 and volume 2 at x = 3 give (0 * 1 + 3 * 2) / 3 = 2.
    // The lower limit keeps the sum above zero for flat shapes.
    const btScalar v = std::max(btScalar(1e-9), ext.x() * ext.y() * ext.z());
    comSum += (c->relToPivot * ((mn + mx) * btScalar(0.5))) * v;
    volume += v;
  }
  // A kinematic body keeps its origin at the pivot, because it follows its transform and the
  // solver does not turn it about a centre of mass.
  b.com = (!kinematic && volume > 0) ? comSum / volume : btVector3(0, 0, 0);
  // Rounding noise is snapped to exactly zero so that the isZero test below can choose the plain
  // single shape.
  if (b.com.length() < btScalar(1e-5)) b.com.setZero();

  btCollisionShape* shape = nullptr;
  if (b.solids.empty()) {
    // The library needs a shape even for a body without solid colliders. The empty flag makes the
    // pair filter ignore this sphere, so nothing can collide with it.
    o->placeholder = std::make_unique<btSphereShape>(btScalar(0.05));
    o->empty = true;
    shape = o->placeholder.get();
  } else if (b.solids.size() == 1 && b.com.isZero() && b.solids[0]->relToPivot.getOrigin().length() < btScalar(1e-5) &&
             b.solids[0]->relToPivot.getRotation().getAngleShortestPath() < btScalar(1e-4)) {
    o->single = b.solids[0];
    shape = o->single->shape.get();
    o->single->obj = o.get();
    o->single->child = -1;
    o->empty = o->single->info.inert;
  } else {
    // A compound is needed when there are several shapes, or when one shape is offset or turned
    // from the pivot. The library takes a body's origin as its centre of mass, so the children are
    // shifted by -com.
    o->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    const btTransform comInv(btQuaternion::getIdentity(), -b.com);
    bool allInert = true;
    for (ColliderState* c : b.solids) {
      c->obj = o.get();
      // Read before the child is added, so it equals the index the child is about to get.
      c->child = o->compound->getNumChildShapes();
      o->compound->addChildShape(comInv * c->relToPivot, c->shape.get());
      o->children.push_back(c);
      allInert = allInert && c->info.inert;
    }
    o->empty = allInert;
    shape = o->compound.get();
  }

  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (o->empty) inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));
    else shape->calculateLocalInertia(mass, inertia);
    // A zero component would mean no rotation about that axis, because the library stores it as
    // zero inverse inertia. The fallback is a small even inertia: mass 2 gives 0.02 on each axis.
    // The negated comparison also catches NaN.
    if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0) || !std::isfinite(inertia.length())) {
      inertia = btVector3(1, 1, 1) * (mass * btScalar(0.01));
    }
  }
  o->bt = NewBody(kinematic ? 0 : mass, shape, inertia);
  btRigidBody& bt = *o->bt;
  bt.setUserPointer(o.get());
  // The library's pose is that of the centre of mass, not of the object's pivot. WriteBack applies
  // the opposite offset when it reads the pose back.
  bt.setWorldTransform(pivot * btTransform(btQuaternion::getIdentity(), b.com));
  bt.setInterpolationWorldTransform(bt.getWorldTransform());
  if (!b.solids.empty()) ApplyMaterial(bt, *b.solids[0]->collider);
  if (kinematic) {
    bt.setCollisionFlags(bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    const Freeze f = rb.constraints;
    bt.setLinearFactor(btVector3(Has(f, Freeze::PositionX) ? 0 : 1, Has(f, Freeze::PositionY) ? 0 : 1,
                                 Has(f, Freeze::PositionZ) ? 0 : 1));
    bt.setAngularFactor(btVector3(Has(f, Freeze::RotationX) ? 0 : 1, Has(f, Freeze::RotationY) ? 0 : 1,
                                  Has(f, Freeze::RotationZ) ? 0 : 1));
    const float step = Engine::HasCurrent() ? Time::FixedDelta() : 0.02f;
    bt.setDamping(Damping(rb.drag, step), Damping(rb.angularDrag, step));
    // Multiplying by the factor removes motion along frozen axes, so a constraint set on a moving
    // body takes hold at once.
    bt.setLinearVelocity(vel * bt.getLinearFactor());
    bt.setAngularVelocity(ang * bt.getAngularFactor());
    // Fast bodies (missiles) sweep a sphere between steps so they do not pass through walls.
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btScalar size = std::max(btScalar(0.01), MinComponent(mx - mn));
    // Both values scale with the thinnest side. For a size of 1, sweeping starts once a step moves
    // the body more than 0.5, which at a step of 0.02 s is 25 units per second, and the swept
    // sphere has radius 0.4, small enough to fit inside the body.
    bt.setCcdMotionThreshold(size * btScalar(0.5));
    bt.setCcdSweptSphereRadius(size * btScalar(0.4));
    // Sleep only when nearly still (the library's default of 0.8 m/s stops slow slides).
    bt.setSleepingThresholds(btScalar(0.15), btScalar(0.15));
  }
  // The flag must be set before AddObject, because adding a dynamic body gives it the world's
  // gravity unless this flag is present.
  if (!rb.useGravity) bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.kinematicBuilt = kinematic;
  // Makes the next Step take the current pose as the previous one too, so that FirstTouch does not
  // sweep from a place the body did not travel from.
  b.jumped = true;
  b.builtScale = t.LossyScale();
  b.obj = std::move(o);
  AddObject(*b.obj);
  if (!rb.useGravity) bt.setGravity(btVector3(0, 0, 0));
  // A kinematic body starts asleep: it costs nothing until its transform moves (which wakes
  // it); dynamic bodies touching it still collide with it.
  if (kinematic) bt.forceActivationState(ISLAND_SLEEPING);
  else bt.activate(true);

  // Trigger colliders get their own objects that follow the body.
  for (ColliderState* c : b.triggers) {
    BuildShape(*c, c->collider->GetTransform().LossyScale(), true);
    btTransform frame = ColliderFrame(*c->collider);
    c->relToPivot = Finite(frame) ? inv * frame : btTransform::getIdentity();
    auto to = std::make_unique<ObjState>();
    to->kind = ObjKind::Trigger;
    // With the body set, the pair filter ignores overlaps with that body's own parts and still
    // lets the trigger see static shapes.
    to->body = &b;
    to->single = c;
    to->empty = c->info.inert;
    to->bt = NewBody(0, c->shape.get(), btVector3(0, 0, 0));
    to->bt->setUserPointer(to.get());
    to->bt->setCollisionFlags(to->bt->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    to->bt->setActivationState(DISABLE_DEACTIVATION);
    to->bt->setWorldTransform(pivot * c->relToPivot);
    c->obj = to.get();
    c->child = -1;
    c->own = std::move(to);
    AddObject(*c->own);
  }
}

// ---- stepping -------------------------------------------------------------------------------

void WorldImpl::SyncFromTransforms() {
  // First apply every change, then clear the flags: several records may share one transform.
  std::vector<Transform*> consumed;
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    // A dirty body is left to the flush, which reads the transform anew. Its hasChanged flag stays
    // set, and the next pass finds the pose equal to lastGood and merely clears it.
    if (b.dirty || !b.obj) continue;
    Transform& t = b.rb->GetTransform();
    if (!t.hasChanged) continue;
    consumed.push_back(&t);
    // Scale is baked into the shapes, so a new scale needs a rebuild and not just a new pose.
    if (t.LossyScale() != b.builtScale) {
      MarkBodyDirty(b);
      continue;
    }
    bool ok = true;
    const btTransform pivot = CheckedPivot(*b.rb, t, b.lastGood, ok);
    if (!ok) continue;
    // Loading, parenting or a write of the same pose marks a transform without moving it: a
    // body that stays where it was last placed stays asleep (a city's resting pieces would
    // otherwise all wake after a load and cost a full step each until they fell asleep again).
    if (pivot == b.lastGood) continue;
    b.lastGood = pivot;
    btRigidBody& bt = *b.obj->bt;
    const btTransform pose = pivot * btTransform(btQuaternion::getIdentity(), b.com);
    bt.setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose on purpose: the library derives its
    // velocity from the gap between the two poses, and that is how a moved platform pushes what it
    // touches.
    if (!b.kinematicBuilt) bt.setInterpolationWorldTransform(pose);  // a dynamic body jumps
    b.jumped = true;
    bt.activate(true);
    for (ColliderState* c : b.triggers)
      if (c->own) c->own->bt->setWorldTransform(pivot * c->relToPivot);
  }
  for (auto& cp : colliders) {
    ColliderState& c = *cp;
    if (c.onBodyObject) continue;  // moves with its body
    Transform& t = c.collider->GetTransform();
    if (!t.hasChanged) continue;
    consumed.push_back(&t);
    // Checked before any pose is compared, since the stored relative pose means nothing under a
    // different body.
    if (FindBodyFor(*c.collider) != c.body) {  // moved to another parent
      BodyState* nb = FindBodyFor(*c.collider);
      Detach(c);
      Attach(c, nb);
      continue;
    }
    if (c.body) {
      // A child collider moved relative to its body: rebuild the body's shape.
      if (c.body->dirty) continue;
      const btTransform frame = ColliderFrame(*c.collider);
      bool ok = true;
      const btTransform pivot = CheckedPivot(*c.body->rb, c.body->rb->GetTransform(), c.body->lastGood, ok);
      if (!ok || !Finite(frame)) continue;
      const btTransform rel = pivot.inverse() * frame;
      // Compares the pose relative to the body, so a child that merely rode along causes no
      // rebuild. The tolerance absorbs rounding: a shift of 0.00005 is ignored, while one of 0.01
      // rebuilds the whole body.
      if ((rel.getOrigin() - c.relToPivot.getOrigin()).length() > btScalar(1e-4) ||
          rel.getRotation().angleShortestPath(c.relToPivot.getRotation()) > btScalar(1e-3) ||
          t.LossyScale() != c.builtScale)
        MarkBodyDirty(*c.body);
      continue;
    }
    if (c.dirty || !c.own) continue;
    if (t.LossyScale() != c.builtScale) {
      MarkColliderDirty(c);
      continue;
    }
    const btTransform frame = ColliderFrame(*c.collider);
    if (!Finite(frame)) {
      Log::Error(NameOf(*c.collider) + ": position or rotation is not finite; the collider stays where it was.");
      continue;
    }
    c.own->bt->setWorldTransform(frame);
    // Static objects do not get their bounds refreshed by the step, so without this, queries and
    // the broadphase would look in the old place.
    world->updateSingleAabb(c.own->bt.get());
  }
  for (Transform* t : consumed) t->hasChanged = false;
  Flush();
}

void WorldImpl::Step(float dt) {
  // Pending builds come first because SyncFromTransforms skips records that are dirty or have no
  // object. After the simulation, WriteBack runs before Deliver so that callbacks see transforms
  // as the step left them.
  Flush();
  SyncFromTransforms();
  for (auto& b : bodies)
    if (b->obj && b->obj->bt) {
      const btRigidBody& bt = *b->obj->bt;
      // Asleep and not placed: neither pose nor velocity can have changed since they were
      // recorded (anything that moves a body wakes it), so a resting city costs nothing here.
      const bool asleep = !bt.isActive();
      if (b->settled && asleep && !b->jumped) continue;
      b->velocityBefore = bt.getLinearVelocity();
      const btTransform& now = bt.getWorldTransform();
      // Keeps two poses: poseBefore is where this step starts and posePrevious where the one
      // before it started. FirstTouch sweeps across both steps. After a jump they are the same, so
      // the jump does not count as travel.
      b->posePrevious = b->jumped ? now : b->poseBefore;
      b->poseBefore = now;
      b->settled = asleep && !b->jumped && b->posePrevious == now;
      b->jumped = false;
    }
  lastDt = dt;
  // Zero substeps makes the library advance once by exactly dt, with no internal clock or
  // interpolation of its own; dt is already the engine's fixed step.
  world->stepSimulation(dt, 0);
  WriteBack();
  CollectPairs();
  Deliver();
}

void WorldImpl::WriteBack() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.obj || b.kinematicBuilt || b.dirty) continue;
    btRigidBody& bt = *b.obj->bt;
    // Bodies asleep have not moved, so their transforms are left untouched.
    if (!bt.isActive()) continue;
    btTransform pose = bt.getWorldTransform();
    // Checked before anything is written, so a NaN from the solver cannot spread into the scene's
    // transforms or replace lastGood.
    if (!Finite(pose) || !std::isfinite(bt.getLinearVelocity().length()) ||
        !std::isfinite(bt.getAngularVelocity().length())) {
      Log::Error(NameOf(*b.rb) + ": the simulation produced a non-finite pose or velocity; the body is reset to its "
                 "last valid pose at rest.");
      pose = b.lastGood * btTransform(btQuaternion::getIdentity(), b.com);
      bt.setWorldTransform(pose);
      bt.setInterpolationWorldTransform(pose);
      bt.setLinearVelocity(btVector3(0, 0, 0));
      bt.setAngularVelocity(btVector3(0, 0, 0));
      bt.clearForces();
    }
    const btTransform pivot = pose * btTransform(btQuaternion::getIdentity(), -b.com);
    // Storing the written pose also lets the next SyncFromTransforms see that game code has not
    // moved the body since, even if something marks the transform as changed.
    b.lastGood = pivot;
    Transform& t = b.rb->GetTransform();
    t.SetPositionAndRotation(FromBt(pivot.getOrigin()), FromBt(pivot.getRotation()));
    t.hasChanged = false;
    // Bounds as the body now stands, so that queries between steps find it where it is.
    world->updateSingleAabb(&bt);
    for (ColliderState* c : b.triggers)
      if (c->own) {
        c->own->bt->setWorldTransform(pivot * c->relToPivot);
        world->updateSingleAabb(c->own->bt.get());
      }
  }
}

// Maps a library object and the shape index of a contact point to a collider. A single-shape
// object ignores the index. For a compound, an index out of range or a slot emptied by Detach
// falls back to the first collider that is left.
ColliderState* WorldImpl::Resolve(const btCollisionObject* co, int index) const {
  const ObjState* o = ObjOf(co);
  if (!o) return nullptr;
  if (o->single) return o->single;
  if (o->children.empty()) return nullptr;
  if (index >= 0 && static_cast<std::size_t>(index) < o->children.size() && o->children[index])
    return o->children[static_cast<std::size_t>(index)];
  for (ColliderState* c : o->children)
    if (c) return c;
  return nullptr;
}

void WorldImpl::CollectPairs() {
  // This step's pairs go where the step before last kept its own (their storage is reused).
  std::swap(pairs, lastPairs);
  pairs.Clear();
  world->IndexPredictive();
  const int n = dispatcher->getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(m);
    const int np = man->getNumContacts();
    if (np == 0) continue;
    const btCollisionObject* b0 = man->getBody0();
    const btCollisionObject* b1 = man->getBody1();
    const bool predicted = world->IsPredictive(man);  // body 0 is the fast body
    for (int i = 0; i < np; ++i) {
      const btManifoldPoint& pt = man->getContactPoint(i);
      // Touching, or already pushed apart by the solver this step (it acts on points that are
      // about to touch, so a fast hit may be resolved before the surfaces meet).
      if (pt.getDistance() > kContactSkin && pt.getAppliedImpulse() <= 0) continue;
      ColliderState* c0 = Resolve(b0, pt.m_index0);
      ColliderState* c1 = Resolve(b1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->info.inert || c1->info.inert) continue;
      // Ordering by id gives a pair the same key in each step, whichever way round the library
      // lists the bodies. Several points or manifolds between the same two colliders therefore end
      // up in one Pair.
      const bool swap = c1->id < c0->id;
      ColliderState* a = swap ? c1 : c0;
      ColliderState* b = swap ? c0 : c1;
      bool fresh = false;
      Pair& pair = pairs.Insert(PairSet::KeyOf(a->id, b->id), fresh);
      if (fresh) {
        pair.a = a->id;
        pair.b = b->id;
        pair.colA = a;
        pair.colB = b;
        pair.trigger = a->trigger || b->trigger;
      }
      // Trigger callbacks receive just the other collider, so no points are stored for these
      // pairs.
      if (pair.trigger) continue;
      PairPoint pp;
      pp.point = predicted ? PredictedTouchPoint(pt, *b0)
                           : (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
      // The library's normal points from body 1 toward body 0.
      pp.normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      pp.separation = pt.getDistance();
      pp.impulse = pt.getAppliedImpulse();
      pair.points.push_back(pp);
    }
  }
  // A pair that begins this step reports first where the surfaces met: a fast body may have
  // travelled deep into (or been stopped short of) what it hit by the end of the step.
  for (Pair& p : pairs.All()) {
    if (p.trigger || lastPairs.Contains(p.key)) continue;
    btVector3 point, normal;
    // Each collider is tried in turn as the moving one. FirstTouch returns a normal toward the
    // collider it sweeps, so it is negated when that is b. The inserted point has zero impulse,
    // which leaves the contact's total unchanged, and goes in front because game code takes the
    // first point as the hit.
    if (FirstTouch(*p.colA, *p.colB, lastDt, point, normal)) {
      p.points.insert(p.points.begin(), PairPoint{point, normal, 0, 0});
    } else if (FirstTouch(*p.colB, *p.colA, lastDt, point, normal)) {
      p.points.insert(p.points.begin(), PairPoint{point, -normal, 0, 0});
    }
  }
}

bool WorldImpl::StillLive(std::uint32_t a, std::uint32_t b) const {
  // Nothing left the world since the check was armed: both are still there.
  return removals == removalsSeen || (liveColliders.count(a) != 0 && liveColliders.count(b) != 0);
}

namespace {
bool Receives(const Component& c, bool trigger) { return trigger ? c.ReceivesTriggers() : c.ReceivesContacts(); }

// Lets Deliver skip an object without building handles or contact data for it.
bool AnyReceives(const SceneObject& obj, bool trigger) {
  for (const auto& c : obj.Components())
    if (Receives(*c, trigger)) return true;
  return false;
}
}  // namespace

template <class Call>
void WorldImpl::CallComponents(SceneObject& obj, bool trigger, std::uint32_t self, std::uint32_t other, Call&& call) {
  // Handles first: a callback may add, remove or destroy components of this object.
  const std::size_t base = handleScratch.size();
  for (const auto& c : obj.Components())
    if (Receives(*c, trigger)) handleScratch.emplace_back(c.get());
  const std::size_t end = handleScratch.size();
  for (std::size_t i = base; i < end; ++i) {
    // Checked before each call, because an earlier receiver may have disabled or destroyed one of
    // the two colliders.
    if (!StillLive(self, other)) break;
    Component* c = handleScratch[i].Get();
    if (c && !c->IsDestroyed() && c->IsActiveAndEnabled()) call(*c);
  }
  handleScratch.resize(base);
}

void WorldImpl::Deliver() {
  using Event = Delivery::Event;
  // The queue's storage is the world's, taken for the call (a callback may step the world).
  std::vector<Delivery> queue = std::move(deliveryScratch);
  queue.clear();
  for (std::size_t i = 0; i < pairs.Size(); ++i) {
    const Pair& p = pairs[i];
    const Event e = lastPairs.Contains(p.key) ? Event::Stay : Event::Begin;
    // Each pair is queued twice, once from either side. The flip flag marks the entry seen from b,
    // for which the stored normals are reversed.
    queue.push_back({e, p.trigger, false, p.a, p.b, p.colA, p.colB, i});
    queue.push_back({e, p.trigger, true, p.b, p.a, p.colB, p.colA, i});
  }
  for (std::size_t i = 0; i < lastPairs.Size(); ++i) {
    const Pair& p = lastPairs[i];
    if (pairs.Contains(p.key)) continue;
    // A pair whose collider left the world (disabled, deactivated, destroyed) is dropped
    // silently; only pairs that came apart get an end.
    if (!liveColliders.count(p.a) || !liveColliders.count(p.b)) continue;
    queue.push_back({Event::End, p.trigger, false, p.a, p.b, p.colA, p.colB, i});
    queue.push_back({Event::End, p.trigger, true, p.b, p.a, p.colB, p.colA, i});
  }
  // From here on, an unchanged removal count proves that the queued pointers are still good, which
  // spares the id lookups in the usual case.
  removalsSeen = removals;
  Contact contact;
  contact.points = std::move(pointScratch);
  for (const Delivery& d : queue) {
    if (removals != removalsSeen && (!liveColliders.count(d.self) || !liveColliders.count(d.other))) continue;
    ColliderState* self = d.selfState;
    ColliderState* other = d.otherState;
    Collider* selfCol = self->collider;
    Collider* otherCol = other->collider;
    // Receivers: the collider's object, and its rigid body's object when that is another one.
    SceneObject* own = &selfCol->Object();
    // Null when the collider sits on the body's own object, so that its components are not called
    // twice for one event.
    SceneObject* bodyObj = self->body && &self->body->rb->Object() != own ? &self->body->rb->Object() : nullptr;
    // Most colliders (a city's resting pieces, the ground) have nobody listening.
    if (!AnyReceives(*own, d.trigger) && !(bodyObj && AnyReceives(*bodyObj, d.trigger))) continue;
    // Held as a handle because the callbacks on the collider's own object may destroy the body's
    // object before its turn comes.
    const Handle<SceneObject> second(bodyObj);

    if (d.trigger) {
      auto call = [&](Component& c) {
        if (d.event == Event::Begin) c.OnTriggerEnter(*otherCol);
        else if (d.event == Event::Stay) c.OnTriggerStay(*otherCol);
        else c.OnTriggerExit(*otherCol);
      };
      CallComponents(*own, true, d.self, d.other, call);
      if (SceneObject* r = second.Get(); r && StillLive(d.self, d.other)) CallComponents(*r, true, d.self, d.other, call);
      continue;
    }
    contact.collider = otherCol;
    contact.thisCollider = selfCol;
    contact.rigidBody = other->body ? other->body->rb : nullptr;
    contact.object = contact.rigidBody ? &contact.rigidBody->Object() : &otherCol->Object();
    // Velocities from before the step are used, since by now the solver has already stopped or
    // bounced the bodies. For a body at (10, 0, 0) hitting a static wall, the body's side gets
    // (-10, 0, 0). A collider without a body counts as still.
    const btVector3 vSelf = self->body ? self->body->velocityBefore : btVector3(0, 0, 0);
    const btVector3 vOther = other->body ? other->body->velocityBefore : btVector3(0, 0, 0);
    contact.relativeVelocity = FromBt(vOther - vSelf);
    // The same Contact serves the whole queue, so points and impulse are reset here; an end event
    // then carries no points and zero impulse.
    contact.points.clear();
    contact.impulse = Vec3::Zero();
    if (d.event != Event::End) {
      btVector3 impulse(0, 0, 0);
      for (const PairPoint& pp : pairs[d.pair].points) {
        // With a stored normal of (0, 1, 0) and an impulse of 5, side a is told (0, 5, 0) and side
        // b (0, -5, 0).
        const btVector3 n = d.flip ? -pp.normal : pp.normal;
        impulse += n * pp.impulse;
        contact.points.push_back({FromBt(pp.point), FromBt(n), pp.separation, selfCol, otherCol});
      }
      contact.impulse = FromBt(impulse);
    }
    auto call = [&](Component& c) {
      if (d.event == Event::Begin) c.OnContactBegin(contact);
      else if (d.event == Event::Stay) c.OnContactStay(contact);
      else c.OnContactEnd(contact);
    };
    CallComponents(*own, false, d.self, d.other, call);
    if (SceneObject* r = second.Get(); r && StillLive(d.self, d.other)) CallComponents(*r, false, d.self, d.other, call);
  }
  // Hands the buffers back with their capacity, so the next step need not allocate them again.
  pointScratch = std::move(contact.points);
  deliveryScratch = std::move(queue);
}

}  // namespace physics_detail

// ---- PhysicsWorld ---------------------------------------------------------------------------

using physics_detail::WorldImpl;

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<WorldImpl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>()) return *w;
  PhysicsWorld& w = engine.AddSystem(std::make_unique<PhysicsWorld>());
  // Bodies go first so that colliders find theirs on registration. The other order would also
  // work, but would attach colliders as static and then move them over in AddBody.
  for (RigidBody* b : engine.FindAll<RigidBody>())
    if (b->IsActiveAndEnabled()) w.Register(*b);
  for (Collider* c : engine.FindAll<Collider>())
    if (c->IsActiveAndEnabled()) w.Register(*c);
  return w;
}

PhysicsWorld* PhysicsWorld::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* physics_detail::WorldToJoin() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // The flag is static, so the warning appears once per process, however many components try to
  // join.
  static bool warned = false;
  if (!w && !warned) {
    Log::Warning("Physics: no physics world in the engine; rigid bodies and colliders do nothing.");
    warned = true;
  }
  return w;
}

void PhysicsWorld::FixedStep(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps; Step and
  // FirstTouch rely on a real duration.
  if (!(dt > 0)) return;
  impl->Step(dt);
}

Vec3 PhysicsWorld::Gravity() const { return physics_detail::FromBt(impl->world->getGravity()); }

void PhysicsWorld::SetGravity(Vec3 g) {
  if (!g.IsFinite()) {
    Log::Error("Physics: gravity must be finite; keeping the current gravity.");
    return;
  }
  impl->world->setGravity(physics_detail::ToBt(g));
  // The library passes a new gravity on to bodies that are awake and leaves sleeping ones with the
  // old value. This loop sets both and wakes them, so that a resting body reacts to the change.
  for (auto& b : impl->bodies)
    if (b->obj && b->obj->bt && b->rb->UseGravity() && !b->kinematicBuilt) {
      b->obj->bt->setGravity(physics_detail::ToBt(g));
      b->obj->bt->activate(true);
    }
}

void PhysicsWorld::SyncTransforms() {
  // Pending builds run first, since SyncFromTransforms passes over dirty records.
  impl->Flush();
  impl->SyncFromTransforms();
}

void PhysicsWorld::Register(Collider& c) { impl->AddCollider(c); }
void PhysicsWorld::Unregister(Collider& c) { impl->RemoveCollider(c); }
void PhysicsWorld::Register(RigidBody& b) { impl->AddBody(b); }
void PhysicsWorld::Unregister(RigidBody& b) { impl->RemoveBody(b); }
void PhysicsWorld::MarkChanged(Collider& c) {
  // A change made while unregistered needs no action, because AddCollider and the build that
  // follows read the settings afresh.
  if (c.state.ptr) impl->ColliderChanged(*c.state.ptr);
}
void PhysicsWorld::MarkChanged(RigidBody& b) {
  if (b.state.ptr) impl->BodyChanged(*b.state.ptr);
}

std::string PhysicsWorld::Validate() const {
  using namespace physics_detail;
  // Although the method is const, it builds pending changes first; otherwise records still waiting
  // for their object would be reported as errors.
  impl->Flush();
  WorldImpl& w = *impl;
  std::size_t expected = 0;
  for (const auto& b : w.bodies) {
    if (b->rb->state.ptr != b.get()) return NameOf(*b->rb) + ": component and world disagree";
    if (!b->rb->IsActiveAndEnabled()) return NameOf(*b->rb) + ": registered while inactive";
    if (!b->obj || !b->obj->inWorld) return NameOf(*b->rb) + ": not in the simulation";
    ++expected;
    for (ColliderState* c : b->solids)
      if (c->body != b.get() || c->trigger || c->obj != b->obj.get()) return NameOf(*c->collider) + ": bad solid link";
    for (ColliderState* c : b->triggers)
      if (c->body != b.get() || !c->trigger || !c->own || !c->own->inWorld) return NameOf(*c->collider) + ": bad trigger link";
  }
  for (const auto& c : w.colliders) {
    if (c->collider->state.ptr != c.get()) return NameOf(*c->collider) + ": component and world disagree";
    if (!c->collider->IsActiveAndEnabled()) return NameOf(*c->collider) + ": registered while inactive";
    auto live = w.liveColliders.find(c->id);
    if (live == w.liveColliders.end() || live->second != c.get()) return NameOf(*c->collider) + ": not live";
    if (w.FindBodyFor(*c->collider) != c->body) return NameOf(*c->collider) + ": attached to the wrong body";
    if (!c->body || c->trigger) {
      // One object is expected per body, per trigger and per collider without a body; solids share
      // their body's object. A body with two solids and one trigger, plus a separate static
      // collider, makes 1 + 1 + 1 = 3.
      if (!c->own || !c->own->inWorld) return NameOf(*c->collider) + ": own object missing";
      ++expected;
    }
    if (c->body && c->trigger == false) {
      const auto& list = c->body->solids;
      if (std::find(list.begin(), list.end(), c.get()) == list.end()) return NameOf(*c->collider) + ": missing from its body";
    }
  }
  if (w.liveColliders.size() != w.colliders.size()) return "stale registration ids";
  const auto count = static_cast<std::size_t>(w.world->getNumCollisionObjects());
  if (count != expected)
    return "simulation has " + std::to_string(count) + " objects, components need " + std::to_string(expected);
  return {};
}

std::size_t PhysicsWorld::ObjectCount() const {
  // Flushes first so that components registered since the last step are counted.
  impl->Flush();
  return static_cast<std::size_t>(impl->world->getNumCollisionObjects());
}

}  // namespace rubble
