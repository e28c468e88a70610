#pragma once
#include <memory>
#include <vector>

#include "platform/math/mesh_data.h"
#include "platform/physics/collider.h"

namespace rubble {

/// Shape from a mesh: its convex hull (built from the vertices) when Convex() is set, else the
/// triangle mesh itself. Triangle meshes serve static colliders and kinematic bodies whose only
/// collider this is; a dynamic body (or a body with several colliders) uses the convex hull.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
 public:
  ColliderShape Shape() const override { return ColliderShape::Mesh; }
  const std::shared_ptr<const MeshData>& Mesh() const { return mesh; }
  /// The mesh is shared between copies, not duplicated; change it by setting a new one (which
  /// drops hull corners given for the old one).
  void SetMesh(std::shared_ptr<const MeshData> m) {
    mesh = std::move(m);
    hullCorners.reset();
    Changed();
  }
  bool Convex() const { return convex; }
  void SetConvex(bool on) { convex = on; Changed(); }

  /// The corners of a mesh's convex hull in mesh space (every finite vertex when they span no
  /// hull). Building a hull is the costly part of a convex collider: a caller that makes many at
  /// once (a fracture) works them out ahead, spread over frames, and hands them over below.
  static std::vector<Vec3> HullCornersOf(const MeshData& mesh);
  /// Corners from HullCornersOf for the current mesh, used instead of building the hull again.
  void SetHullCorners(std::shared_ptr<const std::vector<Vec3>> corners) {
    hullCorners = std::move(corners);
    Changed();
  }
  const std::shared_ptr<const std::vector<Vec3>>& HullCorners() const { return hullCorners; }

 private:
  std::shared_ptr<const MeshData> mesh;
  std::shared_ptr<const std::vector<Vec3>> hullCorners;
  bool convex = false;
};

}  // namespace rubble
