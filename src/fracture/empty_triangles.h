#pragma once
// Triangles of a cut that cover nothing, and would leave edges used by more than two triangles.
#include <cstddef>
#include <utility>
#include <vector>

#include "fracture/fragment_data.h"

namespace rubble::fracture {

/// Drops the triangles this cut made that cover nothing: those with two corners at one position
/// (a wall triangle between cut points that welded together), and pairs of a triangle and a copy
/// of it wound the other way (a triangle lying in the plane and the cap laid over it; the split
/// parts of two faces meeting at a sliver too thin for the float coordinates). Either would
/// leave edges used by more than two triangles.
/// candidates are the triangles the cut made or that lie in the plane, as (sub-mesh, first index
/// in its list); checkAll also looks at every other triangle for two corners at one position (a
/// vertex in the plane that the weld moved).
void DropEmptyTriangles(FragmentData& piece, const std::vector<std::pair<std::size_t, std::size_t>>& candidates,
                        bool checkAll);

}  // namespace rubble::fracture
