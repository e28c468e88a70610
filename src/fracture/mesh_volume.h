#pragma once
#include "platform/math/mesh_data.h"

namespace rubble::fracture {

/// Signed volume of the tetrahedron (origin, p1, p2, p3), single precision.
float SignedVolumeOfTriangle(Vec3 p1, Vec3 p2, Vec3 p3);

/// |sum of SignedVolumeOfTriangle| over all triangles of all sub-meshes: the volume enclosed by a
/// closed, consistently wound mesh (cubic mesh units).
float Volume(const MeshData& mesh);

/// The signed sum in double precision (positive for outward winding), for checks over large meshes.
double SignedVolumePrecise(const MeshData& mesh);

}  // namespace rubble::fracture
