/*
 * Runs small physics scenes and checks how rigid bodies and colliders move, rest, sleep and answer
 * ray casts. A test builds its scene with the fixture's StaticBox, BodyBox and Ball, advances it
 * with Steps, then reads transforms, velocities or ray hits. One step is 0.02 s, so 50 steps make
 * a second. The expected heights rest on the helpers' default shapes, a box of side 1 and a ball
 * of radius 0.5. Several tests turn gravity off before stepping, so that the motion comes from the
 * call under test alone.
 */
#include "physics/physics_fixture.h"

namespace rubble {
namespace {

using test::PhysicsTest;

class Bodies : public PhysicsTest {};

TEST_F(Bodies, FreeFallFollowsGravity) {
  SceneObject& ball = Ball("ball", {0, 10, 0});
  Steps(50);  // one second
  // Velocity is updated before position, so 50 steps fall 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50)
  // = 5.0 m, about 0.1 m more than the exact formula and within the tolerance. The speed has no
  // such error: 50 * 0.02 * 9.81 = 9.81.
  const float y = ball.GetTransform().Position().y;
  // Semi-implicit integration: slightly more than the analytic 4.905 m.
  EXPECT_NEAR(10.0f - y, 4.905f, 0.15f);
  EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().y, -9.81f, 0.05f);
}

TEST_F(Bodies, FallingBoxLandsOnStaticBox) {
  // A box 1 high centred at y = -0.5 has its top at y = 0, so a unit box comes to rest with its
  // centre at 0.5. The drop of 2.5 m takes about 36 steps, and the rest are for settling.
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& box = BodyBox("box", {0, 3, 0});
  Steps(150);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box.GetComponent<RigidBody>()->Velocity().Length(), 0.0f, 0.05f);
}

TEST_F(Bodies, KinematicBodyIsNotMovedByHitsAndFollowsItsTransform) {
  SceneObject& piece = BodyBox("piece", {0, 0, 0}, {1, 1, 1}, true);
  piece.GetComponent<RigidBody>()->SetConstraints(Freeze::All);
  SceneObject& ball = Ball("ball", {0, 5, 0});
  ball.GetComponent<RigidBody>()->SetVelocity({0, -20, 0});
  Steps(60);
  // Compared exactly, without a tolerance: a hit may not shift a kinematic body even slightly. The
  // ball's centre would rest at 0.5 + 0.5 = 1, and 0.9 allows for a little sinking.
  EXPECT_TRUE(piece.GetTransform().Position() == Vec3(0, 0, 0));
  EXPECT_GT(ball.GetTransform().Position().y, 0.9f) << "the ball rests on the piece";

  piece.GetTransform().SetPosition({5, 0, 0});
  // One step lets the world take over the new transform before the ray is cast down at x = 5.
  Steps(1);
  const auto hit = Physics::Raycast(Ray({5, 5, 0}, {0, -1, 0}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), &piece) << "the kinematic body moved with its transform";
}

TEST_F(Bodies, ReleasingAFrozenKinematicPieceNeedsBothFlagsCleared) {
  StaticBox("ground", {0, -10.5f, 0}, {10, 1, 10});
  SceneObject& piece = BodyBox("piece", {0, 0, 0}, {1, 1, 1}, true);
  RigidBody& rb = *piece.GetComponent<RigidBody>();
  rb.SetConstraints(Freeze::All);
  Steps(10);
  // Makes the body dynamic but leaves its constraints in place, so gravity still cannot move it.
  // Code that releases a piece has to clear both.
  rb.SetKinematic(false);
  Steps(10);
  EXPECT_NEAR(piece.GetTransform().Position().y, 0.0f, 1e-4f) << "still frozen on every axis";
  rb.SetConstraints(Freeze::None);
  // Half a second of fall is about 1.3 m, well past the 0.5 checked and far above the ground,
  // whose top is at y = -10.
  Steps(25);
  EXPECT_LT(piece.GetTransform().Position().y, -0.5f) << "released: it falls";
}

TEST_F(Bodies, PerAxisFreezes) {
  Physics::SetGravity({0, 0, 0});
  SceneObject& b = BodyBox("b", {0, 0, 0});
  RigidBody& rb = *b.GetComponent<RigidBody>();
  // Freeze flags combine with a bitwise or. In one second without gravity the free axes travel 2 m
  // and 1 m, while x and all turning are held despite the velocities set below.
  rb.SetConstraints(Freeze::PositionX | Freeze::Rotation);
  rb.SetVelocity({3, 2, 1});
  rb.SetAngularVelocity({1, 1, 1});
  Steps(50);
  const Vec3 p = b.GetTransform().Position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 0.05f);
  EXPECT_NEAR(p.z, 1.0f, 0.05f);
  EXPECT_TRUE(b.GetTransform().Rotation() == Quat::Identity());
}

// Each mode applied once for one step to a 2 kg body without gravity.
TEST_F(Bodies, ForceModes) {
  Physics::SetGravity({0, 0, 0});
  struct Case {
    ForceMode mode;
    float expectedVelocity;  // after one 0.02 s step with a value of 10 along x
  } cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  // Force and Impulse are divided by the mass, the other two are not; Force and Acceleration are
  // also scaled by the step. With 10 on 2 kg that gives 0.1, 0.2, 5 and 10 m/s in table order.
  for (const Case& c : cases) {
    SceneObject& o = BodyBox("b", {0, 0, 0});
    RigidBody& rb = *o.GetComponent<RigidBody>();
    rb.SetMass(2);
    rb.SetAngularDrag(0);
    rb.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, c.expectedVelocity, 1e-3f) << static_cast<int>(c.mode);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, c.expectedVelocity, 1e-3f) << "a force acts for one step only";
    // Removed at once because the next case puts its body at the same point, where the two would
    // push each other apart.
    engine.DestroyImmediate(&o);
  }
}

TEST_F(Bodies, ExplosionForcePushesAwayAndFallsOffWithDistance) {
  Physics::SetGravity({0, 0, 0});
  SceneObject& near = BodyBox("near", {2, 0, 0});
  SceneObject& far = BodyBox("far", {-6, 0, 0});
  SceneObject& outside = BodyBox("outside", {0, 0, 12});
  // The push falls off in a straight line with distance, as 1 - distance / radius. With radius 10,
  // the body at 2 gets 0.8 of the 1000 and the one at 6 gets 0.4, in the opposite direction; the
  // one at 12 is out of range and must stay at exactly zero.
  for (SceneObject* o : {&near, &far, &outside})
    o->GetComponent<RigidBody>()->AddExplosionForce(1000, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  Steps(1);
  const Vec3 vn = near.GetComponent<RigidBody>()->Velocity();
  const Vec3 vf = far.GetComponent<RigidBody>()->Velocity();
  EXPECT_NEAR(vn.x, 1000 * 0.8f, 1.0f);
  EXPECT_NEAR(vf.x, -1000 * 0.4f, 1.0f);
  EXPECT_TRUE(outside.GetComponent<RigidBody>()->Velocity() == Vec3::Zero());
}

TEST_F(Bodies, ExplosionUpwardModifierLifts) {
  Physics::SetGravity({0, 0, 0});
  SceneObject& b = BodyBox("b", {3, 0, 0});
  // The 3 lowers the point the push seems to come from: from (0, -3, 0) to (3, 0, 0) the direction
  // is (3, 3, 0), so x and y gain the same speed.
  b.GetComponent<RigidBody>()->AddExplosionForce(100, {0, 0, 0}, 10, 3, ForceMode::Impulse);
  Steps(1);
  const Vec3 v = b.GetComponent<RigidBody>()->Velocity();
  EXPECT_GT(v.y, 0.0f);
  EXPECT_NEAR(v.x, v.y, 1e-3f) << "direction from 3 units below the centre: 45 degrees up";
}

TEST_F(Bodies, KinematicIgnoresForcesAndGravityFlagIsHonoured) {
  SceneObject& k = BodyBox("k", {0, 0, 0}, {1, 1, 1}, true);
  k.GetComponent<RigidBody>()->AddForce({1000, 0, 0}, ForceMode::Impulse);
  // Placed 5 units away so the two bodies cannot touch. If the flag were ignored, 20 steps would
  // drop this one by about 0.8 m.
  SceneObject& floating = BodyBox("floating", {5, 0, 0});
  floating.GetComponent<RigidBody>()->SetUseGravity(false);
  Steps(20);
  EXPECT_TRUE(k.GetTransform().Position() == Vec3(0, 0, 0));
  EXPECT_NEAR(floating.GetTransform().Position().y, 0.0f, 1e-5f);
}

TEST_F(Bodies, DragSlowsDown) {
  Physics::SetGravity({0, 0, 0});
  SceneObject& b = BodyBox("b", {0, 0, 0});
  RigidBody& rb = *b.GetComponent<RigidBody>();
  rb.SetDrag(1);
  rb.SetVelocity({10, 0, 0});
  Steps(1);
  // One step with drag 1 takes off 2 percent, from 10 to 9.8. Exponential decay would give 9.802,
  // which the tolerance also accepts.
  EXPECT_NEAR(rb.Velocity().x, 10 * (1 - 0.02f), 0.01f);
}

TEST_F(Bodies, SleepingIsHandledAndWakingWorks) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& box = BodyBox("box", {0, 0.5f, 0});
  Steps(200);
  RigidBody& rb = *box.GetComponent<RigidBody>();
  EXPECT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  // Asked before any step runs, so AddForce itself has to wake the body. A push on a body left
  // asleep would do nothing.
  EXPECT_FALSE(rb.IsSleeping());
  Steps(5);
  // Five steps at 5 m/s, less gravity, lift the box from 0.5 to about 0.94.
  EXPECT_GT(box.GetTransform().Position().y, 0.6f);
}

TEST_F(Bodies, MovingADynamicBodysTransformTeleportsIt) {
  Physics::SetGravity({0, 0, 0});
  SceneObject& b = BodyBox("b", {0, 0, 0});
  b.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
  Steps(1);
  // Writing the transform of a dynamic body overrides the position the simulation had for it. The
  // next step goes on from there instead of writing the old place back.
  b.GetTransform().SetPosition({0, 50, 0});
  Steps(1);
  EXPECT_NEAR(b.GetTransform().Position().y, 50.0f, 1e-4f);
  EXPECT_NEAR(b.GetComponent<RigidBody>()->Velocity().x, 1.0f, 1e-4f) << "velocity kept";
}

TEST_F(Bodies, ColliderOnChildFormsTheParentsBodyShape) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& root = engine.CreateObject("root");
  root.GetTransform().SetPosition({0, 3, 0});
  root.AddComponent<RigidBody>();
  SceneObject& child = engine.CreateObject("child", &root);
  child.GetTransform().SetLocalPosition({2, 0, 0});
  auto& col = child.AddComponent<BoxCollider>();
  // The collider finds the body on its parent as soon as it is added, before any step has run.
  EXPECT_EQ(col.AttachedRigidBody(), root.GetComponent<RigidBody>());
  Steps(150);
  // The child's box rests on the ground; the root has no shape of its own.
  EXPECT_NEAR(child.GetTransform().Position().y, 0.5f, 0.05f);
  // Cast at x = 2, where the child's box is. The hit names the child's collider but the parent's
  // body, and its Object() is the body's object, so code that needs the piece actually struck must
  // go through the collider.
  const auto hit = Physics::Raycast(Ray({2, 5, 0}, {0, -1, 0}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &col);
  EXPECT_EQ(hit->rigidBody, root.GetComponent<RigidBody>());
  EXPECT_EQ(&hit->Object(), &root);
}

TEST_F(Bodies, RemovingTheBodyMakesItsCollidersStatic) {
  SceneObject& b = BodyBox("b", {0, 5, 0});
  auto* col = b.GetComponent<BoxCollider>();
  EXPECT_NE(col->AttachedRigidBody(), nullptr);
  // Disabling the component is enough: the collider loses its body at once but stays in the world
  // as a static shape, so it no longer falls and a ray still finds it.
  b.GetComponent<RigidBody>()->SetEnabled(false);
  EXPECT_EQ(col->AttachedRigidBody(), nullptr);
  Steps(20);
  EXPECT_NEAR(b.GetTransform().Position().y, 5.0f, 1e-5f);
  EXPECT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0})));
}

TEST_F(Bodies, DisabledAndDestroyedCollidersLeaveTheWorld) {
  SceneObject& a = StaticBox("a", {0, 0, 0}, {1, 1, 1});
  SceneObject& b = StaticBox("b", {3, 0, 0}, {1, 1, 1});
  EXPECT_EQ(world.ObjectCount(), 2u);
  a.GetComponent<BoxCollider>()->SetEnabled(false);
  // The count changes with no step in between, so enabling and disabling take effect immediately.
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})));
  a.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})));
  engine.Destroy(&b);
  // Destroy is deferred, unlike DestroyImmediate, and is carried out during a tick. A tick of zero
  // length does that without moving simulated time on.
  engine.Tick(0.0);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(Bodies, CopiesCarryMaterialAndRegisterOnTheirOwn) {
  SceneObject& src = BodyBox("src", {0, 0, 0});
  src.GetComponent<BoxCollider>()->SetMaterial({0.1f, 0.9f});
  SceneObject& copy = engine.Copy(src, {10, 0, 0}, Quat::Identity());
  const auto* col = copy.GetComponent<BoxCollider>();
  EXPECT_FLOAT_EQ(col->Material().friction, 0.1f);
  EXPECT_FLOAT_EQ(col->Material().bounciness, 0.9f);
  // The copy's collider must belong to the copy's own body; a link kept to the source would make
  // the source move when the copy is hit.
  EXPECT_EQ(col->AttachedRigidBody(), copy.GetComponent<RigidBody>());
  EXPECT_EQ(world.ObjectCount(), 2u);
}

TEST_F(Bodies, BouncinessMakesABallBounce) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10}).GetComponent<BoxCollider>()->SetMaterial({0.6f, 1.0f});
  SceneObject& ball = Ball("ball", {0, 3, 0});
  ball.GetComponent<SphereCollider>()->SetMaterial({0.6f, 1.0f});
  float lowest = 10;
  bool rose = false;
  for (int i = 0; i < 80; ++i) {
    Steps(1);
    const float y = ball.GetTransform().Position().y;
    if (y < lowest) lowest = y;
    // The order matters: the ball starts at 3, already above 1.5. Only after its centre has been
    // below 0.6, close to the resting height of 0.5, does a height above 1.5 count as a bounce.
    if (lowest < 0.6f && y > 1.5f) rose = true;
  }
  EXPECT_TRUE(rose);
}

TEST_F(Bodies, NoStepAtTimeScaleZero) {
  SceneObject& ball = Ball("ball", {0, 10, 0});
  // Steps still runs its frames at scale zero, but no simulated time passes. The scale is shared
  // by everything that uses Time, so it is set back to 1 below.
  Time::SetScale(0);
  Steps(20);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 10.0f);
  Time::SetScale(1);
  // A single step falls just 0.004 m, which is enough for the strict comparison.
  Steps(1);
  EXPECT_LT(ball.GetTransform().Position().y, 10.0f);
}

TEST_F(Bodies, FastBodiesDoNotPassThroughThinWalls) {
  Physics::SetGravity({0, 0, 0});
  StaticBox("wall", {0, 0, 10}, {4, 4, 0.2f});
  SceneObject& shot = Ball("shot", {0, 0, 0}, 0.1f);
  shot.GetComponent<RigidBody>()->SetVelocity({0, 0, 500});  // 10 m per step
  Steps(5);
  // Each step covers 50 times the wall's thickness of 0.2 m. With nothing to stop it, the shot
  // would be at z = 50 after five steps.
  EXPECT_LT(shot.GetTransform().Position().z, 10.0f);
}

TEST_F(Bodies, QueriesBetweenStepsFindDynamicBodiesWhereTheyAre) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& ball = Ball("ball", {0, 5, 0});
  ball.GetComponent<SphereCollider>()->SetMaterial({0.6f, 1.0f});
  for (int i = 0; i < 120; ++i) {
    Steps(1);
    const Vec3 p = ball.GetTransform().Position();
    // Starts 3 above the ball's centre, so with a radius of 0.5 the hit must be 2.5 away. A query
    // shape one step behind the transform would miss by 0.1 m at 5 m/s, far more than the
    // tolerance.
    const auto hit = Physics::Raycast(Ray({p.x, p.y + 3, p.z}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    ASSERT_EQ(&hit->collider->Object(), &ball) << "step " << i;
    ASSERT_NEAR(hit->distance, 2.5f, 1e-3f);
  }
}

TEST_F(Bodies, OffCentreColliderFallsWithoutTurning) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& o = engine.CreateObject("o");
  o.GetTransform().SetPosition({0, 2, 0});
  // Moves the box 3 units sideways from the object's origin. With the centre of mass left at the
  // origin, the landing would tip the object over.
  o.AddConfigured<BoxCollider>([](BoxCollider& b) { b.SetCenter({3, 0, 0}); });
  o.AddComponent<RigidBody>();
  Steps(150);
  // The mass sits at the box's centre, not at the object's origin: it lands flat.
  EXPECT_LT(Quat::Angle(o.GetTransform().Rotation(), Quat::Identity()), 1.0f);
  EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.0f, 0.03f);
}

TEST_F(Bodies, PiecesFrozenOnEveryAxisStayPutUntilReleased) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<std::string> events;
  // A stack of touching frozen pieces, overlapping slightly as fracture output does.
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 3; ++i) {
    // Unit boxes spaced 0.98 apart overlap by 0.02; their centres are at 3, 3.98 and 4.96. A
    // solver that pushed them apart would show in the height check below.
    SceneObject& p = BodyBox("p" + std::to_string(i), {0, 3.0f + 0.98f * i, 0});
    p.GetComponent<RigidBody>()->SetConstraints(Freeze::All);
    // Records the piece's contact callbacks in the shared list and in a CallbackLog on the piece,
    // which is read again once the ball has landed.
    Watch(p, events, "p" + std::to_string(i));
    pieces.push_back(&p);
  }
  Steps(20);
  EXPECT_TRUE(events.empty()) << "frozen pieces do not push or report each other";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(pieces[i]->GetTransform().Position().y, 3.0f + 0.98f * i, 1e-5f);
  // A ball dropped on top hits the frozen stack with a real impulse.
  SceneObject& ball = Ball("ball", {0, 8, 0});
  test::CallbackLog& top = *pieces[2]->GetComponent<test::CallbackLog>();
  Steps(60);
  ASSERT_FALSE(top.contacts.empty());
  // Being frozen must not hide the strength of a hit: the piece cannot move, yet its callback
  // still carries the impulse.
  EXPECT_GT(top.contacts[0].impulse.Length(), 0.1f);
  EXPECT_EQ(top.contacts[0].collider->Object().Name(), "ball");
  (void)ball;
  // Releases the bottom piece alone. The middle one stays at 3.98 with nothing beneath it, since
  // its own constraints hold it and not the stack.
  pieces[0]->GetComponent<RigidBody>()->SetConstraints(Freeze::None);
  Steps(60);
  EXPECT_LT(pieces[0]->GetTransform().Position().y, 1.0f) << "the released bottom piece fell";
  EXPECT_NEAR(pieces[1]->GetTransform().Position().y, 3.98f, 1e-5f);
}

TEST_F(Bodies, ConvexMeshBodyRestsOnGround) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto mesh = std::make_shared<MeshData>();
  // A pyramid with its base at y = 0 and apex at y = 1; vertices repeated as a mesh would.
  mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}, {0, 1, 0}, {1, 0, 1}};
  // Four sides, then two triangles for the base. The last two vertices repeat earlier ones and no
  // triangle uses them, so building the convex shape has to cope with duplicate points.
  mesh->submeshes = {{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2}};
  SceneObject& o = engine.CreateObject("pyramid");
  o.GetTransform().SetPosition({0, 2, 0});
  o.AddConfigured<MeshCollider>([&](MeshCollider& m) {
    m.SetMesh(mesh);
    m.SetConvex(true);
  });
  o.AddComponent<RigidBody>();
  Steps(150);
  // The object's origin lies in the base of the pyramid, so at rest it is at ground height and not
  // half a height above it.
  EXPECT_NEAR(o.GetTransform().Position().y, 0.0f, 0.05f);
}


// A load marks every transform changed; pieces that are where they were built must not all wake
// (a woken city costs a full step per piece until it falls asleep again).
TEST_F(Bodies, PiecesMarkedChangedWithoutMovingStayAsleep) {
  SceneObject& building = engine.CreateObject("building");
  SceneObject& piece = BodyBox("piece", {0, 0.5f, 0}, {1, 1, 1}, true);
  piece.SetParent(&building);
  RigidBody& rb = *piece.GetComponent<RigidBody>();
  rb.SetConstraints(Freeze::All);
  StaticBox("ground", {0, -0.5f, 20}, {10, 1, 10});
  SceneObject& box = BodyBox("box", {0, 0.5f, 20});
  RigidBody& dyn = *box.GetComponent<RigidBody>();
  Steps(1);
  EXPECT_TRUE(rb.IsSleeping()) << "a built kinematic piece starts asleep";
  Steps(200);
  // The cases below mean nothing unless the box has really fallen asleep first, hence an ASSERT.
  ASSERT_TRUE(dyn.IsSleeping());

  struct Case {
    const char* what;
    Vec3 piecePos;
    bool pieceWakes;
  };
  const Case cases[] = {
      {"the same pose written again", {0, 0.5f, 0}, false},
      {"a real move", {2, 0.5f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back to sleep for each case, so that being awake afterwards can only come from the
    // writes that follow.
    rb.Sleep();
    piece.GetTransform().SetPosition(c.piecePos);
    // Writes the box's own position back to it. A dynamic body has to compare poses too, instead
    // of waking on the mere mark of a change.
    box.GetTransform().SetPosition(box.GetTransform().Position());
    building.GetTransform().SetPosition(building.GetTransform().Position());  // marks the children too
    Steps(1);
    EXPECT_EQ(rb.IsSleeping(), !c.pieceWakes);
    EXPECT_TRUE(dyn.IsSleeping()) << "a resting body written in place stays asleep";
    // Staying asleep must not leave the collider behind: after the 2 m move, the ray cast from 5
    // above the new place has to find the piece there.
    const auto hit = Physics::Raycast(Ray(c.piecePos + Vec3(0, 5, 0), {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &piece) << "the piece is where its transform is";
  }
}

}  // namespace
}  // namespace rubble
