#pragma once
// Writer of meshes as Wavefront OBJ text, one group per mesh.
#include <ostream>
#include <string>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

struct ObjWriteOptions {
  std::string surfaceMaterial = "surface";  ///< material name of sub-mesh 0
  std::string insideMaterial = "inside";    ///< material name of sub-mesh 1 (cut faces)
};

/// Writes every mesh as a group named after the mesh, with positions, uvs and normals; faces keep
/// their winding. Returns false when the stream fails, or, writing nothing, when a mesh holds a
/// number that is not finite (see FindNonFinite).
bool WriteObj(std::ostream& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options = {});

}  // namespace rubble::fracture
