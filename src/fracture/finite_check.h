#pragma once
// Whether every number of a mesh is finite: a NaN or an infinity in a written mesh makes the
// file unreadable to the game, so writers and the tool refuse such a mesh instead.
#include <string>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

/// The first non-finite value of the mesh, described ("normal 12 is (nan, nan, nan)"), or "".
std::string FindNonFinite(const MeshData& mesh);

}  // namespace rubble::fracture
