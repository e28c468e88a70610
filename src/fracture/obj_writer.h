#pragma once
// Writer of meshes as Wavefront OBJ text, one object per mesh.
#include <ostream>
#include <string>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

struct ObjWriteOptions {
  std::string surfaceMaterial = "surface";  ///< material name of sub-mesh 0
  std::string insideMaterial = "inside";    ///< material name of sub-mesh 1 (cut faces)
};

/// Appends every mesh as an object ("o") named after the mesh, with positions, uvs and normals
/// (shortest text that reads back to the same float) and faces in their winding. Appends nothing
/// and returns false when a mesh holds a number that is not finite (see FindNonFinite).
bool AppendObj(std::string& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options = {});

/// The same into a stream; false when it fails or a mesh holds a number that is not finite.
bool WriteObj(std::ostream& out, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options = {});

/// The same into a file, written in one piece; false when it cannot be written (nothing is
/// written for a mesh holding a number that is not finite).
bool WriteObjFile(const std::string& path, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options = {});

/// The same with the text built in scratch (cleared first; its memory is kept for the next file,
/// which saves fresh pages when many files are written one after another).
bool WriteObjFile(const std::string& path, const std::vector<const MeshData*>& meshes, const ObjWriteOptions& options,
                  std::string& scratch);

}  // namespace rubble::fracture
