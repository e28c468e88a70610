#pragma once
// Objects that have stood still for a while are drawn from merged world-space meshes, one per
// block of the world, instead of one instance each. A software GL spends most of a frame fetching
// and transforming instance vertices (the per-instance matrix is four more attributes per
// vertex), and a merged mesh of the same triangles costs about half; a GPU does not mind either
// way. An object leaves its group the frame it moves, changes mesh or materials, or is switched
// off: the group is dissolved, its other members draw as instances again and are merged anew
// once the block is due.
//
// Plain materials (no texture, no emission) of one shader share a sub-mesh: each vertex carries
// its material's place in the sub-mesh's palette (in the first texture coordinate, which an
// untextured material never reads) and the draw takes the palette's colours, so a block of
// half a dozen colours is one draw, not six. The colours are read from the materials at every
// draw; a palette material that gains a texture or emission dissolves its group.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/mat4.h"

namespace rubble {

class Material;
class Mesh;
class MeshRenderer;

struct StillBatchOptions {
  int stillFrames = 30;       ///< frames an object must keep its pose before it is merged
  float cellSize = 48;        ///< world units: the blocks objects are merged by (x and z)
  float maxObjectSize = 24;   ///< objects larger than this (world units, any axis) stay instances
  int rebuildsPerFrame = 4;   ///< blocks merged at most per frame (spreads the work)
};

class StillBatches {
 public:
  /// Materials one palette sub-mesh holds at most (the shader's colour array).
  static constexpr int kPaletteColors = 16;
  /// Whether m can share a palette sub-mesh: opaque, drawn with its colour alone.
  static bool Paletted(const Material& m);

  struct Group {
    std::shared_ptr<Mesh> mesh;  ///< world space; null once dissolved
    std::vector<std::shared_ptr<Material>> materials;  ///< one per sub-mesh of mesh (a palette's first)
    /// Per sub-mesh: its palette (vertex uv.x indexes it), or empty for a one-material sub-mesh.
    std::vector<std::vector<std::shared_ptr<Material>>> palettes;
    Bounds bounds;
    bool casts = false;
    int members = 0;
    int memberSubmeshes = 0;     ///< sub-mesh instances merged (for the frame statistics)
    std::uint32_t stamp = 1;     ///< bumped on every dissolve, so old members see they are out
    int seen = 0;                ///< members found unchanged this frame
    std::uint64_t mergedAt = 0;  ///< Version() right after it was merged
  };
  /// What the batches remember of one renderer; lives in the renderer, never copied.
  struct Track {
    Mat4 model;
    std::uint64_t meshId = 0, meshVersion = 0, materialsKey = 0;
    bool casts = false;
    bool tracked = false;
    bool mergeable = false;
    std::int64_t cell = 0;  // the block it belongs to
    int stillFrames = 0;
    int group = -1;
    std::uint32_t groupStamp = 0;
  };

  StillBatchOptions options;

  /// Once per frame, before any view is gathered: follows every renderer's pose, dissolves groups
  /// a member left, and merges up to rebuildsPerFrame blocks that have still objects not merged.
  void Update(const std::vector<MeshRenderer*>& renderers);
  /// Whether r is drawn by a group this frame (and so not on its own).
  bool Covers(const MeshRenderer& r) const;
  /// Groups; those with a null mesh are dissolved slots.
  const std::vector<Group>& Groups() const { return groups; }
  /// Changes whenever a group is merged or dissolved.
  std::uint64_t Version() const { return version; }
  /// Changes whenever a group is dissolved. While it stands, a picture of the groups drawn at
  /// Version() v is brought up to date by drawing the groups merged after v over it.
  std::uint64_t Dissolves() const { return dissolves; }
  /// Dissolves everything (a scene change, the option switched off).
  void Clear();

 private:
  void Dissolve(int index);
  void Merge(bool casts, const std::vector<MeshRenderer*>& members);
  std::int64_t CellOf(const Bounds& world) const;

  std::vector<Group> groups;
  std::vector<int> freeSlots;
  std::uint64_t version = 0;
  std::uint64_t dissolves = 0;
  std::uint64_t materialEdits = 0;  // Material::EditCount() when the palettes were last checked
};

}  // namespace rubble
