#pragma once
// Reader of Wavefront OBJ text (v, vt, vn, f, o, usemtl; polygons are fanned into triangles).
#include <string_view>

#include "fracture/mesh_file.h"

namespace rubble::fracture {

/// Parses OBJ text. Each "o" starts an object; within an object the faces of each material
/// ("usemtl") form one sub-mesh. Corners that repeat the same position, uv and normal indices
/// share a vertex. Groups, smoothing groups, lines, points and material libraries are read past.
MeshReadResult ReadObj(std::string_view text);

/// The same, parsing large text in pieces of about bytesPerChunk on several threads (the default
/// is some megabytes); the result does not depend on the split.
MeshReadResult ReadObj(std::string_view text, std::size_t bytesPerChunk);

}  // namespace rubble::fracture
