#pragma once
// The order in which the triangulator inserts the points of one bin. The bins keep consecutive
// insertions close together; inside a bin the points arrive in outline order, and inserting a
// dense outline point after point lays long thin triangles along it that each next point has to
// swap away again (hundreds of swaps per point). Inserting in rounds instead, a random eighth of
// the points, then another eighth, a quarter and the last half (each point's round drawn at
// random, halving from round to round), keeps every new point among neighbours already in place,
// while inside a round the outline order still keeps each walk short.
#include <span>

#include "fracture/triangulation_point.h"

namespace rubble::fracture {

/// Reorders the points inside each run of equal `bin` of a bin-sorted array into rounds,
/// deterministically: a point's round follows from its input index alone.
void OrderWithinBins(std::span<TriangulationPoint> sorted);

}  // namespace rubble::fracture
