// Where a fast body first touched what it hit. The library moves bodies in whole steps: a body
// at a few hundred units per second covers many times its own size between two collision
// checks, so the points it reports at the end of a step lie wherever the step left the body
// (deep inside a thin wall, or short of it where its continuous collision stopped it). Game
// code takes the first contact point as the hit point, so the contact that begins a pair
// reports the point where the body's shape met the other surface during the step.
#include <algorithm>
#include <vector>

#include "platform/physics/world_bullet.h"

namespace rubble::physics_detail {
namespace {

bool IsDynamicBody(const ColliderState& c) {
  return c.body && !c.body->kinematicBuilt && c.obj && c.obj->bt && c.obj == c.body->obj.get();
}

/// The library frame of a collider's shape, for the given pose of its object.
btTransform ShapeFrame(const ColliderState& c, const btTransform& objectPose) {
  if (c.child >= 0 && c.obj->compound && c.child < c.obj->compound->getNumChildShapes())
    return objectPose * c.obj->compound->getChildTransform(c.child);
  return objectPose;
}

/// Where the shape's object was when the step before the last one began, and where its motion
/// in the last step (at the velocity it had then) would have taken it, unhindered.
struct Path {
  btTransform from, to;
};
Path PathOf(const ColliderState& c, float dt) {
  if (!IsDynamicBody(c)) {
    const btTransform& now = c.obj->bt->getWorldTransform();
    return {now, now};
  }
  const BodyState& b = *c.body;
  btTransform to = b.poseBefore;
  to.setOrigin(to.getOrigin() + b.velocityBefore * dt);
  to.setBasis(b.posePrevious.getBasis());  // a straight sweep, like the library's own
  return {b.posePrevious, to};
}

/// Size below which a step's motion is too short to leave the reported points off the surface.
btScalar SmallestExtent(const btCollisionShape& shape) {
  btVector3 mn, mx;
  shape.getAabb(btTransform::getIdentity(), mn, mx);
  return std::max(btScalar(0.01), MinComponent(mx - mn));
}

/// What a fast body of several shapes may run into: what the pair filter lets it touch, with a
/// contact response, met head-on (the library's own rule for its continuous collision).
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
  SweepFilter(btCollisionObject* self, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
              btDispatcher* narrow)
      : ClosestConvexResultCallback(from, to), me(self), cache(pairs), dispatcher(narrow) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    if (cache->getOverlapFilterCallback() && !cache->needsBroadphaseCollision(proxy, me->getBroadphaseHandle()))
      return false;
    return dispatcher->needsCollision(me, other) && dispatcher->needsResponse(me, other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;  // moving away
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  btCollisionObject* me;
  btOverlappingPairCache* cache;
  btDispatcher* dispatcher;
};

}  // namespace

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  // Where each fast body of several shapes would be stopped, found before the library moves
  // it the whole way (a sphere swept from its centre, as the library does for single shapes).
  struct Stop {
    btRigidBody* body;
    btTransform at;
  };
  std::vector<Stop> stops;
  if (getDispatchInfo().m_useContinuous) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isActive() || body->isStaticOrKinematicObject() || body->getCollisionShape()->isConvex()) continue;
      const btScalar threshold = body->getCcdSquareMotionThreshold();
      if (!(threshold > 0)) continue;
      btTransform predicted;
      body->predictIntegratedTransform(timeStep, predicted);
      const btVector3 from = body->getWorldTransform().getOrigin();
      if ((predicted.getOrigin() - from).length2() <= threshold) continue;
      SweepFilter sweep(body, from, predicted.getOrigin(), getBroadphase()->getOverlappingPairCache(), getDispatcher());
      sweep.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
      sweep.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
      btSphereShape sphere(body->getCcdSweptSphereRadius());
      btTransform to = predicted;
      to.setBasis(body->getWorldTransform().getBasis());
      convexSweepTest(&sphere, body->getWorldTransform(), to, sweep, getDispatchInfo().m_allowedCcdPenetration);
      if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
        btTransform at;
        body->predictIntegratedTransform(timeStep * sweep.m_closestHitFraction, at);
        stops.push_back({body, at});
      }
    }
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  for (const Stop& s : stops) s.body->proceedToTransform(s.at);
}

bool FirstTouch(const ColliderState& cast, const ColliderState& target, float dt, btVector3& point, btVector3& normal) {
  if (!IsDynamicBody(cast) || !cast.shape || !cast.shape->isConvex()) return false;
  if (!target.obj || !target.obj->bt || !target.shape) return false;
  // A touch found at the end of a step was either predicted during it (fast bodies) or made
  // during the step before (the library checks at the start of a step), so the sweep covers
  // both, relative to the target where it is now.
  const Path castPath = PathOf(cast, dt), targetPath = PathOf(target, dt);
  const btVector3 targetNow = target.obj->bt->getWorldTransform().getOrigin();
  btTransform from = ShapeFrame(cast, castPath.from);
  btTransform to = ShapeFrame(cast, castPath.to);
  from.setOrigin(from.getOrigin() + targetNow - targetPath.from.getOrigin());
  to.setOrigin(to.getOrigin() + targetNow - targetPath.to.getOrigin());
  const btVector3 move = to.getOrigin() - from.getOrigin();
  const btScalar size = SmallestExtent(*cast.shape);
  if (move.length() < size * btScalar(0.5)) return false;  // the step's own points are good
  // Run on a little: the body may have been stopped exactly where it touched.
  to.setOrigin(to.getOrigin() + move.normalized() * size);

  btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
  btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(cast.shape.get()), from, to,
                                      target.obj->bt.get(), target.shape.get(),
                                      ShapeFrame(target, target.obj->bt->getWorldTransform()), result, 0);
  // A sweep that starts touching says nothing about where the touch began.
  if (!result.hasHit() || !(result.m_closestHitFraction > 0) || result.m_closestHitFraction >= 1) return false;
  btVector3 n = result.m_hitNormalWorld;
  if (n.fuzzyZero()) return false;
  n.normalize();
  if (n.dot(move) > 0) n = -n;  // toward the body that came in
  point = result.m_hitPointWorld;
  normal = n;
  return true;
}

btVector3 PredictedTouchPoint(const btManifoldPoint& pt, const btCollisionObject& fastBody) {
  const btRigidBody* body = btRigidBody::upcast(&fastBody);
  const btScalar radius = body ? body->getCcdSweptSphereRadius() : 0;
  return pt.getPositionWorldOnB() - pt.m_normalWorldOnB * radius;
}

}  // namespace rubble::physics_detail
