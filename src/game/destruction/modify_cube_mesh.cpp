/*
 * Grows the first sub-mesh of the object's mesh by a set of extra vertices and the triangles drawn
 * over them. Modify works on copies of the vertices, normals and triangles, checks each extra
 * triangle, and hands the results over in one edit at the end. Each call appends the whole set
 * again behind whatever the mesh holds by then.
 */
#include "game/destruction/modify_cube_mesh.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {

int ModifyCubeMesh::Modify() {
  auto* filter = Object().GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->GetMesh() : nullptr;
  if (!mesh) {
    Log::Error("ModifyCubeMesh: mesh holder component not found on " + Object().Name() + "!");
    return 0;
  }
  // Extra vertex k ends up at index base + k: on a mesh of 24 vertices the extra triangle 0, 1, 2
  // is stored as 24, 25, 26.
  const auto base = static_cast<std::uint32_t>(mesh->VertexCount());
  std::vector<Vec3> vertices = mesh->Vertices();
  std::vector<Vec3> normals = mesh->Normals();
  // Evens out the counts first, so that each zero normal pushed below lands at the index of its
  // own vertex.
  normals.resize(vertices.size());
  for (Vec3 v : additionalVertices) {
    vertices.push_back(v);
    normals.push_back(Vec3::Zero());
  }
  std::vector<std::uint32_t> tris = mesh->Triangles(0);
  // Cuts off an incomplete last triangle (38 indices become 36), or the appended ones would be
  // grouped wrongly.
  tris.resize(tris.size() / 3 * 3);
  const auto extra = static_cast<long long>(additionalVertices.size());
  int appended = 0, refused = 0;
  // One or two entries left over at the end are skipped and do not count as refused.
  for (std::size_t i = 0; i + 2 < additionalTriangles.size(); i += 3) {
    const int a = additionalTriangles[i], b = additionalTriangles[i + 1], c = additionalTriangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= extra || b >= extra || c >= extra) {
      ++refused;
      continue;
    }
    tris.insert(tris.end(), {base + static_cast<std::uint32_t>(a), base + static_cast<std::uint32_t>(b),
                             base + static_cast<std::uint32_t>(c)});
    ++appended;
  }
  if (refused > 0)
    Log::Warning("ModifyCubeMesh on " + Object().Name() + ": " + std::to_string(refused) +
                 " triangle(s) name vertices outside additionalVertices and were left out.");
  // Vertices, normals and triangles change together: the other attributes keep one per vertex.
  mesh->Edit([&](MeshData& d) {
    d.positions = std::move(vertices);
    d.normals = std::move(normals);
    if (!d.uvs.empty()) d.uvs.resize(d.positions.size());
    if (!d.tangents.empty()) d.tangents.resize(d.positions.size());
    if (d.submeshes.empty()) d.submeshes.emplace_back();
    d.submeshes[0] = std::move(tris);
  });
  return appended;
}

}  // namespace rubble
