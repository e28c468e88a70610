/*
 * Feeds zero, negative, NaN and degenerate values to the physics and checks that they are
 * replaced, ignored or reported while the simulation carries on. A typical test sets up an object,
 * steps the world so that its shape is built, and then looks at the log and at the resulting
 * motion. Several tests finish with a health check on new objects, which would reveal damage that
 * had spread through the world. The last test runs on an engine without a physics world.
 */
#include <cmath>
#include <limits>

#include "physics/physics_fixture.h"

namespace rubble {
namespace {

using test::PhysicsTest;

// NaN compares false with every number, so a test such as mass <= 0 does not catch it, while
// !(mass > 0) does.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class BadInput : public PhysicsTest {
 protected:
  // Built after the base fixture, so it captures what is logged from here on, including by the
  // test body.
  LogCapture log;
  /// The world still works: a fresh ball falls onto a fresh box and a ray finds the box.
  void ExpectWorldHealthy() {
    // x = 100 is far from the objects the tests place. The top of the box is at y = -0.5 + 0.5 =
    // 0, so a ball with radius 0.5 comes to rest at y = 0.5.
    SceneObject& ground = StaticBox("check-ground", {100, -0.5f, 0}, {4, 1, 4});
    SceneObject& ball = Ball("check-ball", {100, 2, 0});
    Steps(100);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    // At z = 1.5 the ray passes beside the ball but still meets the box, which reaches to z = 2.
    const auto hit = Physics::Raycast(Ray({100, 10, 1.5f}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &ground);
  }
};

TEST_F(BadInput, NonPositiveMassFallsBackToOne) {
  for (float mass : {0.0f, -5.0f, kNaN}) {
    SceneObject& b = BodyBox("b", {0, 10, 0});
    b.GetComponent<RigidBody>()->SetMass(mass);
    Steps(5);
    EXPECT_LT(b.GetTransform().Position().y, 10.0f) << mass << ": still a dynamic body";
    b.GetComponent<RigidBody>()->AddForce({0, 100, 0}, ForceMode::Impulse);
    // With mass 1 the impulse adds 100 to the velocity, and the five steps before it took away
    // about 0.98. Another mass would divide the impulse and miss this range.
    EXPECT_NEAR(b.GetComponent<RigidBody>()->Velocity().y, 100.0f - 9.81f * 0.1f, 1.0f) << "mass 1";
    // Removed at once, so the next mass starts with a new body at the same place and under the
    // same name.
    engine.DestroyImmediate(&b);
  }
  EXPECT_TRUE(log.Contains("RigidBody on 'b': mass 0.000000 is not positive; using 1.", LogLevel::Warning));
  // One warning for each of the three masses, not one for each step.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
  ExpectWorldHealthy();
}

TEST_F(BadInput, ZeroSizeCollidersGetAMinimumSize) {
  StaticBox("flat", {0, 0, 0}, {4, 0, 4});
  Steps(1);  // shapes are built before the step
  EXPECT_TRUE(log.Contains("BoxCollider on 'flat': box size (4, 0, 4) has a zero axis; each axis is at least 0.001000.",
                           LogLevel::Warning));
  // A flat box still works as a floor.
  SceneObject& ball = Ball("ball", {0, 2, 0});
  // With the minimum thickness of 0.001 the floor's top is at 0.0005, so the resting height is
  // still 0.5 within the tolerance.
  Steps(100);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);

  SceneObject& dot = engine.CreateObject("dot");
  dot.AddConfigured<SphereCollider>([](SphereCollider& s) { s.SetRadius(0); });
  dot.AddComponent<RigidBody>();
  SceneObject& stick = engine.CreateObject("stick");
  stick.AddConfigured<CapsuleCollider>([](CapsuleCollider& c) { c.SetRadius(0); });
  stick.AddComponent<RigidBody>();
  SceneObject& squashed = BodyBox("squashed", {20, 0, 0});
  // Here the scale makes the size zero, not the collider's own setting, so the check has to look
  // at the scaled size.
  squashed.GetTransform().SetLocalScale({0, 0, 0});
  Steps(10);
  EXPECT_TRUE(log.Contains("SphereCollider on 'dot': sphere radius 0.000000 is zero; using 0.000500.", LogLevel::Warning));
  EXPECT_TRUE(log.ContainsText("CapsuleCollider on 'stick': capsule radius 0.000000 is zero"));
  EXPECT_TRUE(log.ContainsText("BoxCollider on 'squashed': box size (0, 0, 0) has a zero axis"));
  for (SceneObject* o : {&dot, &stick, &squashed}) EXPECT_TRUE(o->GetTransform().Position().IsFinite());
  ExpectWorldHealthy();
}

TEST_F(BadInput, NaNPositionsKeepTheLastValidPose) {
  SceneObject& b = BodyBox("b", {0, 5, 0});
  // This step gives the body a valid pose to fall back on before the position is broken.
  Steps(1);
  b.GetTransform().SetPosition({kNaN, 0, 0});
  Steps(5);
  EXPECT_TRUE(log.Contains("RigidBody on 'b': position or rotation is not finite; the physics keeps its last valid pose.",
                           LogLevel::Error));
  EXPECT_TRUE(b.GetTransform().Position().IsFinite()) << "the body wrote back its last valid pose";
  // Keeping the last pose does not freeze the body: it goes on falling from there.
  EXPECT_LT(b.GetTransform().Position().y, 5.0f);

  // This object is broken before its first step, so it has no earlier valid pose, and without a
  // RigidBody the message names the collider.
  SceneObject& s = engine.CreateObject("static");
  s.GetTransform().SetPosition({kNaN, kNaN, kNaN});
  s.AddComponent<BoxCollider>();
  Steps(2);
  EXPECT_TRUE(log.ContainsText("BoxCollider on 'static': position or rotation is not finite"));

  // Non-finite motion input is refused.
  RigidBody& rb = *b.GetComponent<RigidBody>();
  // The three calls put NaN in different places: a velocity, a force vector and the strength of an
  // explosion.
  rb.SetVelocity({kNaN, 0, 0});
  rb.AddForce({0, kNaN, 0});
  rb.AddExplosionForce(kNaN, {0, 0, 0}, 5);
  Steps(2);
  EXPECT_TRUE(rb.Velocity().IsFinite());
  EXPECT_TRUE(log.ContainsText("RigidBody on 'b': velocity is not finite and is ignored."));
  ExpectWorldHealthy();
}

TEST_F(BadInput, NonFiniteQueriesFindNothing) {
  StaticBox("b", {0, 0, 5}, {1, 1, 1});
  EXPECT_FALSE(Physics::Raycast(Ray({kNaN, 0, 0}, {0, 0, 1})));
  // A zero direction is finite but cannot be normalised, so it is refused like NaN. The negative
  // radius and the box cast without a direction below are handled alike.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0})));
  EXPECT_TRUE(Physics::OverlapSphere({0, kNaN, 0}, 1).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1).empty());
  EXPECT_TRUE(Physics::BoxCastAll({0, 0, 0}, {1, 1, 1}, {0, 0, 0}).empty());
  EXPECT_GE(log.Count(LogLevel::Warning), 3u);
  // A valid ray finds the box, so the empty results above come from the bad input and not from an
  // empty world.
  EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
}

// A convex hull needs volume, which points in a plane, on a line or at one spot do not have. The
// "tilted" points lie in the plane x = y, yet their bounds measure 1 on each axis, so looking for
// a zero-sized axis would not find them.
TEST_F(BadInput, DegenerateConvexMeshesAreThickened) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    const char* message;
  } cases[] = {
      {"flat", {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, "convex mesh points all lie in one plane"},
      {"tilted", {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 1, 1}}, "convex mesh points all lie in one plane"},
      {"line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, "convex mesh points all lie on one line"},
      {"point", {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, "convex mesh points all coincide"},
  };
  float x = 0;
  for (const Case& c : cases) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = c.points;
    mesh->submeshes = {{0, 1, 2}};
    SceneObject& o = engine.CreateObject(c.name);
    o.GetTransform().SetPosition({x, 3, 0});
    // Ten units apart, so the small bodies do not touch one another.
    x += 10;
    o.AddConfigured<MeshCollider>([&](MeshCollider& m) {
      m.SetMesh(mesh);
      m.SetConvex(true);
    });
    o.AddComponent<RigidBody>();
    // The shape is built during a step, so the message cannot be expected before this one.
    Steps(1);
    EXPECT_TRUE(log.ContainsText(std::string("MeshCollider on '") + c.name + "': " + c.message)) << c.name;
  }
  // More steps let the thickened bodies move, since a bad shape may show only as a non-finite
  // position later on.
  Steps(30);
  for (const Case& c : cases) EXPECT_TRUE(engine.Find(c.name)->GetTransform().Position().IsFinite()) << c.name;
  ExpectWorldHealthy();
}

TEST_F(BadInput, MeshColliderWithoutOrWithABrokenMeshTouchesNothing) {
  SceneObject& none = engine.CreateObject("none");
  none.AddComponent<MeshCollider>();
  auto broken = std::make_shared<MeshData>();
  broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 7 is out of range for three vertices.
  broken->submeshes = {{0, 1, 7}};
  SceneObject& bad = engine.CreateObject("bad");
  bad.AddConfigured<MeshCollider>([&](MeshCollider& m) { m.SetMesh(broken); });
  Steps(1);
  EXPECT_TRUE(log.ContainsText("MeshCollider on 'none': mesh collider has no mesh; the collider touches nothing."));
  EXPECT_TRUE(log.ContainsText("MeshCollider on 'bad': mesh '' is not valid"));
  // The ray passes through (0.2, 0.2), which lies inside the triangle of the three points because
  // 0.2 + 0.2 < 1. A collider built from them would be in its path.
  EXPECT_FALSE(Physics::Raycast(Ray({0.2f, 5, 0.2f}, {0, -1, 0})));
  ExpectWorldHealthy();
}

TEST_F(BadInput, WithoutAWorldComponentsAndQueriesDoNothing) {
  Engine bare;  // replaces the fixture's engine as the current one for this test
  SceneObject& o = bare.CreateObject("o");
  o.AddComponent<BoxCollider>();
  o.AddComponent<RigidBody>();
  bare.RunFrames(3, 0.02);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})));
  // Gravity would have moved a simulated body within three frames, so an unchanged position shows
  // that nothing simulated it.
  EXPECT_TRUE(o.GetTransform().Position() == Vec3::Zero());
}

}  // namespace
}  // namespace rubble
