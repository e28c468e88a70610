#pragma once
// Draws the mesh of the object's MeshFilter with one material per sub-mesh (the last material
// repeats when there are fewer materials than sub-meshes; a renderer without materials draws
// nothing). Materials are shared assets until GetMaterial()/GetMaterials() is called, which
// gives this renderer its own instances.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/bounds.h"
#include "platform/render/material.h"
#include "platform/render/registry.h"
#include "platform/render/still_batches.h"

namespace rubble {

class MeshFilter;

class MeshRenderer : public ComponentOf<MeshRenderer>, public detail::Registered<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material) { materials.push_back(std::move(material)); }
  /// Copies share the source's materials; own instances are made on their first GetMaterial().
  MeshRenderer(const MeshRenderer& o);

  bool castShadows = true;
  bool receiveShadows = true;

  /// First shared material, or null.
  std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
  /// This renderer's own instance of the first material (made on first call); null without one.
  Material* GetMaterial();
  /// Own instances of every material.
  std::vector<Material*> GetMaterials();
  /// Replaces the materials with ones this renderer owns (they are not copied again).
  void SetMaterials(std::vector<std::shared_ptr<Material>> ms);
  /// The material drawn on a sub-mesh (the last one repeats), or null.
  const Material* MaterialFor(std::size_t submesh) const;

  /// World-space box of the mesh under the object's transform (empty box without a mesh).
  Bounds WorldBounds() const;
  /// The mesh filter on the same object, or null.
  MeshFilter* Filter() const;

  /// The renderer's record of this object's pose for merging still objects; copies start afresh.
  mutable StillBatches::Track stillTrack;

  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }

 private:
  std::vector<std::shared_ptr<Material>> materials;
  mutable Handle<MeshFilter> filter;  // found on first use; empties if the filter goes
  std::vector<bool> owned;  // per slot: this renderer's own instance
};

}  // namespace rubble
