#pragma once
// Closed, outward-wound test meshes with normals and uvs ((b - a) x (c - a) points outward).
#include <vector>

#include "platform/math/mesh_data.h"

namespace rubble::fracture::testing {

/// Axis-aligned box, 4 vertices per face (24 vertices, 12 triangles), one sub-mesh.
MeshData Box(Vec3 min, Vec3 max);
/// Prism over a polygon in the xz plane (star-shaped around its first point's centroid), from
/// y0 to y1. Caps are fans around an added centre vertex.
MeshData Prism(const std::vector<Vec2>& outlineXZ, float y0, float y1);
/// L of three unit squares: (0,0)-(2,1) plus (0,1)-(1,2) in xz.
std::vector<Vec2> LOutline();
/// Five-pointed star around the origin.
std::vector<Vec2> StarOutline(float outer = 1.0f, float inner = 0.4f);
/// UV sphere with poles as fans; seam vertices are duplicated.
MeshData UvSphere(float radius, int segments, int rings);
MeshData Torus(float majorRadius, float minorRadius, int segments, int sides);
/// A 3 x 3 block of separate boxes of different heights.
MeshData CityBlock();
/// All triangles reversed (inside-out).
MeshData Reversed(MeshData mesh);
/// Appends b to a (indices offset), sub-mesh by sub-mesh.
MeshData Merge(const MeshData& a, const MeshData& b);

}  // namespace rubble::fracture::testing
