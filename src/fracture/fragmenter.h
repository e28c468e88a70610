#pragma once
// The mesh side of fracturing: repeated random cuts through the middle of the oldest piece until
// the requested number of pieces exists, the one-plane slice, and the split of pieces into
// connected parts. Scene objects (colliders, mass) are built by the caller from the meshes.
#include <cstdint>
#include <vector>

#include "fracture/fracture_options.h"
#include "fracture/fragment_data.h"
#include "fracture/random_source.h"
#include "fracture/slice_options.h"
#include "platform/math/mesh_data.h"

namespace rubble::fracture {

struct Fragmenter {
  /// Fractures mesh (normals and uvs per vertex) in one call. Each result mesh has two
  /// sub-meshes (own surface, cut faces) and is named "Fragment{i}" with a running number.
  static std::vector<MeshData> Fracture(const MeshData& mesh, const FractureOptions& options, RandomSource& random);

  /// One cut of mesh by the plane (local space); the top piece's fragments come first.
  static std::vector<MeshData> Slice(const MeshData& mesh, Vec3 sliceNormal, Vec3 sliceOrigin,
                                     const SliceOptions& options);

  /// Random cut normal: x, then y, then z drawn from [-1, 1] for the enabled axes only, 0 for
  /// the others; not normalised.
  static Vec3 RandomCutNormal(const FractureOptions& options, RandomSource& random);

  /// Meshes of one piece (its connected parts if detectFloatingFragments); i is the running
  /// fragment number, read and advanced.
  static std::vector<MeshData> CreateFragment(const FragmentData& piece, bool detectFloatingFragments,
                                              std::int32_t& i);
};

}  // namespace rubble::fracture
