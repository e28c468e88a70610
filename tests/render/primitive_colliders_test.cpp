/*
 * Creates each primitive and checks that its collider fits its mesh and can be taken off again.
 * CreatePrimitive is handed no engine, so each test sets one up first.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_colliders.h"

namespace rubble {
namespace {

TEST(PrimitiveColliders, EachPrimitiveGetsAColliderThatMatchesItsMesh) {
  Engine engine;
  SceneObject& cube = CreatePrimitive(PrimitiveType::Cube);
  ASSERT_NE(cube.GetComponent<BoxCollider>(), nullptr);
  // The box is compared with the bounds of the mesh itself, so a change to the cube's size has to
  // reach both.
  EXPECT_EQ(cube.GetComponent<BoxCollider>()->Size(), cube.GetComponent<MeshFilter>()->SharedMesh()->GetBounds().Size());
  EXPECT_EQ(cube.Name(), "Cube");
  ASSERT_NE(cube.GetComponent<MeshRenderer>(), nullptr);

  SceneObject& sphere = CreatePrimitive(PrimitiveType::Sphere);
  ASSERT_NE(sphere.GetComponent<SphereCollider>(), nullptr);
  EXPECT_FLOAT_EQ(sphere.GetComponent<SphereCollider>()->Radius(), 0.5f);

  SceneObject& capsule = CreatePrimitive(PrimitiveType::Capsule);
  ASSERT_NE(capsule.GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_FLOAT_EQ(capsule.GetComponent<CapsuleCollider>()->Height(), 2.0f);

  // These three shapes take a collider built from their own vertices, and of them the cylinder
  // alone is marked convex.
  for (PrimitiveType t : {PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad}) {
    SceneObject& o = CreatePrimitive(t);
    const MeshCollider* mc = o.GetComponent<MeshCollider>();
    ASSERT_NE(mc, nullptr) << PrimitiveName(t);
    ASSERT_NE(mc->Mesh(), nullptr);
    EXPECT_EQ(mc->Mesh()->positions.size(), PrimitiveMesh(t)->VertexCount());
    EXPECT_EQ(mc->Convex(), t == PrimitiveType::Cylinder);
  }
}

TEST(PrimitiveColliders, TheColliderCanBeRemoved) {
  Engine engine;
  SceneObject& beam = CreatePrimitive(PrimitiveType::Cylinder);
  engine.Destroy(beam.GetComponent<MeshCollider>());
  // The removal is checked after a tick, once the destroy request has been carried out.
  engine.Tick();
  // Looking up the base type finds a collider of whatever shape, so none may remain.
  EXPECT_EQ(beam.GetComponent<Collider>(), nullptr);
  EXPECT_NE(beam.GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace rubble
