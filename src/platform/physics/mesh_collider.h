#pragma once
#include <memory>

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
  /// The mesh is shared between copies, not duplicated; change it by setting a new one.
  void SetMesh(std::shared_ptr<const MeshData> m) { mesh = std::move(m); Changed(); }
  bool Convex() const { return convex; }
  void SetConvex(bool on) { convex = on; Changed(); }

 private:
  std::shared_ptr<const MeshData> mesh;
  bool convex = false;
};

}  // namespace rubble
