#pragma once
// Independent checks of a cap triangulation: the triangles against the outline they fill (every
// outline edge present, no other boundary, the outline's area, the expected count) and the
// constrained Delaunay condition on every other edge, with exact signs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fracture/edge_constraint.h"
#include "platform/math/vec2.h"

namespace rubble::fracture::testing {

struct CdtExpectations {
  /// Outline edges, each running clockwise around the region (the triangles' own direction);
  /// empty for a plain Delaunay triangulation, whose boundary is then not checked.
  std::span<const EdgeConstraint> outline;
  /// Number of triangles, or 0 for any number.
  std::size_t triangles = 0;
};

/// Empty when the triangles (point-index triples into coords, clockwise) form a valid
/// constrained Delaunay triangulation of the outline; else a description of the first fault.
std::string CheckConstrainedDelaunay(std::span<const Vec2> coords, std::span<const std::int32_t> triangles,
                                     const CdtExpectations& expected);

}  // namespace rubble::fracture::testing
