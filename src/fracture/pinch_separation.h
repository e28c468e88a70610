#pragma once
// A closed surface that meets itself along an edge or at a point while it is connected elsewhere
// (a cut plane nearly along a reflex edge leaves two wedges of one piece touching there): the
// sheets that meet are drawn apart so that no position is shared between them.
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture::MeshUtils {

/// Where two or more fans of triangles share a vertex position (an edge used by more than two
/// triangles, or a point where two sheets touch), gives every fan but the first its own copies of
/// the vertices there and moves each fan's copies a little more than the weld distance into the
/// solid the fan bounds. A sheet meeting the rest there that encloses no volume (a flat flap on an
/// edge) is dropped instead. Returns true when the mesh changed; a mesh that would not come out
/// closed with positions joined exactly and by the library's weld is left unchanged.
bool SeparatePinches(MeshData& mesh);

/// Whether an edge with an end at one of the positions (exactly) is used by more than two
/// triangles, positions joined where identical. Looks only at the triangles touching them.
bool OverusedEdgeAt(const MeshData& mesh, const std::vector<Vec3>& positions);

}  // namespace rubble::fracture::MeshUtils
