#pragma once
// Reader of PLY meshes: ASCII and binary (little and big endian).
#include <string_view>

#include "fracture/mesh_file.h"

namespace rubble::fracture {

/// Parses a PLY file: element "vertex" with x, y, z and optionally nx, ny, nz and a texture
/// coordinate (u, v / s, t / texture_u, texture_v), element "face" with a list "vertex_indices"
/// (or "vertex_index"); polygons are fanned into triangles; other elements and properties are
/// read past. One object, one sub-mesh.
MeshReadResult ReadPly(std::string_view bytes);

}  // namespace rubble::fracture
