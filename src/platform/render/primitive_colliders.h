#pragma once
// Primitive objects with a collider that matches their mesh (target rubble::render_primitives,
// which links physics): cube -> box, sphere -> sphere, capsule -> capsule, cylinder -> convex
// mesh, plane and quad -> mesh. Remove the collider with Engine::Destroy(collider) when it is not
// wanted (a visible laser beam, say).
#include "platform/render/primitives.h"

namespace rubble {

class SceneObject;

/// A primitive object (mesh filter, mesh renderer with the default material) plus its collider.
SceneObject& CreatePrimitive(PrimitiveType type, SceneObject* parent = nullptr);

}  // namespace rubble
