// The thrust missile: lifetime, contact order (dust, pool, shake, damage) and what it damages.
#include "attack_fixture.h"
#include "game/camera/camera_shaker.h"

namespace rubble::test {
namespace {

// Tests get a live missile from Launch and then either let the engine run, for lifetime and
// thrust, or call OnContactBegin with a made-up contact. The second way fixes the contact point
// exactly and keeps collision detection out of the result.
class DestroyerTest : public AttackFixture {
 protected:
  // One live copy of a template, as a launcher takes it from its pool.
  SceneObject& Launch(SceneObject& t, Vec3 at = {}) {
    // The pool is gone when Launch returns, yet callers keep using the reference, so the copy must
    // not depend on the pool for its life.
    ObjectPool pool;
    FillPool(pool, t, 1);
    SceneObject& m = *pool[0].Get();
    // Placed before SetActive(true), so whatever runs on activation already sees the launch
    // position.
    m.GetTransform().SetPosition(at);
    m.SetActive(true);
    return m;
  }
};

TEST_F(DestroyerTest, UntouchedFlightEndsAfterLifeTime) {
  SceneObject& m = Launch(MakeMissileTemplate());
  // 4.9 s and then 5.1 s bracket the 5 s lifetime, so the test does not depend on the exact frame
  // in which it ends.
  engine.RunSeconds(4.9, kDt);
  EXPECT_TRUE(m.ActiveSelf());
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(m.ActiveSelf());
}

TEST_F(DestroyerTest, EarlyReturnIsNotDeactivatedAgainByTheOldLifetime) {
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({100, 0, 0});  // out of reach: the contact is handed in below
  ground.AddComponent<BoxCollider>();
  SceneObject& m = Launch(MakeMissileTemplate());
  engine.RunSeconds(2.0, kDt);
  // The contact ends the first flight at 2 s. The second starts at 3 s, is still up at 6 s, where
  // a leftover timer would have struck at 5 s, and is gone at 8.1 s.
  m.GetComponent<Destroyer>()->OnContactBegin(ContactWith(ground, {0, 0, 0}));
  EXPECT_FALSE(m.ActiveSelf());
  engine.RunSeconds(1.0, kDt);
  m.SetActive(true);  // fired anew at t = 3 s
  engine.RunSeconds(3.0, kDt);  // past the first flight's 5 s
  EXPECT_TRUE(m.ActiveSelf());
  engine.RunSeconds(2.1, kDt);  // the new flight's own 5 s
  EXPECT_FALSE(m.ActiveSelf());
}

TEST_F(DestroyerTest, HitOnBuildingPieceHandsTheContactPointToDestruction) {
  std::vector<SceneObject*> pieces;
  Destruction& building = MakeBuilding({10, 0, 0}, 4, &pieces);
  Frame();
  SceneObject& m = Launch(MakeMissileTemplate(30, 0.6f));
  const Vec3 point{10.0f, 0.5f, -0.5f};  // on piece 0's face
  m.GetComponent<Destroyer>()->OnContactBegin(ContactWith(*pieces[0], point));
  // A damage of 30 takes health from 100 to 70 and pays 150 coins, 5 per point.
  EXPECT_FLOAT_EQ(building.Health, 70.0f);
  EXPECT_EQ(Coins(), 150);
  EXPECT_FALSE(pieces[0]->ActiveSelf()) << "the piece at the hit point is knocked out";
  EXPECT_TRUE(pieces[2]->ActiveSelf()) << "a piece two units away is outside the radius";
  const Vec3 hp = m.GetComponent<Destroyer>()->attackInfo.hitPoint;
  EXPECT_EQ(hp, point);
}

TEST_F(DestroyerTest, DustIsDetachedAndShownAtTheContactPointFacingUp) {
  SceneObject& ground = engine.CreateObject("Ground");
  ground.AddComponent<BoxCollider>();
  SceneObject& m = Launch(MakeMissileTemplate(), {0, 5, 0});
  // The missile is tilted so that dust keeping its parent's rotation would fail the angle check
  // below.
  m.GetTransform().SetEulerAngles({10, 70, 30});
  Destroyer& d = *m.GetComponent<Destroyer>();
  SceneObject* dust = d.dustParticles.Get();
  ASSERT_NE(dust, nullptr);
  ASSERT_EQ(dust->Parent(), &m);
  d.OnContactBegin(ContactWith(ground, {3, 0, 4}));
  EXPECT_EQ(dust->Parent(), nullptr);
  EXPECT_TRUE(dust->ActiveSelf());
  EXPECT_EQ(dust->GetTransform().Position(), Vec3(3, 0, 4));
  EXPECT_LT(Quat::Angle(dust->GetTransform().Rotation(), Quat::Euler(-90, 0, 0)), 0.01f);
  EXPECT_FALSE(m.ActiveSelf());
  // The next flight's contact moves the same, now top-level, dust.
  m.SetActive(true);
  d.OnContactBegin(ContactWith(ground, {-2, 0, 1}));
  EXPECT_EQ(dust->Parent(), nullptr);
  EXPECT_EQ(dust->GetTransform().Position(), Vec3(-2, 0, 1));
}

TEST_F(DestroyerTest, CarTakesOnlyTheDamageAndABuildingTagWithoutReceiverFallsThroughToTheCar) {
  struct Case {
    const char* name;
    const char* tag;
    float damage;
    float radius;
    float health;
  };
  // Both cars start from 40: 40 - 25 = 15 and 40 - 12 = 28. The radius makes no difference to a
  // car.
  const Case cases[] = {{"car", "TrafficCar", 25, 50, 15}, {"car tagged Building", "Building", 12, 0, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // c refers into the array, so the subtraction gives the row index: z is 20, then 30.
    const float z = 20.0f + 10.0f * static_cast<float>(&c - cases);
    CarHealth& car = MakeCar({0, 0, z});
    car.Object().SetTag(c.tag);
    Frame();
    SceneObject& m = Launch(MakeMissileTemplate(c.damage, c.radius));
    m.GetComponent<Destroyer>()->OnContactBegin(ContactWith(car.Object(), {0, 0, z - 0.5f}));
    EXPECT_FLOAT_EQ(car.carHealth, c.health);
    EXPECT_EQ(Coins(), 0);
  }
}

TEST_F(DestroyerTest, ContactWithSomethingElseStillReturnsAndShakes) {
  SceneObject& camera = engine.CreateObject("Camera");
  CameraShaker& shaker = camera.AddComponent<CameraShaker>();
  SceneObject& wall = engine.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 0, 30});
  wall.AddComponent<BoxCollider>();
  SceneObject& m = Launch(MakeMissileTemplate(), {0, 0, 1});
  m.GetComponent<Destroyer>()->OnContactBegin(ContactWith(wall, {0, 0, 0.5f}));
  EXPECT_FALSE(m.ActiveSelf());
  EXPECT_TRUE(shaker.isShaking);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(DestroyerTest, ThrustPushesAlongTheForwardAxisEveryStep) {
  SceneObject& m = Launch(MakeMissileTemplate(), {0, 50, 0});
  // With forward on +x, speed in x and none in z shows that the thrust follows the missile's own
  // axis, not the world's.
  m.GetTransform().SetEulerAngles({0, 90, 0});  // forward = +x
  engine.RunSeconds(1.0, kDt);
  const Vec3 v = m.GetComponent<RigidBody>()->Velocity();
  // 10 N on 1 kg for about one second.
  EXPECT_NEAR(v.x, 10.0f, 0.6f);
  EXPECT_NEAR(v.z, 0.0f, 0.01f);
}

}  // namespace
}  // namespace rubble::test
