/*
 * Turns renderers that have stopped changing into shared world-space meshes and takes those meshes
 * apart again when a member changes. Each frame Update compares every renderer with the Track
 * stored in it, dissolves the groups that no longer hold, and passes the blocks that are due to
 * Merge, which bakes their vertices. Membership is a slot index plus a stamp, so Dissolve cuts off
 * all members by bumping the stamp and never has to visit them. Covers is the one test of that
 * pair, and the other steps rely on it.
 */
#include "platform/render/still_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "platform/core/hash.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {
namespace {

// Hashes the list in order, so swapping two materials changes the key; an empty entry counts as 0.
// The shader kind is mixed into the low bits under the id: id 5 with kind 2 gives 80 ^ 2 = 82.
// Colour, texture and keyword edits leave the key alone, which is why Update checks palettes
// separately.
std::uint64_t MaterialsKey(const MeshRenderer& r) {
  std::uint64_t key = kFnv1aSeed;
  for (const auto& m : r.SharedMaterials()) {
    const std::uint64_t part = m ? (m->Id() << 4) ^ static_cast<std::uint64_t>(m->Shader()) : 0;
    key = Fnv1a(&part, sizeof part, key);
  }
  return key;
}

// Bitwise with no tolerance: the slightest drift counts as a move, and 0.0 differs from -0.0.
bool SamePose(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Opaque, drawable, with normals of its own, and small enough to belong to one block.
bool Mergeable(const MeshRenderer& r, const Mesh& mesh, const Bounds& world, float maxSize) {
  // Merge reads a normal for every vertex it copies without checking again, so the counts must
  // match here.
  if (mesh.Normals().size() != mesh.VertexCount() || !mesh.IsValid()) return false;
  // Extents are half sizes: with a limit of 24, an extent of 12 passes and 12.5 (25 across) does
  // not.
  if (std::max({world.extents.x, world.extents.y, world.extents.z}) * 2.0f > maxSize) return false;
  bool any = false;
  for (std::size_t sm = 0; sm < mesh.SubMeshCount(); ++sm) {
    if (mesh.Triangles(sm).empty()) continue;
    const Material* m = r.MaterialFor(sm);
    // Merge skips the same sub-meshes, so they neither block nor justify merging.
    if (!m || m->Shader() == ShaderKind::Sky) continue;
    // One transparent sub-mesh rejects the whole object, because Covers answers per renderer and
    // cannot leave part of it to be drawn alone.
    if (IsTransparent(m->Shader())) return false;
    any = true;
  }
  return any;
}

}  // namespace

bool StillBatches::Paletted(const Material& m) {
  // The rfind from position 0 is a prefix test: names that begin with HighlightSlice keep a
  // sub-mesh of their own.
  return (m.Shader() == ShaderKind::Lit || m.Shader() == ShaderKind::Unlit) && m.MainTexture() == 0 &&
         !m.IsKeywordEnabled("_EMISSION") && m.Name().rfind("HighlightSlice", 0) != 0;
}

std::int64_t StillBatches::CellOf(const Bounds& world) const {
  const Vec3 c = world.center;
  const auto cx = static_cast<std::int64_t>(std::floor(c.x / options.cellSize));
  const auto cz = static_cast<std::int64_t>(std::floor(c.z / options.cellSize));
  // Packs x into the high half and z into the low half; the mask stops the sign bits of a negative
  // z from spilling into x. With cells of 48, a centre at x 100, z -10 is cell (2, -1) and gives
  // 0x2ffffffff. Floor, unlike truncation, keeps -10 and 10 in different cells.
  return (cx << 32) ^ (cz & 0xffffffff);
}

bool StillBatches::Covers(const MeshRenderer& r) const {
  const Track& t = r.stillTrack;
  if (t.group < 0 || static_cast<std::size_t>(t.group) >= groups.size()) return false;
  const Group& g = groups[static_cast<std::size_t>(t.group)];
  // A slot is reused after a dissolve, so the index alone could point at a later group; the stamp
  // tells them apart.
  return g.mesh && g.stamp == t.groupStamp;
}

void StillBatches::Dissolve(int index) {
  Group& g = groups[static_cast<std::size_t>(index)];
  // Makes a repeated call harmless: without it the slot would enter freeSlots twice and be handed
  // to two groups.
  if (!g.mesh) return;
  g.mesh.reset();
  g.materials.clear();
  g.palettes.clear();
  ++g.stamp;
  ++version;
  ++dissolves;
  freeSlots.push_back(index);
}

void StillBatches::Clear() {
  for (std::size_t i = 0; i < groups.size(); ++i) Dissolve(static_cast<int>(i));
}

void StillBatches::Update(const std::vector<MeshRenderer*>& renderers) {
  for (Group& g : groups) g.seen = 0;
  bool due = false;
  for (MeshRenderer* r : renderers) {
    Track& t = r->stillTrack;
    const MeshFilter* f = r->Filter();
    const Mesh* mesh = f ? f->SharedMesh().get() : nullptr;
    const Mat4& model = r->GetTransform().LocalToWorld();
    const std::uint64_t meshId = mesh ? mesh->Id() : 0, meshVersion = mesh ? mesh->Version() : 0;
    const std::uint64_t materials = MaterialsKey(*r);
    const bool same = t.tracked && SamePose(model, t.model) && meshId == t.meshId && meshVersion == t.meshVersion &&
                      materials == t.materialsKey && r->castShadows == t.casts;
    if (!same) {
      // Has to come before the Track is reset, which sets the group index back to -1.
      if (Covers(*r)) Dissolve(t.group);
      t = Track{};
      t.tracked = true;
      t.model = model;
      t.meshId = meshId;
      t.meshVersion = meshVersion;
      t.materialsKey = materials;
      t.casts = r->castShadows;
      if (mesh) {
        const Bounds world = r->WorldBounds();
        // Worked out only when something changed and cached in the Track, so still objects skip
        // these tests in later frames.
        t.mergeable = Mergeable(*r, *mesh, world, options.maxObjectSize);
        t.cell = CellOf(world);
      }
      continue;
    }
    // Stops at the limit, so the count cannot overflow however long an object stands.
    if (t.stillFrames < options.stillFrames) ++t.stillFrames;
    if (Covers(*r)) {
      // Compared with the member count below: a group of 5 with only 4 seen has lost one and is
      // dissolved.
      ++groups[static_cast<std::size_t>(t.group)].seen;
    } else if (t.mergeable && t.stillFrames >= options.stillFrames) {
      due = true;
    }
  }
  // A member switched off or destroyed is simply missing from the list.
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].mesh && groups[i].seen != groups[i].members) Dissolve(static_cast<int>(i));
  // A palette draws colours only: a member material that took a texture, emission or another
  // shader needs its own sub-mesh again.
  if (const std::uint64_t edits = Material::EditCount(); edits != materialEdits) {
    // The edit counter spans all materials, so the palettes are scanned only in frames after some
    // material was edited.
    materialEdits = edits;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const Group& g = groups[i];
      bool stale = false;
      for (const auto& palette : g.palettes)
        for (const auto& m : palette) stale = stale || !Paletted(*m) || m->Shader() != palette.front()->Shader();
      // Members keep their stillFrames, so those whose Track still matches are due again at the
      // next Update without a new wait.
      if (stale) Dissolve(static_cast<int>(i));
    }
  }
  if (!due) return;

  // The first blocks (by key) with still objects that are not merged yet, then every still
  // object of those blocks.
  std::set<std::pair<std::int64_t, bool>> pending;
  for (MeshRenderer* r : renderers) {
    const Track& t = r->stillTrack;
    // Casting is part of the key, so one block can yield two groups, one with shadows and one
    // without.
    if (t.mergeable && t.stillFrames >= options.stillFrames && !Covers(*r)) pending.emplace(t.cell, t.casts);
  }
  while (pending.size() > static_cast<std::size_t>(std::max(options.rebuildsPerFrame, 0))) pending.erase(std::prev(pending.end()));
  std::map<std::pair<std::int64_t, bool>, std::vector<MeshRenderer*>> blocks;
  for (MeshRenderer* r : renderers) {
    const Track& t = r->stillTrack;
    // Members of a living group are taken as well: the block is rebuilt whole instead of gaining a
    // second small group beside the first.
    if (!t.mergeable || t.stillFrames < options.stillFrames) continue;
    const auto key = std::make_pair(t.cell, t.casts);
    if (pending.count(key)) blocks[key].push_back(r);
  }
  for (auto& [key, members] : blocks) {
    // Dissolving through the first member uncovers the others of that group, so each old group is
    // dissolved once. It also frees slots that Merge can take at once.
    for (MeshRenderer* r : members)
      if (Covers(*r)) Dissolve(r->stillTrack.group);
    Merge(key.second, members);
  }
}

void StillBatches::Merge(bool casts, const std::vector<MeshRenderer*>& members) {
  int index;
  if (!freeSlots.empty()) {
    // The reused slot keeps the stamp Dissolve raised; resetting it could make old Tracks match
    // again.
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<int>(groups.size());
    groups.emplace_back();
  }
  // Taken after emplace_back, which may move the groups in memory.
  Group& g = groups[static_cast<std::size_t>(index)];
  g.casts = casts;
  g.members = 0;
  g.memberSubmeshes = 0;
  g.seen = 0;
  g.materials.clear();
  g.palettes.clear();

  // Each sub-mesh's vertices are kept together, so a draw of one sub-mesh transforms only its
  // own vertices (a software GL shades the whole index range a draw touches).
  struct Slot {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<std::shared_ptr<Material>> palette;  // empty: one material of its own
  };
  std::vector<Slot> slots;
  // A material's slot and its place in that slot's palette (0 outside palettes).
  std::map<const Material*, std::pair<std::size_t, float>> slotOf;
  std::map<ShaderKind, std::size_t> openPalette;  // the palette slot still taking colours, by shader
  std::vector<std::int64_t> remap;
  for (MeshRenderer* r : members) {
    const Mesh& mesh = *r->Filter()->SharedMesh();
    const MeshData& src = mesh.Data();
    const Mat4& m = r->stillTrack.model;
    // Normals by the inverse transpose of a rotation-and-scale matrix: each column over its
    // squared length (the same as the instance shader does).
    Vec3 col[3];
    for (int c = 0; c < 3; ++c) {
      const Vec3 v{m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
      // A scale of 2 along x gives column (2, 0, 0) with squared length 4, so (0.5, 0, 0). The
      // floor avoids dividing by zero on an axis scaled to nothing.
      col[c] = v / std::max(Vec3::Dot(v, v), 1e-12f);
    }
    const bool uvs = src.uvs.size() == src.positions.size();
    const auto& shared = r->SharedMaterials();
    for (std::size_t sm = 0; sm < src.submeshes.size(); ++sm) {
      const auto& tris = src.submeshes[sm];
      if (tris.empty()) continue;
      // Sub-meshes past the end of the list use its last material: with two materials, sub-mesh 3
      // takes material 1.
      const std::shared_ptr<Material>& mat = shared[std::min(sm, shared.size() - 1)];
      if (!mat || mat->Shader() == ShaderKind::Sky) continue;
      auto it = slotOf.find(mat.get());
      if (it == slotOf.end()) {
        if (!Paletted(*mat)) {
          it = slotOf.emplace(mat.get(), std::pair{slots.size(), 0.0f}).first;
          slots.emplace_back();
          // Grows in step with slots, so an entry's index here is also its sub-mesh index in the
          // merged mesh.
          g.materials.push_back(mat);
        } else {
          auto open = openPalette.find(mat->Shader());
          // Places run from 0 to 15; a 17th colour of the same shader opens a new palette slot.
          if (open == openPalette.end() || slots[open->second].palette.size() >= kPaletteColors) {
            open = openPalette.insert_or_assign(mat->Shader(), slots.size()).first;
            slots.emplace_back();
            g.materials.push_back(mat);
          }
          Slot& palette = slots[open->second];
          it = slotOf.emplace(mat.get(), std::pair{open->second, static_cast<float>(palette.palette.size())}).first;
          palette.palette.push_back(mat);
        }
      }
      Slot& slot = slots[it->second.first];
      const bool paletted = !slot.palette.empty();
      const Vec2 paletteUv{it->second.second, 0.0f};
      // Cleared for each sub-mesh, since a vertex shared by two sub-meshes is copied into both.
      // Within one, repeats are reused: indices 0 1 2 2 1 3 store four vertices and six indices.
      remap.assign(src.positions.size(), -1);
      for (std::uint32_t i : tris) {
        if (remap[i] < 0) {
          remap[i] = static_cast<std::int64_t>(slot.positions.size());
          slot.positions.push_back(m.MultiplyPoint3x4(src.positions[i]));
          const Vec3 n = src.normals[i];
          const Vec3 wn = col[0] * n.x + col[1] * n.y + col[2] * n.z;
          // A normal that collapses to nearly zero cannot be normalized, so it points up instead.
          slot.normals.push_back(wn.SqrLength() > 1e-24f ? wn.Normalized() : Vec3{0, 1, 0});
          slot.uvs.push_back(paletted ? paletteUv : uvs ? src.uvs[i] : Vec2{});
        }
        slot.indices.push_back(static_cast<std::uint32_t>(remap[i]));
      }
      ++g.memberSubmeshes;
    }
    ++g.members;
    r->stillTrack.group = index;
    // From here Covers is true for this renderer, once the mesh below is set.
    r->stillTrack.groupStamp = g.stamp;
  }
  MeshData d;
  d.name = "still_batch";
  for (Slot& slot : slots) {
    const auto base = static_cast<std::uint32_t>(d.positions.size());
    d.positions.insert(d.positions.end(), slot.positions.begin(), slot.positions.end());
    d.normals.insert(d.normals.end(), slot.normals.begin(), slot.normals.end());
    d.uvs.insert(d.uvs.end(), slot.uvs.begin(), slot.uvs.end());
    // A palette of one colour draws as that material alone.
    if (slot.palette.size() < 2) slot.palette.clear();
    g.palettes.push_back(std::move(slot.palette));
    auto& out = d.submeshes.emplace_back();
    out.reserve(slot.indices.size());
    // Slot indices start at 0, so they shift by the vertices already placed: after a slot of 100,
    // index 5 becomes 105.
    for (std::uint32_t i : slot.indices) out.push_back(base + i);
  }
  d.RecalculateBounds();
  g.bounds = d.bounds;
  g.mesh = Mesh::Create(std::move(d));
  g.seen = g.members;
  g.mergedAt = ++version;
}

}  // namespace rubble
