/*
 * Calls GetMaterial once for its side effect and drops the result; without a renderer nothing
 * happens.
 */
#include "game/fracture/unique_material.h"

#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

void UniqueMaterial::OnStart() {
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->GetMaterial();
}

}  // namespace rubble
