#pragma once
// Closed meshes that nobody here wrote (sample models of a geometry library's demo data, read
// from the system when its package is installed) and generated ones of the kinds that broke caps
// before: millimetre-scale parts far from the origin, tiny parts, thin plates, flat many-cornered
// discs, high-genus solids.
#include <cstdint>
#include <string>
#include <vector>

#include "fracture/mesh_slicer.h"
#include "platform/math/mesh_data.h"

namespace rubble::fracture::testing {

struct NamedMesh {
  std::string name;
  MeshData mesh;
};

/// Reads an OFF file (polygons become fans) with smooth normals and zero uvs; empty on error.
MeshData ReadOff(const std::string& path);

/// The sample models found in folder (empty when the folder or the files are missing).
std::vector<NamedMesh> SampleMeshes(const std::string& folder);

/// Generated meshes of the troublesome kinds.
std::vector<NamedMesh> HardGeneratedMeshes();

/// Mesh scaled about the origin and then moved.
MeshData Transformed(MeshData mesh, float scale, Vec3 offset);

/// What a fracture of one mesh left behind.
struct CapSweep {
  int fragments = 0;
  int openFragments = 0;       ///< with an edge used once, or twice the same way
  /// Cap triangles with two corners within the tolerance. (Side walls may keep such slivers where a
  /// cut passes within the tolerance of a corner: the slicer makes them, and they close nothing.)
  int collapsedCapTriangles = 0;
  /// Largest |piece volume - exact volume| of any cut, over the whole's volume. The exact volume
  /// takes the piece's walls and closes the new cut by a fan over its outline, which is exact for
  /// any planar outline whatever the cap's triangles.
  double worstCutVolumeError = 0;
  /// |sum of fragment volumes - whole| / whole.
  double totalVolumeError = 0;
  /// Fragments with an edge used more than twice, or once, or twice the same way, with positions
  /// welded only where they are identical (as a tool reading the fragments would weld them).
  int nonManifoldFragments = 0;
  /// Triangles of all fragments, of their walls (the source's surface) and of their cut faces.
  std::int64_t triangles = 0;
  std::int64_t wallTriangles = 0;
  std::int64_t capTriangles = 0;
  /// The fewest the same cuts need: the walls within each cut's budget (CutTriangleBudget) and
  /// every cut face of every fragment by CapFaceBudget.
  std::int64_t minimumTriangles = 0;
  std::int64_t minimumCapTriangles = 0;
  /// Per cut, wall triangles beyond the budget, and cap triangles beyond n - 2 + 2h of the cap
  /// as made (before later cuts split it).
  std::int64_t wallExcess = 0;
  std::int64_t capExcess = 0;
  double TriangleRatio() const {
    return minimumTriangles > 0 ? static_cast<double>(triangles) / static_cast<double>(minimumTriangles) : 1.0;
  }
};

/// The fewest triangles one cut can leave, from the piece it cut and the outlines of the caps it
/// made: a triangle the plane crosses becomes at most three (two when the plane passes through one
/// of its corners, one when the plane only touches it), every other triangle stays one, and a cap
/// whose outline has n corners and h holes needs n - 2 + 2h (n - 2k + 2h for k separate outlines).
struct CutTriangleBudget {
  std::int64_t walls = 0;  ///< minimum for the side walls of both pieces
  std::int64_t caps = 0;   ///< minimum for both new caps
  std::int64_t actualWalls = 0;
  std::int64_t actualCaps = 0;
};
CutTriangleBudget CountCutTriangles(const FragmentData& source, Vec3 normal, Vec3 origin, const SlicedPieces& cut);

/// The fewest triangles for the cut faces of a finished fragment: each face (cut-face triangles
/// joined across edges, facing the same way) whose outline has n corners that matter and h holes
/// needs n - 2 + 2h. A corner matters where the outline turns, where a wall triangle meets it or
/// where three faces meet; points along the straight line where two cut faces meet do not (they
/// come from splitting a cap's triangles rather than the cap).
std::int64_t CapFaceBudget(const MeshData& fragment);

/// Fractures mesh into pieces the way the fracture loop does (oldest piece first, random normals
/// from seed) and checks every cut and every fragment.
CapSweep SweepFracture(const MeshData& mesh, int pieces, std::uint32_t seed);

/// File names of the sample models (in the demo data's meshes folder).
const std::vector<std::string>& SampleMeshNames();

}  // namespace rubble::fracture::testing
