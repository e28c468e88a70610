#pragma once
// Removes, when it starts, every sub-mesh of its object's mesh that its renderer draws with
// materialToRemove, and that material from the renderer, so the kept sub-meshes keep their own
// materials. A sub-mesh beyond the renderer's materials has no material and is kept.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace rubble {

struct RemoveMeshWithMaterial : ComponentOf<RemoveMeshWithMaterial> {
  std::shared_ptr<Material> materialToRemove;

  void OnStart() override { Remove(); }
  /// Returns the number of sub-meshes removed (0 on a missing mesh).
  int Remove();
};

}  // namespace rubble
