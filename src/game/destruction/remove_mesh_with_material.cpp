#include "game/destruction/remove_mesh_with_material.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

int RemoveMeshWithMaterial::Remove() {
  auto* filter = Object().GetComponent<MeshFilter>();
  if (!filter || !filter->SharedMesh()) {
    Log::Error("RemoveMeshWithMaterial: mesh holder component not found on " + Object().Name() + " or it holds no mesh!");
    return 0;
  }
  const Mesh& source = *filter->SharedMesh();
  // The renderer's own materials are copies of the assets: compare the assets it was given.
  std::vector<std::shared_ptr<Material>> materials;
  if (auto* r = Object().GetComponent<MeshRenderer>()) materials = r->SharedMaterials();
  std::vector<Vec3> positions;
  std::vector<std::vector<std::uint32_t>> kept;
  std::vector<std::shared_ptr<Material>> keptMaterials;
  int removed = 0;
  for (std::size_t s = 0; s < source.SubMeshCount(); ++s) {
    const bool drawnWithIt = s < materials.size() && materials[s] && materials[s] == materialToRemove;
    if (drawnWithIt) {
      ++removed;
      continue;
    }
    // Each kept sub-mesh gets its own copy of the vertices, as the triangle lists expect.
    if (s < materials.size()) keptMaterials.push_back(materials[s]);
    const auto offset = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), source.Vertices().begin(), source.Vertices().end());
    std::vector<std::uint32_t> tris = source.Triangles(s);
    for (auto& i : tris) i += offset;
    kept.push_back(std::move(tris));
  }
  auto mesh = Mesh::Create();
  mesh->SetName(source.Name());
  mesh->SetVertices(std::move(positions));
  mesh->SetSubMeshes(std::move(kept));
  mesh->RecalculateBounds();
  filter->SetMesh(mesh);
  // The renderer draws sub-mesh i with material i: without this the kept sub-meshes after a
  // removed one would be drawn with their neighbours' materials, the removed one's among them.
  if (auto* r = Object().GetComponent<MeshRenderer>(); r && removed > 0) r->SetSharedMaterials(std::move(keptMaterials));
  return removed;
}

}  // namespace rubble
