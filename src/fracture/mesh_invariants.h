#pragma once
// Invariant checkers for tests, benchmarks, tools and debug builds: closed surfaces, planar and
// correctly wound caps, conserved volume.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture {

struct ClosedReport {
  std::size_t edges = 0;            ///< distinct edges after welding positions
  std::size_t openEdges = 0;        ///< used by one triangle only
  std::size_t overusedEdges = 0;    ///< used by more than two triangles
  std::size_t misorientedEdges = 0; ///< used twice in the same direction
  std::size_t unbalancedEdges = 0;  ///< used more than twice, not as often in each direction
  std::size_t collapsedTriangles = 0; ///< triangles with two corners at one welded position (ignored)
  /// Every edge shared by exactly two triangles running along it in opposite directions.
  bool Closed() const { return openEdges == 0 && overusedEdges == 0 && misorientedEdges == 0; }
  /// Closed, or an edge used by more than two triangles as often in each direction (a face lying
  /// in a cut plane together with the cap over it): no hole, no flipped triangle.
  bool Watertight() const { return openEdges == 0 && misorientedEdges == 0 && unbalancedEdges == 0; }
};

/// How CheckClosed decides that two vertices are the same point.
enum class PositionWeld {
  Tolerance,  ///< within the library tolerance (first one wins), as the fracture code welds
  Exact,      ///< bit-identical coordinates, as a tool reading the fragments back would weld
};

/// Welds positions, drops triangles that collapse to an edge or a point, and checks that every
/// edge is shared by exactly two triangles that run along it in opposite directions. An empty
/// mesh counts as closed.
ClosedReport CheckClosed(const MeshData& mesh, PositionWeld weld = PositionWeld::Tolerance);

/// Welded vertex id per vertex (first vertex within the tolerance wins).
std::vector<std::int32_t> WeldPositions(const std::vector<Vec3>& positions);
/// Welded vertex id per vertex, joining only vertices with identical coordinates (+0 and -0 alike).
std::vector<std::int32_t> WeldExactPositions(const std::vector<Vec3>& positions);

/// Sum of the area vectors 0.5 * (b - a) x (c - a) of one sub-mesh (outward for the winding used
/// throughout: (b - a) x (c - a) points out of the surface).
Vec3 AreaVector(const MeshData& mesh, std::size_t submesh);
/// Sum of the triangle areas of one sub-mesh.
float Area(const MeshData& mesh, std::size_t submesh);

/// Largest distance of a vertex used by the sub-mesh from the plane (normal need not be unit).
float MaxDistanceFromPlane(const MeshData& mesh, std::size_t submesh, Vec3 planeNormal, Vec3 planePoint);

/// Every triangle of the sub-mesh with a non-negligible area faces along direction (area vector
/// dot unit direction >= -tolerance * area).
bool WoundAlong(const MeshData& mesh, std::size_t submesh, Vec3 direction, float tolerance = 1e-3f);

/// |sum of part volumes - source volume| / source volume, in double precision.
double VolumeError(const MeshData& source, const std::vector<MeshData>& parts);

}  // namespace rubble::fracture
