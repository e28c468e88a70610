#pragma once
// One finished cap of a cut: its points, texture coordinates and triangles, and where each welded
// cut point went.
#include <cstdint>
#include <vector>

#include "fracture/edge_constraint.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

struct CapMesh {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<std::int32_t> triangles;
  std::vector<EdgeConstraint> outline;  ///< in cap point indices
  std::vector<std::int32_t> pointOf;   ///< welded cut point -> cap point (-1 when not in the cap)
};

/// Triangulates one cap: the constrained Delaunay triangulation when it closes the outline, the
/// robust cap otherwise. points are the welded cut points; outline edges index them; only the
/// points on the outline become cap points.
CapMesh TriangulateCap(const std::vector<Vec3>& points, const std::vector<EdgeConstraint>& outline, Vec3 normal,
                       Vec2 textureScale, Vec2 textureOffset);

}  // namespace rubble::fracture
