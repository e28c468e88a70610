/*
 * Cuts the triangles on chosen sides of a unit cell out of a mesh and puts the whole mesh back
 * when a building is disturbed. Sides are numbered 0 to 5, and bit n of a mask stands for side n.
 * WithoutCellSides does the cutting, and ShellMesh keeps its results per mesh and mask. ShellFaces
 * remembers each registered piece's whole mesh and resting place, checks them every late frame and
 * restores all pieces at the first change.
 */
#include "game/scenes/city/shell_faces.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {
namespace {

constexpr float kOnPlane = 1e-3f;   // a face on the side's plane, in cell units
constexpr float kOutside = 0.03f;   // panes and trims stand this far out at most
constexpr float kFacing = 0.99f;    // cosine between a triangle's normal and the side's direction

// Measures outward from the cell's centre, so each side's plane lies at +0.5. For side 3 (-y), a
// vertex at y = -0.5 gives 0.5.
float Along(Vec3 v, int side) {
  const float c = side < 2 ? v.x : (side < 4 ? v.y : v.z);
  return side % 2 == 0 ? c : -c;
}

// The two coordinates across the side.
std::pair<float, float> Across(Vec3 v, int side) {
  if (side < 2) return {v.y, v.z};
  if (side < 4) return {v.x, v.z};
  return {v.x, v.y};
}

struct Tri {
  Vec3 a, b, c;
  Vec3 normal;  // the vertices' normals summed: which way the triangle shows
};

Tri TriangleAt(const MeshData& m, const std::vector<std::uint32_t>& idx, std::size_t i) {
  const std::uint32_t i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
  return {m.positions[i0], m.positions[i1], m.positions[i2], m.normals[i0] + m.normals[i1] + m.normals[i2]};
}

// Normals that cancel out have almost no length; such a triangle faces no side, and the division
// by zero is avoided. The limit of 0.99 allows a tilt of about 8 degrees.
bool Facing(const Tri& t, int side) {
  const float len = t.normal.Length();
  return len > 1e-6f && Vec3::Dot(t.normal / len, CellSideDirection(side)) >= kFacing;
}

bool WithinAcross(Vec3 v, int side, float margin) {
  const auto [u, w] = Across(v, side);
  return std::fabs(u) <= 0.5f + margin && std::fabs(w) <= 0.5f + margin;
}

// On the side's plane or just outside it, facing out, and not reaching past the cell's edges.
bool OnSide(const Tri& t, int side) {
  if (!Facing(t, side)) return false;
  for (const Vec3& v : {t.a, t.b, t.c}) {
    const float d = Along(v, side);
    // Each vertex must lie between 0.499 and 0.53 along the side, so one corner reaching deeper
    // into the cell keeps the whole triangle.
    if (d < 0.5f - kOnPlane || d > 0.5f + kOutside || !WithinAcross(v, side, kOutside)) return false;
  }
  return true;
}

// TriangleAt reads a normal for each vertex, so a mesh with fewer normals than positions must be
// turned away first.
bool Usable(const MeshData& m) { return m.Validate().empty() && m.normals.size() == m.positions.size(); }

}  // namespace

// The order must match the CellSide bits and Along. The index is not checked, so side must be 0 to
// 5.
Vec3 CellSideDirection(int side) {
  static const Vec3 kDirections[kCellSideCount] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  return kDirections[side];
}

// The two sides of an axis differ only in the lowest bit: 2 (+y) becomes 3 (-y) and back.
int OppositeCellSide(int side) { return side ^ 1; }

// Stricter than OnSide: only faces on the plane itself count, not panes standing out from it. An
// unusable mesh covers nothing.
bool CoversCellSide(const MeshData& mesh, int side) {
  if (!Usable(mesh)) return false;
  float area = 0;
  for (const auto& idx : mesh.submeshes) {
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Tri t = TriangleAt(mesh, idx, i);
      if (!Facing(t, side)) continue;
      bool flat = true;
      for (const Vec3& v : {t.a, t.b, t.c})
        flat = flat && std::fabs(Along(v, side) - 0.5f) <= kOnPlane && WithinAcross(v, side, kOnPlane);
      // Half the cross product is the triangle's area. Two triangles of 0.5 fill the 1 by 1 side
      // and pass the limit of 0.999.
      if (flat) area += 0.5f * Vec3::Cross(t.b - t.a, t.c - t.a).Length();
    }
  }
  // Faces of a side do not overlap, so their areas add up to the side's when they cover it.
  return area >= 1.0f - 1e-3f;
}

MeshData WithoutCellSides(const MeshData& mesh, std::uint8_t hiddenSides) {
  if (hiddenSides == 0 || !Usable(mesh)) return mesh;
  MeshData out;
  out.name = mesh.name + "_shell";
  out.bounds = mesh.bounds;
  // A submesh that loses all its triangles stays as an empty one, so the indexes of the others do
  // not shift.
  out.submeshes.resize(mesh.submeshes.size());
  const bool uvs = mesh.uvs.size() == mesh.positions.size();
  const bool tangents = mesh.tangents.size() == mesh.positions.size();
  // Maps old vertex numbers to new ones, with -1 for not copied yet. A vertex shared by several
  // kept triangles is copied once.
  std::vector<std::int64_t> remap(mesh.positions.size(), -1);
  auto keep = [&](std::uint32_t v) {
    if (remap[v] < 0) {
      remap[v] = static_cast<std::int64_t>(out.positions.size());
      out.positions.push_back(mesh.positions[v]);
      out.normals.push_back(mesh.normals[v]);
      if (uvs) out.uvs.push_back(mesh.uvs[v]);
      if (tangents) out.tangents.push_back(mesh.tangents[v]);
    }
    return static_cast<std::uint32_t>(remap[v]);
  };
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const auto& idx = mesh.submeshes[s];
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Tri t = TriangleAt(mesh, idx, i);
      bool hidden = false;
      for (int side = 0; side < kCellSideCount && !hidden; ++side)
        hidden = (hiddenSides & (1u << side)) && OnSide(t, side);
      if (hidden) continue;
      for (int k = 0; k < 3; ++k) out.submeshes[s].push_back(keep(idx[i + k]));
    }
  }
  return out;
}

// A stored copy is reused only while the source is the same living mesh at the same version, so an
// edited mesh gets a new shell. The source is held weakly, so the cache does not keep it alive.
std::shared_ptr<Mesh> ShellMesh(const std::shared_ptr<Mesh>& mesh, std::uint8_t hiddenSides) {
  if (!mesh || hiddenSides == 0) return mesh;
  struct Entry {
    std::weak_ptr<Mesh> source;
    std::uint64_t version;
    std::shared_ptr<Mesh> shell;
  };
  static std::map<std::pair<const Mesh*, std::uint8_t>, Entry> cache;
  const auto key = std::make_pair(mesh.get(), hiddenSides);
  auto it = cache.find(key);
  if (it != cache.end() && it->second.source.lock() == mesh && it->second.version == mesh->Version())
    return it->second.shell;
  // Entries of meshes that are gone would only hold memory (and their address may come back).
  for (auto e = cache.begin(); e != cache.end();) e = e->second.source.expired() ? cache.erase(e) : std::next(e);
  auto shell = Mesh::Create(WithoutCellSides(mesh->Data(), hiddenSides));
  cache[key] = {mesh, mesh->Version(), shell};
  return shell;
}

// The current local position becomes the piece's resting place, so add it only after it has been
// placed.
void ShellFaces::Add(SceneObject& piece, std::shared_ptr<Mesh> whole) {
  pieces.push_back({piece, std::move(whole), piece.GetTransform().LocalPosition()});
}

void ShellFaces::Restore() {
  // Works once: after that the late-frame check also returns at once.
  if (!standing) return;
  standing = false;
  for (const Piece& p : pieces) {
    SceneObject* o = p.object.Get();
    if (!o) continue;
    if (auto* filter = o->GetComponent<MeshFilter>()) filter->SetSharedMesh(p.whole);
  }
}

void ShellFaces::OnLateFrame() {
  if (!standing) return;
  for (const Piece& p : pieces) {
    const SceneObject* o = p.object.Get();
    bool moved = !o || !o->ActiveSelf() || !o->CompareTag("Building") ||
                 Vec3::Distance(o->GetTransform().LocalPosition(), p.localPosition) > 1e-4f;
    // A piece without a rigid body counts as held in place.
    if (!moved) {
      const auto* body = o->GetComponent<RigidBody>();
      moved = body && !body->IsKinematic();
    }
    if (moved) {
      Restore();
      return;
    }
  }
}

}  // namespace rubble
