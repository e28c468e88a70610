// Rocket and Bullet: straight flight at constant speed, parking and pool return, explosions from
// the owner, and how each treats repeated contacts in one flight.
#include "attack_fixture.h"
#include "game/attacks/bullet.h"
#include "game/attacks/rocket.h"

namespace rubble::test {
namespace {

// Shares one unit with two pooled explosions and one row of six pieces at x = 0..5, whose front
// face is at z = 39.5. Projectiles start at z = -20 and fly toward +z.
class StrikeProjectileTest : public AttackFixture {
 protected:
  StrikeProjectileTest() {
    SceneObject& unitObject = engine.CreateObject("Unit");
    unit = &unitObject.AddComponent<FakeUnit>();
    SceneObject& boom = engine.CreateObject("Boom");
    FillPool(unit->explosions, boom, 2);
    building = &MakeBuilding({0, 0, 40}, 6, &pieces);
  }

  // Builds the projectile on an inactive object, so its body, collider and fields are in place
  // before it first runs.
  template <class P>
  P& Fire(Vec3 target, bool withOwner = true) {
    SceneObject& o = engine.CreateObject("Projectile");
    o.SetActive(false);
    o.AddComponent<RigidBody>().SetUseGravity(false);
    o.AddComponent<SphereCollider>().SetRadius(0.1f);
    P& p = o.AddConfigured<P>([&](P& q) {
      q.attackInfo.damage = 10;
      q.attackInfo.damageRadius = 0.2f;
      q.Speed = 30;
      q.maxLifetime = 3;
      q.Target = target;
      // The owner field has a different name in each class. The branch not taken is discarded at
      // compile time, so neither class needs the other's field.
      if constexpr (std::is_same_v<P, Rocket>) {
        if (withOwner) q.airCraft = unit;
      } else {
        if (withOwner) q.spaceShip = unit;
      }
    });
    // The position must be set before the object is activated, because the first frame records it
    // as the parking place the projectile returns to.
    o.GetTransform().SetPosition({0, 0.5f, -20});
    o.SetActive(true);
    Frame();  // starts: takes its body and parking position
    return p;
  }

  FakeUnit* unit = nullptr;
  Destruction* building = nullptr;
  std::vector<SceneObject*> pieces;
};

TEST_F(StrikeProjectileTest, RocketFliesStraightAtItsTargetAtSpeed) {
  Rocket& r = Fire<Rocket>({0, 0.5f, 0});
  engine.RunFrames(3, kDt);
  const Vec3 v = r.rb->Velocity();
  EXPECT_NEAR(v.Length(), 30.0f, 0.01f);
  EXPECT_NEAR(v.z, 30.0f, 0.01f);
  EXPECT_EQ(r.startPosition, Vec3(0, 0.5f, -20));
}

// Both contacts are handed over directly, with no frame between them. At 10 damage each, the
// rocket leaves 100 - 10 = 90 and the bullet 100 - 20 = 80.
TEST_F(StrikeProjectileTest, RepeatedContactsRocketOnceBulletEveryTime) {
  struct Case {
    const char* name;
    bool rocket;
    float health;
    int explosions;
  };
  float z = 80;
  for (const Case& c : {Case{"rocket", true, 90, 1}, Case{"bullet", false, 80, 2}}) {
    SCOPED_TRACE(c.name);
    std::vector<SceneObject*> row;
    Destruction& target = MakeBuilding({0, 0, z}, 6, &row);
    Frame();
    // The pool holds two explosions and the rocket case leaves one active. Without this reset the
    // bullet case could not show two new ones, nor find its first in slot 0.
    for (auto& e : unit->explosions) e->SetActive(false);
    // The cast gives both branches a common pointer type, and only the chosen branch runs, so one
    // projectile is made per case.
    Component* p = c.rocket ? static_cast<Component*>(&Fire<Rocket>({0, 0.5f, z})) : &Fire<Bullet>({0, 0.5f, z});
    p->OnContactBegin(ContactWith(*row[0], {0, 0.5f, z - 0.5f}));
    p->OnContactBegin(ContactWith(*row[3], {3, 0.5f, z - 0.5f}));
    EXPECT_FLOAT_EQ(target.Health, c.health);
    EXPECT_EQ(ActiveCount(unit->explosions), c.explosions);
    EXPECT_EQ(unit->explosions[0]->GetTransform().Position(), Vec3(0, 0.5f, z - 0.5f));
    EXPECT_FALSE(p->Object().ActiveSelf());
    EXPECT_EQ(p->GetTransform().Position(), Vec3(0, 0.5f, -20)) << "parked where it started";
    z += 20;
  }
}

TEST_F(StrikeProjectileTest, NoFreeExplosionOrNoOwnerStillDamages) {
  // With both explosions already active there is none to take, yet the damage and the recorded hit
  // point must not depend on getting one.
  for (auto& e : unit->explosions) e->SetActive(true);
  Rocket& r = Fire<Rocket>({0, 0.5f, 40});
  r.OnContactBegin(ContactWith(*pieces[0], {0, 0.5f, 39.5f}));
  EXPECT_FLOAT_EQ(building->Health, 90);
  EXPECT_EQ(r.attackInfo.hitPoint, Vec3(0, 0.5f, 39.5f));

  Bullet& b = Fire<Bullet>({0, 0.5f, 40}, false);
  b.OnContactBegin(ContactWith(*pieces[2], {2, 0.5f, 39.5f}));
  EXPECT_FLOAT_EQ(building->Health, 80);
}

TEST_F(StrikeProjectileTest, UntouchedRocketParksAndReturnsAfterMaxLifetime) {
  Rocket& r = Fire<Rocket>({0, 30, 0});  // upward, misses everything
  // The target is about 35.6 units away and is passed after some 1.2 s, so reaching it does not
  // end the flight. Only the 3 s limit does: still out at 2.9 s, parked by 3.1 s.
  engine.RunSeconds(2.9, kDt);
  EXPECT_TRUE(r.Object().ActiveSelf());
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(r.Object().ActiveSelf());
  EXPECT_EQ(r.GetTransform().Position(), Vec3(0, 0.5f, -20));
  // Enabled again: a fresh flight, collisions counted anew.
  r.Object().SetActive(true);
  EXPECT_FALSE(r.isCollided);
}

TEST_F(StrikeProjectileTest, RocketHitsABuildingThroughThePhysicsWorld) {
  Fire<Rocket>({0, 0.5f, 40});
  // The rocket covers about 59.4 units to the face at 30 per second, so it touches after roughly 2
  // s, before its 3 s lifetime runs out.
  engine.RunSeconds(2.5, kDt);
  EXPECT_FLOAT_EQ(building->Health, 90) << "one contact, one hit";
  EXPECT_EQ(ActiveCount(unit->explosions), 1);
}

// Through a real flight at every speed: the contact that ends it lies on the struck face, so
// the struck piece and its neighbours within the radius are knocked out and no others.
struct FlightCase {
  bool rocket;
  float speed;
};
class StrikeFlights : public StrikeProjectileTest, public ::testing::WithParamInterface<FlightCase> {};

// The aim is x = 12 with a radius of 1.2, so pieces 1 to 3 at x = 11, 12 and 13 are within reach
// while piece 0 at x = 10 is not. At speed 1000 a projectile covers 10 units in 0.01 s, far more
// than a piece is deep, so a contact point taken from behind the face would change this result.
TEST_P(StrikeFlights, HitKnocksOutThePiecesAroundWhereItTouched) {
  const FlightCase c = GetParam();
  std::vector<SceneObject*> row;
  // Beside the fixture's own building: pieces at x = 10..15, front face z = 59.5.
  Destruction& target = MakeBuilding({10, 0, 60}, 6, &row);
  Frame();
  SceneObject& o = engine.CreateObject("Projectile");
  o.SetActive(false);
  o.AddComponent<RigidBody>().SetUseGravity(false);
  o.AddComponent<SphereCollider>().SetRadius(0.15f);
  auto configure = [&](auto& q) {
    q.attackInfo.damage = 10;
    q.attackInfo.damageRadius = 1.2f;
    q.Speed = c.speed;
    q.maxLifetime = 5;
    q.Target = {12, 0.5f, 60};
  };
  Component* p = c.rocket ? static_cast<Component*>(&o.AddConfigured<Rocket>(configure))
                          : &o.AddConfigured<Bullet>(configure);
  o.GetTransform().SetPosition({12, 0.5f, -20});
  o.SetActive(true);
  // The loop ends on the frame the projectile parks, and the cap keeps it finite. Running out of
  // lifetime parks it too, so the health check below is what proves a hit.
  for (int i = 0; i < 600 && o.ActiveSelf(); ++i) Frame();
  ASSERT_FALSE(o.ActiveSelf()) << "never touched the building";
  EXPECT_FLOAT_EQ(target.Health, 90);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(row[static_cast<std::size_t>(i)]->Tag(), (i >= 1 && i <= 3) ? "Destroyed" : "Building") << i;
  (void)p;
}

INSTANTIATE_TEST_SUITE_P(Speeds, StrikeFlights,
                         ::testing::Values(FlightCase{true, 30}, FlightCase{true, 300}, FlightCase{true, 1000},
                                           FlightCase{false, 30}, FlightCase{false, 300}, FlightCase{false, 1000}));

}  // namespace
}  // namespace rubble::test
