/*
 * Fills in missing normals and texture coordinates, projecting the latter from positions along the
 * thinnest axis of the bounds.
 */
#include "fracture/mesh_attributes.h"

#include <algorithm>

namespace rubble::fracture {

void ProjectUvs(MeshData& mesh) {
  mesh.RecalculateBounds();
  const Vec3 size = mesh.bounds.Size();
  const Vec3 mn = mesh.bounds.Min();
  int drop = 0;
  if (size.y <= size.x && size.y <= size.z) drop = 1;
  else if (size.z <= size.x && size.z <= size.y) drop = 2;
  // Size (4, 1, 2) drops y, so u follows x over 0..1 and v follows z over 0..0.5; the shared scale
  // keeps proportions.
  const int a = drop == 0 ? 1 : 0, b = drop == 2 ? 1 : 2;
  const float scale = std::max(size[a], size[b]);
  mesh.uvs.resize(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    mesh.uvs[i] = scale > 0 ? Vec2((p[a] - mn[a]) / scale, (p[b] - mn[b]) / scale) : Vec2{};
  }
}

// The flags are only ever set to true, so the caller must initialise them.
void CompleteNormalsAndUvs(MeshData& mesh, bool& generatedNormals, bool& generatedUvs) {
  if (mesh.normals.size() != mesh.positions.size()) {
    mesh.RecalculateNormals();
    generatedNormals = true;
  }
  if (mesh.uvs.size() != mesh.positions.size()) {
    ProjectUvs(mesh);
    generatedUvs = true;
  }
  mesh.RecalculateBounds();
}

}  // namespace rubble::fracture
