#pragma once
// Cuts a piece by a plane into a top and a bottom piece and closes both cuts with caps.
#include "fracture/fragment_data.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

/// The two pieces of one cut. topSlice lies on the side the cut normal points to (points on the
/// plane included).
struct SlicedPieces {
  FragmentData topSlice;
  FragmentData bottomSlice;
};

class MeshSlicer {
 public:
  /// Cuts meshData by the plane through sliceOrigin with normal sliceNormal (local space, need
  /// not be unit length). Vertices within the weld distance (1e-5) of the plane lie in it and go
  /// to both pieces; a triangle is split only where the plane crosses it. Caps go to sub-mesh
  /// CutFace; their texture coordinates are textureOffset + textureScale * (in-plane position
  /// from the cap's lower-left corner). Each piece's Constraints hold its cap's outline (indices
  /// into its CutVertices, running the way the cap's triangles do).
  static SlicedPieces Slice(const FragmentData& meshData, Vec3 sliceNormal, Vec3 sliceOrigin, Vec2 textureScale,
                            Vec2 textureOffset);
};

}  // namespace rubble::fracture
