/*
 * Supplies the box and space conversions used to measure an object built from many meshes.
 * GetCompositeMeshBounds moves each mesh box into the root's space through TransformBounds, which
 * takes the box apart into corners, converts them and fits a new box around them, then merges the
 * results.
 */
#include "game/destruction/extensions.h"

#include <cmath>

#include "fracture/mesh_volume.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {

Vec3 Extensions::Abs(Vec3 v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

float Extensions::Volume(const MeshData& mesh) { return fracture::Volume(mesh); }

std::vector<Vec3> Extensions::GetVertices(const Bounds& b) {
  const Vec3 c = b.center, e = b.extents;
  return {{c.x - e.x, c.y - e.y, c.z - e.z}, {c.x + e.x, c.y - e.y, c.z - e.z}, {c.x - e.x, c.y - e.y, c.z + e.z},
          {c.x + e.x, c.y - e.y, c.z + e.z}, {c.x - e.x, c.y + e.y, c.z - e.z}, {c.x + e.x, c.y + e.y, c.z - e.z},
          {c.x - e.x, c.y + e.y, c.z + e.z}, {c.x + e.x, c.y + e.y, c.z + e.z}};
}

Bounds Extensions::ToBounds(const std::vector<Vec3>& vertices) {
  constexpr float kMax = 3.4028235e38f;
  Vec3 mn(kMax, kMax, kMax), mx(-kMax, -kMax, -kMax);
  // The first point replaces both starting extremes. A NaN coordinate fails either comparison, so
  // the previous extreme is kept.
  for (const Vec3 p : vertices) mn = Min(p, mn), mx = Max(p, mx);
  // centre = min + (max - min) * 0.5, size = max - min, kept literally: with no points both are
  // the starting extremes' arithmetic (infinite), which callers test for.
  const Vec3 size = mx - mn;
  Bounds b;
  b.center = mn + size * 0.5f;
  b.extents = size * 0.5f;
  return b;
}

Vec3 Extensions::TransformPoint(const Transform& t, Vec3 position, const Transform& dest) {
  // Goes through world space: out of t's local space, then into dest's.
  return dest.InverseTransformPoint(t.TransformPoint(position));
}

Bounds Extensions::TransformBounds(const Transform& from, const Transform& to, const Bounds& bounds) {
  std::vector<Vec3> corners = GetVertices(bounds);
  // All eight corners are needed because rotation can make any of them the extreme. A box 2 wide
  // and 2 deep turned 45° about y becomes about 2.83 each way, so the result may be looser than
  // the mesh.
  for (Vec3& c : corners) c = TransformPoint(from, c, to);
  return ToBounds(corners);
}

Bounds Extensions::GetCompositeMeshBounds(SceneObject& go, bool includeInactive, bool isSharedMesh) {
  std::vector<Bounds> boxes;
  for (MeshFilter* f : go.GetComponentsInChildren<MeshFilter>(includeInactive ? Inactive::Include : Inactive::Skip)) {
    const Mesh* mesh = isSharedMesh ? f->SharedMesh().get() : f->GetMesh();
    if (!mesh) continue;
    const Bounds b = TransformBounds(f->GetTransform(), go.GetTransform(), mesh->GetBounds());
    const Vec3 s = b.Size();
    // Skips boxes whose diagonal is under about 0.00001, so that empty meshes do not stretch the
    // result to their position.
    if (s.x * s.x + s.y * s.y + s.z * s.z < 9.99999944e-11f) continue;
    boxes.push_back(b);
  }
  if (boxes.empty()) return Bounds();
  // Seeding with a real box matters: a default one would pull the origin into the result.
  Bounds out = boxes[0];
  for (std::size_t i = 1; i < boxes.size(); ++i) out.Encapsulate(boxes[i]);
  return out;
}

}  // namespace rubble
