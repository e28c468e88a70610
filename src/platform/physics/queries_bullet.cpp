// Ray casts, sphere overlaps and box sweeps. Candidates come from the broadphase tree; boxes,
// spheres and capsules are then tested exactly here, hulls and meshes by the library.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_bullet.h"

namespace rubble {

// Answers the physics world's spatial questions: rays, sphere overlaps and box sweeps. Each query
// checks its arguments, calls Flush so that pending collider and body changes reach the library
// world, then lets a callback judge the candidates. Rays and overlaps ask the broadphase directly
// and walk a library object's colliders through ForEachCollider; the box sweep uses the library's
// own sweep and maps its results back to colliders. Filter applies the same layer, trigger and
// inert rules in all three. Ray and sweep hits are gathered as RayHitRaw in library types and
// become RaycastHit at the end.
SceneObject& RaycastHit::Object() const {
  // At least one of the two pointers must be set: a default-made hit has neither and must not be
  // asked for its object.
  return rigidBody ? rigidBody->Object() : collider->Object();
}
Transform& RaycastHit::GetTransform() const { return Object().GetTransform(); }

namespace physics_detail {
namespace {

// Rays without a length are cut here (world units).
constexpr btScalar kLongest = 1e6f;

// Decides which colliders a query may report. The layer read is that of the collider's own object,
// so the parts of one compound body can be filtered separately.
struct Filter {
  LayerMask mask;
  bool triggers;
  bool Accepts(const ColliderState& c) const {
    // An inert collider still owns a tiny placeholder sphere, so it has to be refused before any
    // shape test.
    if (c.info.inert) return false;
    if (c.trigger && !triggers) return false;
    return layers::Contains(mask, c.collider->Object().Layer());
  }
};

/// Calls f(collider, world frame of its shape) for each collider of a library object.
template <class F>
void ForEachCollider(const btCollisionObject* co, F&& f) {
  const ObjState* o = ObjOf(co);
  if (!o) return;
  const btTransform& wt = co->getWorldTransform();
  if (o->single) {
    f(*o->single, wt, o->single->shape.get());
    return;
  }
  if (!o->compound) return;
  for (std::size_t i = 0; i < o->children.size(); ++i) {
    ColliderState* c = o->children[i];
    // Child slots can be null; the index still has to advance, because it also selects the
    // compound's child.
    if (!c) continue;
    const int ci = static_cast<int>(i);
    // The child transform is relative to the compound. With the object at (10, 0, 0), unrotated,
    // and a child at (0, 2, 0), f gets a frame at (10, 2, 0).
    f(*c, wt * o->compound->getChildTransform(ci), o->compound->getChildShape(ci));
  }
}

// ---- exact ray tests in the shape's own frame (origin outside the shape) ----

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar maxT, btScalar& t, btVector3& n) {
  // Slab test: each axis narrows the interval [tmin, tmax] in which the ray is between that axis's
  // two faces, and the last face to raise tmin is the one entered. For h = (1, 1, 1), o = (-3,
  // 0.5, 0) and d = (1, 0, 0), x gives 2 to 4, so t = 2 and the normal is (-1, 0, 0).
  btScalar tmin = 0, tmax = maxT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
    // them, otherwise the axis sets no limit. This also avoids dividing by zero.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    btScalar s = -1;
    // With a negative direction the ray meets the positive face first, so the distances swap and
    // the normal's sign flips.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;  // origin inside
  t = tmin;
  n.setZero();
  n[axis] = sign;
  return true;
}

// Solves the quadratic for the nearer root and needs d to have unit length. With o = (-5, 0, 0), d
// = (1, 0, 0) and r = 1: b = -5, c = 24, disc = 1, so t = 4.
bool RaySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar maxT, btScalar& t) {
  const btScalar b = o.dot(d);
  const btScalar c = o.length2() - r * r;
  if (c <= 0) return false;  // inside
  // The origin is outside here, so a positive b means the ray is heading away from the centre.
  if (b > 0) return false;
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0 && t <= maxT;
}

// Takes the nearest of three hits: the straight side and a sphere at each end. t and n are
// meaningful only when it returns true.
bool RayCapsule(const btVector3& o, const btVector3& d, const ShapeInfo& s, btScalar maxT, btScalar& t, btVector3& n) {
  const int ax = s.axis;
  const btScalar r = s.radius, hh = s.halfHeight;
  // Inside test: distance from the segment.
  {
    btVector3 q(0, 0, 0);
    q[ax] = std::clamp(o[ax], -hh, hh);
    if ((o - q).length2() <= r * r) return false;
  }
  bool hit = false;
  btScalar best = maxT;
  // Side of the cylinder.
  btVector3 o2 = o, d2 = d;
  // Dropping the axis component turns the side into a circle test in two dimensions. The flattened
  // direction no longer has unit length, hence the factor a in the quadratic.
  o2[ax] = 0;
  d2[ax] = 0;
  const btScalar a = d2.length2();
  if (a > btScalar(1e-12)) {
    const btScalar b = o2.dot(d2), c = o2.length2() - r * r;
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar tc = (-b - std::sqrt(disc)) / a;
      // The side test treats the cylinder as endless, so a hit counts only if it lies on the
      // straight part. Beyond it the end spheres decide.
      const btScalar along = o[ax] + d[ax] * tc;
      if (tc >= 0 && tc <= best && along >= -hh && along <= hh) {
        best = tc;
        hit = true;
        n = o2 + d2 * tc;
        n.normalize();
      }
    }
  }
  // Passing best as the limit means an end sphere can only replace an earlier hit that is no
  // nearer.
  for (btScalar end : {-hh, hh}) {
    btVector3 cpos(0, 0, 0);
    cpos[ax] = end;
    btScalar ts;
    if (RaySphere(o - cpos, d, r, best, ts) && ts <= best) {
      best = ts;
      hit = true;
      n = (o + d * ts - cpos).normalized();
    }
  }
  if (hit) t = best;
  return hit;
}

struct RayHitRaw {
  ColliderState* c;
  btScalar t;
  btVector3 point, normal;
};

struct RayCallback : btBroadphaseRayCallback {
  btVector3 from, dir;
  btScalar maxT;
  Filter filter;
  bool firstOnly;
  std::vector<RayHitRaw>* out;
  btScalar best;

  // Called for each broadphase candidate. It tests every accepted collider of the object and
  // records at most one hit for each.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    ForEachCollider(co, [&](ColliderState& c, const btTransform& frame, btCollisionShape* shape) {
      if (!filter.Accepts(c)) return;
      // In first-hit mode the limit shrinks to the nearest hit so far, so later candidates must be
      // at least as near to count.
      const btScalar limit = firstOnly ? best : maxT;
      btScalar t = 0;
      btVector3 n;
      bool hit = false;
      if (c.info.type == ColliderShape::Mesh) {
        // Hulls and triangle meshes: the library's test.
        btCollisionWorld::ClosestRayResultCallback cb(from, from + dir * limit);
        btCollisionObject tmp;
        tmp.setCollisionShape(shape);
        tmp.setWorldTransform(frame);
        const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * limit);
        btCollisionWorld::rayTestSingle(a, b, &tmp, shape, frame, cb);
        if (cb.hasHit()) {
          hit = true;
          // The library reports a fraction of the shortened ray, so it scales by limit and not by
          // maxT: fraction 0.5 with limit 8 gives t = 4.
          t = cb.m_closestHitFraction * limit;
          n = cb.m_hitNormalWorld.normalized();
        }
      } else {
        // The transpose of a rotation is its inverse. Rotation keeps lengths, so the t found in
        // the shape's frame is also the world distance; the normal must be turned back below.
        const btMatrix3x3 basisT = frame.getBasis().transpose();
        const btVector3 lo = basisT * (from - frame.getOrigin());
        const btVector3 ld = basisT * dir;
        if (c.info.type == ColliderShape::Box) {
          hit = RayBox(lo, ld, c.info.halfExtents, limit, t, n);
        } else if (c.info.type == ColliderShape::Sphere) {
          hit = RaySphere(lo, ld, c.info.radius, limit, t);
          if (hit) n = (lo + ld * t).normalized();
        } else {
          hit = RayCapsule(lo, ld, c.info, limit, t, n);
        }
        if (hit) n = frame.getBasis() * n;
      }
      if (!hit || t > limit) return;
      // In first-hit mode out is emptied before each push, so it never holds more than one entry.
      if (firstOnly) {
        best = t;
        out->clear();
      }
      out->push_back({&c, t, from + dir * t, n});
    });
    return true;
  }
};

RaycastHit ToHit(const RayHitRaw& r) {
  RaycastHit h;
  h.point = FromBt(r.point);
  h.normal = FromBt(r.normal);
  h.distance = r.t;
  h.collider = r.c->collider;
  h.rigidBody = r.c->body ? r.c->body->rb : nullptr;
  return h;
}

// Returns false when the ray can find nothing, and cuts maxDistance in place. An infinite distance
// becomes kLongest, which keeps the ray's end point finite.
bool CheckRay(const Ray& ray, float& maxDistance) {
  if (!ray.origin.IsFinite() || !ray.direction.IsFinite() || ray.direction.SqrLength() < 0.5f) {
    Log::Warning("Physics: ray cast with a non-finite origin or a zero direction finds nothing.");
    return false;
  }
  if (std::isnan(maxDistance) || maxDistance < 0) return false;
  maxDistance = std::min<float>(maxDistance, kLongest);
  return true;
}

// Fills in everything the callback and the broadphase need. The direction is normalized here
// because the sphere and capsule tests rely on unit length and t is reported as a distance.
void RunRay(WorldImpl& w, const Ray& ray, float maxDistance, Filter filter, bool firstOnly, std::vector<RayHitRaw>& out) {
  RayCallback cb;
  cb.from = ToBt(ray.origin);
  cb.dir = ToBt(ray.direction).normalized();
  cb.maxT = maxDistance;
  cb.best = maxDistance;
  cb.filter = filter;
  cb.firstOnly = firstOnly;
  cb.out = &out;
  const btVector3 to = cb.from + cb.dir * maxDistance;
  for (int i = 0; i < 3; ++i) {
    // The tree walk reads the inverse direction, signs and length from the callback, so they must
    // be set before rayTest. A zero component gets a huge inverse instead of a division by zero.
    cb.m_rayDirectionInverse[i] = cb.dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / cb.dir[i];
  }
  cb.m_signs[0] = cb.m_rayDirectionInverse[0] < 0;
  cb.m_signs[1] = cb.m_rayDirectionInverse[1] < 0;
  cb.m_signs[2] = cb.m_rayDirectionInverse[2] < 0;
  cb.m_lambda_max = maxDistance;
  w.broadphase->rayTest(cb.from, to, cb);
}

// ---- sphere overlap ----

bool SphereTouches(ColliderState& c, const btTransform& frame, btCollisionShape* shape, const btVector3& center,
                   btScalar r, btCollisionWorld& world) {
  // The box, sphere and capsule cases work in the shape's frame: they find the point of the box,
  // or of the capsule's segment, nearest to the centre and compare squared distances. Touching
  // exactly counts as overlap.
  const btVector3 lc = frame.invXform(center);
  switch (c.info.type) {
    case ColliderShape::Box: {
      const btVector3& h = c.info.halfExtents;
      const btVector3 q(std::clamp(lc.x(), -h.x(), h.x()), std::clamp(lc.y(), -h.y(), h.y()),
                        std::clamp(lc.z(), -h.z(), h.z()));
      return (lc - q).length2() <= r * r;
    }
    case ColliderShape::Sphere:
      return lc.length2() <= (r + c.info.radius) * (r + c.info.radius);
    case ColliderShape::Capsule: {
      btVector3 q = lc;
      q.setZero();
      q[c.info.axis] = std::clamp(lc[c.info.axis], -c.info.halfHeight, c.info.halfHeight);
      return (lc - q).length2() <= (r + c.info.radius) * (r + c.info.radius);
    }
    case ColliderShape::Mesh: {
      btSphereShape probe(r);
      btCollisionObject a, b;
      a.setCollisionShape(&probe);
      a.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
      b.setCollisionShape(shape);
      b.setWorldTransform(frame);
      struct Cb : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
          // The callback can also report points that are still apart; only a distance of zero or
          // less is a touch.
          if (cp.getDistance() <= 0) touching = true;
          return 0;
        }
      } cb;
      world.contactPairTest(&a, &b, cb);
      return cb.touching;
    }
  }
  return false;
}

// Receives the objects whose bounding boxes meet the sphere's box. That is only a rough match, so
// each collider is tested again by SphereTouches.
struct AabbCallback : btBroadphaseAabbCallback {
  btVector3 center;
  btScalar radius;
  Filter filter;
  btCollisionWorld* world;
  std::vector<Collider*>* out;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    ForEachCollider(co, [&](ColliderState& c, const btTransform& frame, btCollisionShape* shape) {
      if (!filter.Accepts(c)) return;
      if (SphereTouches(c, frame, shape, center, radius, *world)) out->push_back(c.collider);
    });
    return true;
  }
};

// ---- box sweep ----

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  Filter filter;
  btScalar length;
  std::vector<RayHitRaw> hits;

  // Replaces the library's group and mask test. A compound passes if any one of its colliders is
  // accepted, which is why addSingleResult must filter the actual collider again.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    bool any = false;
    ForEachCollider(co, [&](ColliderState& c, const btTransform&, btCollisionShape*) { any = any || filter.Accepts(c); });
    return any;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const ObjState* o = ObjOf(r.m_hitCollisionObject);
    if (!o) return 1;
    // For an object with several shapes, single is null and the reported triangle index is read as
    // the index of the compound's child.
    ColliderState* c = o->single;
    if (!c && r.m_localShapeInfo && r.m_localShapeInfo->m_triangleIndex >= 0 &&
        static_cast<std::size_t>(r.m_localShapeInfo->m_triangleIndex) < o->children.size())
      c = o->children[static_cast<std::size_t>(r.m_localShapeInfo->m_triangleIndex)];
    if (!c || !filter.Accepts(*c)) return 1;
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // One collider can be reported more than once, for example by several triangles of a mesh;
    // only its nearest hit is kept. With length 20, a fraction of 0.25 is a distance of 5.
    for (auto& h : hits)
      if (h.c == c) {
        if (r.m_hitFraction * length < h.t) h = {c, r.m_hitFraction * length, r.m_hitPointLocal, n.normalized()};
        return 1;
      }
    // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it needs no
    // transform, unlike the normal.
    hits.push_back({c, r.m_hitFraction * length, r.m_hitPointLocal, n.normalized()});
    return 1;  // keep the full length: every hit is wanted
  }
};

}  // namespace
}  // namespace physics_detail

using namespace physics_detail;

namespace {
// An explicit choice in the call overrides the world's setting; only UseGlobal reads it.
bool Triggers(QueryTriggers q, bool global) {
  return q == QueryTriggers::UseGlobal ? global : q == QueryTriggers::Collide;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  if (!CheckRay(ray, maxDistance)) return std::nullopt;
  impl->Flush();
  std::vector<RayHitRaw> out;
  RunRay(*impl, ray, maxDistance, {mask, Triggers(triggers, queriesHitTriggers)}, true, out);
  if (out.empty()) return std::nullopt;
  return ToHit(out.back());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  if (!CheckRay(ray, maxDistance)) return hits;
  impl->Flush();
  std::vector<RayHitRaw> out;
  RunRay(*impl, ray, maxDistance, {mask, Triggers(triggers, queriesHitTriggers)}, false, out);
  // Candidates arrive in tree order, so the hits must be sorted to run from near to far.
  std::sort(out.begin(), out.end(), [](const RayHitRaw& a, const RayHitRaw& b) { return a.t < b.t; });
  hits.reserve(out.size());
  for (const auto& r : out) hits.push_back(ToHit(r));
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) {
    Log::Warning("Physics: sphere overlap with a non-finite centre or a bad radius finds nothing.");
    return out;
  }
  impl->Flush();
  AabbCallback cb;
  cb.center = ToBt(center);
  cb.radius = radius;
  cb.filter = {mask, Triggers(triggers, queriesHitTriggers)};
  cb.world = impl->world.get();
  cb.out = &out;
  const btVector3 r(radius, radius, radius);
  impl->broadphase->aabbTest(cb.center - r, cb.center + r, cb);
  return out;
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                                 float maxDistance, LayerMask mask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  // Normalized before the check, so that the length test catches a zero direction and the
  // distances come out in world units.
  const Vec3 dir = direction.Normalized();
  if (!center.IsFinite() || !halfExtents.IsFinite() || dir.SqrLength() < 0.5f || std::isnan(maxDistance) ||
      maxDistance < 0 || !std::isfinite(orientation.w)) {
    Log::Warning("Physics: box sweep with a non-finite centre, size or rotation, or a zero direction, finds nothing.");
    return hits;
  }
  impl->Flush();
  maxDistance = std::min<float>(maxDistance, kLongest);
  // Negative extents are mirrored, and flat ones get a half extent of at least 0.0005 so that the
  // swept box has some thickness.
  const Vec3 h = Vec3::Max({std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)},
                           {0.0005f, 0.0005f, 0.0005f});
  btBoxShape box(ToBt(h));
  // The margin lies inside the box, so thin boxes need a smaller one: a smallest half extent of
  // 0.1 gives 0.025, while 1 gives the cap of 0.04.
  box.setMargin(std::min(btScalar(0.04), MinComponent(ToBt(h)) * btScalar(0.25)));
  const btQuaternion q = ToBt(orientation.Normalized());
  const btTransform from(q, ToBt(center)), to(q, ToBt(center + dir * maxDistance));
  SweepCallback cb;
  cb.filter = {mask, Triggers(triggers, queriesHitTriggers)};
  cb.length = maxDistance;
  impl->world->convexSweepTest(&box, from, to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRaw& a, const RayHitRaw& b) { return a.t < b.t; });
  for (const auto& r : cb.hits) hits.push_back(ToHit(r));
  return hits;
}

}  // namespace rubble
