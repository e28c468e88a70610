#pragma once
// The order in which the triangulator inserts the points of one bin. The bins keep consecutive
// insertions close together; inside a bin the points arrive in outline order, and inserting a
// dense outline point after point lays long thin triangles along it that each next point has to
// swap away again (hundreds of swaps per point). A shuffled order spreads each bin's points
// over it first and fills in later, and sorting the later, larger rounds of the shuffle along a
// space-filling curve (Z order) keeps each walk short.
#include <cstdint>
#include <span>

#include "fracture/triangulation_point.h"

namespace rubble::fracture {

/// Reorders the points inside each run of equal `bin` of a bin-sorted array, deterministically
/// (the same input always gives the same order). Coordinates are expected in [0, 1].
void OrderWithinBins(std::span<TriangulationPoint> sorted);

}  // namespace rubble::fracture
