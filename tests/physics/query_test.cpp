/*
 * Checks the static scene queries (raycasts, overlap spheres and box casts) against small scenes
 * whose answers can be worked out by hand. Each test places colliders through the fixture's
 * engine, then calls Physics, which takes no world argument, and compares names, distances, points
 * or normals with the geometry. Sizes are full extents centred on the object, so a unit box at z =
 * 10 is first met at 9.5. Expected values therefore depend on the placements in the same test, and
 * moving a box means reworking the numbers below it.
 */
#include <algorithm>

#include "physics/physics_fixture.h"

namespace rubble {
namespace {

using test::PhysicsTest;

// GoogleTest builds a new fixture for every test, so each one starts with its own engine and none
// of the objects another test placed.
class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastReportsPointNormalDistanceColliderAndBody) {
  SceneObject& box = BodyBox("box", {0, 0, 10}, {2, 2, 2}, true);
  // The ray runs 0.5 above the centre line, so the expected point shows that the real contact is
  // returned and not the middle of the face. The box is 2 deep around z = 10, which puts the near
  // face at 9.
  const auto hit = Physics::Raycast(Ray({0, 0.5f, 0}, {0, 0, 1}));
  // ASSERT leaves the test on a miss, so the dereferences below never read an empty result.
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  EXPECT_TRUE(hit->point == Vec3(0, 0.5f, 9));
  EXPECT_TRUE(hit->normal == Vec3(0, 0, -1));
  EXPECT_EQ(hit->collider, box.GetComponent<BoxCollider>());
  EXPECT_EQ(hit->rigidBody, box.GetComponent<RigidBody>());
}

TEST_F(Queries, RaycastAgainstRotatedAndScaledBoxes) {
  SceneObject& box = StaticBox("box", {5, 0, 0}, {1, 1, 1});
  box.GetTransform().SetRotation(Quat::Euler(0, 45, 0));
  box.GetTransform().SetLocalScale({2, 2, 2});
  const auto hit = Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}));
  ASSERT_TRUE(hit);
  // A 2 x 2 square turned 45 degrees: the corner points at the ray, sqrt(2) from the centre.
  EXPECT_NEAR(hit->distance, 5.0f - 1.41421f, 1e-3f);
}

TEST_F(Queries, RaycastHonoursLengthMaskAndNearestFirst) {
  // The farther box is created first, so returning hits in creation order would fail the
  // nearest-first check.
  StaticBox("far", {0, 0, 20}, {1, 1, 1});
  StaticBox("near", {0, 0, 10}, {1, 1, 1}, 5);
  auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "near");
  // Clearing bit 5 removes only the near box, so the ray must carry on to the far one instead of
  // stopping.
  hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, ~layers::Bit(5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "far");
  // The near box starts at z = 9.5, half a unit past the end of this ray.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 9.0f));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1})));
}

TEST_F(Queries, DefaultMaskSkipsTheIgnoreRaycastLayer) {
  StaticBox("hidden", {0, 0, 5}, {1, 1, 1}, layers::kIgnoreRaycast);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
  EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, layers::kAll));
}

TEST_F(Queries, RayFromInsideAShapeDoesNotHitIt) {
  // This box spans -2 to 2 on each axis, so the ray starts at its centre and leaves through the
  // face at z = 2; that exit must not count as a hit.
  StaticBox("around", {0, 0, 0}, {4, 4, 4});
  StaticBox("beyond", {0, 0, 10}, {1, 1, 1});
  const auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "beyond");
}

TEST_F(Queries, RaycastAllReturnsEveryBoxOnTheLineNearestFirst) {
  // Created from far to near: b0 sits at z = 20 and b4 at z = 4. Nearest-first order is thus the
  // reverse of creation order, which is why the loop below expects 4 - i.
  for (int i = 0; i < 5; ++i) StaticBox("b" + std::to_string(i), {0, 0, 20.0f - 4 * i}, {1, 1, 1});
  StaticBox("aside", {3, 0, 8}, {1, 1, 1});
  const auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(hits.size(), 5u);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].collider->Object().Name(), "b" + std::to_string(4 - i));
    EXPECT_NEAR(hits[i].distance, 4.0f + 4 * i - 0.5f, 1e-4f);
  }
}

TEST_F(Queries, RaycastAllSeesEachChildOfACompoundBody) {
  SceneObject& root = engine.CreateObject("root");
  // The children get colliders but no body of their own, so each hit must name the parent's body
  // while the collider still names the child.
  root.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
  for (int i = 0; i < 3; ++i) {
    SceneObject& c = engine.CreateObject("c" + std::to_string(i), &root);
    c.GetTransform().SetLocalPosition({0, 0, 5.0f + 3 * i});
    c.AddComponent<BoxCollider>();
  }
  const auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(hits.size(), 3u);
  for (const auto& h : hits) EXPECT_EQ(h.rigidBody, root.GetComponent<RigidBody>());
  EXPECT_EQ(hits[2].collider->Object().Name(), "c2");
}

TEST_F(Queries, RaysAgainstSpheresCapsulesAndMeshes) {
  SceneObject& s = engine.CreateObject("sphere");
  s.GetTransform().SetPosition({0, 0, 10});
  s.AddConfigured<SphereCollider>([](SphereCollider& c) { c.SetRadius(2); });
  SceneObject& c = engine.CreateObject("capsule");
  c.GetTransform().SetPosition({10, 0, 10});
  c.AddConfigured<CapsuleCollider>([](CapsuleCollider& k) {
    k.SetRadius(1);
    k.SetHeight(6);
  });
  auto quad = std::make_shared<MeshData>();
  quad->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  // One submesh of two triangles that share the diagonal from corner 0 to corner 2.
  quad->submeshes = {{0, 2, 1, 0, 3, 2}};
  SceneObject& m = engine.CreateObject("floor");
  m.GetTransform().SetPosition({-10, -3, 10});
  m.AddConfigured<MeshCollider>([&](MeshCollider& k) { k.SetMesh(quad); });

  auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
  hit = Physics::Raycast(Ray({10, 2.5f, 0}, {0, 0, 1}));  // the straight part is y in [-2, 2]; the cap reaches 3
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "capsule");
  // At y = 2.5 the ray is 0.5 up into the cap, where the surface is sqrt(1 - 0.25) = 0.866 from
  // the axis, so the hit lies near 9.13. A flat-sided shape of radius 1 would give 9.0.
  EXPECT_GT(hit->distance, 9.0f);
  hit = Physics::Raycast(Ray({-10, 0, 10}, {0, -1, 0}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "floor");
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
  // Only the axis of the normal is checked; either sign passes.
  EXPECT_NEAR(std::fabs(hit->normal.y), 1.0f, 1e-3f);
}

TEST_F(Queries, TriggersAreSeenPerGlobalSettingAndPerCall) {
  SceneObject& t = StaticBox("volume", {0, 0, 5}, {1, 1, 1});
  t.GetComponent<BoxCollider>()->SetTrigger(true);
  StaticBox("wall", {0, 0, 10}, {1, 1, 1});
  EXPECT_TRUE(Physics::QueriesHitTriggers()) << "on by default";
  EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}))->collider->Object().Name(), "volume");
  // The argument of the call wins over the global setting in both directions: Ignore here while
  // the setting is on, Collide further down once it is off.
  EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, layers::kDefaultQuery, QueryTriggers::Ignore)
                ->collider->Object().Name(),
            "wall");
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}))->collider->Object().Name(), "wall");
  EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, layers::kDefaultQuery,
                             QueryTriggers::Collide)
                ->collider->Object().Name(),
            "volume");
  // No per-call choice is given, so the global setting, now off, hides the volume even though the
  // sphere sits at its centre.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.1f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.1f, layers::kAll, QueryTriggers::Collide).size(), 1u);
}

TEST_F(Queries, OverlapSphereHonoursLayerEightOnly) {
  // A row of pieces on layer 8 and decoys on layer 0 at the same places.
  for (int i = 0; i < 6; ++i) {
    StaticBox("piece" + std::to_string(i), {float(i), 0, 0}, {1, 1, 1}, 8);
    StaticBox("decoy" + std::to_string(i), {float(i), 0, 0}, {1, 1, 1}, 0);
  }
  const auto found = Physics::OverlapSphere({0, 0, 0}, 2.0f, layers::Bit(8));
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->Object().Name());
  // Sorted by name so that the check does not depend on the order in which the overlaps are
  // returned.
  std::sort(names.begin(), names.end());
  // Boxes at x = 0, 1, 2 reach within 2 (their faces at -0.5 .. 2.5); the box at 3 starts at 2.5.
  EXPECT_EQ(names, (std::vector<std::string>{"piece0", "piece1", "piece2"}));
  // Three pieces and three decoys lie within reach.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 6u) << "all layers by default";
}

TEST_F(Queries, OverlapSphereIsExactForRotatedBoxesSpheresAndHulls) {
  SceneObject& b = StaticBox("box", {0, 0, 0}, {2, 2, 2});
  // The turned box's axis-aligned bounds reach 1.414 along both x and z, so they contain the
  // second probe below. Only a test against the real shape rejects it.
  b.GetTransform().SetRotation(Quat::Euler(0, 45, 0));
  // 1.2 from the centre along x: inside the turned box's corner region (it reaches 1.414).
  EXPECT_EQ(Physics::OverlapSphere({1.3f, 0, 0}, 0.05f).size(), 1u);
  // Next to the face midpoint direction (0.707, 0, 0.707) * 1.1: outside the face at 1.0.
  EXPECT_EQ(Physics::OverlapSphere({0.778f, 0, 0.778f}, 0.05f).size(), 0u);

  auto mesh = std::make_shared<MeshData>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh->submeshes = {{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}};
  SceneObject& h = engine.CreateObject("hull");
  h.GetTransform().SetPosition({10, 0, 0});
  h.AddConfigured<MeshCollider>([&](MeshCollider& m) {
    m.SetMesh(mesh);
    // The first probe is 0.2 or more from every face, so a sphere of 0.05 touches no triangle; it
    // is found only because a convex mesh is solid. The second lies inside the mesh's bounding box
    // but beyond the plane x + y + z = 1.
    m.SetConvex(true);
  });
  EXPECT_EQ(Physics::OverlapSphere({10.2f, 0.2f, 0.2f}, 0.05f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({10.8f, 0.8f, 0.8f}, 0.05f).size(), 0u) << "beyond the slanted face";
}

// Hull corners worked out ahead give the collider the hull it would build itself, scaled with
// its object; a new mesh drops corners that belonged to the old one.
TEST_F(Queries, GivenHullCornersMakeTheSameScaledHullAndANewMeshDropsThem) {
  auto mesh = std::make_shared<MeshData>();
  // A tetrahedron with a vertex inside it and a repeated corner: neither is a hull corner.
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, 0.2f, 0.2f}, {1, 0, 0}};
  mesh->submeshes = {{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}};
  const std::vector<Vec3> corners = MeshCollider::HullCornersOf(*mesh);
  EXPECT_EQ(corners.size(), 4u);
  float built = 0;
  // The built hull comes first because its hit height is stored for the second pass to compare
  // with.
  for (bool given : {false, true}) {
    SCOPED_TRACE(given ? "corners given" : "hull built");
    SceneObject& h = engine.CreateObject("hull");
    // Both hulls stay in the scene, so they stand 10 apart to keep each pass's probes off the
    // other's hull.
    h.GetTransform().SetPosition({given ? 20.0f : 10.0f, 0, 0});
    h.GetTransform().SetLocalScale({2, 2, 2});
    auto& m = h.AddComponent<MeshCollider>();
    m.SetMesh(mesh);
    m.SetConvex(true);
    // Must follow SetMesh, which discards any corners given earlier.
    if (given) m.SetHullCorners(std::make_shared<const std::vector<Vec3>>(corners));
    const float x = h.GetTransform().Position().x;
    EXPECT_EQ(Physics::OverlapSphere({x + 0.4f, 0.4f, 0.4f}, 0.05f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({x + 1.6f, 1.6f, 1.6f}, 0.05f).size(), 0u) << "beyond the slanted face";
    // At scale 2, an offset of 0.5 in x and z is 0.25 in mesh space. The slanted face is there at
    // 1 - 0.25 - 0.25 = 0.5, which scales back to a height of 1.0.
    const auto hit = Physics::Raycast(Vec3(x + 0.5f, 10, 0.5f), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f) << "the scaled slanted face (and the collision margin)";
    if (!given) built = hit->point.y;
    if (given) {
      EXPECT_NEAR(hit->point.y, built, 1e-5f);
      // Setting the very same mesh again is enough to drop the corners.
      m.SetMesh(mesh);
      EXPECT_EQ(m.HullCorners(), nullptr);
    }
  }
}

TEST_F(Queries, BoxCastAllFindsEveryBoxAlongTheSweep) {
  for (int i = 0; i < 4; ++i) StaticBox("b" + std::to_string(i), {0, 0, 5.0f + 5 * i}, {1, 1, 1});
  StaticBox("aside", {0, 3, 10}, {1, 1, 1});
  // The second argument holds half extents, and distance is how far the box travels: its front
  // starts at 0.5 and b0's face is at 4.5, giving 4.0. The box set aside begins at y = 2.5, clear
  // of the sweep.
  const auto hits = Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, Quat::Identity(), 30);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider->Object().Name(), "b0");
  EXPECT_NEAR(hits[0].distance, 4.0f, 0.05f);
  EXPECT_EQ(hits[3].collider->Object().Name(), "b3");
}

TEST_F(Queries, WorldBoundsCoverTheScaledShape) {
  SceneObject& b = StaticBox("b", {1, 2, 3}, {2, 4, 6});
  b.GetTransform().SetLocalScale({2, 1, 1});
  // The scale was set after the collider was added, so it is passed on to physics before the
  // bounds are read.
  Physics::SyncTransforms();
  const Bounds w = b.GetComponent<BoxCollider>()->WorldBounds();
  EXPECT_TRUE(w.center == Vec3(1, 2, 3));
  EXPECT_TRUE(w.Size() == Vec3(4, 4, 6));
}

TEST_F(Queries, BoxCastAllReportsShapesOverlappingAtTheStart) {
  // Spans -1.5 to 1.5 and so encloses the whole cast box at the start. Unlike a ray starting
  // inside a shape, a box cast does report it, with distance 0 and a normal opposite to the sweep
  // because there is no surface met on the way.
  StaticBox("inside", {0, 0, 0}, {3, 3, 3});
  StaticBox("ahead", {0, 0, 6}, {1, 1, 1});
  const auto hits = Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, Quat::Identity(), 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->Object().Name(), "inside");
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  EXPECT_TRUE(hits[0].normal == Vec3(0, 0, -1)) << "against the sweep";
  EXPECT_EQ(hits[1].collider->Object().Name(), "ahead");
}

TEST_F(Queries, QueriesSeeNewCollidersAtOnceAndMovedOnesAfterSync) {
  SceneObject& b = StaticBox("b", {0, 0, 5}, {1, 1, 1});
  // This query runs with no sync or step after the box was created.
  EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
  b.GetTransform().SetPosition({0, 10, 5});
  // The move is synced explicitly before querying; the test does not settle what a query would
  // return without this call.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
  EXPECT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, 0, 1})));
}

}  // namespace
}  // namespace rubble
