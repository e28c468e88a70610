/*
 * Cuts a hole by rebuilding the triangle lists of the object's mesh without the triangles near a
 * point. A trigger entry supplies the entering collider's position; vertices are left in place, so
 * the surviving indices stay valid.
 */
#include "game/destruction/hole_creation.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {

void HoleCreation::OnTriggerEnter(Collider& other) { PunchHole(other.GetTransform().Position()); }

void HoleCreation::PunchHole(Vec3 point) {
  deletionPoint = point;
  auto* filter = Object().GetComponent<MeshFilter>();
  if (!filter) {
    Log::Error("HoleCreation: mesh holder component not found on " + Object().Name() + "!");
    return;
  }
  Mesh* mesh = filter->GetMesh();
  if (!mesh) return;
  const Transform& t = GetTransform();
  const auto& v = mesh->Vertices();
  const float r2 = deletionRadius * deletionRadius;
  // One list per sub-mesh, even if it ends up empty, keeps the sub-mesh count and order unchanged.
  std::vector<std::vector<std::uint32_t>> kept(mesh->SubMeshCount());
  for (std::size_t s = 0; s < mesh->SubMeshCount(); ++s) {
    const auto& tris = mesh->Triangles(s);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      // Triangles with an index past the vertex list are dropped as well, wherever they lie.
      if (tris[i] >= v.size() || tris[i + 1] >= v.size() || tris[i + 2] >= v.size()) continue;
      // Centroids are taken in world space, so deletionRadius is in world units whatever the
      // object's scale.
      const Vec3 c = (t.TransformPoint(v[tris[i]]) + t.TransformPoint(v[tris[i + 1]]) + t.TransformPoint(v[tris[i + 2]])) / 3.0f;
      // Squared lengths avoid a root; at radius 2 a centroid exactly 2 away (4 <= 4) is removed.
      if ((c - deletionPoint).SqrLength() <= r2) continue;
      kept[s].insert(kept[s].end(), {tris[i], tris[i + 1], tris[i + 2]});
    }
  }
  mesh->SetSubMeshes(std::move(kept));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  if (!mesh->Uvs().empty()) mesh->RecalculateTangents();
}

}  // namespace rubble
