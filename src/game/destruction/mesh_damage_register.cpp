/*
 * Publishes six mesh damage components through Reflection, each under a string name with its
 * members attached. Plain fields are bound by member pointer, while derived values and operations
 * go through small lambdas that receive the component. The single function keeps no state of its
 * own and only fills the registry.
 */
#include "game/destruction/mesh_damage_register.h"

#include "game/destruction/hole_creation.h"
#include "game/destruction/mesh_chunk_creator.h"
#include "game/destruction/mesh_destruction.h"
#include "game/destruction/modify_cube_mesh.h"
#include "game/destruction/remove_mesh_with_material.h"
#include "game/destruction/scale_down_effect.h"
#include "platform/core/reflection.h"
#include "platform/render/mesh.h"

namespace rubble {

void RegisterMeshDamageTypes() {
  Reflection::Register<MeshDestruction>("MeshDestruction")
      .Field("health", &MeshDestruction::health)
      .Field("minHealth", &MeshDestruction::minHealth)
      .Field("isOnce", &MeshDestruction::isOnce)
      .Value("vertexCount",
             [](const MeshDestruction& m) {
               // OwnMesh is not const but a value getter receives a const reference, hence the
               // cast. Without a mesh the count is 0 instead of a null dereference.
               auto& self = const_cast<MeshDestruction&>(m);
               return Json(self.OwnMesh() ? self.OwnMesh()->VertexCount() : 0);
             })
      .Op("DeleteTrianglesAtCentre", [](MeshDestruction& m) {
        // Centres the hole on the object's own position with radius 1.5; the two zeros fill
        // maxForce and damage.
        m.DeleteTriangles(m.GetTransform().Position(), 1.5f, 0, 0);
      });
  Reflection::Register<HoleCreation>("HoleCreation")
      .Field("deletionPoint", &HoleCreation::deletionPoint)
      .Field("deletionRadius", &HoleCreation::deletionRadius);
  Reflection::Register<MeshChunkCreator>("MeshChunkCreator")
      .Field("chunkSize", &MeshChunkCreator::chunkSize, FieldRange{0, 64});
  Reflection::Register<ScaleDownEffect>("ScaleDownEffect")
      .Field("duration", &ScaleDownEffect::duration)
      .Field("skiprate", &ScaleDownEffect::skiprate, FieldRange{0, 1000})
      .Field("count", &ScaleDownEffect::count);
  Reflection::Register<ModifyCubeMesh>("ModifyCubeMesh")
      .Field("additionalVertices", &ModifyCubeMesh::additionalVertices)
      .Field("additionalTriangles", &ModifyCubeMesh::additionalTriangles)
      .Op("Modify", [](ModifyCubeMesh& m) { m.Modify(); });
  Reflection::Register<RemoveMeshWithMaterial>("RemoveMeshWithMaterial")
      .Value("materialToRemove", [](const RemoveMeshWithMaterial& r) {
        // Only the material's name is given out, and an empty pointer becomes JSON null.
        return r.materialToRemove ? Json(r.materialToRemove->Name()) : Json(nullptr);
      });
}

}  // namespace rubble
