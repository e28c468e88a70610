// The strike units and their launchers: aircraft (rockets at a fixed rhythm, departure, return,
// turn rate), spaceships (attack after a delay, launch event), the dragon (one at a time, breath,
// ray damage, follow camera, the fallback when its clip never calls Attack), the launchers'
// selection, cooldown and pools, and taps that go through the whole pipeline to a building.
#include <cmath>

#include "attack_fixture.h"
#include "game/attacks/air_craft.h"
#include "game/attacks/aircraft_launcher.h"
#include "game/attacks/bullet.h"
#include "game/attacks/deactivate_when_played.h"
#include "game/attacks/dragon_attack.h"
#include "game/attacks/dragon_controller.h"
#include "game/attacks/rocket.h"
#include "game/attacks/space_ship.h"
#include "game/attacks/space_ship_launcher.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/animator.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"

namespace rubble::test {
namespace {

// Common scene for the strike units: the tagged main camera that taps are cast from, a ground
// slab, and a holder with the templates. Derived fixtures add their launcher and pads on top of
// it.
class StrikeFixture : public AttackFixture {
 protected:
  StrikeFixture() {
    SceneObject& cam = engine.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 30, -60});
    cam.GetTransform().SetEulerAngles({25, 0, 0});
    camera = &cam.AddComponent<Camera>();
    SceneObject& ground = engine.CreateObject("Ground");
    // The slab is 1 thick and centred at y = -0.5, so its top face lies at y = 0 and a tap aimed
    // at the origin meets the ground there.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({2000, 1, 2000});
    holder = &engine.CreateObject("Templates");
    // Templates are children of this inactive object, so they do not fly, fire or collide
    // themselves. Only copies taken out of it come to life.
    holder->SetActive(false);
    explosion = &engine.CreateObject("Explosion", holder);
    rocket = &Projectile<Rocket>("Rocket");
    bullet = &Projectile<Bullet>("Bullet");
  }

  // Makes a projectile template. At speed 40 and 8 s of lifetime a copy can travel 320 units, so
  // one that hits nothing stays active long enough for the tests to count shots by counting active
  // copies.
  template <class P>
  SceneObject& Projectile(const char* name) {
    SceneObject& p = engine.CreateObject(name, holder);
    p.SetTag("Projectile");
    p.AddComponent<RigidBody>().SetUseGravity(false);
    p.AddComponent<SphereCollider>().SetRadius(0.2f);
    p.AddConfigured<P>([](P& r) {
      r.attackInfo.damage = 10;
      r.attackInfo.damageRadius = 0.3f;
      r.Speed = 40;
      r.maxLifetime = 8;
    });
    return p;
  }

  /// An aircraft template with two fire points, each with a muzzle flash child.
  SceneObject& AircraftTemplate(const char* name = "Jet", bool withFirePoints = true) {
    SceneObject& t = engine.CreateObject(name, holder);
    std::vector<Handle<SceneObject>> points;
    if (withFirePoints)
      for (float x : {-2.0f, 2.0f}) {
        SceneObject& p = engine.CreateObject("FirePoint", &t);
        p.GetTransform().SetLocalPosition({x, -0.5f, 0});
        engine.CreateObject("Muzzle", &p).SetActive(false);
        points.emplace_back(&p);
      }
    t.AddConfigured<AirCraft>([&](AirCraft& a) {
      a.firePoints = points;
      a.bulletPrefab = *rocket;
      a.explosionPrefab = *explosion;
    });
    return t;
  }

  SceneObject& ShipTemplate() {
    SceneObject& t = engine.CreateObject("Ship", holder);
    SceneObject& p = engine.CreateObject("FirePoint", &t);
    engine.CreateObject("Muzzle", &p);
    t.AddConfigured<SpaceShip>([&](SpaceShip& s) {
      s.firePoints = {Handle<SceneObject>(&p)};
      s.bulletPrefab = *bullet;
      s.explosionPrefab = *explosion;
    });
    return t;
  }

  /// A dragon template whose attack clip calls Attack() after eventTime seconds (no event when
  /// eventTime is negative).
  SceneObject& DragonTemplate(const char* name, float eventTime = 0.5f) {
    SceneObject& t = engine.CreateObject(name, holder);
    SceneObject& mouth = engine.CreateObject("Mouth", &t);
    mouth.GetTransform().SetLocalPosition({0, 0, 2});
    SceneObject& flame = engine.CreateObject("Flame", &mouth);
    flame.SetActive(false);
    SceneObject& cameraRig = engine.CreateObject("_Camera", &t);
    cameraRig.GetTransform().SetLocalPosition({0, 5, -15});
    // The depth puts this camera in front of the main one whenever it is active, so switching the
    // object on and off is enough to change the view.
    cameraRig.AddComponent<Camera>().depth = 1;
    cameraRig.SetActive(false);
    SceneObject& dust = engine.CreateObject("Dust", holder);
    t.AddConfigured<Animator>([&](Animator& a) {
      a.clips.push_back(AnimationClip{"Fly", AnimationMotion::None, 1, true, 0, {}});
      AnimationClip attack{"Attack", AnimationMotion::None, eventTime + 0.5f, false, 0, {}};
      // The event names its receiver and method as strings. Renaming DragonController or its
      // Attack method would still compile, but the clip would no longer reach it.
      if (eventTime >= 0) attack.events.push_back({eventTime, "DragonController", "Attack"});
      a.clips.push_back(attack);
      a.defaultClip = "Fly";
      // One trigger works in both directions: set during Fly it starts Attack, and set again
      // during Attack it goes back to Fly. The controller must therefore set it exactly once to
      // begin and once to end an attack.
      a.transitions = {{"Attack", "Attack", "Fly"}, {"Attack", "Fly", "Attack"}};
    });
    t.AddConfigured<DragonController>([&](DragonController& d) {
      d.attackInfo.damage = 20;
      d.attackInfo.damageRadius = 0.3f;
      d.speed = 20;
      d.lifeTimeAfterAttack = 3;
      d.firePoint = mouth;
      d.flameThrower = flame;
      d.dustParticles = dust;
      d._Camera = cameraRig;
      d.maxFlightTime = 30;
    });
    return t;
  }

  // The pad's rotation matters as well as its place, since its forward axis is turned along the
  // given direction for the unit that leaves from it.
  SceneObject& Pad(Vec3 at, Vec3 facing) {
    SceneObject& pad = engine.CreateObject("Pad");
    pad.GetTransform().SetPosition(at);
    pad.GetTransform().SetRotation(Quat::LookRotation(facing, Vec3::Up()));
    return pad;
  }

  /// Screen point of a world point.
  Vec2 Screen(Vec3 world) const {
    // The depth is dropped, so a tap at this point hits whatever lies first on the camera's line
    // through it. The world point must be in plain view for the tap to land there.
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  std::size_t Count(const std::string& id) const {
    std::size_t n = 0;
    for (const auto& d : DesignIds()) n += d == id ? 1 : 0;
    return n;
  }

  Camera* camera = nullptr;
  SceneObject* holder = nullptr;
  SceneObject* explosion = nullptr;
  SceneObject* rocket = nullptr;
  SceneObject* bullet = nullptr;
};

// ---- AirCraft ----------------------------------------------------------------------------

class AirCraftTest : public StrikeFixture {
 protected:
  // Plays the launcher's part: the copy is placed while inactive, as a pooled unit would be, and
  // the test then calls Launch itself. The unit's own rocket and explosion pools exist only after
  // the first frame that follows.
  AirCraft& Unit(SceneObject& tmpl, Vec3 at, Vec3 facing) {
    SceneObject& copy = engine.Copy(tmpl);
    copy.SetActive(false);
    copy.GetTransform().SetPositionAndRotation(at, Quat::LookRotation(facing, Vec3::Up()));
    return *copy.GetComponent<AirCraft>();
  }
  // Counts rockets by their active state, so the result is the number fired only while none of
  // them has hit something or run out of lifetime.
  std::vector<SceneObject*> RocketsOut(const AirCraft& a) const {
    std::vector<SceneObject*> out;
    for (const auto& h : a.bulletPool)
      if (h && h->ActiveSelf()) out.push_back(h.Get());
    return out;
  }
};

TEST_F(AirCraftTest, WithinRangeItHaltsAndFiresFourRocketsHalfASecondApartAimedWithinTheRadius) {
  AirCraft& a = Unit(AircraftTemplate(), {0, 60, -250}, {0, 0, 1});
  a.targetRadius = 2;
  // Level with the aircraft the point is 290 units away, from z = -250 to z = 40, just inside the
  // attack range of 300, so the attack begins on the first frame.
  const Vec3 target{0, 100, 40};  // high up: the rockets hit nothing and stay out
  a.Launch(target);
  Frame();  // start: pools made; within 300 of the point at its height: the first rocket
  ASSERT_EQ(a.bulletPool.size(), 10u);
  ASSERT_EQ(a.explosionPool.size(), 10u);
  EXPECT_FALSE(a.isMoving);
  std::vector<int> outAt;
  std::vector<Vec3> aims;
  const Vec3 halted = a.GetTransform().Position();
  // Each sample is taken before the 0.1 s step, so outAt[n] is the count at n / 10 seconds. The
  // checks read 0.4 and 0.6 s rather than 0.5 s, which keeps them clear of the exact moment of a
  // shot.
  for (int tenth = 1; tenth <= 22; ++tenth) {
    outAt.push_back(static_cast<int>(RocketsOut(a).size()));
    for (SceneObject* r : RocketsOut(a)) {
      const Vec3 aim = r->GetComponent<Rocket>()->Target;
      // A rocket stays out over many samples, so its aim is stored only once. Four different aims
      // at the end mean that each rocket was given its own point.
      if (std::find(aims.begin(), aims.end(), aim) == aims.end()) aims.push_back(aim);
    }
    engine.RunSeconds(0.1, kDt);
  }
  // Out at 0, 0.5, 1.0 and 1.5 s: one more rocket each half second, four in all.
  EXPECT_EQ(outAt[0], 1);
  EXPECT_EQ(outAt[4], 1);
  EXPECT_EQ(outAt[6], 2);
  EXPECT_EQ(outAt[11], 3);
  EXPECT_EQ(outAt[16], 4);
  EXPECT_EQ(outAt[21], 4);
  ASSERT_EQ(aims.size(), 4u);
  for (Vec3 aim : aims) {
    EXPECT_LE(std::fabs(aim.x - target.x), 2.0f);
    EXPECT_LE(std::fabs(aim.y - target.y), 2.0f);
    // The spread is applied in x and y only, so z must equal the target's.
    EXPECT_FLOAT_EQ(aim.z, target.z);
  }
  EXPECT_LT(Vec3::Distance(halted, {0, 60, -250}), 1.0f) << "it stops while firing";
  EXPECT_TRUE(a.isMoving) << "it flies on after 2 s";
  EXPECT_TRUE(a.isFired);
}

TEST_F(AirCraftTest, DepartsFliesItsLifeTimeAndIsBackInThePoolForTheNextFlight) {
  // The point is 100 units away, so the attack starts at once and lasts 2 s. The 3 s of lifetime
  // follow: at 2.0 + 2.9 = 4.9 s the aircraft is still out, and at 5.1 s it is back. At speed 10
  // it covers about 29 units in those 2.9 s.
  AirCraft& a = Unit(AircraftTemplate(), {0, 60, -100}, {0, 0, 1});
  a.lifeTimeAfterAttack = 3;
  a.speed = 10;
  a.Launch({0, 200, 0});
  Frame();
  engine.RunSeconds(2.0, kDt);
  const Vec3 atDeparture = a.GetTransform().Position();
  engine.RunSeconds(2.9, kDt);
  EXPECT_TRUE(a.Object().ActiveSelf());
  EXPECT_GT(Vec3::Distance(a.GetTransform().Position(), atDeparture), 20.0f) << "it flies on after the attack";
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(a.Object().ActiveSelf());
  EXPECT_FALSE(a._isAttacked);
  EXPECT_TRUE(a.isMoving);
  // A new flight attacks again.
  a.GetTransform().SetPositionAndRotation({0, 60, -100}, Quat::Identity());
  a.Launch({0, 200, 0});
  Frame();
  EXPECT_TRUE(a._isAttacked);
}

// The attack ends at 2 s, so the rate is still 2 after 1.0 s and is 2 / 4 = 0.5 after 2.1 s. With
// 1 s of lifetime the flight is over by 3.1 s.
TEST_F(AirCraftTest, TurnRateIsQuarteredForTheDepartureAndRestoredForTheNextFlight) {
  AirCraft& a = Unit(AircraftTemplate(), {0, 60, -100}, {0, 0, 1});
  a.rotationSpeed = 2;
  a.lifeTimeAfterAttack = 1;
  struct Step {
    double seconds;
    float rate;
  };
  a.Launch({0, 200, 0});
  Frame();
  for (const Step& s : {Step{1.0, 2.0f}, Step{1.1, 0.5f}}) {
    engine.RunSeconds(s.seconds, kDt);
    EXPECT_FLOAT_EQ(a.rotationSpeed, s.rate);
  }
  engine.RunSeconds(1.0, kDt);
  ASSERT_FALSE(a.Object().ActiveSelf());
  // The rate is checked before a frame has run, so Launch itself must restore it. The second
  // flight then ends at 0.5 again; quartering a rate that was not restored would give 0.125.
  a.Launch({0, 200, 0});
  EXPECT_FLOAT_EQ(a.rotationSpeed, 2.0f) << "every flight starts at the designer's rate";
  Frame();
  engine.RunSeconds(2.1, kDt);
  EXPECT_FLOAT_EQ(a.rotationSpeed, 0.5f);
}

TEST_F(AirCraftTest, OutOfRangeItFliesTowardThePointAtItsOwnHeightFirst) {
  // The aircraft starts 400 units from the point and facing away from it, so it has to turn while
  // it flies. At speed 50 it needs at least 2 s to cover the 100 units down to its attack range,
  // which is why the attack is looked for after 4 s.
  AirCraft& a = Unit(AircraftTemplate(), {400, 60, 0}, {0, 0, 1});
  a.speed = 50;
  a.rotationSpeed = 1;
  a.Launch({0, 0, 0});
  Frame();
  EXPECT_FALSE(a._isAttacked);
  // The temporary target takes x and z from the tapped point and y from the aircraft, which is
  // what keeps the flight level until the attack.
  EXPECT_EQ(a._tempTarget, Vec3(0, 60, 0));
  engine.RunSeconds(1.0, kDt);
  EXPECT_FLOAT_EQ(a.GetTransform().Position().y, 60.0f) << "level flight";
  EXPECT_LT(a.GetTransform().Position().x, 400.0f);
  engine.RunSeconds(3.0, kDt);
  EXPECT_TRUE(a._isAttacked) << "it reaches 300 units and attacks";
}

TEST_F(AirCraftTest, WithoutFirePointsRocketsLeaveFromTheAircraftItself) {
  AirCraft& a = Unit(AircraftTemplate("Bare", false), {0, 60, -50}, {0, 0, 1});
  a.Launch({0, 300, 0});
  Frame();
  const auto out = RocketsOut(a);
  ASSERT_EQ(out.size(), 1u);
  // The check comes one frame after the launch, before the rocket has moved away from where it was
  // taken out.
  EXPECT_LT(Vec3::Distance(out[0]->GetTransform().Position(), {0, 60, -50}), 0.01f);
}

// ---- AircraftLauncher --------------------------------------------------------------------

class AircraftLauncherTest : public StrikeFixture {
 protected:
  // Three types with one button each share a single pad 260 units from the origin, so a unit sent
  // at the origin attacks at once. The launcher is filled in while inactive, so that it is enabled
  // with its fields already set.
  AircraftLauncherTest() {
    for (const char* n : {"JetA", "JetB", "JetC"}) templates.emplace_back(&AircraftTemplate(n));
    SceneObject& pad = Pad({0, 40, -260}, {0, 0, 1});
    for (int i = 0; i < 3; ++i) {
      SceneObject& b = engine.CreateObject("Button" + std::to_string(i));
      b.AddComponent<Image>();
      buttons.emplace_back(&b);
    }
    SceneObject& o = engine.CreateObject("AircraftLauncher");
    o.SetActive(false);
    launcher = &o.AddConfigured<AircraftLauncher>([&](AircraftLauncher& l) {
      l.shineMat = shine;
      l.attackButtons = buttons;
      l.airCraftPrefabs = templates;
      l.launchPads = {Handle<SceneObject>(&pad)};
      l.poolCount = 2;
      l.fireRate = 0.5f;
    });
    o.SetActive(true);
    Frame();
  }
  // Raises the touch event instead of calling the launcher, so the subscription, the ray to the
  // ground and the cooldown are all part of what is tested.
  void TapGround() { Touchpad::fire.Invoke(Screen({0, 0, 0})); }
  int Flying(int type) const { return ActiveCount(launcher->airCrafts[static_cast<std::size_t>(type)]); }
  const std::shared_ptr<const UiMaterial>& Material(int i) const { return buttons[static_cast<std::size_t>(i)]->GetComponent<Image>()->material; }

  // The highlight is compared by pointer, so the button must hold this very material and not an
  // equal one.
  std::shared_ptr<const UiMaterial> shine = std::make_shared<UiMaterial>(UiMaterial{"shine", Color::White()});
  std::vector<Handle<SceneObject>> templates, buttons;
  AircraftLauncher* launcher = nullptr;
};

TEST_F(AircraftLauncherTest, SelectionMovesTheHighlightFillsEachPoolOnceAndASecondPressDeselects) {
  launcher->SelectAircraft(0);
  EXPECT_EQ(Material(0), shine);
  ASSERT_EQ(launcher->airCrafts[0].size(), 2u);
  EXPECT_EQ(launcher->airCrafts[0][1]->Name(), "JetA1") << "copies are numbered";
  launcher->SelectAircraft(2);
  EXPECT_EQ(Material(0), nullptr);
  EXPECT_EQ(Material(2), shine);
  EXPECT_TRUE(launcher->airCrafts[1].empty());
  // Type 0 is chosen in between so that the next press on 2 is a new selection and not a
  // deselection. A pool filled again on that press would hold 4 copies instead of 2.
  launcher->SelectAircraft(0);
  launcher->SelectAircraft(2);
  EXPECT_EQ(launcher->airCrafts[2].size(), 2u) << "filled on the first selection only";
  launcher->SelectAircraft(2);
  EXPECT_EQ(launcher->selectedAirCraft, -1);
  EXPECT_EQ(Material(2), nullptr);
  TapGround();
  EXPECT_EQ(Flying(2), 0) << "taps with nothing selected do nothing";
}

TEST_F(AircraftLauncherTest, TapLaunchesFromThePadAndTheCooldownIgnoresTapsUntilFireRate) {
  launcher->SelectAircraft(0);
  TapGround();
  EXPECT_EQ(Flying(0), 1);
  SceneObject* unit = launcher->airCrafts[0][0].Get();
  EXPECT_LT(Vec3::Distance(unit->GetTransform().Position(), {0, 40, -260}), 0.01f);
  EXPECT_LT(Vec3::Distance(unit->GetComponent<AirCraft>()->target, {0, 0, 0}), 0.5f);
  // With a fire rate of 0.5 s, the tap after 0.3 s falls inside the cooldown and the one after 0.3
  // + 0.25 = 0.55 s falls outside it. The ignored tap must not restart the wait, or the third
  // would be ignored too.
  engine.RunSeconds(0.3, kDt);
  TapGround();
  EXPECT_EQ(Flying(0), 1) << "0.3 s after a launch: ignored";
  engine.RunSeconds(0.25, kDt);
  TapGround();
  EXPECT_EQ(Flying(0), 2);
}

TEST_F(AircraftLauncherTest, CooldownStartsWhenNoUnitIsFreeButNotWhenTheTapHitsNothing) {
  launcher->SelectAircraft(1);
  // The 0.6 s pause outlasts the 0.5 s cooldown, so both taps launch. Their flights are far longer
  // than that, which leaves the pool of two empty for the next tap.
  for (int i = 0; i < 2; ++i) {
    TapGround();
    engine.RunSeconds(0.6, kDt);
  }
  ASSERT_EQ(Flying(1), 2);
  TapGround();  // both in flight: nothing launched, but the cooldown runs
  EXPECT_FALSE(launcher->canFire);
  engine.RunSeconds(0.6, kDt);
  ASSERT_TRUE(launcher->canFire);
  // A tap that meets nothing has no target, so the launcher must give up before it starts the
  // cooldown.
  Touchpad::fire.Invoke(Vec2{640, 5});  // the sky: the ray hits nothing
  EXPECT_TRUE(launcher->canFire);
}

TEST_F(AircraftLauncherTest, DisablingDeselectsUnsubscribesAndLetsFlightsFinish) {
  launcher->SelectAircraft(0);
  TapGround();
  // The launcher is switched off right after a launch, with its cooldown still running. The last
  // check of the test shows that an interrupted cooldown does not leave it locked when it is
  // enabled again.
  launcher->Object().SetActive(false);
  EXPECT_EQ(launcher->selectedAirCraft, -1);
  EXPECT_EQ(Material(0), nullptr);
  // The touch event is static and outlives the launcher's active time, so a handler left on it
  // would still react to taps.
  EXPECT_EQ(Touchpad::fire.HandlerCount(), 0u);
  SceneObject* unit = launcher->airCrafts[0][0].Get();
  engine.RunSeconds(1.0, kDt);
  EXPECT_TRUE(unit->ActiveSelf()) << "the flight goes on";
  // In all 10.5 s have passed by then, enough for the 2 s attack and the default lifetime that
  // follows it. The unit runs on its own and does not need the launcher to be active.
  engine.RunSeconds(9.5, kDt);
  EXPECT_FALSE(unit->ActiveSelf()) << "and ends in the pool";
  launcher->Object().SetActive(true);
  EXPECT_TRUE(launcher->canFire);
}

TEST_F(AircraftLauncherTest, WithoutLaunchPadsUnitsStartAtTheLauncher) {
  launcher->launchPads.clear();
  launcher->GetTransform().SetPositionAndRotation({5, 50, -200}, Quat::Identity());
  launcher->SelectAircraft(0);
  launcher->LaunchAircraft({0, 0, 0});
  EXPECT_LT(Vec3::Distance(launcher->airCrafts[0][0]->GetTransform().Position(), {5, 50, -200}), 0.01f);
}

TEST_F(AircraftLauncherTest, ATapOnABuildingKnocksOutThePiecesWhereTheRocketsStrike) {
  std::vector<SceneObject*> pieces;
  // A wall of pieces across the line of fire, far from the pad and the camera.
  Destruction& building = MakeBuilding({-3, 0, 0}, 7, &pieces);
  for (SceneObject* p : pieces) p->GetTransform().SetPosition(p->GetTransform().Position() + Vec3{0, 0.0f, 0});
  Frame();
  // A moderate rocket speed: at high speed the physics layer reports the contact point away
  // from the face the rocket touched.
  rocket->GetComponent<Rocket>()->Speed = 10;
  // From here the piece is about 44.5 units away, so a rocket at speed 10 needs some 4.5 s. The
  // last of the four leaves at 1.5 s and arrives near 6 s, well within the 12 s run and the
  // rockets' 8 s lifetime.
  launcher->launchPads = {Handle<SceneObject>(&Pad({0, 20, -40}, {0, 0, 1}))};
  launcher->SelectAircraft(0);
  // A radius of 0 takes the random spread out, so the rockets aim at the tapped point itself. Copy
  // 0 is the one to change, because the launcher takes the first inactive copy.
  launcher->airCrafts[0][0]->GetComponent<AirCraft>()->targetRadius = 0;
  Touchpad::fire.Invoke(Screen(pieces[3]->GetTransform().Position()));
  engine.RunSeconds(12.0, kDt);
  // The first rocket knocks the piece out; the later ones fly through the hole.
  EXPECT_LE(building.Health, 90);
  // The amount is worked out from the health that was lost, so it holds for one hit or several:
  // one hit of 10 gives 50 coins.
  EXPECT_EQ(Coins(), static_cast<int>(5 * (100 - building.Health))) << "5 coins per point of each hit";
  EXPECT_FALSE(pieces[3]->ActiveSelf()) << "the piece under the aim point is knocked out";
  EXPECT_TRUE(pieces[0]->ActiveSelf());
  EXPECT_TRUE(pieces[6]->ActiveSelf()) << "pieces away from the strike stay";
}

// ---- SpaceShip ---------------------------------------------------------------------------

class SpaceShipTest : public StrikeFixture {
 protected:
  // Two ship types with one copy each: the index passed to the launcher shows up in the logged
  // event, and a single launch is enough to empty a pool.
  SpaceShipTest() {
    SceneObject& pad = Pad({0, 50, -200}, {0, 0, 1});
    SceneObject& o = engine.CreateObject("SpaceShipLauncher");
    o.SetActive(false);
    launcher = &o.AddConfigured<SpaceShipLauncher>([&](SpaceShipLauncher& l) {
      l.SpaceShipPrefabs = {Handle<SceneObject>(&ShipTemplate()), Handle<SceneObject>(&ShipTemplate())};
      l.launchPads = {Handle<SceneObject>(&pad)};
      l.poolCount = 1;
    });
    o.SetActive(true);
    Frame();
  }
  SpaceShipLauncher* launcher = nullptr;
};

// The ship approaches for 2 s, attacks from 2 to 4 s and then moves off. The checks fall at 1.9,
// 2.1, 3.7, 4.3, 5.3 and 12.5 s, each a little away from a change. The target is high in the air,
// so the bullets hit nothing and the active ones can be counted as shots.
TEST_F(SpaceShipTest, ShipFliesTwoSecondsThenHoversAndFiresThenLeavesAndReturns) {
  launcher->SelectSpaceShip(1);
  launcher->LaunchSpaceShip({0, 300, 100});
  EXPECT_EQ(DesignIds(), std::vector<std::string>{"GamePlay:SpaceShip_Attack:1"});
  SpaceShip& ship = *launcher->spaceShips[1][0]->GetComponent<SpaceShip>();
  Frame();
  EXPECT_TRUE(ship.isMoving);
  engine.RunSeconds(1.9, kDt);
  EXPECT_EQ(ActiveCount(ship.bulletPool), 0) << "no shot before 2 s";
  const float z = ship.GetTransform().Position().z;
  // The ship's default speed is 5, so 1.9 s would bring it 9.5 units forward. Counting only 1.8 s,
  // or 9 units, leaves room for the frames spent on starting.
  EXPECT_GT(z, -200.0f + 5 * 1.8f) << "it approaches at its speed";
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(ship.isMoving);
  EXPECT_EQ(ActiveCount(ship.bulletPool), 1);
  const Vec3 hover = ship.GetTransform().Position();
  engine.RunSeconds(1.6, kDt);
  EXPECT_EQ(ActiveCount(ship.bulletPool), 4);
  EXPECT_EQ(ship.GetTransform().Position(), hover) << "it hovers while firing";
  Bullet* b = ship.bulletPool[0]->GetComponent<Bullet>();
  EXPECT_EQ(b->spaceShip.Get(), &ship);
  engine.RunSeconds(0.6, kDt);
  EXPECT_TRUE(ship.isMoving) << "moving again after 2 s of attack";
  // The count is read here instead of being fixed at 4, since a shot may fall right at the end of
  // the attack. What matters is that it does not grow afterwards.
  const int fired = ActiveCount(ship.bulletPool);
  engine.RunSeconds(1.0, kDt);
  EXPECT_EQ(ActiveCount(ship.bulletPool), fired) << "no shots once it moves";
  engine.RunSeconds(7.2, kDt);
  EXPECT_FALSE(ship.Object().ActiveSelf()) << "back in the pool after lifeTimeAfterAttack";
  EXPECT_FALSE(ship.isMoving);
}

TEST_F(SpaceShipTest, ExhaustedPoolLaunchesNothingLogsNothingAndStillCoolsDown) {
  launcher->SelectSpaceShip(0);
  Touchpad::fire.Invoke(Screen({0, 0, 0}));
  engine.RunSeconds(0.6, kDt);
  // The first launch has logged its event, so the list is emptied before the second tap. Anything
  // found in it afterwards would come from a tap that had no free ship.
  AnalyticsSdk::ClearEvents();
  Touchpad::fire.Invoke(Screen({0, 0, 0}));
  EXPECT_TRUE(DesignIds().empty());
  EXPECT_FALSE(launcher->canFire);
}

// ---- Dragon ------------------------------------------------------------------------------

class DragonTest : public StrikeFixture {
 protected:
  DragonTest() {
    SceneObject& pad = Pad({0, 10, -80}, {0, 0, 1});
    SceneObject& o = engine.CreateObject("DragonAttack");
    o.SetActive(false);
    launcher = &o.AddConfigured<DragonAttack>([&](DragonAttack& l) {
      l.airCraftPrefabs = {Handle<SceneObject>(&DragonTemplate("Red")), Handle<SceneObject>(&DragonTemplate("Green"))};
      l.launchPads = {Handle<SceneObject>(&pad)};
    });
    o.SetActive(true);
    Frame();
  }
  // Valid only after a selection, since the dragons are copied from the templates at that point
  // and the list is empty before it.
  DragonController& Dragon(int i) { return *launcher->dragons[static_cast<std::size_t>(i)]->GetComponent<DragonController>(); }
  DragonAttack* launcher = nullptr;
};

// Unlike the other launchers this one keeps a single list, with one copy per template in template
// order, so the number in a name is the type. Selecting any type fills the whole list.
TEST_F(DragonTest, OneCopyPerTemplateAndOnlyOneDragonAtATime) {
  launcher->SelectAircraft(1);
  ASSERT_EQ(launcher->dragons.size(), 2u);
  EXPECT_EQ(launcher->dragons[0]->Name(), "Red0");
  EXPECT_EQ(launcher->dragons[1]->Name(), "Green1");
  launcher->LaunchAircraft({0, 100, 100});
  EXPECT_TRUE(launcher->dragons[1]->ActiveSelf());
  EXPECT_EQ(DesignIds(), std::vector<std::string>{"GamePlay:Dragon_Attack:1"});
  launcher->SelectAircraft(0);
  launcher->LaunchAircraft({0, 100, 100});
  EXPECT_FALSE(launcher->dragons[0]->ActiveSelf()) << "a dragon of any type in flight blocks the next";
  EXPECT_EQ(DesignIds().size(), 1u) << "and nothing is logged";
  // The point is 180 units from the pad, inside the dragon's range, so the attack starts at once:
  // 0.5 s to the clip's event, 3 s of breath and 3 s of lifetime make 6.5 s, and 12 s is ample.
  engine.RunSeconds(12.0, kDt);
  ASSERT_FALSE(launcher->dragons[1]->ActiveSelf());
  launcher->LaunchAircraft({0, 100, 100});
  EXPECT_TRUE(launcher->dragons[0]->ActiveSelf());
  EXPECT_EQ(DesignIds().back(), "GamePlay:Dragon_Attack:0");
}

TEST_F(DragonTest, BreathLastsThreeSecondsAndBurnsThePieceTheRayMeetsAtItsSurface) {
  std::vector<SceneObject*> pieces;
  Destruction& building = MakeBuilding({-3, 0, 40}, 7, &pieces);
  Frame();
  launcher->SelectAircraft(0);
  // The middle piece stands at x = -3 + 3 = 0, straight ahead of the pad. Its position is read
  // before the attack, while it is still in place.
  const Vec3 aim = pieces[3]->GetTransform().Position();
  Touchpad::fire.Invoke(Screen(aim));
  DragonController& d = Dragon(0);
  ASSERT_TRUE(d.Object().ActiveSelf());
  SceneObject* flame = d.flameThrower.Get();
  SceneObject* followCamera = d._Camera.Get();
  EXPECT_TRUE(followCamera->ActiveSelf()) << "the follow camera shows the approach";
  EXPECT_EQ(Renderer::RenderCamera(), followCamera->GetComponent<Camera>()) << "the deeper live camera is drawn";
  // The pad is within 200 units: the trigger at once, the clip's event half a second later.
  engine.RunSeconds(0.45, kDt);
  EXPECT_FALSE(flame->ActiveSelf());
  engine.RunSeconds(0.1, kDt);
  EXPECT_TRUE(flame->ActiveSelf());
  EXPECT_FALSE(d.isMoving);
  const Vec3 hover = d.GetTransform().Position();
  engine.RunSeconds(2.8, kDt);
  EXPECT_TRUE(flame->ActiveSelf());
  // The damage is dealt once, when the breath ends, so the building is still whole shortly before
  // that. It then drops by 20 to 80, which pays 5 * 20 = 100 coins.
  EXPECT_FLOAT_EQ(building.Health, 100);
  EXPECT_EQ(d.GetTransform().Position(), hover);
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(flame->ActiveSelf()) << "three seconds of breath";
  EXPECT_FLOAT_EQ(building.Health, 80);
  EXPECT_EQ(Coins(), 100);
  // The ray from the mouth meets the front face of the aimed piece (z = 39.5).
  EXPECT_NEAR(d.attackInfo.hitPoint.z, 39.5f, 0.05f);
  EXPECT_FALSE(pieces[3]->ActiveSelf());
  EXPECT_TRUE(pieces[0]->ActiveSelf());
  EXPECT_TRUE(d.dustClone->ActiveSelf());
  EXPECT_FALSE(followCamera->ActiveSelf());
  EXPECT_EQ(Renderer::RenderCamera(), camera) << "the main view is back";
  EXPECT_TRUE(d.isMoving);
  EXPECT_EQ(launcher->dragons[0]->GetComponent<Animator>()->CurrentClip(), "Fly") << "the trigger set again ends the attack clip";
}

TEST_F(DragonTest, RayOnAPieceWithoutABuildingOrOnACarDealsNoDamage) {
  // The tag marks this as a piece, but there is no building above it to take the damage, so the
  // attack has to cope with finding none.
  SceneObject& loose = engine.CreateObject("LoosePiece");  // a "Building" piece at the root
  loose.SetTag("Building");
  loose.GetTransform().SetPosition({0, 5, 40});
  loose.AddComponent<BoxCollider>().SetSize({6, 6, 1});
  CarHealth& car = MakeCar({0, 0.5f, 30});
  Frame();
  launcher->SelectAircraft(0);
  launcher->LaunchAircraft({0, 5, 40});
  engine.RunSeconds(4.0, kDt);
  EXPECT_TRUE(Dragon(0).dustClone->ActiveSelf()) << "the breath reached the piece";
  // After 4 s the breath is over, but the dragon would fly on until about 6.5 s and block the next
  // launch, so it is switched off by hand.
  launcher->dragons[0]->SetActive(false);
  engine.RunSeconds(0.1, kDt);
  launcher->LaunchAircraft(car.GetTransform().Position());
  engine.RunSeconds(4.0, kDt);
  EXPECT_FLOAT_EQ(car.carHealth, CarHealth::kFullHealth) << "cars are not damaged by the dragon";
}

TEST_F(StrikeFixture, ADragonThatNeverAttacksReturnsAfterItsFlightTimeWithAWarning) {
  // The negative time leaves the event out of the clip, so nothing calls Attack and only the limit
  // of 30 s can end the flight.
  SceneObject& t = DragonTemplate("Mute", -1);
  SceneObject& o = engine.CreateObject("DragonAttack");
  auto& l = o.AddConfigured<DragonAttack>([&](DragonAttack& a) { a.airCraftPrefabs = {Handle<SceneObject>(&t)}; });
  engine.Tick(1.0 / 60);
  l.SelectAircraft(0);
  DragonController& d = *l.dragons[0]->GetComponent<DragonController>();
  d.rotationSpeed = 2;
  // The flag is left over from the pretended earlier flight. The launch must not take it for this
  // flight's attack, or the fallback would never fire.
  d.isFired = true;  // an earlier flight ended normally
  LogCapture log;
  l.LaunchAircraft({0, 0, 100});
  // After a flight that ended normally, a launch multiplies the turn rate by four: 2 * 4 = 8.
  EXPECT_FLOAT_EQ(d.rotationSpeed, 8);
  // These two runs fall on either side of the 30 s limit, at 29.9 and 30.1 s. The flight is long,
  // so it is stepped at 1/60 s.
  engine.RunSeconds(29.9, 1.0 / 60);
  EXPECT_TRUE(d.Object().ActiveSelf());
  engine.RunSeconds(0.2, 1.0 / 60);
  EXPECT_FALSE(d.Object().ActiveSelf()) << "back in the launcher's list";
  EXPECT_FALSE(d._Camera->ActiveSelf());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.ContainsText("no attack within 30 s"));
  l.LaunchAircraft({0, 0, 100});
  EXPECT_TRUE(d.Object().ActiveSelf()) << "the attack is not blocked";
  // The fallback flight ended without an attack, so there is nothing to restore. Multiplying again
  // would give 32.
  EXPECT_FLOAT_EQ(d.rotationSpeed, 8) << "the fallback does not multiply the turn rate again";
}

// ---- effects -----------------------------------------------------------------------------

TEST_F(StrikeFixture, ExplosionDeactivatesItselfOncePlayedSoThePoolRefills) {
  SceneObject& boom = engine.CreateObject("Boom");
  // The five particles come out at time 0 and live 0.8 s, longer than the effect's own duration of
  // 0.3 s. The object must wait for the particles: still active at 0.6 s, off by 1.0 s.
  boom.AddConfigured<ParticleSystem>([](ParticleSystem& ps) {
    ps.looping = false;
    ps.duration = 0.3f;
    ps.startLifetime = {0.8f};
    ps.rateOverTime = 0;
    ps.bursts = {{0, 5}};
  });
  boom.AddComponent<DeactivateWhenPlayed>();
  boom.SetActive(false);
  boom.SetActive(true);
  engine.RunSeconds(0.6, kDt);
  EXPECT_TRUE(boom.ActiveSelf()) << "its particles still fly";
  engine.RunSeconds(0.4, kDt);
  EXPECT_FALSE(boom.ActiveSelf());
  // Taking the copy again must start the effect over. If it still counted as played, it would
  // switch itself off at once and the explosion would not be seen.
  boom.SetActive(true);
  engine.RunSeconds(0.2, kDt);
  EXPECT_TRUE(boom.ActiveSelf()) << "played again from the start";
}

}  // namespace
}  // namespace rubble::test
