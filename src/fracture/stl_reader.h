#pragma once
// Reader of STL meshes, binary and ASCII.
#include <string_view>

#include "fracture/mesh_file.h"

namespace rubble::fracture {

/// Parses an STL file: text starting with "solid" (no zero byte) is ASCII, with one object per
/// solid; anything else is binary and must be 84 bytes plus 50 per triangle of its count. Corners at the same position with
/// the same facet normal share a vertex; a facet normal of zero length (or pointing against the
/// corners' winding) is replaced by the triangle's own. Texture coordinates are projected.
MeshReadResult ReadStl(std::string_view bytes);

}  // namespace rubble::fracture
