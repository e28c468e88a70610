#pragma once
// A cut that crosses an old cap: the cut points where the plane crossed the cap's inner edges are
// needed only by the cap's split triangles and, along the line where the new cap meets the old
// one, by the new cap. Triangulating the strip of the old cap along the plane anew without them
// lets the new cap leave them out too, so the pieces keep the fewest triangles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fracture/edge_constraint.h"
#include "fracture/fragment_data.h"

namespace rubble::fracture {

/// Per piece vertex from firstWall on: the cut point inside a crossed cap whose side-wall vertex
/// it is, or -1.
struct InsidePoints {
  std::size_t firstWall = 0;
  std::vector<std::int32_t> at;
  std::int32_t operator()(std::int32_t v) const {
    const std::size_t k = static_cast<std::size_t>(v);
    return k >= firstWall && k - firstWall < at.size() ? at[k - firstWall] : -1;
  }
};

/// A crossed old cap's strip in one piece, triangulated anew without the cut points inside it.
struct CapStrip {
  std::int32_t cutFace;
  std::vector<std::size_t> oldTriangles;  ///< first indices in the CutFace list
  std::vector<std::int32_t> triangles;    ///< piece vertex indices
  std::vector<std::int32_t> skipped;      ///< cut points left out
};

/// Appends a strip for every crossed cap (crossedCaps: sorted, distinct cap numbers below
/// capCount) whose split triangles in the piece can be triangulated anew without the points
/// inside it; caps whose strip touches itself or does not triangulate cleanly keep their split
/// triangles.
void TriangulateCapStrips(const FragmentData& piece, const std::vector<std::int32_t>& crossedCaps, std::int32_t capCount,
                          const InsidePoints& inside, std::vector<CapStrip>& strips);

/// Takes the cut points leftOut out of a new cap's outline (in welded point indices), where each
/// lies on a straight run between two others; false (outline unchanged) when one cannot be, or
/// when a welded point holds a cut point that stays.
bool LeaveOutOfOutline(const std::vector<std::int32_t>& leftOut, const std::vector<std::int32_t>& weld,
                       std::size_t uniqueCount, std::vector<EdgeConstraint>& outline);

}  // namespace rubble::fracture
