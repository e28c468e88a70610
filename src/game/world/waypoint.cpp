/*
 * Disables the mesh renderer on its object, if there is one; the object itself stays active.
 */
#include "game/world/waypoint.h"

#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace rubble {

void Waypoint::OnStart() {
  if (auto* r = Object().GetComponent<MeshRenderer>()) r->SetEnabled(false);
}

}  // namespace rubble
