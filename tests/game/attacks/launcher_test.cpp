// The missile launcher (taps, cooldown, pools, launch events) and the burst launcher.
#include "attack_fixture.h"
#include "game/attacks/bullet.h"
#include "game/attacks/bullet_pooling.h"
#include "game/attacks/missile.h"
#include "game/attacks/missile_launcher.h"
#include "game/camera/camera_controller.h"
#include "platform/core/reflection.h"
#include "platform/render/camera.h"

namespace rubble::test {
namespace {

// The launcher scene: a camera tilted at a ground slab, eight missile templates, one launch pad
// and a launcher built from them. Tests select a type, then launch either through Tap, which goes
// by way of the touch event and the camera ray, or through FireBullet with a world target. Results
// are read from the launcher's pools and from the analytics ids.
class MissileLauncherTest : public AttackFixture {
 protected:
  MissileLauncherTest() {
    SceneObject& cam = engine.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 10, -30});
    // From height 10, a pitch of 20 degrees meets the ground's top face (y = 0) about 10 / tan 20
    // = 27.5 units ahead, near z = -2.5, well inside the 400-unit slab.
    cam.GetTransform().SetEulerAngles({20, 0, 0});  // the screen centre looks at the ground
    camera = &cam.AddComponent<Camera>();
    SceneObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});

    for (int i = 0; i < 8; ++i) templates.emplace_back(&MakeMissileTemplate());
    SceneObject& pad = engine.CreateObject("Pad");
    pad.GetTransform().SetPosition({0, 5, -50});
    SceneObject& o = engine.CreateObject("Launcher");
    // Kept inactive until the prefabs and the pad are set, so the launcher is switched on with
    // both in place. The frame run afterwards lets its start pass before a test uses it.
    o.SetActive(false);
    launcher = &o.AddConfigured<MissileLauncher>([&](MissileLauncher& l) {
      l.missilePrefabs = templates;
      l.launchPads = {Handle<SceneObject>(&pad)};
    });
    o.SetActive(true);
    Frame();
  }

  /// A tap in the middle of the screen (on the ground ahead of the camera).
  void Tap() { Touchpad::fire.Invoke(Vec2{640, 360}); }
  std::size_t Launches(const std::string& id) const {
    std::size_t n = 0;
    for (const auto& d : DesignIds()) n += d == id ? 1 : 0;
    return n;
  }
  // Valid only while a type is selected: a SelectedMissile of -1 would turn into a huge index
  // here.
  int InFlight() const { return ActiveCount(launcher->missiles[static_cast<std::size_t>(launcher->SelectedMissile)]); }

  Camera* camera = nullptr;
  // Kept as a member so that a test can build a second launcher from the same prefabs.
  std::vector<Handle<SceneObject>> templates;
  MissileLauncher* launcher = nullptr;
};

// Pad and target share x = 0 and y = 5, so the direction is purely +z and the whole speed shows in
// v.z. No frame runs between launch and checks: at 1000 units a second one frame would already
// carry the missile some 17 units off the pad.
TEST_F(MissileLauncherTest, LaunchLeavesThePadAtFullSpeedTowardTheTarget) {
  launcher->SelectMissile(0);
  launcher->FireBullet({0, 5, 50});
  SceneObject* m = launcher->missiles[0][0].Get();
  ASSERT_TRUE(m->ActiveSelf());
  EXPECT_EQ(m->GetTransform().Position(), Vec3(0, 5, -50));
  const Vec3 v = m->GetComponent<RigidBody>()->Velocity();
  EXPECT_NEAR(v.z, 1000.0f, 0.01f);
  EXPECT_EQ(m->GetComponent<Destroyer>()->attackInfo.hitPoint, Vec3(0, 5, 50));
  EXPECT_LT(Vec3::Angle(m->GetTransform().Forward(), Vec3(0, 0, 1)), 0.01f);
}

// The third tap comes 0.52 s after the launch but only 0.22 s after the ignored one. Its success
// shows that an ignored tap doesn't restart the cooldown.
TEST_F(MissileLauncherTest, CooldownIgnoresTapsUntilFireRatePassed) {
  launcher->SelectMissile(0);
  Tap();
  engine.RunSeconds(0.3, kDt);
  Tap();
  EXPECT_EQ(Launches("GamePlay:Missile_Attack:0"), 1u);
  EXPECT_FALSE(launcher->canFire);
  engine.RunSeconds(0.22, kDt);
  Tap();
  EXPECT_EQ(Launches("GamePlay:Missile_Attack:0"), 2u);
}

// Type 5 reports its own number, while 6 and 7 move to the other event name and count from 1
// again, that is, type minus 5.
TEST_F(MissileLauncherTest, LaunchEventNamesAndValuesByType) {
  const struct {
    int type;
    const char* id;
  } cases[] = {{0, "GamePlay:Missile_Attack:0"}, {5, "GamePlay:Missile_Attack:5"}, {6, "GamePlay:Meteoroids_Attack:1"},
               {7, "GamePlay:Meteoroids_Attack:2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    AnalyticsSdk::ClearEvents();
    launcher->SelectMissile(c.type);
    launcher->FireBullet({0, 0, 50});
    EXPECT_EQ(DesignIds(), std::vector<std::string>{c.id});
    // Outlasts the cooldown, so each type begins ready to fire.
    engine.RunSeconds(0.55, kDt);
  }
}

// FireBullet is called every 0.2 s, shorter than the cooldown that taps obey, and all ten missiles
// still leave: the cooldown holds back taps, not direct calls.
TEST_F(MissileLauncherTest, ExhaustedPoolLaunchesNothingAndStartsNoCooldown) {
  launcher->SelectMissile(2);
  ASSERT_EQ(launcher->missiles[2].size(), 10u);
  // Aimed far up, nothing comes back before its 5 s lifetime.
  for (int i = 0; i < 10; ++i) {
    launcher->FireBullet({0, 10000, 0});
    engine.RunSeconds(0.2, kDt);
  }
  ASSERT_EQ(InFlight(), 10);
  // Lets the cooldown of the last launch end. With canFire true beforehand, the check after the
  // failed launch can tell whether that call started a new one.
  engine.RunSeconds(0.6, kDt);
  ASSERT_TRUE(launcher->canFire);
  AnalyticsSdk::ClearEvents();
  launcher->FireBullet({0, 10000, 0});
  EXPECT_TRUE(DesignIds().empty());
  EXPECT_TRUE(launcher->canFire) << "a failed launch starts no cooldown";
  // The first copy's lifetime ends; the next launch goes at once, with that copy.
  engine.RunSeconds(2.5, kDt);
  // The clock stands at 10 × 0.2 + 0.6 + 2.5 = 5.1 s. The first missile left at 0 s and has passed
  // its 5 s; the second left at 0.2 s and flies until 5.2 s, so exactly one copy is back.
  ASSERT_EQ(InFlight(), 9);
  ASSERT_FALSE(launcher->missiles[2][0]->ActiveSelf());
  launcher->FireBullet({0, 10000, 0});
  EXPECT_EQ(InFlight(), 10);
  EXPECT_TRUE(launcher->missiles[2][0]->ActiveSelf());
  EXPECT_EQ(launcher->missiles[2].size(), 10u) << "pools never grow";
}

TEST_F(MissileLauncherTest, TapsWithNothingSelectedOrHittingAProjectileAreIgnored) {
  const Vec2 centre{640, 360};
  Touchpad::fire.Invoke(centre);
  EXPECT_TRUE(DesignIds().empty());

  launcher->SelectMissile(1);
  // A "Destroyer" collider right in front of the camera takes the ray.
  SceneObject& blocker = engine.CreateObject("InFlight");
  blocker.SetTag("Destroyer");
  blocker.GetTransform().SetPosition(camera->GetTransform().Position() + camera->GetTransform().Forward() * 5);
  blocker.AddComponent<BoxCollider>().SetSize({4, 4, 1});
  Frame();
  Touchpad::fire.Invoke(centre);
  EXPECT_TRUE(DesignIds().empty());

  blocker.SetActive(false);
  Frame();
  // This launch goes through with no waiting, so the two ignored taps started no cooldown either.
  Touchpad::fire.Invoke(centre);
  EXPECT_EQ(DesignIds(), std::vector<std::string>{"GamePlay:Missile_Attack:1"});
}

// Selecting the current type again clears the selection but keeps its filled pool. Disabling must
// also remove the tap handler, because the touch event is static and outlives the launcher.
TEST_F(MissileLauncherTest, SelectTwiceDeselectsAndDisableUnsubscribes) {
  launcher->SelectMissile(3);
  launcher->SelectMissile(3);
  EXPECT_EQ(launcher->SelectedMissile, -1);
  launcher->SelectMissile(4);
  EXPECT_EQ(launcher->missiles[3].size(), 10u);
  EXPECT_TRUE(launcher->missiles[0].empty()) << "pools are filled on first selection only";
  launcher->Object().SetActive(false);
  EXPECT_EQ(launcher->SelectedMissile, -1);
  EXPECT_EQ(Touchpad::fire.HandlerCount(), 0u);
}

// Start must not rebuild the pool list: that would empty pool 1 while the selection still pointed
// at it.
TEST_F(MissileLauncherTest, SelectionBeforeTheFirstFrameKeepsItsPool) {
  SceneObject& o = engine.CreateObject("FreshLauncher");
  auto& fresh = o.AddConfigured<MissileLauncher>([&](MissileLauncher& l) { l.missilePrefabs = templates; });
  fresh.SelectMissile(1);  // the attack was just switched on; its start comes next frame
  Frame();
  EXPECT_EQ(fresh.SelectedMissile, 1);
  EXPECT_EQ(fresh.missiles[1].size(), 10u);
  EXPECT_EQ(fresh.missiles.size(), 8u);
}

TEST_F(MissileLauncherTest, MissileHitsTheTappedBuildingThroughPhysics) {
  std::vector<SceneObject*> pieces;
  // Wide enough that the hit sphere leaves pieces standing at both ends: a building with none
  // left to hit would break instead.
  Destruction& building = MakeBuilding({0, 0, 60}, 5, &pieces);
  Frame();
  launcher->SelectMissile(0);
  launcher->FireBullet(pieces[2]->GetTransform().Position());
  // The pad is about 110 units from the middle piece, a flight of roughly 0.11 s at 1000 units a
  // second, so the hit falls well within this run.
  engine.RunSeconds(0.5, kDt);
  EXPECT_FLOAT_EQ(building.Health, 70);
  EXPECT_EQ(Coins(), 150);
}

// A pool size of 2147483647 set by a script once allocated without bound on the next selection.
TEST_F(MissileLauncherTest, AutomationSetsSizesAndIndexesOnlyWithinTheirRange) {
  RegisterAttacksTypes();
  const TypeInfo* type = Reflection::Of(*launcher);
  ASSERT_NE(type, nullptr);
  const struct {
    const char* field;
    Json value;
    bool accepted;
  } cases[] = {
      {"poolSize", 2147483647, false}, {"poolSize", 0, false},          {"poolSize", 4294967297LL, false},
      {"poolSize", 200, true},         {"poolSize", 3, true},           {"SelectedMissile", 2147483647, false},
      {"SelectedMissile", -2, false},  {"SelectedMissile", 1, true},    {"fireRate", 1e39, false},
  };
  // The cases share one launcher and run in order, so a refused value is compared with whatever
  // the last accepted one left. 4294967297 is 2^32 + 1 and would pass as 1 if cut to 32 bits; 1e39
  // is beyond the range of a float.
  for (const auto& c : cases) {
    const FieldInfo* f = type->FindField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    const Json before = f->get(*launcher);
    EXPECT_EQ(f->set(*launcher, c.value), c.accepted) << c.field << " = " << c.value;
    if (c.accepted) {
      EXPECT_EQ(f->get(*launcher), c.value) << c.field;
    } else {
      EXPECT_EQ(f->get(*launcher), before) << "a refused value changes nothing: " << c.field;
    }
  }
  // The last accepted size is the one a first selection fills its pool with.
  launcher->SelectedMissile = -1;
  launcher->SelectMissile(2);
  EXPECT_EQ(launcher->missiles[2].size(), 3u);
}

// The burst launcher's scene: an inactive bullet and explosion template, the attack image, and one
// button whose highlight child starts hidden. Tests select animal 0, call Fire and count the
// active bullets in its pool.
class BulletPoolingTest : public AttackFixture {
 protected:
  BulletPoolingTest() {
    SceneObject& bullet = engine.CreateObject("BulletTemplate");
    bullet.SetActive(false);
    bullet.AddComponent<RigidBody>().SetUseGravity(false);
    bullet.AddConfigured<Bullet>([](Bullet& b) {
      b.Speed = 5;
      // Far longer than any test here runs, so no bullet expires and Out() equals the number fired
      // so far.
      b.maxLifetime = 100;
    });
    SceneObject& boom = engine.CreateObject("ExplosionTemplate");
    boom.SetActive(false);
    SceneObject& imageObject = engine.CreateObject("AttackImage");
    image = &imageObject.AddComponent<Image>();
    SceneObject& button = engine.CreateObject("Button0");
    highlight = &engine.CreateObject("Highlight", &button);
    highlight->SetActive(false);
    SceneObject& o = engine.CreateObject("Burst");
    o.GetTransform().SetPosition({0, 100, 0});
    pooling = &o.AddConfigured<BulletPooling>([&](BulletPooling& p) {
      p.bulletPrefab = {Handle<SceneObject>(&bullet)};
      p.explosionPrefab = boom;
      p.attackImage = *image;
      p.attackButtons = {Handle<SceneObject>(&button)};
      p.attackSprites = {Picture{3}};
    });
    Frame();
  }
  int Out() const { return ActiveCount(pooling->bulletPool[0]); }

  BulletPooling* pooling = nullptr;
  Image* image = nullptr;
  SceneObject* highlight = nullptr;
};

// The shots fall at 0, 0.2, 0.4, 0.6 and 0.8 s after Fire. The checks at 0, 0.21 and 1.01 s
// therefore see one, two and five bullets.
TEST_F(BulletPoolingTest, BurstFiresFiveBulletsTwoTenthsApart) {
  pooling->SelectAnimal(0);
  EXPECT_TRUE(highlight->ActiveSelf());
  EXPECT_EQ(image->picture.texture, 3u);
  EXPECT_EQ(pooling->explosionPool.size(), 10u);
  engine.RunSeconds(0.5, kDt);
  pooling->Fire();
  EXPECT_EQ(Out(), 1);
  engine.RunSeconds(0.21, kDt);
  EXPECT_EQ(Out(), 2);
  engine.RunSeconds(0.8, kDt);
  EXPECT_EQ(Out(), 5);
}

TEST_F(BulletPoolingTest, FireRateAndPoolLimit) {
  pooling->SelectAnimal(0);
  engine.RunSeconds(0.5, kDt);
  pooling->Fire();
  engine.RunSeconds(0.3, kDt);
  pooling->Fire();  // 0.3 s after the burst started: nothing
  // Long enough to expose a wrongly accepted second burst: begun at 0.3 s it would end at 1.1 s,
  // and the count at 1.2 s would be ten instead of five.
  engine.RunSeconds(0.9, kDt);
  EXPECT_EQ(Out(), 5);
  pooling->Fire();  // a second burst: ten out
  engine.RunSeconds(1.0, kDt);
  EXPECT_EQ(Out(), 10);
  pooling->Fire();  // a third finds no free bullet
  engine.RunSeconds(1.0, kDt);
  EXPECT_EQ(Out(), 10);
  EXPECT_EQ(pooling->bulletPool[0].size(), 10u);
}

TEST_F(BulletPoolingTest, SecondSelectionDeselectsAndFireDoesNothing) {
  pooling->SelectAnimal(0);
  pooling->SelectAnimal(0);
  EXPECT_EQ(pooling->selectedAnimal, -1);
  EXPECT_FALSE(image->Object().ActiveSelf());
  EXPECT_FALSE(highlight->ActiveSelf());
  engine.RunSeconds(1.0, kDt);
  pooling->Fire();
  // Half a second covers later shots of a burst as well, not just the one that leaves at once.
  engine.RunSeconds(0.5, kDt);
  EXPECT_EQ(Out(), 0);
}

// These tests use a missile without a launcher: it is activated by hand and flown by running the
// engine.
class MissileTest : public AttackFixture {};

TEST_F(MissileTest, FliesAheadRestartsItsCountOnContactAndStopsAtAPlanet) {
  SceneObject& camera = engine.CreateObject("FreeCamera");
  camera.AddComponent<Camera>();
  camera.AddComponent<CameraController>();
  SceneObject& o = engine.CreateObject("Missile");
  o.SetActive(false);
  Missile& m = o.AddConfigured<Missile>([](Missile& q) { q.target = {0, 0, 10}; });
  o.SetActive(true);
  engine.RunSeconds(1.0, kDt);
  EXPECT_NEAR(o.GetTransform().Position().z, 10.0f, 0.3f);

  SceneObject& rock = engine.CreateObject("Rock");
  rock.GetTransform().SetPosition({0, 0, 500});
  rock.AddComponent<BoxCollider>();
  // The contact is handed over directly, and no frame runs once the rock exists, so physics adds
  // none of its own. An untagged object only sets the lifetime count back to zero after its second
  // of flight.
  m.OnContactBegin(ContactWith(rock, {}));
  EXPECT_FLOAT_EQ(m.lifetime, 0.0f);
  EXPECT_TRUE(o.ActiveSelf());

  // The tag is the only thing that changes between the two contacts, so it alone decides that the
  // missile is switched off.
  rock.SetTag("Planet");
  m.OnContactBegin(ContactWith(rock, {}));
  EXPECT_FALSE(o.ActiveSelf());
  EXPECT_FLOAT_EQ(m.lifetime, 0.0f);
}

// The checks at 9.9 s and 10.1 s pin the default lifetime between them. The count is zero again
// after the switch-off, so a reused missile gets its full time.
TEST_F(MissileTest, DeactivatesAfterMaxLifetime) {
  SceneObject& o = engine.CreateObject("Missile");
  Missile& m = o.AddComponent<Missile>();
  engine.RunSeconds(9.9, kDt);
  EXPECT_TRUE(o.ActiveSelf());
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(o.ActiveSelf());
  EXPECT_FLOAT_EQ(m.lifetime, 0.0f);
}

}  // namespace
}  // namespace rubble::test
