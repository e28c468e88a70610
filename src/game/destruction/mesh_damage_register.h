#pragma once

namespace rubble {

/// Registers the mesh damage effects for automation.
void RegisterMeshDamageTypes();

}  // namespace rubble
