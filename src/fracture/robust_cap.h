#pragma once
// The cap of a cut face when the Delaunay triangulation of its outline cannot be trusted: built
// in double precision from the raw cut points, with a weld relative to the cap's size, outline
// edges split at points lying on them, loops sorted into outlines and holes by their winding and
// by parity, and triangles by ear clipping (a fan where the clipping runs out of its budget).
// Its boundary is the outline, edge for edge, so the piece stays closed whatever the input.
#include <cstdint>
#include <span>
#include <vector>

#include "fracture/edge_constraint.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

struct RobustCap {
  /// Per raw cut point, its point in `positions`.
  std::vector<std::int32_t> rawToPoint;
  /// Positions of the welded points (the first raw point of each cluster).
  std::vector<Vec3> positions;
  /// In-plane coordinates of the welded points, measured from the lower-left corner of the cap's
  /// bounding rectangle, in mesh units (for texture coordinates).
  std::vector<Vec2> planeCoords;
  /// Point-index triples, wound counter-clockwise about the normal.
  std::vector<std::int32_t> triangles;
};

/// Triangulates the outline (edges as pairs of indices into raw, each running with the region to
/// keep on its left when seen along normal). Open chains are closed by their end points.
RobustCap BuildRobustCap(std::span<const Vec3> raw, std::span<const EdgeConstraint> outline, Vec3 normal);

/// Does the triangulation close the outline exactly: the triangles' boundary edges (edges not
/// cancelled by the same edge run the other way) are the outline edges with their directions, no
/// triangle repeats a corner, and the triangles do not fold over each other (their summed areas
/// match the outline's signed area). Positions and indices refer to the same welded points.
bool CapClosesOutline(std::span<const Vec3> positions, std::span<const EdgeConstraint> outline,
                      std::span<const std::int32_t> triangles, Vec3 normal);

}  // namespace rubble::fracture
