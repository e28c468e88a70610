#pragma once
// Broken masonry, made ahead: each piece mesh a level builds from is fractured once, at load,
// into a few sets of irregular chunks (our fracture library, random cuts through the piece's
// body). The chunks are shared meshes that pooled debris objects show when a piece breaks up;
// building them again per hit would cost a fracture per hit.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vec3.h"

namespace rubble {

class Mesh;

struct DebrisChunk {
  std::shared_ptr<Mesh> mesh;  ///< centred on its own middle; sub-mesh 0 surface, 1 broken faces
  Vec3 offset;                 ///< where its middle sat in the piece mesh's space
  Vec3 halfSize;               ///< half its box, piece mesh units
};

/// The chunk sets of one piece mesh.
struct DebrisShape {
  std::vector<std::vector<DebrisChunk>> sets;
};

class DebrisChunks {
 public:
  static constexpr int kSets = 2;           ///< chunk sets kept per mesh (each also used turned)
  static constexpr int kCandidates = 8;     ///< fractures tried per mesh, the lumpiest kept
  static constexpr int kChunksPerSet = 10;  ///< pieces cut (slivers among them are dropped)

  /// The chunk sets of the mesh, made now if they are not cached yet (null for a mesh without
  /// a closed body to break).
  static const DebrisShape* Prepare(const std::shared_ptr<Mesh>& piece);
  /// A mesh that is drawn in place of `whole` (a copy without hidden sides) breaks like it.
  static void Alias(const std::shared_ptr<Mesh>& shown, const std::shared_ptr<Mesh>& whole);
  /// The prepared sets of the mesh a piece shows, or null.
  static const DebrisShape* Find(const Mesh* shown);
  /// Milliseconds spent fracturing since the start (load cost, for benchmarks).
  static double PrepareMilliseconds();
};

}  // namespace rubble
