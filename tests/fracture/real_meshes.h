#pragma once
// Closed meshes that nobody here wrote (sample models of a geometry library's demo data, read
// from the system when its package is installed) and generated ones of the kinds that broke caps
// before: millimetre-scale parts far from the origin, tiny parts, thin plates, flat many-cornered
// discs, high-genus solids.
#include <cstdint>
#include <string>
#include <vector>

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
};

/// Fractures mesh into pieces the way the fracture loop does (oldest piece first, random normals
/// from seed) and checks every cut and every fragment.
CapSweep SweepFracture(const MeshData& mesh, int pieces, std::uint32_t seed);

/// File names of the sample models (in the demo data's meshes folder).
const std::vector<std::string>& SampleMeshNames();

}  // namespace rubble::fracture::testing
