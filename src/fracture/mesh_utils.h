#pragma once
// Split of a mesh into its connected parts (parts that share no vertex position).
#include <cstdint>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

/// Coincident-vertex links as flat lists: the vertices at the same position as vertex v are
/// targets[offsets[v] .. offsets[v + 1]), in ascending order.
struct CoincidentLinks {
  std::vector<std::int32_t> offsets;
  std::vector<std::int32_t> targets;
};

namespace MeshUtils {

/// One mesh per connected part, in the order of each part's first vertex. Every part has as
/// many sub-meshes as the source; missing normals or uvs come out as zero.
std::vector<MeshData> FindDisconnectedMeshes(const MeshData& mesh);
/// The same with the pairwise (quadratic) coincidence search: the reference for the fast one.
std::vector<MeshData> FindDisconnectedMeshesLinear(const MeshData& mesh);

/// A closed mesh whose surface meets itself along an edge (or a point) where it should not, as
/// two solids touching along an edge: its triangles grouped into the sheets joined by edges two
/// triangles share (positions joined where identical), one mesh each, when every sheet is then
/// closed; otherwise the mesh unchanged. The vertices of each part keep their order.
std::vector<MeshData> SplitAtSharedEdges(const MeshData& mesh);

/// Links by a spatial hash; identical to BuildCoincidentLinksLinear.
CoincidentLinks BuildCoincidentLinks(const std::vector<Vec3>& positions);
/// Links by comparing every pair i < j.
CoincidentLinks BuildCoincidentLinksLinear(const std::vector<Vec3>& positions);

}  // namespace MeshUtils
}  // namespace rubble::fracture
