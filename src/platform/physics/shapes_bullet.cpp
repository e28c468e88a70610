// Library shapes for the colliders, with the checks for bad sizes and meshes.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/world_bullet.h"

namespace rubble::physics_detail {
namespace {

// Turns collider settings and the object's scale into library shapes, and fills the ShapeInfo that
// the queries read. BuildShape clears the old shape, checks the scale and hands over to the
// builder for the collider's kind. Scale is baked into the sizes and vertices, so a new scale
// needs a new build. Bad sizes are logged or replaced by defaults, and unusable meshes become
// inert, so a build always ends with a shape. Convex meshes are thickened if flat and reduced to
// their hull corners; other meshes keep their triangles.
constexpr float kMinSize = 0.001f;  // smallest edge or diameter a shape gets

std::string Describe(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

/// A finite, usable scale; a bad one logs and falls back to 1.
Vec3 CheckScale(const Collider& c, Vec3 s) {
  if (s.IsFinite()) return s;
  Log::Error(NameOf(c) + ": the object's scale " + Describe(s) + " is not finite; using (1, 1, 1).");
  return {1, 1, 1};
}

// Gives the collider a tiny sphere and sets inert, so that code which needs a shape still finds
// one while queries skip it. Resetting info first drops sizes from an unfinished build.
void MakeInert(ColliderState& c, const std::string& why) {
  Log::Warning(NameOf(c.collider[0]) + ": " + why + "; the collider touches nothing.");
  c.info = ShapeInfo{};
  c.info.type = c.collider->Shape();
  c.info.inert = true;
  c.shape = std::make_unique<btSphereShape>(kMinSize);
}

void BuildBox(ColliderState& c, const BoxCollider& box, Vec3 scale) {
  Vec3 size = box.Size();
  if (!size.IsFinite()) {
    Log::Warning(NameOf(box) + ": box size " + Describe(size) + " is not finite; using (1, 1, 1).");
    size = {1, 1, 1};
  }
  Vec3 full = Vec3::Scale(size, scale);
  // A mirrored (negative) scale gives the same box. Size (2, 0, 1) with scale (1, 1, -3) becomes
  // (2, 0, 3), and the zero axis is then raised to 0.001.
  full = {std::fabs(full.x), std::fabs(full.y), std::fabs(full.z)};
  if (full.x < kMinSize || full.y < kMinSize || full.z < kMinSize) {
    Log::Warning(NameOf(box) + ": box size " + Describe(full) + " has a zero axis; each axis is at least " +
                 std::to_string(kMinSize) + ".");
    full = Vec3::Max(full, {kMinSize, kMinSize, kMinSize});
  }
  const btVector3 half = ToBt(full * 0.5f);
  auto shape = std::make_unique<btBoxShape>(half);
  // The margin sits inside a box; keep it well below the smallest half extent.
  shape->setMargin(std::min(btScalar(0.04), MinComponent(half) * btScalar(0.25)));
  // The queries test boxes with these half extents, so they must be the same ones the library
  // shape was built from.
  c.info.halfExtents = half;
  c.shape = std::move(shape);
}

void BuildSphere(ColliderState& c, const SphereCollider& sphere, Vec3 scale) {
  float r = sphere.Radius();
  if (!std::isfinite(r)) r = 0.5f;
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 with scale (1, -3, 2) gives 1.5.
  r = std::fabs(r) * MaxAbs(scale);
  if (r < kMinSize * 0.5f) {
    Log::Warning(NameOf(sphere) + ": sphere radius " + std::to_string(r) + " is zero; using " +
                 std::to_string(kMinSize * 0.5f) + ".");
    r = kMinSize * 0.5f;
  }
  c.info.radius = r;
  c.shape = std::make_unique<btSphereShape>(r);
}

void BuildCapsule(ColliderState& c, const CapsuleCollider& cap, Vec3 scale) {
  const int axis = static_cast<int>(cap.Direction());
  // The other two axes, wrapping around: for axis 1 they are 2 and 0.
  const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
  float r = std::isfinite(cap.Radius()) ? std::fabs(cap.Radius()) : 0.5f;
  float h = std::isfinite(cap.Height()) ? std::fabs(cap.Height()) : 2.0f;
  // The radius follows the larger of the two cross axes and the height follows the capsule's own
  // axis, so the ends stay round under an uneven scale.
  r *= std::max(std::fabs(scale[o1]), std::fabs(scale[o2]));
  h *= std::fabs(scale[axis]);
  if (r < kMinSize * 0.5f) {
    Log::Warning(NameOf(cap) + ": capsule radius " + std::to_string(r) + " is zero; using " +
                 std::to_string(kMinSize * 0.5f) + ".");
    r = kMinSize * 0.5f;
  }
  // Height includes both round ends. Height 2 and radius 0.5 along y with scale (1, 2, 3) give h =
  // 4 and r = 1.5, so the straight part is 1. When the height is under two radii it is 0 and the
  // capsule is a sphere.
  const float straight = std::max(0.0f, h - 2 * r);
  c.info.radius = r;
  c.info.halfHeight = straight * 0.5f;
  c.info.axis = axis;
  // The library's capsules take the full length of the straight part, while info.halfHeight holds
  // half of it.
  if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, straight);
  else if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
  else c.shape = std::make_unique<btCapsuleShape>(r, straight);
}

/// Points that span no volume get thickened along the missing directions so that the hull has
/// a volume (and an inertia) the solver can use.
std::vector<btVector3> Thicken(const Collider& c, std::vector<btVector3> pts) {
  // Needs at least one point. It looks for a second point away from the first, a third off their
  // line and a fourth off their plane; the first search that fails decides how the points are
  // thickened.
  btVector3 mn = pts[0], mx = pts[0];
  for (const auto& p : pts) {
    mn.setMin(p);
    mx.setMax(p);
  }
  const btScalar extent = (mx - mn).length();
  // Anything nearer than this counts as coinciding. It grows with the size of the mesh, so large
  // meshes allow for larger rounding errors.
  const btScalar eps = std::max(btScalar(1e-4), extent * btScalar(1e-4));
  const btVector3 p0 = pts[0];
  // Farthest point from p0, then farthest from the line p0-p1.
  btVector3 p1 = p0;
  for (const auto& p : pts)
    if ((p - p0).length2() > (p1 - p0).length2()) p1 = p;
  if ((p1 - p0).length() < eps) {
    Log::Warning(NameOf(c) + ": convex mesh points all coincide; using a small box around them.");
    const btScalar t = kMinSize;
    std::vector<btVector3> box;
    // The three low bits of i choose the sign on each axis, which yields the eight corners of a
    // cube with edges of 0.002.
    for (int i = 0; i < 8; ++i) box.push_back(p0 + btVector3(i & 1 ? t : -t, i & 2 ? t : -t, i & 4 ? t : -t));
    return box;
  }
  const btVector3 axis = (p1 - p0).normalized();
  btVector3 p2 = p0;
  btScalar best = 0;
  for (const auto& p : pts) {
    // The axis has unit length, so the length of the cross product is the point's distance from
    // the line.
    const btScalar d = (p - p0).cross(axis).length();
    if (d > best) { best = d; p2 = p; }
  }
  // One percent of the extent, but at least kMinSize. A flat 10 by 10 square has an extent of
  // about 14.14, so it becomes about 0.14 thick, half on each side.
  const btScalar thickness = std::max(btScalar(kMinSize), extent * btScalar(0.01));
  std::vector<btVector3> offsets;
  if (best < eps) {
    Log::Warning(NameOf(c) + ": convex mesh points all lie on one line; thickening it by " +
                 std::to_string(thickness) + ".");
    btVector3 u, v;
    btPlaneSpace1(axis, u, v);
    // A line needs two directions across it to gain volume, so every point becomes four; a plane
    // needs only its normal, so every point becomes two.
    offsets = {u, -u, v, -v};
  } else {
    const btVector3 n = (p1 - p0).cross(p2 - p0).normalized();
    btScalar off = 0;
    for (const auto& p : pts) off = std::max(off, std::fabs((p - p0).dot(n)));
    if (off >= eps) return pts;  // has volume
    Log::Warning(NameOf(c) + ": convex mesh points all lie in one plane; thickening it by " +
                 std::to_string(thickness) + ".");
    offsets = {n, -n};
  }
  std::vector<btVector3> out;
  out.reserve(pts.size() * offsets.size());
  for (const auto& p : pts)
    for (const auto& o : offsets) out.push_back(p + o * (thickness * btScalar(0.5)));
  return out;
}

/// The hull's corners of points, or nothing when they span no hull.
std::vector<btVector3> HullCorners(const std::vector<btVector3>& pts) {
  // The points must not be empty. The stride is the size of btVector3, which is larger than three
  // scalars, and the two zeros ask for no shrinking.
  btConvexHullComputer hull;
  hull.compute(&pts[0].x(), static_cast<int>(sizeof(btVector3)), static_cast<int>(pts.size()), 0, 0);
  // Fewer than four corners cannot enclose a volume. Callers treat the empty result as a sign to
  // use all their points.
  if (hull.vertices.size() < 4) return {};
  return {&hull.vertices[0], &hull.vertices[0] + hull.vertices.size()};
}

// Takes one of two routes after scaling the points: a triangle mesh that keeps its indices, or a
// convex hull. forceConvex selects the hull even if the collider did not ask for it.
void BuildMesh(ColliderState& c, const MeshCollider& mc, Vec3 scale, bool forceConvex) {
  const MeshData* mesh = mc.Mesh().get();
  if (!mesh || mesh->positions.empty()) {
    MakeInert(c, "mesh collider has no mesh");
    return;
  }
  const bool convex = mc.Convex() || forceConvex;
  // Corners worked out ahead: a scaled hull's corners are the hull corners of the scaled points.
  const bool given = convex && mc.HullCorners() && !mc.HullCorners()->empty();
  const std::vector<Vec3>& source = given ? *mc.HullCorners() : mesh->positions;
  std::vector<btVector3> pts;
  pts.reserve(source.size());
  std::size_t bad = 0;
  for (Vec3 p : source) {
    if (!p.IsFinite()) { ++bad; continue; }
    pts.push_back(ToBt(Vec3::Scale(p, scale)));
  }
  if (bad) Log::Warning(NameOf(mc) + ": " + std::to_string(bad) + " mesh vertices are not finite and are left out.");
  if (pts.empty()) {
    MakeInert(c, "mesh collider has no finite vertex");
    return;
  }
  if (!convex) {
    const std::string why = mesh->Validate();
    if (!why.empty()) {
      Log::Error(NameOf(mc) + ": mesh '" + mesh->name + "' is not valid (" + why + ")");
      MakeInert(c, "mesh collider has a broken mesh");
      return;
    }
    // Left-out vertices shift the ones after them, so the triangle indices would point at the
    // wrong positions. A hull uses no indices and can do without the bad points.
    if (bad) {
      MakeInert(c, "triangle mesh has vertices that are not finite");
      return;
    }
    c.meshVertices.clear();
    c.meshIndices.clear();
    // The library's vertex array keeps pointers to this data and does not copy it, so vertices and
    // indices live in the collider state and must not change while the shape is in use.
    for (const auto& p : pts) c.meshVertices.insert(c.meshVertices.end(), {p.x(), p.y(), p.z()});
    for (const auto& sub : mesh->submeshes)
      for (std::uint32_t i : sub) c.meshIndices.push_back(static_cast<int>(i));
    if (c.meshIndices.size() < 3) {
      MakeInert(c, "triangle mesh has no triangles");
      return;
    }
    c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(pts.size()), c.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
    c.info.triangles = true;
    return;
  }
  const std::size_t before = pts.size();
  // Thickening a line or a plane multiplies the number of points, so comparing the size with
  // before shows whether given corners came through unchanged.
  pts = Thicken(mc, std::move(pts));
  // Keep only the hull's corners: meshes repeat vertices per face, and each support query of
  // the hull walks every point. Given corners that needed no thickening are that already.
  std::vector<btVector3> corners = given && pts.size() == before ? std::vector<btVector3>{} : HullCorners(pts);
  auto shape = std::make_unique<btConvexHullShape>();
  // With false, the bounds are not recomputed for every point; recalcLocalAabb does it once
  // afterwards and must run before getAabb.
  for (const auto& p : corners.empty() ? pts : corners) shape->addPoint(p, false);
  shape->recalcLocalAabb();
  btVector3 mn, mx;
  shape->getAabb(btTransform::getIdentity(), mn, mx);
  const btScalar smallest = MinComponent(mx - mn);
  // The margin is 5 percent of the smallest side, kept within 0.001 to 0.02: a side of 0.2 gives
  // 0.01, a side of 1 gives 0.02.
  shape->setMargin(std::clamp(smallest * btScalar(0.05), btScalar(0.001), btScalar(0.02)));
  c.info.halfExtents = (mx - mn) * btScalar(0.5);
  c.shape = std::move(shape);
}

}  // namespace

// Names a component in log messages by its kind and its object, for example BoxCollider on
// 'Crate'.
std::string NameOf(const Component& c) {
  const char* kind = "Collider";
  if (auto* col = dynamic_cast<const Collider*>(&c)) {
    switch (col->Shape()) {
      case ColliderShape::Box: kind = "BoxCollider"; break;
      case ColliderShape::Sphere: kind = "SphereCollider"; break;
      case ColliderShape::Capsule: kind = "CapsuleCollider"; break;
      case ColliderShape::Mesh: kind = "MeshCollider"; break;
    }
  } else if (dynamic_cast<const RigidBody*>(&c)) {
    kind = "RigidBody";
  }
  return std::string(kind) + " on '" + c.Object().Name() + "'";
}

void BuildShape(ColliderState& c, Vec3 lossyScale, bool forceConvex) {
  // The old shape goes before the mesh interface, because a triangle mesh shape refers to that
  // interface.
  c.shape.reset();
  c.meshInterface.reset();
  c.info = ShapeInfo{};
  c.info.type = c.collider->Shape();
  const Vec3 scale = CheckScale(*c.collider, lossyScale);
  // Records the scale as given, not the checked one, so a non-finite scale is remembered as it
  // was.
  c.builtScale = lossyScale;
  switch (c.collider->Shape()) {
    case ColliderShape::Box: BuildBox(c, static_cast<const BoxCollider&>(*c.collider), scale); break;
    case ColliderShape::Sphere: BuildSphere(c, static_cast<const SphereCollider&>(*c.collider), scale); break;
    case ColliderShape::Capsule: BuildCapsule(c, static_cast<const CapsuleCollider&>(*c.collider), scale); break;
    case ColliderShape::Mesh: BuildMesh(c, static_cast<const MeshCollider&>(*c.collider), scale, forceConvex); break;
  }
  // Links the library shape back to its collider. Each builder has set a shape by now, MakeInert
  // included, and c must stay at this address for as long as the shape is used.
  c.shape->setUserPointer(&c);
}

}  // namespace rubble::physics_detail

namespace rubble {

// Works out corners from the unscaled mesh, which BuildMesh can scale later instead of searching
// all vertices again. Non-finite points are dropped, and if no hull can be formed all finite
// points are returned, leaving the thickening to the build.
std::vector<Vec3> MeshCollider::HullCornersOf(const MeshData& mesh) {
  std::vector<btVector3> pts;
  pts.reserve(mesh.positions.size());
  for (Vec3 p : mesh.positions)
    if (p.IsFinite()) pts.push_back(physics_detail::ToBt(p));
  if (pts.empty()) return {};
  const std::vector<btVector3> corners = physics_detail::HullCorners(pts);
  std::vector<Vec3> out;
  out.reserve(corners.empty() ? pts.size() : corners.size());
  for (const auto& p : corners.empty() ? pts : corners) out.push_back(physics_detail::FromBt(p));
  return out;
}

}  // namespace rubble
