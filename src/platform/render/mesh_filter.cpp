/*
 * Clones a shared mesh once, then keeps returning that private instance.
 */
#include "platform/render/mesh_filter.h"

namespace rubble {

Mesh* MeshFilter::GetMesh() {
  if (!mesh) return nullptr;
  if (!ownsInstance) {
    mesh = mesh->Clone();
    ownsInstance = true;
  }
  return mesh.get();
}

}  // namespace rubble
