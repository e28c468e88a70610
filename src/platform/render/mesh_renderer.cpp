/*
 * Tracks which material slots belong to this renderer, so a shared material is instantiated once
 * before it is handed out for editing. The setters reset the ownership flags and the getters copy
 * whatever is still shared, while queries such as MaterialFor and WorldBounds copy nothing.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/render/mesh_filter.h"

namespace rubble {

// Leaves owned empty, so every slot of the copy counts as shared even where the source had its own
// instance.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentOf<MeshRenderer>(o), detail::Registered<MeshRenderer>(o), castShadows(o.castShadows),
      receiveShadows(o.receiveShadows), materials(o.materials) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) {
    materials.push_back(std::move(m));
  } else {
    materials[0] = std::move(m);
  }
  owned.resize(materials.size());
  owned[0] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
  materials = std::move(ms);
  owned.assign(materials.size(), false);
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> ms) {
  materials = std::move(ms);
  owned.assign(materials.size(), true);
}

Material* MeshRenderer::GetMaterial() {
  if (materials.empty() || !materials[0]) return nullptr;
  // A renderer built from a constructor has materials but no flags yet; resize adds the missing
  // ones as false, meaning shared.
  owned.resize(materials.size());
  if (!owned[0]) {
    materials[0] = materials[0]->Instantiate();
    owned[0] = true;
  }
  return materials[0].get();
}

std::vector<Material*> MeshRenderer::GetMaterials() {
  owned.resize(materials.size());
  std::vector<Material*> out;
  for (std::size_t i = 0; i < materials.size(); ++i) {
    if (materials[i] && !owned[i]) {
      materials[i] = materials[i]->Instantiate();
      owned[i] = true;
    }
    // Empty slots go out as null, so indices still match the slots.
    out.push_back(materials[i].get());
  }
  return out;
}

const Material* MeshRenderer::MaterialFor(std::size_t submesh) const {
  if (materials.empty()) return nullptr;
  // With 2 materials, sub-mesh 5 gets materials[1].
  return materials[submesh < materials.size() ? submesh : materials.size() - 1].get();
}

MeshFilter* MeshRenderer::Filter() const {
  MeshFilter* f = filter.Get();
  if (f && !f->IsDestroyed()) return f;
  f = Object().GetComponent<MeshFilter>();
  filter = f;
  return f;
}

Bounds MeshRenderer::WorldBounds() const {
  const MeshFilter* f = Filter();
  if (!f || !f->SharedMesh()) return Bounds{GetTransform().Position(), Vec3{}};
  return f->SharedMesh()->GetBounds().Transformed(GetTransform().LocalToWorld());
}

}  // namespace rubble
