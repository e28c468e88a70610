#pragma once
// The boundary of a set of directed edges: edges run both ways cancel.
#include <cstdint>
#include <utility>
#include <vector>

#include "fracture/edge_constraint.h"

namespace rubble::fracture {

using Edge = std::pair<std::int32_t, std::int32_t>;

/// Edges with the ones that run both ways cancelled (in the order first seen): the boundary of a
/// set of plane edges. Zero-length edges are dropped.
std::vector<EdgeConstraint> NetEdges(const std::vector<Edge>& edges);

}  // namespace rubble::fracture
