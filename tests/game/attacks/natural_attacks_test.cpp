// The lightning strike, the tornado and the natural-attacks launcher with its vignette pulse.
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "attack_fixture.h"
#include "game/attacks/lightning_attack.h"
#include "game/attacks/natural_attacks.h"
#include "game/attacks/natural_data.h"
#include "game/attacks/tornado_attack.h"
#include "game/attacks/tornado_physics.h"
#include "game/camera/camera_shaker.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/core/data_file.h"
#include "platform/core/log.h"
#include "store/temp_dir.h"

namespace rubble::test {
namespace {

// The scene shared by these tests: a tagged camera that carries the shaker, and a wide ground box.
// The attack helpers return hidden objects, and most tests start them through Launch with a
// hand-built hit, so an attack can be checked without a ray or a tap.
class NaturalFixture : public AttackFixture {
 protected:
  NaturalFixture() {
    SceneObject& cam = engine.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 10, -30});
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    camera = &cam.AddComponent<Camera>();
    shaker = &cam.AddComponent<CameraShaker>();
    SceneObject& ground = engine.CreateObject("Ground");
    // The box is 1 high, so a centre at y -0.5 puts its top face at y 0, the height used by the
    // ground hits below.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    groundCollider = &ground.AddComponent<BoxCollider>();
    groundCollider->SetSize({400, 1, 400});
    Frame();
  }

  /// A hidden lightning with a dust template, 40 units above the origin.
  LightningAttack& MakeLightning() {
    SceneObject& dust = engine.CreateObject("DustTemplate");
    dust.SetActive(false);
    SceneObject& bolt = engine.CreateObject("Lightning");
    bolt.GetTransform().SetPosition({0, 40, 0});
    // Switched off before the component is added, so the bolt stays idle until Launch shows it.
    bolt.SetActive(false);
    return bolt.AddConfigured<LightningAttack>([&](LightningAttack& l) {
      l.dustEffect = dust;
      // A building starts at 100 health, so one strike has to leave exactly 70.
      l.attackInfo.damage = 30;
      l.attackInfo.damageRadius = 0.4f;
      l.shakeForce = {1, 1, 1};
    });
  }
  /// A hidden tornado at the origin with a trigger capsule that starts off.
  TornadoPhysics& MakeTornado(float volumeRadius = 3) {
    SceneObject& t = engine.CreateObject("Tornado");
    t.SetActive(false);
    t.SetLayer(layers::kIgnoreRaycast);
    RigidBody& rb = t.AddComponent<RigidBody>();
    rb.SetKinematic(true);
    t.AddConfigured<CapsuleCollider>([&](CapsuleCollider& c) {
      c.SetTrigger(true);
      c.SetRadius(volumeRadius);
      c.SetHeight(10);
      // Half of the height, so the capsule stands on the tornado's origin instead of being half
      // sunk below it.
      c.SetCenter({0, 5, 0});
      // The tornado itself must open the volume after launch, so a test that needs earlier contact
      // calls OnTriggerEnter by hand.
      c.SetEnabled(false);
    });
    return t.AddConfigured<TornadoPhysics>([](TornadoPhysics& p) { p.shakeForce = {1, 1, 1}; });
  }
  // Fills in what the attacks get from a raycast: the point, the collider and the body that
  // collider belongs to.
  static RaycastHit HitOn(Collider& c, Vec3 point) {
    RaycastHit h;
    h.point = point;
    h.collider = &c;
    h.rigidBody = c.AttachedRigidBody();
    return h;
  }
  /// A free dynamic body (no gravity) with a unit box, at p.
  RigidBody& MakeLooseBody(Vec3 p, const char* name = "Loose") {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(p);
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    o.AddComponent<BoxCollider>();
    return rb;
  }
  // Advances to an absolute time on the test's own clock: from 0.25 to 0.42 it runs 0.17 s and
  // then stores 0.42. The target must not lie before now. Timelines can therefore be written as
  // times since launch instead of as gaps.
  void RunTo(double& now, double t) {
    engine.RunSeconds(t - now, kDt);
    now = t;
  }

  Camera* camera = nullptr;
  CameraShaker* shaker = nullptr;
  BoxCollider* groundCollider = nullptr;
};

// ---- lightning ----

TEST_F(NaturalFixture, LightningOnABuildingShakesThenRaisesDustThenDamagesAndHides) {
  std::vector<SceneObject*> pieces;
  Destruction& building = MakeBuilding({0, 0, 0}, 3, &pieces);
  Frame();
  LightningAttack& l = MakeLightning();
  const Vec3 hitPoint{1, 0.5f, 0};
  l.Launch(HitOn(*pieces[1]->GetComponent<Collider>(), hitPoint));
  EXPECT_LT(Vec3::Angle(l.GetTransform().Forward(), (hitPoint - Vec3(0, 40, 0)).Normalized()), 0.01f);
  ASSERT_TRUE(l.Object().ActiveSelf());
  // The dust copy already exists and stands at the hit point right after Launch, but stays hidden
  // until its moment in the timeline.
  SceneObject* dust = l.dustPartClone.Get();
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->GetTransform().Position(), hitPoint);

  // Each row samples the state between two events, so small shifts in frame timing do not matter:
  // the shake starts between 0.15 and 0.25 s, the dust appears between 0.42 and 0.47 s, and damage
  // and hiding both fall between 0.47 and 0.53 s.
  const struct {
    double at;
    bool shaking, dustShown, damaged, shown;
  } timeline[] = {
      {0.15, false, false, false, true}, {0.25, true, false, false, true}, {0.42, true, false, false, true},
      {0.47, true, true, false, true},   {0.53, true, true, true, false},
  };
  double now = 0;
  for (const auto& step : timeline) {
    RunTo(now, step.at);
    EXPECT_EQ(shaker->isShaking, step.shaking) << "at " << step.at;
    EXPECT_EQ(dust->ActiveSelf(), step.dustShown) << "at " << step.at;
    EXPECT_EQ(building.Health < 100, step.damaged) << "at " << step.at;
    EXPECT_EQ(l.Object().ActiveSelf(), step.shown) << "at " << step.at;
  }
  EXPECT_FLOAT_EQ(building.Health, 70);
  EXPECT_EQ(l.attackInfo.hitPoint, hitPoint);
}

// A car gets the same shake and the same delayed damage as a building, but no dust copy is ever
// made for it.
TEST_F(NaturalFixture, LightningOnACarDamagesItByTheRecordWithoutDust) {
  CarHealth& car = MakeCar({0, 0.5f, 5});
  Frame();
  LightningAttack& l = MakeLightning();
  l.Launch(HitOn(*car.Object().GetComponent<Collider>(), {0, 1, 5}));
  engine.RunSeconds(0.25, kDt);
  EXPECT_TRUE(shaker->isShaking);
  EXPECT_FLOAT_EQ(car.carHealth, CarHealth::kFullHealth);
  // Brings the total to 0.53 s, the time at which a building strike has landed too.
  engine.RunSeconds(0.28, kDt);
  EXPECT_FLOAT_EQ(car.carHealth, CarHealth::kFullHealth - 30);
  EXPECT_FALSE(l.Object().ActiveSelf());
  EXPECT_EQ(l.dustPartClone.Get(), nullptr);
}

// Open ground has nothing to damage, so the bolt is not hidden at about half a second as on a
// building. It stays for its whole life time of 3 s, without shake or dust.
TEST_F(NaturalFixture, LightningOnTheGroundOnlyShowsTheBoltForItsLifeTime) {
  LightningAttack& l = MakeLightning();
  l.Launch(HitOn(*groundCollider, {3, 0, 3}));
  engine.RunSeconds(2.9, kDt);
  EXPECT_TRUE(l.Object().ActiveSelf());
  EXPECT_FALSE(shaker->isShaking);
  // 2.9 + 0.15 = 3.05 s, just past the life time.
  engine.RunSeconds(0.15, kDt);
  EXPECT_FALSE(l.Object().ActiveSelf());
  EXPECT_EQ(l.dustPartClone.Get(), nullptr);
}

// The dust is created once per lightning and kept. Comparing the pointers shows that the second
// launch made no new copy, and the position shows that the old one was moved.
TEST_F(NaturalFixture, SecondBuildingStrikeReusesTheDustMovedToTheNewHit) {
  std::vector<SceneObject*> pieces;
  MakeBuilding({0, 0, 0}, 6, &pieces);
  Frame();
  LightningAttack& l = MakeLightning();
  l.Launch(HitOn(*pieces[0]->GetComponent<Collider>(), {0, 0.5f, 0}));
  // Long enough for the first strike to land and hide the bolt before it is launched again.
  engine.RunSeconds(0.6, kDt);
  SceneObject* first = l.dustPartClone.Get();
  l.Launch(HitOn(*pieces[5]->GetComponent<Collider>(), {5, 0.5f, 0}));
  EXPECT_EQ(l.dustPartClone.Get(), first);
  EXPECT_EQ(first->GetTransform().Position(), Vec3(5, 0.5f, 0));
}

// The target can vanish between the launch and the damage. Both ways are tried, each with its own
// building and bolt: the piece is destroyed, or it loses the parent through which the building is
// reached.
TEST_F(NaturalFixture, PieceDestroyedOrOrphanedBeforeTheStrikeLandsTakesNoDamageAndTheBoltStillHides) {
  for (const bool destroy : {true, false}) {
    std::vector<SceneObject*> pieces;
    Destruction& building = MakeBuilding({0, 0, 0}, 2, &pieces);
    Frame();
    LightningAttack& l = MakeLightning();
    l.Launch(HitOn(*pieces[0]->GetComponent<Collider>(), {0, 0.5f, 0}));
    // 0.3 s lies after the start of the shake but before the damage, so the strike is under way
    // when its target is taken out. The second 0.3 s carries it past the moment of impact.
    engine.RunSeconds(0.3, kDt);
    if (destroy) engine.Destroy(pieces[0]);
    else pieces[0]->SetParent(nullptr);  // a piece without a parent: nothing to damage
    engine.RunSeconds(0.3, kDt);
    EXPECT_FLOAT_EQ(building.Health, 100) << (destroy ? "destroyed" : "orphaned");
    EXPECT_FALSE(l.Object().ActiveSelf());
  }
}

// Disabling only the component must switch off the whole object, or the bolt would stay visible
// with nothing left to hide it.
TEST_F(NaturalFixture, SwitchingTheLightningComponentOffHidesTheBolt) {
  LightningAttack& l = MakeLightning();
  l.Launch(HitOn(*groundCollider, {0, 0, 0}));
  l.SetEnabled(false);
  EXPECT_FALSE(l.Object().ActiveSelf());
}

// ---- tornado ----

TEST(TornadoPull, FullAtTheCentreHalfAtAQuarterNothingAtTheRadiusOutwardBeyond) {
  // The pull falls off in a straight line, force * (1 - distance / radius). With force 10 and
  // radius 5, a distance of 2.5 gives 10 * (1 - 0.5) = 5, and 7.5 gives 10 * (1 - 1.5) = -5, a
  // push outward.
  const struct {
    float distance;
    float expected;  // along the direction to the centre
  } table[] = {{0.0001f, 10.0f}, {2.5f, 5.0f}, {5.0f, 0.0f}, {7.5f, -5.0f}};
  for (const auto& row : table) {
    const Vec3 f = TornadoPhysics::PullForce({0, 0, 0}, {row.distance, 0, 0}, 10, 5);
    // The body lies on the positive x side of the centre, so a pull points to negative x. The sign
    // is turned to make a pull positive, as in the table.
    EXPECT_NEAR(-f.x, row.expected, 1e-3f) << row.distance;
    EXPECT_EQ(f.y, 0);
  }
  // At zero distance there is no direction to normalize; the result has to be a plain zero vector,
  // since a NaN would spread into the body's velocity and position.
  const Vec3 atCentre = TornadoPhysics::PullForce({1, 2, 3}, {1, 2, 3}, 10, 5);
  EXPECT_TRUE(std::isfinite(atCentre.x) && std::isfinite(atCentre.y) && std::isfinite(atCentre.z));
  EXPECT_EQ(atCentre, Vec3::Zero());
}

// The tornado takes x and z from the tap but keeps its own height: from y 3 and a tap at (10, 0,
// 20) the centre becomes (10, 3, 20). The hit record still holds the tap point itself.
TEST_F(NaturalFixture, TornadoSettlesAtTheTapCirclesWithinItsRadiusAndSpinsSlowly) {
  TornadoPhysics& t = MakeTornado();
  t.GetTransform().SetPosition({0, 3, 0});
  Frame();
  t.Launch(HitOn(*groundCollider, {10, 0, 20}));
  EXPECT_EQ(t.attackInfo.hitPoint, Vec3(10, 0, 20));
  EXPECT_EQ(t.originalPosition, Vec3(10, 3, 20));
  EXPECT_EQ(shaker->shakePosition, Vec3(0, 3, 0)) << "the launch shake is centred where the tornado was";
  const float yaw0 = t.GetTransform().EulerAngles().y;
  float maxOff = 0;
  bool wrapped = false;
  float last = t.angle;
  // At about 10 radians a second, 38 frames turn the tornado by 6.33 radians, just over the 6.28
  // of a full circle, so the angle has to wrap once within the loop.
  for (int i = 0; i < 38; ++i) {  // 0.63 s
    Frame();
    const Vec3 p = t.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, 3);
    maxOff = std::max(maxOff, Vec3::Distance(p, {10, 3, 20}));
    // The angle only grows between wraps, so a value below the last one means it passed a full
    // turn and was brought back into the range from 0 to 2 pi.
    wrapped = wrapped || t.angle < last;
    last = t.angle;
    EXPECT_GE(t.angle, 0);
    EXPECT_LT(t.angle, 2 * kPi);
  }
  // The default circle has a radius of 2; the small extra allows for float rounding.
  EXPECT_LE(maxOff, 2.0f + 1e-3f);
  EXPECT_TRUE(wrapped) << "one full circle in about 0.63 s";
  // The object turns about its own axis at 10 degrees a second, apart from its circling: 0.633 s
  // gives 6.33 degrees.
  EXPECT_NEAR(t.GetTransform().EulerAngles().y - yaw0, 6.33f, 0.2f);
}

// The checks stand on both sides of each switch: the volume is off at 0.95 s and on at 1.05 s, the
// tornado is still out at 5.95 s and gone at 6.05 s. The volume must close as well, or the next
// launch would start with it open.
TEST_F(NaturalFixture, TornadoVolumeOpensAfterASecondAndClosesWithTheTornado) {
  TornadoPhysics& t = MakeTornado();
  Frame();
  t.Launch(HitOn(*groundCollider, {0, 0, 0}));
  Collider* volume = t.Object().GetComponent<Collider>();
  engine.RunSeconds(0.95, kDt);
  EXPECT_FALSE(volume->Enabled());
  engine.RunSeconds(0.1, kDt);
  EXPECT_TRUE(volume->Enabled());
  engine.RunSeconds(4.9, kDt);
  EXPECT_TRUE(t.Object().ActiveSelf());
  engine.RunSeconds(0.1, kDt);
  EXPECT_FALSE(t.Object().ActiveSelf());
  EXPECT_FALSE(volume->Enabled());
}

// Several pieces of one building enter the volume, and each is caught for pulling, but the
// building may break and pay its reward only once.
TEST_F(NaturalFixture, TornadoBreaksTheBuildingItTouchesOnceAndCatchesItsPieces) {
  std::vector<SceneObject*> pieces;
  Destruction& building = MakeBuilding({0, 0, 0}, 4, &pieces);
  Frame();
  const int coinsBefore = Coins();
  TornadoPhysics& t = MakeTornado(3);
  Frame();
  t.Launch(HitOn(*pieces[1]->GetComponent<Collider>(), {1, 0.5f, 0}));
  engine.RunSeconds(1.2, kDt);  // the volume opens at 1 s; the physics reports the overlaps
  EXPECT_TRUE(building.isDestroyed);
  EXPECT_EQ(Coins() - coinsBefore, Destruction::kBreakReward) << "broken once, however many pieces entered";
  EXPECT_EQ(t.colliders.size(), 4u);
  EXPECT_EQ(t.rigidBodies.size(), 4u);
  for (SceneObject* p : pieces) {
    // Pieces of a standing building are held in place; unless they are made dynamic and their
    // constraints cleared, the pull could not move them.
    EXPECT_FALSE(p->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_EQ(p->GetComponent<RigidBody>()->Constraints(), Freeze::None);
  }
}

// The trigger callback is called by hand, so neither a launch nor an open volume is needed. The
// ground has no rigid body and is skipped, and the second report of the loose body must not add it
// twice.
TEST_F(NaturalFixture, TornadoCatchesBodiesWithoutAParentAndIgnoresStaticColliders) {
  TornadoPhysics& t = MakeTornado(3);
  RigidBody& loose = MakeLooseBody({0.5f, 1, 0});
  // Frozen on purpose, so that the check at the end shows that catching a body releases it.
  loose.SetConstraints(Freeze::All);
  Frame();
  t.OnTriggerEnter(*groundCollider);
  t.OnTriggerEnter(*loose.Object().GetComponent<Collider>());
  t.OnTriggerEnter(*loose.Object().GetComponent<Collider>());
  ASSERT_EQ(t.colliders.size(), 1u);
  EXPECT_EQ(t.rigidBodies[0].Get(), &loose);
  EXPECT_EQ(loose.Constraints(), Freeze::None);
}

TEST_F(NaturalFixture, BodyLeavingGetsOneSidewaysPushOfHalfTheForceAndTheDestroyedTag) {
  int left = 0, right = 0;
  // The side of the push varies from body to body, and the last two checks need at least one push
  // each way, hence twelve rounds.
  for (int i = 0; i < 12; ++i) {
    TornadoPhysics& t = MakeTornado();
    t.Object().SetActive(true);
    // Each round places its body 20 units further along x, from 20 to 240, far from the tornado at
    // the origin and from the earlier bodies. Nothing but the push should set it moving.
    RigidBody& body = MakeLooseBody({20.0f * static_cast<float>(i + 1), 1, 50});
    Frame();
    Collider& c = *body.Object().GetComponent<Collider>();
    t.OnTriggerEnter(c);
    t.OnTriggerExit(c);
    t.OnTriggerExit(c);  // a second report for the same collider does nothing
    EXPECT_TRUE(t.colliders.empty());
    EXPECT_TRUE(t.rigidBodies.empty());
    EXPECT_EQ(body.Object().Tag(), "Destroyed");
    // Hidden before the measured step, so that the velocity comes from the exit push alone.
    t.Object().SetActive(false);
    engine.Tick(0.02);  // exactly one physics step: a force of 5 on 1 kg gives 0.1 m/s
    const Vec3 v = body.Velocity();
    EXPECT_NEAR(std::fabs(v.x), 5.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
    (v.x < 0 ? left : right) += 1;
    // Leaving does not bar a body for good: it can be caught again in spite of its Destroyed tag.
    t.OnTriggerEnter(c);
    EXPECT_EQ(t.colliders.size(), 1u) << "a body entering again is caught again";
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

// A destroyed or deactivated body may never send an exit report, so the running tornado has to
// drop it from both lists by itself. C stays untouched to show that only the lost ones are
// removed.
TEST_F(NaturalFixture, DestroyedOrSwitchedOffBodiesLeaveTheTornadosLists) {
  TornadoPhysics& t = MakeTornado();
  RigidBody& a = MakeLooseBody({1, 1, 0}, "A");
  RigidBody& b = MakeLooseBody({-1, 1, 0}, "B");
  RigidBody& c = MakeLooseBody({0, 1, 1}, "C");
  Frame();
  for (RigidBody* body : {&a, &b, &c}) t.OnTriggerEnter(*body->Object().GetComponent<Collider>());
  t.Object().SetActive(true);
  engine.Destroy(&a.Object());
  b.Object().SetActive(false);
  Frame();
  Frame();
  ASSERT_EQ(t.rigidBodies.size(), 1u);
  EXPECT_EQ(t.rigidBodies[0].Get(), &c);
  ASSERT_EQ(t.colliders.size(), 1u);
  // Switching B back on must not restore its entry; it would have to enter the volume anew.
  b.Object().SetActive(true);
  Frame();
  EXPECT_EQ(t.rigidBodies.size(), 1u) << "a pooled body that comes back is not pulled from afar";
}

// Hiding the tornado keeps its lists, so bodies caught earlier are pulled from the first moments
// of the next launch, well before the volume opens at 1 s.
TEST_F(NaturalFixture, BodiesStillInsideWhenTheTornadoHidesArePulledAtTheNextLaunch) {
  TornadoPhysics& t = MakeTornado();
  // The strong force and wide radius make the effect plain: at 10 units the pull is about 50 * (1
  // - 10 / 100) = 45. A circle radius of 0 keeps the centre fixed at the hit point.
  t.force = 50;
  t.radius = 100;
  t.circleRadius = 0;
  RigidBody& body = MakeLooseBody({10, 0.5f, 0});
  Frame();
  t.OnTriggerEnter(*body.Object().GetComponent<Collider>());
  EXPECT_EQ(t.rigidBodies.size(), 1u) << "kept while hidden";
  t.Launch(HitOn(*groundCollider, {0, 0, 0}));
  engine.RunSeconds(0.2, kDt);
  EXPECT_LT(body.Velocity().x, -0.5f) << "pulled toward the centre before the volume opens";
}

TEST_F(NaturalFixture, TornadoAtItsOwnCentreGetsNoForceAndStaysFinite) {
  TornadoPhysics& t = MakeTornado();
  // Without circling, the centre stays exactly on the body, so the zero-distance case of PullForce
  // is met through the running component as well.
  t.circleRadius = 0;
  RigidBody& body = MakeLooseBody({0, 0, 0});
  Frame();
  t.OnTriggerEnter(*body.Object().GetComponent<Collider>());
  t.Object().SetActive(true);
  engine.RunFrames(5, kDt);
  const Vec3 p = body.Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(body.Velocity(), Vec3::Zero());
}

TEST_F(NaturalFixture, TornadoAttackKeepsOneHiddenCopyAndSetsItDownAtTheTap) {
  TornadoPhysics& prefab = MakeTornado();
  prefab.GetTransform().SetPosition({0, 2, 0});
  SceneObject& o = engine.CreateObject("TornadoLauncher");
  o.GetTransform().SetPosition({5, 30, 5});
  TornadoAttack& launcher = o.AddConfigured<TornadoAttack>([&](TornadoAttack& a) {
    a.tornadoAttackPrefab = prefab.Object();
    a.shakeForce = {1, 1, 1};
  });
  // The hidden copy is made before any launch, and the template itself is never shown.
  Frame();
  SceneObject* copy = launcher.tornadoAttack.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &prefab.Object());
  EXPECT_FALSE(copy->ActiveSelf());
  launcher.Launch(HitOn(*groundCollider, {7, 0, -3}));
  EXPECT_TRUE(copy->ActiveSelf());
  // The height 2 comes from the template and x and z from the tap, while the launch shake is
  // centred on the launcher's own position.
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(7, 2, -3));
  EXPECT_EQ(launcher.attackInfo.hitPoint, Vec3(7, 0, -3));
  EXPECT_EQ(shaker->shakePosition, Vec3(5, 30, 5));
}

// ---- the launcher ----

class NaturalLauncherTest : public NaturalFixture {
 protected:
  NaturalLauncherTest() {
    SceneObject& v = engine.CreateObject("Volume");
    volume = &v.AddComponent<PostProcessingVolume>();
    lightningTemplate = &MakeLightning().Object();
    tornadoTemplate = &MakeTornado().Object();
    SceneObject& o = engine.CreateObject("Natural");
    o.GetTransform().SetPosition({0, 60, 0});
    // Kept off while its fields are set, so that the launcher is enabled with its volume and
    // templates in place.
    o.SetActive(false);
    launcher = &o.AddConfigured<NaturalAttacks>([&](NaturalAttacks& n) {
      n.volume = *volume;
      // The order fixes the indices used with SelectAttack: 0 is the lightning, 1 the tornado.
      n.attackPrefabs = {Handle<SceneObject>(lightningTemplate), Handle<SceneObject>(tornadoTemplate)};
    });
    o.SetActive(true);
    Frame();
  }
  // Raises the shared touch event directly, so every launcher subscribed at that moment receives
  // it.
  void Tap() { Touchpad::fire.Invoke(Vec2{640, 360}); }  // the ground ahead of the camera
  std::size_t Count(const std::string& id) const {
    std::size_t n = 0;
    for (const auto& d : DesignIds()) n += d == id ? 1 : 0;
    return n;
  }
  Vignette& V() { return volume->profile->vignette; }

  PostProcessingVolume* volume = nullptr;
  SceneObject* lightningTemplate = nullptr;
  SceneObject* tornadoTemplate = nullptr;
  NaturalAttacks* launcher = nullptr;
};

// The copies are made on the first selection, not when the launcher is enabled, and later
// selections reuse them. Each is named after its template plus its index.
TEST_F(NaturalLauncherTest, FirstSelectionMakesOneCopyOfEachTemplateTheLightningUnderTheLauncher) {
  launcher->SelectAttack(1);
  ASSERT_EQ(launcher->attacks.size(), 2u);
  SceneObject* lightning = launcher->attacks[0].Get();
  SceneObject* tornado = launcher->attacks[1].Get();
  EXPECT_EQ(lightning->Name(), "Lightning0");
  EXPECT_EQ(tornado->Name(), "Tornado1");
  EXPECT_EQ(lightning->Parent(), &launcher->Object());
  EXPECT_EQ(tornado->Parent(), nullptr);
  EXPECT_FALSE(lightning->ActiveSelf());
  EXPECT_FALSE(tornado->ActiveSelf());
  launcher->SelectAttack(0);
  launcher->SelectAttack(0);
  EXPECT_EQ(launcher->selectedAttack, -1) << "the same button twice deselects";
  EXPECT_EQ(launcher->attacks.size(), 2u);
  Tap();
  EXPECT_TRUE(DesignIds().empty()) << "nothing selected, nothing launched";
}

// A tap is ignored while any of the launcher's attacks is still out, whichever one is selected,
// and an ignored tap logs no event.
TEST_F(NaturalLauncherTest, OneNaturalAttackOutAtATimeAndEachLaunchLogsItsEvent) {
  launcher->SelectAttack(0);
  Tap();
  SceneObject* lightning = launcher->attacks[0].Get();
  EXPECT_TRUE(lightning->ActiveSelf());
  EXPECT_EQ(lightning->GetTransform().Position(), Vec3(0, 60, 0)) << "the bolt starts at the launcher";
  EXPECT_EQ(Count("GamePlay:Lightning_Attack:1"), 1u);
  engine.RunSeconds(1.0, kDt);
  launcher->SelectAttack(1);
  Tap();
  EXPECT_EQ(Count("GamePlay:Tornado_Attack:1"), 0u) << "the bolt on open ground is out for 3 s";
  EXPECT_FALSE(launcher->attacks[1].Get()->ActiveSelf());
  // 1.0 + 2.1 = 3.1 s after the first tap, so the bolt has reached the end of its 3 s and the
  // tornado may go.
  engine.RunSeconds(2.1, kDt);
  Tap();
  EXPECT_EQ(Count("GamePlay:Tornado_Attack:1"), 1u);
  EXPECT_TRUE(launcher->attacks[1].Get()->ActiveSelf());
}

TEST_F(NaturalLauncherTest, TapIntoTheSkyLaunchesNothing) {
  launcher->SelectAttack(0);
  Touchpad::fire.Invoke(Vec2{640, 5});  // above the horizon
  EXPECT_TRUE(DesignIds().empty());
  EXPECT_FALSE(V().active);
}

// The vignette holds for 2 s with lightning and 4 s with the tornado, then needs 1 s to fade out.
// The selection is read again when the lightning's 2 s are over, so a tornado chosen by then adds
// its own hold: 2 + 4 = 6 s, and off at 7 s.
TEST_F(NaturalLauncherTest, VignettePulseLengthFollowsTheSelectionAtEachDecision) {
  const struct {
    const char* name;
    int first;
    int switchTo;  // selection made 1 s after the launch, -1 for none
    double fadeOut, off;
  } cases[] = {
      {"lightning", 0, -1, 2.0, 3.0},
      {"tornado", 1, -1, 4.0, 5.0},
      {"lightning, then tornado selected within 2 s", 0, 1, 6.0, 7.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh launcher each time: the previous attack may still be out.
    launcher->Object().SetActive(false);
    // Copies left active by the previous case would block the next launch.
    for (auto& a : launcher->attacks)
      if (a.Get()) a.Get()->SetActive(false);
    launcher->Object().SetActive(true);
    Frame();
    launcher->SelectAttack(c.first);
    Tap();
    ASSERT_TRUE(V().active);
    double now = 0;
    RunTo(now, 0.5);
    const float inFull = V().intensity;
    EXPECT_GT(inFull, 0.85f) << "faded in over 0.25 s";
    EXPECT_LT(inFull, 1.0f) << "the ramp stops short of its end value";
    EXPECT_FLOAT_EQ(V().smoothness, inFull);
    if (c.switchTo >= 0) {
      // One second in is still within the first hold, before the selection is read again.
      RunTo(now, 1.0);
      launcher->SelectAttack(c.switchTo);
    }
    RunTo(now, c.fadeOut - 0.05);
    EXPECT_FLOAT_EQ(V().intensity, inFull) << "still in";
    RunTo(now, c.fadeOut + 0.15);
    EXPECT_LT(V().intensity, 0.6f) << "fading out";
    EXPECT_TRUE(V().active);
    RunTo(now, c.off - 0.05);
    EXPECT_TRUE(V().active);
    RunTo(now, c.off + 0.05);
    EXPECT_FALSE(V().active);
    engine.RunSeconds(3, kDt);
  }
}

// Switching the launcher off in the middle of a pulse must clear the vignette at once, as the
// pulse no longer runs to do it. The second tap leaves the count at 1, so the launcher has stopped
// listening.
TEST_F(NaturalLauncherTest, DisablingDeselectsUnsubscribesAndSwitchesTheVignetteOff) {
  launcher->SelectAttack(0);
  Tap();
  ASSERT_TRUE(V().active);
  launcher->Object().SetActive(false);
  EXPECT_FALSE(V().active);
  EXPECT_EQ(launcher->selectedAttack, -1);
  Tap();
  EXPECT_EQ(Count("GamePlay:Lightning_Attack:1"), 1u);
}

TEST_F(NaturalLauncherTest, WithoutAVolumeTheAttacksWorkWithoutThePulse) {
  SceneObject& o = engine.CreateObject("Bare");
  o.SetActive(false);
  auto& bare = o.AddConfigured<NaturalAttacks>([&](NaturalAttacks& n) {
    n.attackPrefabs = {Handle<SceneObject>(lightningTemplate), Handle<SceneObject>(tornadoTemplate)};
  });
  // Leaves the bare launcher as the only one that can answer the tap.
  launcher->Object().SetActive(false);
  o.SetActive(true);
  Frame();
  bare.SelectAttack(1);
  Tap();
  EXPECT_EQ(Count("GamePlay:Tornado_Attack:1"), 1u);
  EXPECT_EQ(bare.vignette(), nullptr);
  // Runs past the tornado's 6 s and the time a pulse would take. Nothing is checked afterwards;
  // the point is that no step needs the absent volume.
  engine.RunSeconds(6.5, kDt);
}

// Through the whole chain: a tap on a building piece, the launcher's ray, the bolt's timeline
// and the building's damage entry point.
TEST_F(NaturalLauncherTest, TapOnABuildingStrikesItWithLightning) {
  std::vector<SceneObject*> pieces;
  Destruction& building = MakeBuilding({-1, 0, 0}, 3, &pieces);
  for (SceneObject* p : pieces) p->GetTransform().SetLocalScale({1, 1, 1});
  Frame();
  launcher->SelectAttack(0);
  // Projects the piece to the screen, so that the launcher's own ray through that point has to
  // find it again.
  const Vec3 screen = camera->WorldToScreenPoint(pieces[1]->GetTransform().Position());
  Touchpad::fire.Invoke(Vec2{screen.x, screen.y});
  engine.RunSeconds(0.55, kDt);
  EXPECT_FLOAT_EQ(building.Health, 70);
  EXPECT_EQ(Coins(), 30 * Destruction::kCoinsPerDamage);
  EXPECT_FALSE(launcher->attacks[0].Get()->ActiveSelf());
}

// ...and a tap next to one, the tornado's real trigger volume and the break.
TEST_F(NaturalLauncherTest, TapBesideABuildingSendsTheTornadoThatBreaksIt) {
  std::vector<SceneObject*> pieces;
  Destruction& building = MakeBuilding({-1, 0, 0}, 3, &pieces);
  Frame();
  launcher->SelectAttack(1);
  const Vec3 screen = camera->WorldToScreenPoint({0, 0, 1.5f});
  Touchpad::fire.Invoke(Vec2{screen.x, screen.y});
  // The volume opens at 1 s, which leaves 0.3 s for the overlap to be reported and the building to
  // break.
  engine.RunSeconds(1.3, kDt);
  EXPECT_TRUE(building.isDestroyed);
  EXPECT_GE(launcher->attacks[1].Get()->GetComponent<TornadoPhysics>()->rigidBodies.size(), 1u);
}

// ---- designer values ----

TEST(NaturalAttackData, BadValuesAreRefusedWithTheirNameAndGoodOnesRead) {
  // The mentions text is searched for within the error, so the empty one of the good row always
  // matches.
  const struct {
    const char* text;
    bool ok;
    const char* mentions;
  } cases[] = {
      {R"({"tornado": {"force": 80, "radius": 9}})", true, ""},
      {R"({"tornado": {"force": "strong"}})", false, "tornado: \"force\" must be a number from 0 to 1000000, not \"strong\""},
      {R"({"lightning": {"lifeTime": -1}})", false, "lightning: \"lifeTime\" must be a number from 0.5 to 60, not -1"},
      {R"({"launcher": {"offset": [1, 2]}})", false, "launcher: \"offset\" must be three numbers"},
      // Vectors had no bounds: a shake of 1e30 was taken.
      {R"({"tornado": {"shakeForce": [1e30, 1, 1]}})", false, "tornado: \"shakeForce\" must be three numbers from 0 to 100"},
      {R"({"tornado": 3})", false, "tornado must be an object, not number"},
      {"[]", false, "must hold a JSON object, not array"},
      {"not json", false, "JSON"},
  };
  for (const auto& c : cases) {
    NaturalAttackData d;
    std::string error;
    EXPECT_EQ(ParseNaturalAttackData(c.text, d, error), c.ok) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    if (c.ok) {
      EXPECT_EQ(d.tornadoForce, 80);
      EXPECT_EQ(d.tornadoRadius, 9);
      EXPECT_EQ(d.lightningLifeTime, 3) << "absent values keep their defaults";
    }
  }
}

// natural.json as a link to /dev/zero once grew the game to 12 GB, and a named pipe in its place
// hung the start: neither is opened for reading, and the built-in values are used.
TEST(NaturalAttackData, DevicesPipesAndHugeFilesAreRefusedAtOnce) {
  Log::SetConsoleEcho(false);
  TempDir dir;
  // Each file gets its own folder, because all three must carry the name natural.json.
  const std::filesystem::path zero = dir.Path() / "zero" / "natural.json";
  const std::filesystem::path pipe = dir.Path() / "pipe" / "natural.json";
  const std::filesystem::path huge = dir.Path() / "huge" / "natural.json";
  for (const auto& p : {zero, pipe, huge}) std::filesystem::create_directories(p.parent_path());
  std::filesystem::create_symlink("/dev/zero", zero);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  { std::ofstream(huge) << R"({"tornado": {"force": 80}})"; }
  // One byte over the limit, the smallest size that is refused. The file begins with a valid force
  // of 80, yet the default is expected.
  std::filesystem::resize_file(huge, kMaxDataFileBytes + 1);
  for (const auto& [file, problem] : {std::pair{zero, "is not a regular file"}, std::pair{pipe, "is not a regular file"},
                                      std::pair{huge, "is larger than 16 MiB"}}) {
    // A new capture for each file, so a message from an earlier round cannot satisfy the check.
    LogCapture log;
    const NaturalAttackData d = LoadNaturalAttackData(file);
    EXPECT_EQ(d.tornadoForce, NaturalAttackData().tornadoForce) << file;
    EXPECT_TRUE(log.Contains(file.string() + ": " + problem + "; using the built-in natural attack values", LogLevel::Error)) << file;
  }
  Log::SetConsoleEcho(true);
}

}  // namespace
}  // namespace rubble::test
