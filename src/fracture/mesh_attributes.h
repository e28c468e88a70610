#pragma once
// What every mesh reader does after parsing: fill in the normals and texture coordinates a file
// did not give, so that every mesh the readers return can be cut and drawn alike.
#include "platform/math/mesh_data.h"

namespace rubble::fracture {

/// Smooth normals when the mesh lacks one per vertex; uvs projected onto the two axes of largest
/// extent (over that extent, so in [0, 1]) when it lacks one per vertex. Says what it made.
void CompleteNormalsAndUvs(MeshData& mesh, bool& generatedNormals, bool& generatedUvs);

/// Projected uvs as above, whatever the mesh has.
void ProjectUvs(MeshData& mesh);

}  // namespace rubble::fracture
