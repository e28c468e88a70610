/*
 * Adds physics shapes to the render-only objects made by CreatePrimitiveObject. Cube, sphere and
 * capsule rely on their collider's default dimensions, so those must keep matching the generated
 * meshes; the other types hand their cached mesh data to a mesh collider.
 */
#include "platform/render/primitive_colliders.h"

#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace rubble {

SceneObject& CreatePrimitive(PrimitiveType type, SceneObject* parent) {
  SceneObject& o = CreatePrimitiveObject(type, parent);
  switch (type) {
    case PrimitiveType::Cube:
      o.AddComponent<BoxCollider>();  // 1 x 1 x 1, as the mesh
      break;
    case PrimitiveType::Sphere:
      o.AddComponent<SphereCollider>();  // radius 0.5
      break;
    case PrimitiveType::Capsule:
      o.AddComponent<CapsuleCollider>();  // radius 0.5, height 2 along y
      break;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Plane:
    case PrimitiveType::Quad: {
      // The collider shares the primitive's read-only mesh data.
      const std::shared_ptr<Mesh>& mesh = PrimitiveMesh(type);
      // This aliasing pointer targets the MeshData inside the Mesh but shares ownership of the
      // whole Mesh, so the data stays alive without a copy.
      std::shared_ptr<const MeshData> data(mesh, &mesh->Data());
      o.AddConfigured<MeshCollider>([&](MeshCollider& c) {
        c.SetMesh(data);
        c.SetConvex(type == PrimitiveType::Cylinder);
      });
      break;
    }
  }
  return o;
}

}  // namespace rubble
