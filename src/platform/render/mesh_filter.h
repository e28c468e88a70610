#pragma once
// Holds the mesh that the object's mesh renderer draws: either a shared asset or the object's
// own instance. GetMesh() makes the own instance on first use, so edits through it never reach
// other objects that share the asset.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace rubble {

class MeshFilter : public ComponentOf<MeshFilter> {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
  /// A copy shares the source's mesh; its own instance is made on its first GetMesh().
  MeshFilter(const MeshFilter& o) : ComponentOf<MeshFilter>(o), mesh(o.mesh) {}

  /// The mesh as assigned (may be shared with other objects); may be null.
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh = std::move(m);
    ownsInstance = false;
  }
  /// This object's own mesh instance (copied from the shared mesh on first call); null when
  /// there is no mesh.
  Mesh* GetMesh();
  /// Makes m this object's own mesh.
  void SetMesh(std::shared_ptr<Mesh> m) {
    mesh = std::move(m);
    ownsInstance = true;
  }
  bool HasOwnInstance() const { return ownsInstance; }

 private:
  std::shared_ptr<Mesh> mesh;
  bool ownsInstance = false;
};

}  // namespace rubble
