// Conventions of the mesh and bounds utilities that callers rely on.
#include <cmath>

#include "game/destruction/extensions.h"
#include "game/fracture/fracture_fixture.h"

namespace rubble::test {
namespace {

using ExtensionsTest = FractureFixture;

// The cube is moved by shifting every vertex, so the result must not depend on the distance to the
// origin. The last offset puts one corner exactly on the origin, and the second moves the cube a
// hundred units away.
TEST_F(ExtensionsTest, VolumeOfAUnitCubeIsOneWhereverItSits) {
  for (const Vec3 offset : {Vec3(0, 0, 0), Vec3(5, -3, 100), Vec3(-0.5f, -0.5f, -0.5f)}) {
    MeshData m = BuildPrimitiveMesh(PrimitiveType::Cube);
    for (Vec3& p : m.positions) p = p + offset;
    EXPECT_NEAR(Extensions::Volume(m), 1.0f, 1e-4f) << offset.x;
  }
}

TEST_F(ExtensionsTest, BoxConventions) {
  const Bounds one = Extensions::ToBounds({Vec3(1, 2, 3)});
  EXPECT_EQ(one.center, Vec3(1, 2, 3));
  EXPECT_EQ(one.Size(), Vec3(0, 0, 0));
  // An empty list gives a box whose size is not finite, unlike the zero size of a single point, so
  // callers have to rule out empty input before they use the size.
  const Bounds none = Extensions::ToBounds({});
  EXPECT_FALSE(std::isfinite(none.Size().x));
  // Bounds takes a centre and a full size, so size (2, 4, 6) gives corners at ±1, ±2 and ±3. The
  // order matters too: x flips between the first two corners, and z, not y, differs at index 2.
  const std::vector<Vec3> corners = Extensions::GetVertices(Bounds(Vec3(0, 0, 0), Vec3(2, 4, 6)));
  ASSERT_EQ(corners.size(), 8u);
  EXPECT_EQ(corners.front(), Vec3(-1, -2, -3));
  EXPECT_EQ(corners[1], Vec3(1, -2, -3));
  EXPECT_EQ(corners[2], Vec3(-1, -2, 3));
  EXPECT_EQ(corners.back(), Vec3(1, 2, 3));
  EXPECT_EQ(Extensions::Min(Vec3(1, 5, 2), Vec3(3, 4, 2)), Vec3(1, 4, 2));
  EXPECT_EQ(Extensions::Max(Vec3(1, 5, 2), Vec3(3, 4, 2)), Vec3(3, 5, 2));
  EXPECT_EQ(Extensions::Abs(Vec3(-1, 2, -3)), Vec3(1, 2, 3));
  EXPECT_EQ(Extensions::SetAlpha(Color(1, 0.5f, 0.25f, 1), 0.1f).a, 0.1f);
}

TEST_F(ExtensionsTest, CompositeBoundsOfChildMeshesInTheRootsSpace) {
  SceneObject& root = engine.CreateObject("Root");
  root.GetTransform().SetPosition({10, 0, 0});
  SceneObject& flat = engine.CreateObject("Flat", &root);
  MeshData point;
  point.positions = {Vec3(0, 0, 0)};
  point.submeshes = {{}};
  point.RecalculateBounds();
  flat.AddComponent<MeshFilter>(Mesh::Create(point));
  // The point sits at world x = 10, yet the centre is 0 because the result is in the root's space.
  const Bounds empty = Extensions::GetCompositeMeshBounds(root);
  EXPECT_EQ(empty.center, Vec3(0, 0, 0));
  EXPECT_EQ(empty.Size(), Vec3(0, 0, 0));
  SceneObject& a = CreatePrimitiveObject(PrimitiveType::Cube, &root);
  a.GetTransform().SetLocalPosition({2, 0, 0});
  SceneObject& b = CreatePrimitiveObject(PrimitiveType::Cube, &root);
  b.GetTransform().SetLocalPosition({-2, 0, 0});
  b.SetActive(false);
  // The inactive cube is left out by default, leaving a width of 1. Passing true counts it: from
  // -2.5 to 2.5 is 5, centred on 0.
  EXPECT_NEAR(Extensions::GetCompositeMeshBounds(root).Size().x, 1.0f, 1e-5f);
  const Bounds all = Extensions::GetCompositeMeshBounds(root, true);
  EXPECT_NEAR(all.Size().x, 5.0f, 1e-5f);
  EXPECT_NEAR(all.center.x, 0.0f, 1e-5f);
}

TEST_F(ExtensionsTest, GetOrAddComponentAddsOnlyWhenMissing) {
  SceneObject& o = engine.CreateObject("O");
  RigidBody& first = Extensions::GetOrAddComponent<RigidBody>(o);
  // Addresses are compared: a second call must return the same body, not add another.
  EXPECT_EQ(&Extensions::GetOrAddComponent<RigidBody>(o), &first);
  EXPECT_EQ(o.GetComponents<RigidBody>().size(), 1u);
}

}  // namespace
}  // namespace rubble::test
