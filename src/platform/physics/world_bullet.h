#pragma once
// Internal to the physics backend (*_bullet.cpp only): the library objects behind the
// components. Game code never includes this header.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/pair_set_bullet.h"
#include "platform/physics/rigid_body.h"

namespace rubble {
class PhysicsWorld;
class Transform;
}

namespace rubble::physics_detail {

struct BodyState;
struct ColliderState;

/// What a simulation object stands for.
enum class ObjKind { Body, Static, Trigger };

/// One library collision object: a rigid body's compound (or single) shape, a static shape, or
/// a trigger volume (standalone or following a rigid body).
struct ObjState {
  ObjKind kind = ObjKind::Static;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // shape of a body without solid colliders
  BodyState* body = nullptr;              // Body, or the body a trigger follows
  ColliderState* single = nullptr;        // the one collider whose shape bt uses directly
  std::vector<ColliderState*> children;   // compound children in order
  bool inWorld = false;
  bool empty = false;                     // no shape that can touch anything
};

/// Sizes that the query code needs, already scaled to world units.
struct ShapeInfo {
  ColliderShape type = ColliderShape::Box;
  bool triangles = false;  // a triangle mesh (not a convex hull)
  bool inert = false;      // no usable shape: never touches, never found
  btVector3 halfExtents{0.5f, 0.5f, 0.5f};
  float radius = 0.5f;
  float halfHeight = 0;    // capsule: half length of the straight part
  int axis = 1;            // capsule axis
};

struct WorldImpl;

/// The library's world, able to tell the contacts it predicted for fast bodies (their points
/// are not on any surface and need correcting before anyone sees them).
/// It also stops fast bodies of several shapes at what they hit: the library's continuous
/// collision covers single convex shapes only (first_touch_bullet.cpp).
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  /// The manifolds the world added this step for fast bodies, sorted, for IsPredictive.
  /// Call once per step before asking (a handful of fast bodies against thousands of contacts).
  void IndexPredictive() {
    predictive.clear();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) predictive.push_back(m_predictiveManifolds[i]);
    std::sort(predictive.begin(), predictive.end());
  }
  bool IsPredictive(const btPersistentManifold* m) const {
    return std::binary_search(predictive.begin(), predictive.end(), m);
  }

 protected:
  void integrateTransforms(btScalar timeStep) override;

 private:
  std::vector<const btPersistentManifold*> predictive;
};

struct ColliderState {
  WorldImpl* world = nullptr;      // the world it is registered with
  Collider* collider = nullptr;
  Handle<Collider> handle;
  std::uint32_t id = 0;            // registration id: a new one each time it registers
  BodyState* body = nullptr;       // attached rigid body, or nullptr (static)
  bool onBodyObject = false;       // on the body's own object: it moves with the body
  ObjState* obj = nullptr;         // where its shape lives
  std::unique_ptr<ObjState> own;   // its own object (static or trigger)
  int child = -1;                  // index in obj->compound
  btTransform relToPivot;          // shape frame relative to the body's object (attached only)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  ShapeInfo info;
  Vec3 builtScale;
  bool trigger = false;
  bool dirty = false;              // standalone object queued for (re)building
  std::size_t index = 0;           // position in WorldImpl::colliders
};

struct BodyState {
  WorldImpl* world = nullptr;
  RigidBody* rb = nullptr;
  Handle<RigidBody> handle;
  std::uint32_t id = 0;
  std::unique_ptr<ObjState> obj;
  std::vector<ColliderState*> solids;
  std::vector<ColliderState*> triggers;
  btVector3 com{0, 0, 0};          // centre of mass relative to the object, object axes
  Vec3 builtScale;
  btVector3 velocityBefore{0, 0, 0};
  // Library poses when the last step and the one before it began (for first-touch sweeps).
  btTransform poseBefore = btTransform::getIdentity();
  btTransform posePrevious = btTransform::getIdentity();
  bool jumped = true;  // placed (built or moved by its transform) since the last step began
  bool settled = false;  // asleep, with both poses and the velocity above recorded as they stay
  btTransform lastGood = btTransform::getIdentity();
  bool dirty = false;              // queued for rebuilding
  bool kinematicBuilt = false;
  std::size_t index = 0;
};

/// A contact or trigger call of a step, queued before any is made (a callback may change the
/// world).
struct Delivery {
  enum class Event : std::uint8_t { Begin, Stay, End } event;
  bool trigger;
  bool flip;  // self is the pair's b side
  std::uint32_t self, other;
  ColliderState* selfState;   // valid while `self` is registered
  ColliderState* otherState;  // valid while `other` is registered
  std::size_t pair;  // index into the step's pairs (into the last step's for End)
};

struct WorldImpl {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::unordered_map<std::uint32_t, ColliderState*> liveColliders;
  std::vector<BodyState*> dirtyBodies;
  std::vector<ColliderState*> dirtyColliders;
  std::uint32_t nextId = 1;
  bool anyDirty = false;
  float lastDt = 0;                // length of the last step
  std::uint64_t removals = 0;      // colliders that left the world (or re-registered), ever
  std::uint64_t removalsSeen = 0;  // the count when the current delivery began
  std::vector<Handle<Component>> handleScratch;

  PairSet pairs;      // the last step's
  PairSet lastPairs;  // the step's before
  std::vector<Delivery> deliveryScratch;
  std::vector<ContactPoint> pointScratch;

  // registration
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void ColliderChanged(ColliderState& c);
  void BodyChanged(BodyState& b);

  /// Builds what registration and setting changes left pending. Cheap when nothing is.
  void Flush() {
    if (anyDirty) FlushNow();
  }
  void FlushNow();
  /// Moves library objects to transforms that changed since the last step.
  void SyncFromTransforms();
  void Step(float dt);
  void WriteBack();
  void CollectPairs();
  void Deliver();
  bool StillLive(std::uint32_t a, std::uint32_t b) const;
  template <class Call>
  /// Calls `call` on the object's enabled components that take contacts (or triggers).
  void CallComponents(SceneObject& obj, bool trigger, std::uint32_t self, std::uint32_t other, Call&& call);

  // helpers
  BodyState* FindBodyFor(const Collider& c) const;
  void Attach(ColliderState& c, BodyState* body);
  void Detach(ColliderState& c);
  void RebuildBody(BodyState& b);
  void RebuildStandalone(ColliderState& c);
  void RemoveObject(ObjState& o);
  void AddObject(ObjState& o);
  void MarkBodyDirty(BodyState& b);
  void MarkColliderDirty(ColliderState& c);
  ColliderState* Resolve(const btCollisionObject* co, int index) const;
  /// World frame of a collider's shape (object pose and scaled centre; scale is in the shape).
  static btTransform ColliderFrame(const Collider& c);
  static btTransform Pivot(const Transform& t);
};

// First touch of fast bodies (first_touch_bullet.cpp).
/// Where a collider of a fast dynamic body first touched target: sweeps its shape along its
/// path from where the step before the last one began through the last step (dt), relative to
/// the target. False when the motion was too short to matter or the sweep found no touch
/// (keep the manifold's points then). The normal points from target toward cast.
bool FirstTouch(const ColliderState& cast, const ColliderState& target, float dt, btVector3& point, btVector3& normal);
/// A point of a contact the library predicted for a fast body: where its swept sphere meets
/// the surface (the library stores the sphere's centre and the body's start instead).
btVector3 PredictedTouchPoint(const btManifoldPoint& pt, const btCollisionObject& fastBody);

// Shape building (shapes_bullet.cpp). Logs and falls back on bad sizes or meshes.
void BuildShape(ColliderState& c, Vec3 lossyScale, bool forceConvex);

// Conversions
inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btScalar MinComponent(const btVector3& v) { return v[v.minAxis()]; }
inline ObjState* ObjOf(const btCollisionObject* co) { return static_cast<ObjState*>(co->getUserPointer()); }
std::string NameOf(const Component& c);

/// The current world for a body or collider that becomes active; warns once when there is none.
PhysicsWorld* WorldToJoin();

}  // namespace rubble::physics_detail
