#pragma once
// Built-in meshes and primitive objects. Sizes: cube 1 on each side; sphere diameter 1;
// cylinder and capsule diameter 1, height 2 along y; plane 10 x 10 in x-z facing up; quad 1 x 1
// in x-y facing -z (toward a camera that looks along +z). All centred on the origin.
#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace rubble {

class SceneObject;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

/// "Cube", "Sphere", ...
const char* PrimitiveName(PrimitiveType type);
/// Fresh mesh data of a primitive (normals, uvs, tangents and bounds filled in).
MeshData BuildPrimitiveMesh(PrimitiveType type);
/// The shared, read-only mesh asset of a primitive (made once per process).
const std::shared_ptr<Mesh>& PrimitiveMesh(PrimitiveType type);
/// The shared default lit material (light grey).
const std::shared_ptr<Material>& DefaultMaterial();

/// A new object named after the primitive with a MeshFilter (shared mesh) and a MeshRenderer
/// (default material). No collider: see CreatePrimitiveWithCollider in primitive_colliders.h.
SceneObject& CreatePrimitiveObject(PrimitiveType type, SceneObject* parent = nullptr);

}  // namespace rubble
