/*
 * Runs small scenes through the physics world and checks which contact and trigger callbacks each
 * side hears, how often and with what data. A typical test places static boxes, volumes and moving
 * bodies, attaches recorders with Watch, steps the engine, then counts entries in the one event
 * log that the recorders share. Recorders have to be attached before the steps whose events
 * matter, because nothing is replayed to them. Scenes rely on a step of 0.02 s, so a body at 10
 * m/s covers 0.2 m per step, and the step counts are chosen from that.
 */
#include "physics/physics_fixture.h"

namespace rubble {
namespace {

using test::CallbackLog;
using test::CountOf;
using test::PhysicsTest;
using Events = std::vector<std::string>;

class Callbacks : public PhysicsTest {
 protected:
  // Shared by all recorders of a test, with entries of the form id.event:other, such as
  // "v.enter:ball". The id prefix is what tells the two sides of a pair apart. GoogleTest builds a
  // new fixture for each test, so the log starts empty, but a test that runs several rounds must
  // clear it itself.
  Events events;
  /// A trigger box volume at pos.
  SceneObject& Volume(const std::string& name, Vec3 pos, Vec3 size) {
    SceneObject& v = StaticBox(name, pos, size);
    // Set before any step runs, so the box is not simulated as a solid one first.
    v.GetComponent<BoxCollider>()->SetTrigger(true);
    return v;
  }
  /// A gravity-free ball moving along +x.
  SceneObject& Mover(const std::string& name, Vec3 pos, float speed) {
    SceneObject& b = Ball(name, pos, 0.25f);
    auto& rb = *b.GetComponent<RigidBody>();
    // Without gravity the path stays on a line and positions can be computed: after n steps x has
    // grown by speed * 0.02 * n until something is hit.
    rb.SetUseGravity(false);
    rb.SetVelocity({speed, 0, 0});
    return b;
  }
};

TEST_F(Callbacks, TriggerEnterAndExitForABodyPassingThrough) {
  SceneObject& vol = Volume("volume", {0, 0, 0}, {2, 2, 2});
  SceneObject& ball = Mover("ball", {-3, 0, 0}, 10);
  Watch(vol, events, "v");
  Watch(ball, events, "b");
  // 60 steps carry the ball 12 m, from x = -3 to 9, well past the volume's far face at x = 1, so
  // the exit falls inside the run.
  Steps(60);
  EXPECT_EQ(CountOf(events, "v.enter:ball"), 1u);
  EXPECT_EQ(CountOf(events, "b.enter:volume"), 1u);
  EXPECT_EQ(CountOf(events, "v.exit:ball"), 1u);
  EXPECT_EQ(CountOf(events, "b.exit:volume"), 1u);
  // With radius 0.25 the ball overlaps from x = -1.25 to 1.25. That is 2.5 m at 0.2 m per step,
  // about a dozen steps, so there is room for stays between enter and exit.
  EXPECT_GE(CountOf(events, "v.tstay:ball"), 1u);
  // Order on the volume's side: enter, stays, exit.
  std::vector<std::string> mine;
  // Both sides write to the same log, so the volume's entries are picked out by prefix; rfind with
  // position 0 matches only at the start of the string.
  for (const auto& e : events)
    if (e.rfind("v.", 0) == 0) mine.push_back(e);
  EXPECT_EQ(mine.front(), "v.enter:ball");
  EXPECT_EQ(mine.back(), "v.exit:ball");
  EXPECT_EQ(CountOf(events, "v.begin:ball"), 0u) << "a trigger gives no contacts";
}

// Deactivating an object drops its trigger pairs without an exit (a volume that is switched
// off keeps what it caught); coming back inside starts a new pair with a new enter.
TEST_F(Callbacks, ObjectDeactivatedInsideAVolumeGetsNoExitAndReentersWhenBack) {
  SceneObject& vol = Volume("volume", {0, 0, 0}, {4, 4, 4});
  SceneObject& ball = Mover("ball", {-3, 0, 0}, 5);
  Watch(vol, events, "v");
  // 20 steps of 0.1 m bring the ball from x = -3 to -1, past the face at x = -2.
  Steps(20);  // now inside
  ASSERT_EQ(CountOf(events, "v.enter:ball"), 1u);
  ball.SetActive(false);
  Steps(20);
  EXPECT_EQ(CountOf(events, "v.exit:ball"), 0u);
  // From here on the counts cover the second visit only.
  events.clear();
  // Moved to the centre while inactive, so the ball is already inside when it returns and the new
  // enter cannot come from crossing a face.
  ball.GetTransform().SetPosition({0, 0, 0});
  ball.SetActive(true);
  // Set again so that the exit does not depend on velocity surviving the deactivation. 40 steps at
  // 5 m/s are 4 m, which clears the face at x = 2.
  ball.GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
  Steps(40);
  EXPECT_EQ(CountOf(events, "v.enter:ball"), 1u);
  EXPECT_EQ(CountOf(events, "v.exit:ball"), 1u);
}

TEST_F(Callbacks, SwitchingTheVolumeOffAndOnAgainReportsPresentBodiesOnce) {
  SceneObject& vol = Volume("volume", {0, 0, 0}, {4, 4, 4});
  Mover("ball", {0, 0, 0}, 0);
  Watch(vol, events, "v");
  Steps(2);
  // Disabling the collider drops the pair silently, as deactivating an object does. Enabling it
  // finds the resting ball again, which makes two enters and no exit in total.
  vol.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(2);
  vol.GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(CountOf(events, "v.enter:ball"), 2u);
  EXPECT_EQ(CountOf(events, "v.exit:ball"), 0u);
}

TEST_F(Callbacks, StaticVolumeSeesKinematicPieces) {
  // Spans x from 9 to 11, far from the piece at the origin, so no pair exists until the volume is
  // moved.
  SceneObject& vol = Volume("volume", {10, 0, 0}, {2, 2, 2});
  BodyBox("piece", {0, 0, 0}, {1, 1, 1}, true);
  Watch(vol, events, "v");
  Steps(200);  // long enough for the piece to fall asleep
  // The volume now spans x from -0.5 to 1.5 and covers the piece. The piece does not move, so the
  // pair has to be found from the volume's change of position alone.
  vol.GetTransform().SetPosition({0.5f, 0, 0});  // the volume moves onto it
  Steps(2);
  EXPECT_EQ(CountOf(events, "v.enter:piece"), 1u);
}

TEST_F(Callbacks, ContactsBeginStayEndWithPointsImpulseAndVelocity) {
  // Centre at y = -0.5 and height 1 put the top face at y = 0, the height expected of the contact
  // point below.
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& ball = Ball("ball", {0, 2, 0});
  CallbackLog& rec = Watch(ball, events, "b");
  Steps(40);
  ASSERT_EQ(CountOf(events, "b.begin:ground"), 1u);
  ASSERT_FALSE(rec.contacts.empty());
  // Refers into the recorder's list, so the checks on it come before the next Steps, which may add
  // entries.
  const Contact& c = rec.contacts[0];
  ASSERT_FALSE(c.points.empty());
  EXPECT_NEAR(c.points[0].point.y, 0.0f, 0.05f);
  EXPECT_TRUE(c.points[0].normal == Vec3(0, 1, 0)) << "from the ground toward the ball";
  EXPECT_GT(c.impulse.y, 1.0f);
  // The velocity is the other side's relative to the watcher. Falling 1.5 m at 9.81 m/s² gives the
  // ball about -5.4 m/s, so the resting ground comes at it with about +5.4.
  EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the ground approaches the ball from below";
  EXPECT_EQ(c.collider->Object().Name(), "ground");
  // The ground has a collider but no body, so a null rigidBody is a normal value that callbacks
  // must expect.
  EXPECT_EQ(c.rigidBody, nullptr);
  EXPECT_GE(CountOf(events, "b.stay:ground"), 1u);
  // 20 m/s upward lifts the ball several metres within ten steps, which ends the contact.
  ball.GetComponent<RigidBody>()->SetVelocity({0, 20, 0});
  Steps(10);
  EXPECT_EQ(CountOf(events, "b.end:ground"), 1u);
}

TEST_F(Callbacks, ContactReachesBothSidesWithMirroredNormals) {
  Physics::SetGravity({0, 0, 0});
  SceneObject& a = Mover("a", {-2, 0, 0}, 5);
  SceneObject& b = Mover("b", {2, 0, 0}, -5);
  CallbackLog& la = Watch(a, events, "a");
  CallbackLog& lb = Watch(b, events, "b");
  // The surfaces start 3.5 m apart and close at 10 m/s, so they meet after about 18 steps.
  Steps(30);
  ASSERT_FALSE(la.contacts.empty());
  ASSERT_FALSE(lb.contacts.empty());
  // Each side gets the normal pointing from the other body toward itself: a is on the left, so its
  // normal is -x, and b's is +x. The impulses follow the same rule and are equal and opposite.
  EXPECT_LT(la.contacts[0].points[0].normal.x, -0.9f);
  EXPECT_GT(lb.contacts[0].points[0].normal.x, 0.9f);
  EXPECT_LT(la.contacts[0].impulse.x, 0.0f);
  EXPECT_NEAR(la.contacts[0].impulse.x, -lb.contacts[0].impulse.x, 1e-4f);
  EXPECT_EQ(la.contacts[0].rigidBody, b.GetComponent<RigidBody>());
}

TEST_F(Callbacks, RestingContactHasZeroImpulse) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& box = BodyBox("box", {0, 0.5f, 0});  // placed exactly on the ground
  // With no gravity and no velocity there is nothing for the solver to push against. The touching
  // pair must still begin and carry points, so a callback cannot take a nonzero impulse for
  // granted.
  box.GetComponent<RigidBody>()->SetUseGravity(false);
  CallbackLog& rec = Watch(box, events, "b");
  Steps(3);
  ASSERT_EQ(CountOf(events, "b.begin:ground"), 1u);
  EXPECT_FALSE(rec.contacts[0].points.empty());
  EXPECT_NEAR(rec.contacts[0].impulse.Length(), 0.0f, 1e-6f);
}

TEST_F(Callbacks, ChildColliderReportsTheParentsBodyAndTheParentHearsToo) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& car = engine.CreateObject("car");
  car.GetTransform().SetPosition({0, 2, 0});
  car.AddComponent<RigidBody>();
  SceneObject& wheel = engine.CreateObject("wheel", &car);
  // The wheel has a collider but no body of its own, so the collider attaches to the car's body,
  // the nearest one above it.
  wheel.AddComponent<SphereCollider>();
  Watch(car, events, "car");
  Watch(wheel, events, "wheel");
  SceneObject& ground = *engine.Find("ground");
  CallbackLog& gl = Watch(ground, events, "g");
  Steps(40);
  EXPECT_EQ(CountOf(events, "car.begin:ground"), 1u);
  EXPECT_EQ(CountOf(events, "wheel.begin:ground"), 1u);
  // The log names the object that holds the collider, the wheel, while Contact::object and
  // rigidBody lead to the car that owns the body.
  ASSERT_EQ(CountOf(events, "g.begin:wheel"), 1u);
  EXPECT_EQ(gl.contacts[0].rigidBody, car.GetComponent<RigidBody>());
  EXPECT_EQ(gl.contacts[0].object, &car);
  EXPECT_EQ(gl.contacts[0].collider->AttachedRigidBody(), car.GetComponent<RigidBody>());
}

/// Does something to an object from inside a callback.
struct Reaction : ComponentOf<Reaction> {
  enum What { DeactivateSelf, DeactivateOther, DestroySelf, DestroyOther } what = DeactivateSelf;
  int* calls = nullptr;  // outside the component: the reaction may destroy it
  void Act(SceneObject& other) {
    ++*calls;
    Engine& e = Engine::Current();
    switch (what) {
      case DeactivateSelf: Object().SetActive(false); break;
      case DeactivateOther: other.SetActive(false); break;
      case DestroySelf: e.Destroy(&Object()); break;
      case DestroyOther: e.Destroy(&other); break;
    }
  }
  // Contacts and triggers share one reaction, so the test below can run every case both ways.
  void OnContactBegin(const Contact& c) override { Act(c.collider->Object()); }
  void OnTriggerEnter(Collider& other) override { Act(other.Object()); }
};

// The wall registers first, so its side of each pair is delivered first and its reaction runs
// before anything reaches the ball.
TEST_F(Callbacks, DeactivatingOrDestroyingInsideCallbacksIsSafeAndLeavesNoGhosts) {
  for (Reaction::What what : {Reaction::DeactivateSelf, Reaction::DeactivateOther, Reaction::DestroySelf,
                              Reaction::DestroyOther}) {
    for (bool trigger : {false, true}) {
      SCOPED_TRACE(std::to_string(int(what)) + (trigger ? " trigger" : " contact"));
      SceneObject& wall = StaticBox("wall", {0, 0, 0}, {1, 4, 4});
      wall.GetComponent<BoxCollider>()->SetTrigger(trigger);
      int calls = 0;
      wall.AddConfigured<Reaction>([&](Reaction& x) {
        x.what = what;
        x.calls = &calls;
      });
      // Added after the Reaction, which therefore acts first; the zero "w." entries expected for
      // the deactivating cases depend on that order.
      Watch(wall, events, "w");
      SceneObject& ball = Mover("ball", {-3, 0, 0}, 10);
      Watch(ball, events, "b");
      Steps(40);
      EXPECT_EQ(calls, 1);
      const std::string seen = trigger ? "enter" : "begin";
      const bool deactivated = what == Reaction::DeactivateSelf || what == Reaction::DeactivateOther;
      // Once one side has left the world, nothing more of that pair is delivered; a deferred
      // destroy still lets this step's deliveries finish.
      EXPECT_EQ(CountOf(events, "w." + seen + ":ball"), deactivated ? 0u : 1u);
      EXPECT_EQ(CountOf(events, "b." + seen + ":wall"), deactivated ? 0u : 1u);
      EXPECT_EQ(CountOf(events, trigger ? "w.exit:ball" : "w.end:ball"), 0u);
      EXPECT_EQ(CountOf(events, trigger ? "b.exit:wall" : "b.end:wall"), 0u);
      // No ghost: exactly the survivor remains in the world and in queries.
      const bool wallGone = what == Reaction::DeactivateSelf || what == Reaction::DestroySelf;
      EXPECT_EQ(world.ObjectCount(), 1u);
      // The ray covers x from -10 to 20, wherever the ball may have ended up. Triggers must be
      // included because in half the rounds the wall is one.
      const auto hits = Physics::RaycastAll(Ray({-10, 0, 0}, {1, 0, 0}), 30, layers::kAll, QueryTriggers::Collide);
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(&hits[0].collider->Object(), wallGone ? &ball : &wall);
      // The next round reuses the names and the world, so log and objects are cleared here. The
      // objects must also go before calls leaves scope, since the Reaction points at it.
      events.clear();
      for (SceneObject* o : engine.AllObjects()) engine.DestroyImmediate(o);
      Steps(1);
      EXPECT_EQ(world.ObjectCount(), 0u);
    }
  }
}

TEST_F(Callbacks, TriggerOnAChildFollowsItsBodyAndReportsTheBody) {
  Physics::SetGravity({0, 0, 0});
  StaticBox("post", {5, 0, 0}, {0.5f, 4, 4});
  SceneObject& ship = Mover("ship", {0, 0, 0}, 10);
  SceneObject& sensor = engine.CreateObject("sensor", &ship);
  sensor.GetTransform().SetLocalPosition({0, 0, 0});
  sensor.AddConfigured<SphereCollider>([](SphereCollider& s) {
    s.SetRadius(1.5f);
    s.SetTrigger(true);
  });
  Watch(ship, events, "ship");
  struct Probe : ComponentOf<Probe> {
    // A marker that is not dereferenced. It keeps "callback did not run" apart from "collider had
    // no body", which would give null.
    RigidBody* seen = reinterpret_cast<RigidBody*>(1);
    void OnTriggerEnter(Collider& other) override { seen = other.AttachedRigidBody(); }
  };
  auto& probe = engine.Find("post")->AddComponent<Probe>();
  Steps(21);  // 4.2 m: the sensor (radius 1.5) has reached the post (face at 4.75); the ship has not
  EXPECT_EQ(CountOf(events, "ship.enter:post"), 1u) << "the body's object hears its child trigger";
  EXPECT_EQ(probe.seen, ship.GetComponent<RigidBody>());
  // The ship's own surface has reached only x = 4.2 + 0.25 = 4.45, short of the post's face at
  // 4.75.
  EXPECT_EQ(CountOf(events, "ship.begin:post"), 0u);
}

TEST_F(Callbacks, SwitchingTheTriggerFlagTurnsAVolumeIntoAWall) {
  SceneObject& v = Volume("volume", {0, 0, 0}, {1, 4, 4});
  SceneObject& ball = Mover("ball", {-3, 0, 0}, 10);
  Watch(ball, events, "b");
  // After two steps the ball is at x = -2.6, still clear of the face at -0.5, so the flag changes
  // before any pair exists.
  Steps(2);
  v.GetComponent<BoxCollider>()->SetTrigger(false);
  Steps(30);
  EXPECT_EQ(CountOf(events, "b.begin:volume"), 1u);
  EXPECT_EQ(CountOf(events, "b.enter:volume"), 0u);
  // Unhindered, the ball would be at x = -3 + 32 * 0.2 = 3.4 by now.
  EXPECT_LT(ball.GetTransform().Position().x, 0.0f) << "bounced off";
}

TEST_F(Callbacks, InstallPicksUpComponentsCreatedBeforeTheWorld) {
  Engine late;
  SceneObject& ground = late.CreateObject("ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddConfigured<BoxCollider>([](BoxCollider& b) { b.SetSize({10, 1, 10}); });
  SceneObject& box = late.CreateObject("box");
  box.GetTransform().SetPosition({0, 2, 0});
  box.AddComponent<BoxCollider>();
  box.AddComponent<RigidBody>();
  // Installed only after the colliders and the body exist, so the world has to collect them itself
  // rather than hear of them as they are added.
  PhysicsWorld& w = PhysicsWorld::Install(late);
  EXPECT_EQ(&PhysicsWorld::Install(late), &w) << "one world per engine";
  EXPECT_EQ(w.ObjectCount(), 2u);
  late.RunFrames(100, 0.02);
  // The box is 1 m high, so at rest on the ground its centre is at y = 0.5.
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  for (SceneObject* o : late.AllObjects()) late.DestroyImmediate(o);
}

TEST_F(Callbacks, DisabledComponentsGetNoCallbacks) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& ball = Ball("ball", {0, 1, 0});
  // The scene is the one used by the next test, where the ball does reach the ground, so an empty
  // log means the callback was withheld, not that nothing touched.
  Watch(ball, events, "b").SetEnabled(false);
  Steps(40);
  EXPECT_TRUE(events.empty());
}

TEST_F(Callbacks, CallbacksRunAfterTheStepOnTheMainThreadWithPosesWrittenBack) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& ball = Ball("ball", {0, 1, 0});
  struct Check : ComponentOf<Check> {
    // Far outside the accepted range, so the test fails if the callback does not run.
    float yAtBegin = -100;
    void OnContactBegin(const Contact&) override { yAtBegin = GetTransform().Position().y; }
  };
  auto& check = ball.AddComponent<Check>();
  Steps(40);
  EXPECT_NEAR(check.yAtBegin, 0.5f, 0.1f) << "the transform already shows the step's pose";
}


// Components hear contacts and triggers through a hook a base type overrides, and a component
// that overrides none of them on the same object does not stop the others from hearing.
struct BeginCounter : ComponentOf<BeginCounter> {
  int begins = 0, enters = 0;
  void OnContactBegin(const Contact&) override { ++begins; }
  void OnTriggerEnter(Collider&) override { ++enters; }
};
// Overrides nothing itself; its hooks come from BeginCounter, so looking only at the most derived
// type would miss them.
struct DerivedCounter : ComponentOf<DerivedCounter, BeginCounter> {};
struct Bystander : ComponentOf<Bystander> {
  void OnFrame() override {}
};

TEST_F(Callbacks, HooksInheritedFromABaseComponentStillHearContactsAndTriggers) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& volume = StaticBox("volume", {3, 0.5f, 0}, {1, 1, 1});
  volume.GetComponent<BoxCollider>()->SetTrigger(true);
  SceneObject& fall = BodyBox("fall", {0, 1, 0});
  SceneObject& slide = BodyBox("slide", {1.5f, 0.5f, 0});
  slide.GetComponent<RigidBody>()->SetUseGravity(false);
  slide.GetComponent<RigidBody>()->SetVelocity({4, 0, 0});
  // Placed ahead of the counter on the same object, so a lookup that stopped at the first
  // component without contact hooks would leave the counter at zero.
  fall.AddComponent<Bystander>();
  auto& direct = fall.AddComponent<BeginCounter>();
  auto& derived = slide.AddComponent<DerivedCounter>();
  Steps(30);
  EXPECT_GE(direct.begins, 1);
  EXPECT_EQ(derived.enters, 1) << "the slider passed through the volume";
}

}  // namespace
}  // namespace rubble
