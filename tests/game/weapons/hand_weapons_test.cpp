// The hand weapons, driven through the input layer: the gun's tap rule and cooldown, its pool
// and the launch it gives a missile; the thrower's power and its bounded set of balls; the
// turntable's idle spin.
#include <gtest/gtest.h>

#include "game/attacks/destroyer.h"
#include "game/attacks/register.h"
#include "game/weapons/fire_gun.h"
#include "game/weapons/fire_gun_alt.h"
#include "game/weapons/fire_input.h"
#include "game/weapons/throw_ball.h"
#include "game/weapons/touch_drag.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

// Holds a running engine with physics, a tagged camera at z = -10 and one wall to hit. A test
// builds its weapon, pushes events into `input` and ticks the engine itself, so every delay is
// counted in frames of kDt rather than in real time.
class HandWeapons : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  HandWeapons() {
    Log::SetConsoleEcho(false);
    Time::SetScale(1);
    PhysicsWorld::Install(engine);
    input = &InputSystem::Ensure();
    SceneObject& cam = engine.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    // A far wall straight ahead: the screen's middle looks at (0, 0, wallZ - 1).
    SceneObject& wall = engine.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, wallZ});
    wall.AddConfigured<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 400, 2}); });
    // Two frames pass before a test body starts, so the camera and the wall have been through an
    // update before the first tap is aimed.
    engine.RunFrames(2, kDt);
  }
  ~HandWeapons() override {
    // The handler list is static and outlives the fixture. A handler added by one test captures
    // that test's locals by reference, so it must be gone before the next test fires.
    FireInput::fire.Clear();
    Log::SetConsoleEcho(true);
  }

  Vec2 Middle() const { return {static_cast<float>(camera->pixelWidth) / 2, static_cast<float>(camera->pixelHeight) / 2}; }

  // The missile template sits under an inactive parent, so it is not in play itself. Gravity off
  // and no added force leave the launch velocity as the missile's only motion, and a lifetime of
  // 60 s outlasts each test, so the count in flight does not drop through expiry.
  FireGun& MakeGun(float missileSpeed = 1000) {
    SceneObject& templates = engine.CreateObject("Templates");
    templates.SetActive(false);
    SceneObject& missile = engine.CreateObject("Missile", &templates);
    missile.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
    missile.AddConfigured<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.2f); });
    missile.AddConfigured<Destroyer>([](Destroyer& d) {
      d.forceToAdd = 0;
      d.lifeTime = 60;
    });
    SceneObject& muzzle = engine.CreateObject("Muzzle");
    muzzle.GetTransform().SetPosition({2, -1, -8});
    FireGun& gun = muzzle.AddConfigured<FireGun>([&](FireGun& g) {
      g.launcher = muzzle;
      g.missileAttack = missile;
      g.velocity = missileSpeed;
    });
    engine.Tick(kDt);
    return gun;
  }

  /// A finger down at `from`, held `seconds`, lifted at `to`.
  void Touch(Vec2 from, Vec2 to, double seconds) {
    // The press gets a frame of its own, so press and release do not reach the gun in the same
    // frame. That frame already counts as held time.
    input->Push(InputEvent::TouchDown(1, from));
    engine.Tick(kDt);
    double held = kDt;
    if (to != from) input->Push(InputEvent::TouchMove(1, to));
    // The small margin absorbs rounding in the summed steps, which could otherwise add a frame.
    // For 0.05 s, `held` goes 1/60, 2/60, 3/60 and the loop stops, so the release follows three
    // ticks after the press.
    while (held + 1e-9 < seconds) {
      engine.Tick(kDt);
      held += kDt;
    }
    input->Push(InputEvent::TouchUp(1, to));
    // These frames let the release be handled and the launch take effect before a test looks. They
    // also use up about 0.05 s of the gun's cooldown.
    engine.RunFrames(3, kDt);
  }

  // Counts active entries, since the pool's size stays the same whether its missiles fly or wait.
  static int Flying(const FireGun& gun) { return ActiveCount(gun.missiles); }

  // Far enough that a shot is still in the air when it is counted: from the muzzle at z = -8 to
  // the near face at 199 is 207 units, about 20 s at speed 10.
  float wallZ = 200;
  Engine engine;
  InputSystem* input = nullptr;
  Camera* camera = nullptr;
};

struct TapCase {
  double seconds;
  float moved;  // pixels between press and release
  bool fires;
};

class GunTaps : public HandWeapons, public ::testing::WithParamInterface<TapCase> {};

// The table brackets the limits without fixing them exactly: a hold of 0.15 s passes and 0.25 s
// fails, a slide of 3 px passes and 6 px fails. The finger slides along x only.
TEST_P(GunTaps, OnlyAShortStillTapFires) {
  const TapCase c = GetParam();
  FireGun& gun = MakeGun(10);
  ASSERT_EQ(gun.missiles.size(), 10u);
  Touch(Middle(), Middle() + Vec2{c.moved, 0}, c.seconds);
  EXPECT_EQ(Flying(gun), c.fires ? 1 : 0);
  // This also checks the other direction: a rejected tap must leave the timer at half a second or
  // more, so the gun stays ready.
  EXPECT_EQ(gun.elapsedTime < 0.5f, c.fires) << "an accepted tap starts the cooldown";
}

INSTANTIATE_TEST_SUITE_P(Table, GunTaps,
                         ::testing::Values(TapCase{0.05, 0, true}, TapCase{0.15, 3, true}, TapCase{0.25, 0, false},
                                           TapCase{0.1, 6, false}, TapCase{0.5, 0, false}));

TEST_F(HandWeapons, GunLaunchesFromTheMuzzleAtThePointUnderTheFinger) {
  FireGun& gun = MakeGun(50);
  Touch(Middle(), Middle(), 0.05);
  SceneObject* m = nullptr;
  for (const auto& h : gun.missiles)
    if (h && h->ActiveSelf()) m = h.Get();
  ASSERT_NE(m, nullptr);
  const Vec3 aim = m->GetComponent<Destroyer>()->attackInfo.hitPoint;
  EXPECT_NEAR(aim.z, wallZ - 1, 0.01f) << "the wall's near face";
  EXPECT_NEAR(aim.x, 0, 0.5f);
  // With the aim at (0, 0, 199) the offset from the muzzle is (-2, 1, 207), which at speed 50
  // gives about (-0.48, 0.24, 50). The sideways parts are well above the 0.05 tolerance, so a shot
  // fired straight ahead would fail.
  const Vec3 expected = (aim - Vec3{2, -1, -8}).Normalized() * 50.0f;
  const Vec3 v = m->GetComponent<RigidBody>()->Velocity();
  EXPECT_NEAR(v.x, expected.x, 0.05f);
  EXPECT_NEAR(v.y, expected.y, 0.05f);
  EXPECT_NEAR(v.z, expected.z, 0.05f);
  EXPECT_GT(Vec3::Dot(m->GetTransform().Forward(), expected.Normalized()), 0.999f) << "it looks where it flies";
}

TEST_F(HandWeapons, GunCoolsDownHalfASecondAfterAnAcceptedTap) {
  FireGun& gun = MakeGun(10);
  Touch(Middle(), Middle(), 0.05);  // accepted right after the start
  ASSERT_EQ(Flying(gun), 1);
  engine.RunSeconds(0.15, kDt);  // about 0.3 s after the tap
  Touch(Middle(), Middle(), 0.05);
  EXPECT_EQ(Flying(gun), 1) << "not watched during the cooldown";
  // The third press comes about 0.7 s after the first release, beyond the half-second cooldown.
  engine.RunSeconds(0.4, kDt);
  Touch(Middle(), Middle(), 0.05);
  EXPECT_EQ(Flying(gun), 2);
}

TEST_F(HandWeapons, EleventhTapWithTenInFlightFiresNothing) {
  FireGun& gun = MakeGun(1);  // slow: all stay in the air
  for (int i = 0; i < 11; ++i) {
    Touch(Middle(), Middle(), 0.05);
    // A round lasts about 0.6 s, longer than the cooldown, so only the lack of a free missile can
    // stop the eleventh shot. At speed 1 the first missile has covered under 7 of its 207 units by
    // the end.
    engine.RunSeconds(0.5, kDt);
  }
  EXPECT_EQ(Flying(gun), 10);
  EXPECT_EQ(gun.missiles.size(), 10u) << "the pool never grows";
}

TEST_F(HandWeapons, TapOnNothingStartsTheCooldownAndFiresNothing) {
  FireGun& gun = MakeGun(10);
  // Without the wall the aiming ray has nothing to hit, so there is no target point to launch at.
  engine.Find("Wall")->SetActive(false);
  Touch(Middle(), Middle(), 0.05);
  EXPECT_EQ(Flying(gun), 0);
  EXPECT_LT(gun.elapsedTime, 0.5f);
}

TEST_F(HandWeapons, LaserBeamIsAThinRedGlowAlongTheBarrel) {
  SceneObject& gun = engine.CreateObject("Laser");
  SceneObject& barrel = engine.CreateObject("Barrel", &gun);
  barrel.GetTransform().SetLocalPosition({0, 0, 1});
  auto& laser = gun.AddConfigured<FireGunAlt>([&](FireGunAlt& l) { l.barrelEnd = barrel; });
  // Read before any tick, so the line has to exist as soon as the component has been added.
  SceneObject* line = laser.laserLine.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Parent(), &barrel);
  EXPECT_EQ(line->GetTransform().LocalPosition(), Vec3::Zero());
  EXPECT_EQ(line->GetTransform().LocalScale(), Vec3(0.01f, 1000, 0.01f));
  // The cylinder's long axis (y) turned by 90 degrees about x lies along the barrel's forward.
  EXPECT_GT(std::abs(Vec3::Dot(line->GetTransform().Up(), barrel.GetTransform().Forward())), 0.999f);
  EXPECT_EQ(line->GetComponentInChildren<Collider>(), nullptr) << "drawn only";
  auto* r = line->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->castShadows);
  ASSERT_EQ(r->SharedMaterials().size(), 1u);
  const Material& m = *r->SharedMaterials()[0];
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 1, 1, 1));
  EXPECT_FALSE(line->ActiveSelf()) << "shown only while firing";
  // The trigger is set directly instead of through input. The line follows it on the next tick, so
  // each change needs one.
  laser.triggerHeld = true;
  engine.Tick(kDt);
  EXPECT_TRUE(line->ActiveSelf());
  laser.triggerHeld = false;
  engine.Tick(kDt);
  EXPECT_FALSE(line->ActiveSelf());
}

TEST_F(HandWeapons, LaserPushesEveryBodyAlongTheBeamOncePerFrame) {
  // The wall lies on the beam's path and is switched off, so that only the three bodies below
  // matter.
  engine.Find("Wall")->SetActive(false);
  auto body = [&](const std::string& name, Vec3 at, int parts) -> SceneObject& {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    // Parts are child boxes 1.5 apart along z under one body, so a beam along z can meet several
    // colliders that belong to the same body.
    for (int i = 0; i < parts; ++i) {
      SceneObject& part = engine.CreateObject("part", &o);
      part.GetTransform().SetLocalPosition({0, 0, static_cast<float>(i) * 1.5f});
      part.AddComponent<BoxCollider>();
    }
    o.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(false); });
    return o;
  };
  SceneObject& single = body("Single", {0, 0, 10}, 1);
  SceneObject& twice = body("Twice", {0, 0, 20}, 2);  // the beam meets both of its boxes
  SceneObject& aside = body("Aside", {5, 0, 15}, 1);
  SceneObject& gun = engine.CreateObject("Laser");
  auto& laser = gun.AddConfigured<FireGunAlt>([&](FireGunAlt& l) {
    l.barrelEnd = gun;
    l.force = 100;
    l.triggerHeld = true;
  });
  engine.Tick(kDt);
  // Single and Twice count once each, and Aside is 5 units off the beam. Counting hits instead of
  // bodies would give 3.
  EXPECT_EQ(laser.pushed, 2);
  engine.RunFrames(3, kDt);
  const float v1 = single.GetComponent<RigidBody>()->Velocity().z;
  const float v2 = twice.GetComponent<RigidBody>()->Velocity().z;
  EXPECT_GT(v1, 0.1f);
  // Both bodies are set up alike, so a push for each box would give Twice about double the speed,
  // far outside the 5 % allowed.
  EXPECT_NEAR(v2, v1, 0.05f * v1) << "pushed once although hit twice";
  EXPECT_EQ(aside.GetComponent<RigidBody>()->Velocity(), Vec3::Zero());
}

// A press on an interface control belongs to the control: the gun does not fire through a
// button and the thrower does not throw from one.
TEST_F(HandWeapons, PressesOnAControlAreNotShots) {
  // Gives the interface the camera's pixel size, so a touch position means the same point to the
  // panel and to the gun.
  UiSystem::Ensure().SetScreenSize(camera->pixelWidth, camera->pixelHeight);
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& panel = engine.CreateObject("Panel", &canvas);
  // The panel is centred and 300 high, so it reaches 150 px above and below the middle. It covers
  // the first tap and leaves the second, 300 px away, outside.
  panel.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {400, 300});
  panel.AddComponent<Image>();
  FireGun& gun = MakeGun(10);
  engine.Tick(kDt);
  Touch(Middle(), Middle(), 0.05);
  EXPECT_EQ(Flying(gun), 0);
  // This tap follows the blocked one at once, well within half a second. It can fire only if a
  // press on a control leaves the cooldown alone.
  Touch(Middle() + Vec2{0, 300}, Middle() + Vec2{0, 300}, 0.05);  // below the panel
  EXPECT_EQ(Flying(gun), 1);
}

TEST_F(HandWeapons, FireInputSendsShortTapsOnly) {
  SceneObject& area = engine.CreateObject("Area");
  FireInput& fi = area.AddComponent<FireInput>();
  std::vector<Vec2> taps;
  FireInput::fire.Add([&](Vec2 p) { taps.push_back(p); });
  PointerEventData e;
  e.position = {40, 50};
  // The pointer handlers are called directly, and the engine runs in between only to let time
  // pass: 0.1 s counts as a tap, 0.3 s does not.
  fi.OnPointerDown(e);
  engine.RunSeconds(0.1, kDt);
  fi.OnPointerUp(e);
  fi.OnPointerDown(e);
  engine.RunSeconds(0.3, kDt);
  fi.OnPointerUp(e);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], Vec2(40, 50));
}

class Thrower : public HandWeapons {
 protected:
  // The thrower is added to the camera's object, and its ball template waits under an inactive
  // parent. The default limit of 40 is more than the tests throw unless they set their own.
  ThrowBall& MakeThrower(int maxBalls = 40) {
    SceneObject& templates = engine.CreateObject("Templates");
    templates.SetActive(false);
    SceneObject& ball = engine.CreateObject("Ball", &templates);
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    ball.AddComponent<RigidBody>();
    SceneObject& label = engine.CreateObject("Power");
    text = &label.AddComponent<Text>();
    ThrowBall& t = camera->Object().AddConfigured<ThrowBall>([&](ThrowBall& b) {
      b.ball = ball;
      b.forceMultiplier = 100;
      b.text = *text;
      b.maxBalls = maxBalls;
    });
    engine.Tick(kDt);
    return t;
  }
  // Moves the pointer first so the throw has a position, then gives press and release a tick each,
  // so two clicks in a row are seen as two.
  void Click() {
    input->Push(InputEvent::MouseMove(Middle()));
    input->Push(InputEvent::MouseDown(MouseButton::Primary, Middle()));
    engine.Tick(kDt);
    input->Push(InputEvent::MouseUp(MouseButton::Primary, Middle()));
    engine.Tick(kDt);
  }
  Text* text = nullptr;
};

TEST_F(Thrower, WheelChangesThePowerByOnePercentPerFrame) {
  ThrowBall& t = MakeThrower();
  input->Push(InputEvent::Wheel({0, 1}));
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(t.forceMultiplier, 101);
  engine.Tick(kDt);
  EXPECT_EQ(text->text, "Throw Power: 101");
  input->Push(InputEvent::Wheel({0, -3}));  // three notches in one frame: still 1 %
  engine.Tick(kDt);
  // The change is a factor, and only the wheel's direction matters: 100 * 1.01 = 101, then 101 *
  // 0.99 = 99.99, not 100 again.
  EXPECT_FLOAT_EQ(t.forceMultiplier, 99.99f);
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(t.forceMultiplier, 99.99f) << "no wheel, no change";
}

TEST_F(Thrower, EachClickThrowsABallAlongThePointerRay) {
  ThrowBall& t = MakeThrower();
  Click();
  ASSERT_EQ(t.balls.size(), 1u);
  SceneObject* ball = t.balls[0].Get();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->ActiveInHierarchy());
  // The push shows in the velocity once physics has stepped. Gravity stays on for the ball, so the
  // vertical speed is not checked.
  engine.RunFrames(3, kDt);
  const Vec3 v = ball->GetComponent<RigidBody>()->Velocity();
  EXPECT_GT(v.z, 0.5f) << "pushed along the camera's view";
  EXPECT_NEAR(v.x, 0, 0.05f);
}

TEST_F(Thrower, LongPlayKeepsAtMostMaxBallsAndRethrowsTheOldest) {
  ThrowBall& t = MakeThrower(3);
  for (int i = 0; i < 5; ++i) Click();
  // Counts throws, not balls: with a limit of 3, the fourth and fifth throws reuse the two oldest.
  EXPECT_EQ(t.thrown, 5);
  EXPECT_EQ(t.balls.size(), 3u);
  std::size_t balls = 0;
  // The template is also named "Ball" but has a parent. Asking for no parent leaves it out of the
  // count.
  for (SceneObject* o : engine.AllObjects()) balls += o->Name() == "Ball" && o->Parent() == nullptr;
  EXPECT_EQ(balls, 3u);
}

TEST_F(HandWeapons, TurntableSpinsSlowlyUntilPressed) {
  SceneObject& target = engine.CreateObject("Target");
  SceneObject& area = engine.CreateObject("Area");
  TouchDrag& drag = area.AddConfigured<TouchDrag>([&](TouchDrag& d) { d.Target = target; });
  engine.RunSeconds(2.0, 0.05);
  EXPECT_NEAR(target.GetTransform().EulerAngles().y, 10, 0.6f) << "5 degrees per second";
  PointerEventData e;
  drag.OnPointerDown(e);
  const float held = target.GetTransform().EulerAngles().y;
  engine.RunSeconds(1.0, 0.05);
  EXPECT_NEAR(target.GetTransform().EulerAngles().y, held, 1e-3f);
  e.delta = {100, 0};
  drag.OnDrag(e);  // 100 px at 0.05 s per frame: 5 degrees
  EXPECT_NEAR(target.GetTransform().EulerAngles().y, held + 5, 0.01f);
  drag.OnPointerUp(e);
  engine.RunSeconds(1.0, 0.05);
  // The 5 degrees of the drag plus one second of idle spin at 5 degrees per second, which resumes
  // after release.
  EXPECT_NEAR(target.GetTransform().EulerAngles().y, held + 10, 0.6f);
}

}  // namespace
}  // namespace rubble
