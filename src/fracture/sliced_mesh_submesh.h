#pragma once

namespace rubble::fracture {

/// Sub-mesh of a piece: its own surface, or the cut faces made so far.
enum class SlicedMeshSubmesh : int { Default = 0, CutFace = 1 };

}  // namespace rubble::fracture
