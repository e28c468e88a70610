#pragma once
// Writer of meshes as a glTF 2.0 asset, one node per mesh.
#include <string>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

struct GltfWriteOptions {
  std::string surfaceMaterial = "surface";  ///< material of sub-mesh 0
  std::string insideMaterial = "inside";    ///< material of sub-mesh 1 (cut faces)
  /// Mass per mesh (kilograms), stored in each node's extras as "mass"; none when empty.
  std::vector<double> masses;
  std::string sceneName;
};

/// Writes the meshes as one scene with a node per mesh (named after it, untransformed: vertices
/// stay where they are), each mesh with positions, normals and texture coordinates shared by a
/// primitive per non-empty sub-mesh. A path ending in ".glb" gets a binary asset; any other a text
/// one with its buffer in "<name>.bin" beside it. Empty on success, else the reason.
std::string WriteGltfFile(const std::string& path, const std::vector<const MeshData*>& meshes,
                          const GltfWriteOptions& options = {});

}  // namespace rubble::fracture
