// The toon city: what the builder makes of the data (pieces, buildings, cars, pads, camera) and
// a level played to its win by the demo driver, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <memory>

#include "content/city_meshes.h"
#include "game/attacks/air_craft.h"
#include "game/attacks/aircraft_launcher.h"
#include "game/attacks/destroyer.h"
#include "game/vehicles/register.h"
#include "game/vehicles/tankand_rpg.h"
#include "game/vehicles/vehicle_drive.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "game/attacks/missile_launcher.h"
#include "game/attacks/register.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/camera/camera_shaker.h"
#include "game/core/attack_type.h"
#include "game/core/bgm_loop.h"
#include "game/core/demolished_buildings.h"
#include "game/core/game_fixture.h"
#include "game/core/game_play_btns.h"
#include "game/core/game_play_manager.h"
#include "game/core/game_play_references.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/sound_controller.h"
#include "game/core/spawn_buildings.h"
#include "game/core/timer.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "game/run_statics.h"
#include "game/scenes/city/city_behaviours.h"
#include "game/scenes/city/city_pieces.h"
#include "game/scenes/city/city_commands.h"
#include "game/scenes/city/city_demo.h"
#include "game/scenes/city/shell_faces.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_style.h"
#include "game/scenes/city/missile_attack.h"
#include "game/touch/touchpad.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "platform/render/render_backend.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_commands.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

class ToonTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  ToonTest() {
    Log::SetConsoleEcho(false);
    Random::InitState(2024);
    test::ResetRunStatics();
    RegisterCoreTypes();
    RegisterAttacksTypes();
    RegisterCityTypes();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    levels = LoadLevelSet(DataDir() / "levels" / "toon_levels.json");
  }
  ~ToonTest() override {
    SetCityDemo(false);
    test::ResetRunStatics();
    Log::SetConsoleEcho(true);
  }

  SettingsStore store;  // memory only; outlives the scene
  Engine engine;
  LevelSet levels;
};

TEST_F(ToonTest, BuildingCellsAreAShellWithRoofsOnTop) {
  for (BuildingShape shape : {BuildingShape::Tower, BuildingShape::LShape, BuildingShape::Stepped, BuildingShape::Twin,
                              BuildingShape::Spire}) {
    SCOPED_TRACE(static_cast<int>(shape));
    BuildingPlan plan;
    plan.shape = shape;
    plan.width = 4;
    plan.depth = 4;
    plan.floors = 7;
    const auto cells = BuildingCells(plan);
    ASSERT_FALSE(cells.empty());
    int roofs = 0;
    for (const PieceCell& c : cells) {
      EXPECT_GE(c.x, 0);
      EXPECT_LT(c.x, 4);
      EXPECT_LT(c.y, 7);
      const bool covered = std::any_of(cells.begin(), cells.end(), [&](const PieceCell& o) {
        return o.x == c.x && o.z == c.z && o.y == c.y + 1;
      });
      const auto s = static_cast<content::PieceShape>(c.shape);
      EXPECT_EQ(!covered, s == content::PieceShape::Roof || s == content::PieceShape::Spire) << c.x << "," << c.y << "," << c.z;
      roofs += covered ? 0 : 1;
    }
    EXPECT_GE(roofs, 4);
    // The inner cells of a full 4 x 4 floor hold no piece unless they carry the roof.
    if (shape == BuildingShape::Tower) {
      const bool innerMid = std::any_of(cells.begin(), cells.end(), [](const PieceCell& c) { return c.y == 3 && c.x == 1 && c.z == 1; });
      EXPECT_FALSE(innerMid);
    }
  }
}

TEST_F(ToonTest, EveryLevelSetHasItsTotalOfBuildingsMadeOfKinematicPieces) {
  PhysicsWorld::Install(engine);
  for (const LevelPlan& level : levels.levels) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    SceneObject& set = BuildBuildingSet(engine, levels, level);
    SceneObject& copy = engine.Copy(set);
    copy.SetActive(true);
    engine.Tick(kDt);  // pending starts: Destruction freezes its pieces
    const auto buildings = copy.GetComponentsInChildren<Destruction>();
    EXPECT_EQ(static_cast<float>(buildings.size()), level.totallBuildings);
    int pieces = 0;
    for (Destruction* d : buildings) {
      EXPECT_FALSE(d->isDestroyed);
      EXPECT_FALSE(d->rigids.empty());
      EXPECT_EQ(d->Object().GetComponent<RigidBody>(), nullptr) << "the root is not a piece";
      for (SceneObject* piece : d->Object().Children()) {
        auto* body = piece->GetComponent<RigidBody>();
        if (!body) continue;  // effects
        ++pieces;
        EXPECT_EQ(piece->Tag(), "Building");
        EXPECT_EQ(piece->Layer(), kBuildingLayer);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_NE(piece->GetComponent<BoxCollider>(), nullptr);
      }
    }
    EXPECT_GT(pieces, 20 * static_cast<int>(buildings.size()));
    engine.DestroyImmediate(&copy);
    engine.DestroyImmediate(&set);
  }
}

TEST_F(ToonTest, DrivingCarFollowsItsLoopAndAWreckStops) {
  PhysicsWorld::Install(engine);
  SceneObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
  SceneObject& car = BuildCar(engine, 0, nullptr);
  car.GetTransform().SetPosition({0, 0.05f, 0});
  auto& driver = car.AddConfigured<TrafficDriver>([](TrafficDriver& d) {
    d.waypoints = {{0, 0, 20}, {20, 0, 20}, {20, 0, 0}, {0, 0, 0}};
    d.speed = 8;
  });
  engine.RunSeconds(3.0, kDt);
  EXPECT_GT(car.GetTransform().Position().z, 15.0f);
  EXPECT_EQ(driver.nextWaypoint, 1) << "turned toward the second corner";
  // Any index a script or a designer sets is a waypoint (2147483647 once overflowed on arrival).
  driver.nextWaypoint = 2147483647;
  engine.RunSeconds(0.1, kDt);
  EXPECT_EQ(driver.nextWaypoint, 2147483647 % 4);
  auto* health = car.GetComponent<CarHealth>();
  health->RecieveDamage(35);  // down to 5: wrecked, frozen
  const Vec3 at = car.GetTransform().Position();
  engine.RunSeconds(1.0, kDt);
  EXPECT_LT(Vec3::Distance(car.GetTransform().Position(), at), 0.01f);
  EXPECT_TRUE(health->fire->ActiveSelf());
}

TEST_F(ToonTest, SceneHasCityTrafficPadsCameraAndTheLevelsBuildings) {
  PlayerStore::SetCurrentLevelNumber(3);
  BuildCity(engine, ToonStyle());
  engine.RunFrames(2, kDt);
  const LevelPlan& level = levels.Level(3);

  auto* spawn = engine.FindFirst<SpawnBuildings>();
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->totallBuildings, level.totallBuildings);
  ASSERT_TRUE(spawn->spawned);
  EXPECT_EQ(spawn->spawned->GetComponentsInChildren<Destruction>().size(), level.buildings.size());

  const auto cars = engine.FindAllWithTag("TrafficCar");
  EXPECT_GE(cars.size(), 10u);
  for (SceneObject* car : cars) {
    EXPECT_NE(car->GetComponent<CarHealth>(), nullptr) << car->Name();
    EXPECT_NE(car->GetComponent<RigidBody>(), nullptr) << car->Name();
  }

  MissileLauncher* launcher = FindCityLauncher();
  ASSERT_NE(launcher, nullptr);
  // The missiles start in the sky above the camera, so their straight flight meets what was tapped.
  ASSERT_EQ(launcher->launchPads.size(), 3u);
  for (const auto& pad : launcher->launchPads)
    EXPECT_GT(pad->GetTransform().Position().y, Camera::Main()->GetTransform().Position().y + 20);
  ASSERT_EQ(launcher->missilePrefabs.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_TRUE(launcher->attackButtons[i]) << i;
    EXPECT_EQ(launcher->missilePrefabs[i]->Tag(), "Destroyer");
    EXPECT_FALSE(launcher->missilePrefabs[i]->ActiveInHierarchy());
  }

  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->Object().GetComponent<CameraShaker>(), nullptr);
  ASSERT_NE(camera->Object().Parent(), nullptr);
  EXPECT_NE(camera->Object().Parent()->GetComponent<CameraController>(), nullptr);
  EXPECT_NE(engine.FindFirst<Touchpad>(), nullptr);

  // The missile family of the attack bar shares the launcher; selecting one shows it.
  auto* attacks = engine.FindFirst<AttackType>();
  ASSERT_NE(attacks, nullptr);
  for (int a : {kMissileAttack, kRocketAttack, kHeavyAttack, kMeteorAttack})
    EXPECT_EQ(attacks->attackLaunchers[static_cast<std::size_t>(a)].Get(), &launcher->Object());
  attacks->SelectAttackType(kMeteorAttack);
  EXPECT_TRUE(launcher->Object().ActiveInHierarchy());
  EXPECT_TRUE(launcher->attackButtons[6]->ActiveInHierarchy());
  EXPECT_FALSE(launcher->attackButtons[0]->ActiveInHierarchy());
}

// Meteors flew from the pads round the city at street height and landed on whatever stood in
// the way (a tap on a block hit the water tower in front of it). Taps through the input layer
// on buildings across the screen: each meteor lands within a few units of the world point under
// the tap.
TEST_F(ToonTest, MeteorLandsWhereTheTapMeetsTheCity) {
  Automation::Clear();
  RegisterCityCommands();
  RegisterInputCommands(engine, kDt);
  UiSystem::Ensure().SetScreenSize(1280, 720);
  BuildCity(engine, ToonStyle());
  engine.RunSeconds(8, kDt);  // past the opening fly-over
  engine.FindFirst<AttackType>()->SelectAttackType(kMeteorAttack);
  MissileLauncher* launcher = FindCityLauncher();
  launcher->SelectMissile(7);  // the larger meteor
  engine.RunFrames(2, kDt);
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  int landed = 0;
  float worst = 0;
  for (const Vec2 screen : {Vec2{640, 360}, Vec2{420, 300}, Vec2{880, 420}, Vec2{640, 250}, Vec2{500, 480}}) {
    const auto target = Physics::Raycast(camera->ScreenPointToRay(screen));
    if (!target || !target->collider->CompareTag("Building")) continue;
    const Json tap = Automation::Handle({{"cmd", "tap"}, {"x", screen.x}, {"y", screen.y}});
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    // The impact dust leaves the meteor at its first contact.
    const SceneObject* dust = nullptr;
    for (int frame = 0; frame < 60 && !dust; ++frame) {
      engine.RunFrames(1, kDt);
      for (const auto& m : launcher->missiles[7])
        if (SceneObject* d = m ? m->GetComponent<Destroyer>()->dustParticles.Get() : nullptr)
          if (d->Parent() == nullptr && d->ActiveSelf()) dust = d;
    }
    ASSERT_NE(dust, nullptr) << "a meteor landed";
    const float off = Vec3::Distance(dust->GetTransform().Position(), target->point);
    worst = std::max(worst, off);
    EXPECT_LT(off, 4.0f) << "tap at " << screen.x << "," << screen.y << " on " << target->collider->Object().Name();
    for (const auto& m : launcher->missiles[7])
      if (SceneObject* d = m ? m->GetComponent<Destroyer>()->dustParticles.Get() : nullptr) d->SetActive(false);
    engine.RunSeconds(0.6, kDt);  // the cooldown
    ++landed;
  }
  EXPECT_GE(landed, 3);
  std::printf("meteor landing: worst %.2f units from the tapped point over %d taps\n", worst, landed);
}

// The helicopter halts and fires as soon as it is in range, which from the pads round the city
// was at once, off the screen. Tapped onto a building, it now hovers inside the view, at the
// landscape and the portrait screen, for as long as it fires.
void ExpectHelicopterOnScreenWhileItFires(Engine& engine, Vec2 size, double kDt) {
  {
    Automation::Clear();
    RegisterCityCommands();
    RegisterInputCommands(engine, kDt);
    UiSystem::Ensure().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    BuildCity(engine, ToonStyle());
    engine.RunSeconds(8, kDt);  // past the opening fly-over
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->pixelWidth = static_cast<int>(size.x);
    camera->pixelHeight = static_cast<int>(size.y);
    engine.FindFirst<AttackType>()->SelectAttackType(5);
    auto* launcher = engine.FindFirst<AircraftLauncher>(Inactive::Include);
    ASSERT_NE(launcher, nullptr);
    ASSERT_EQ(launcher->Object().Name(), "HelicopterLauncher");
    launcher->SelectAircraft(0);
    engine.RunFrames(2, kDt);
    const Json tap = Automation::Handle({{"cmd", "tap"}, {"x", size.x * 0.5f}, {"y", size.y * 0.55f}});
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    int firing = 0, outside = 0;
    for (int f = 0; f < 240; ++f) {
      engine.RunFrames(1, kDt);
      for (AirCraft* a : engine.FindAll<AirCraft>())
        if (!a->isMoving) {
          ++firing;
          const Vec3 s = camera->WorldToScreenPoint(a->GetTransform().Position());
          if (s.z <= 0 || s.x < 0 || s.x > size.x || s.y < 0 || s.y > size.y) ++outside;
        }
    }
    EXPECT_GT(firing, 60) << "it fired";
    EXPECT_EQ(outside, 0) << "frames of firing with the helicopter off the screen";
  }
}

TEST_F(ToonTest, HelicopterIsOnTheLandscapeScreenWhileItFires) { ExpectHelicopterOnScreenWhileItFires(engine, {1280, 720}, kDt); }
TEST_F(ToonTest, HelicopterIsOnThePortraitScreenWhileItFires) { ExpectHelicopterOnScreenWhileItFires(engine, {720, 1280}, kDt); }

// The tank was placed facing the buildings across a block's corner: the forward key drove it
// off the road into the first building, where it stuck. It now faces down a road and the key
// takes it along the road at full speed, from every spawn point.
TEST_F(ToonTest, TankFacesDownARoadAndTheForwardKeyDrivesItAlong) {
  store.SetInt("AttackStatus6", 1);
  RegisterVehicleTypes();  // the type buttons reach the launcher by name
  UiSystem::Ensure().SetScreenSize(1280, 720);
  InputSystem::Ensure();
  BuildCity(engine, ToonStyle());
  engine.RunFrames(5, kDt);
  auto* launcher = engine.FindFirst<TankandRPG>(Inactive::Include);
  ASSERT_NE(launcher, nullptr);
  ASSERT_FALSE(launcher->spawnPoints.empty());
  for (const auto& spawn : launcher->spawnPoints) {
    const Vec3 f = spawn->GetTransform().Forward();
    EXPECT_NEAR(std::max(std::fabs(f.x), std::fabs(f.z)), 1.0f, 1e-4f) << "along a road";
  }
  ASSERT_TRUE(engine.FindByPath("Canvas/AttackBar/Attack7")->GetComponent<Button>()->Press());
  engine.RunFrames(1, kDt);
  for (std::size_t i = 0; i < launcher->spawnPoints.size() * 2; ++i) {
    ASSERT_TRUE(engine.FindByPath("Canvas/AttackBar/Attack7/Selected/Type0")->GetComponent<Button>()->Press());
    engine.RunFrames(2, kDt);
    ASSERT_FALSE(launcher->attacks.empty());
    SceneObject* body = launcher->attacks[0]->FindChild("Body");
    const Vec3 from = body->GetTransform().Position();
    InputSystem::Find()->Push(InputEvent::KeyDown(Key::W));
    engine.RunSeconds(2.5, kDt);
    InputSystem::Find()->Push(InputEvent::KeyUp(Key::W));
    const auto* drive = body->GetComponent<VehicleDrive>();
    EXPECT_GT(drive->ForwardSpeed(), 0.9f * drive->maxSpeed) << "still at full speed, not against a wall";
    EXPECT_GT(Vec3::Distance(body->GetTransform().Position(), from), 1.6f * drive->maxSpeed);
    ASSERT_TRUE(engine.FindByPath("TankCanvas/TankExit")->GetComponent<Button>()->Press());
    engine.RunFrames(2, kDt);
  }
}

TEST_F(ToonTest, TapCommandsLaunchAtTheScreenPointOfAnObjectOrAWorldPoint) {
  Automation::Clear();
  RegisterCityCommands();
  BuildCity(engine, ToonStyle());
  engine.RunFrames(2, kDt);
  auto* attacks = engine.FindFirst<AttackType>();
  attacks->SelectAttackType(kMissileAttack);
  MissileLauncher* launcher = FindCityLauncher();
  launcher->SelectMissile(0);
  AnalyticsSdk::ClearEvents();

  const Json a = Automation::Handle({{"cmd", "tap_object"}, {"name", "Piece0"}, {"via", "fire"}});
  EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
  EXPECT_EQ(AnalyticsSdk::DesignIds(), std::vector<std::string>{"GamePlay:Missile_Attack:0"});
  engine.RunSeconds(0.6, kDt);
  const Json b = Automation::Handle({{"cmd", "tap_world"}, {"point", {0, -0.1, 0}}, {"via", "fire"}});
  EXPECT_TRUE(b["ok"].get<bool>()) << b.dump();
  EXPECT_EQ(AnalyticsSdk::DesignIds().size(), 2u) << b.dump();

  // Through the input layer: a touch down and up on the full-screen surface, a frame apart.
  UiSystem::Ensure();
  engine.RunSeconds(0.6, kDt);
  const Json c = Automation::Handle({{"cmd", "tap_world"}, {"point", {0, -0.1, 0}}});
  EXPECT_EQ(c["via"], "input") << c.dump();
  EXPECT_EQ(AnalyticsSdk::DesignIds().size(), 2u) << "nothing happens before the next frames";
  engine.RunFrames(3, kDt);
  EXPECT_EQ(AnalyticsSdk::DesignIds().size(), 3u);

  const Json behind = Automation::Handle({{"cmd", "tap_world"}, {"point", {0, 0, -5000}}});
  EXPECT_FALSE(behind["ok"].get<bool>());
  const Json bad = Automation::Handle({{"cmd", "tap_world"}, {"point", "centre"}});
  EXPECT_FALSE(bad["ok"].get<bool>());
  // Absurd points once left not-a-number in the camera for the rest of the scene.
  const Vec3 cameraAt = Camera::Main()->GetTransform().Position();
  for (const Json& point : {Json{1e308, 1e308, 1e308}, Json{1e30, 1e30, 1e30}, Json{0, 2e6, 0}}) {
    const Json far = Automation::Handle({{"cmd", "tap_world"}, {"point", point}});
    EXPECT_FALSE(far["ok"].get<bool>()) << point;
  }
  engine.RunFrames(3, kDt);
  const Vec3 now = Camera::Main()->GetTransform().Position();
  EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
  EXPECT_LT(Vec3::Distance(now, cameraAt), 1.0f) << "only the shake of the earlier hits moves it";
  const Json again = Automation::Handle({{"cmd", "tap_world"}, {"point", {0, -0.1, 0}}, {"via", "fire"}});
  EXPECT_TRUE(again["screen"][0].is_number()) << again.dump();
  const Json none = Automation::Handle({{"cmd", "tap_object"}, {"name", "NoSuchThing"}});
  EXPECT_FALSE(none["ok"].get<bool>());
  Automation::Clear();
}

TEST_F(ToonTest, DemoWinsLevelOneWithTheFirstMissileType) {
  SetCityDemo(true, "");
  BuildCity(engine, ToonStyle());
  engine.Tick(kDt);
  CityDemo* demo = engine.FindFirst<CityDemo>();
  ASSERT_NE(demo, nullptr);
  for (int i = 0; i < 60 * 120 && !demo->finished; ++i) engine.Tick(kDt);
  ASSERT_TRUE(demo->finished) << "taps: " << demo->taps;

  // Three buildings of 100 health, 30 per hit: three paying hits (150 each) and the break (500)
  // each, plus the win.
  EXPECT_EQ(PlayerStore::GetCoins(), 3 * (3 * 150 + 500) + 5000);
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), 2);
  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  ASSERT_NE(refs, nullptr);
  EXPECT_TRUE(refs->levelComplete->ActiveSelf());
  std::size_t launches = 0;
  for (const auto& id : AnalyticsSdk::DesignIds()) launches += id == "GamePlay:Missile_Attack:0" ? 1 : 0;
  EXPECT_GE(launches, 12u);
  EXPECT_LE(launches, static_cast<std::size_t>(demo->taps));
}

// The real pipeline at every launch speed and missile type of the data: a tap on a building
// goes through the touch surface to the launcher, the missile flies from a launch pad, and its
// contact knocks out the piece it struck and every piece within its damage radius of the point
// where it touched, and nothing further away.
struct HitCase {
  int type;        // missile type (index into the data's templates)
  float velocity;  // launch speed; 0 keeps the data's
};

class ToonHits : public ToonTest, public ::testing::WithParamInterface<HitCase> {
 protected:
  // Distance from p to a box (0 inside).
  static float DistanceToBox(const Bounds& b, Vec3 p) {
    const Vec3 q = Vec3::Max(b.Min(), Vec3::Min(p, b.Max()));
    return Vec3::Distance(p, q);
  }
};

TEST_P(ToonHits, TapKnocksOutTheStruckPieceAndItsNeighboursAroundTheTouchPoint) {
  const HitCase hit = GetParam();
  Automation::Clear();
  RegisterCityCommands();
  PlayerStore::SetCurrentLevelNumber(1);
  // A drawing renderer (null backend): still pieces are merged into shared meshes, and the hit
  // must take the knocked-out ones out of them.
  Renderer& renderer = engine.AddSystem(std::make_unique<Renderer>(CreateNullBackend(1280, 720)));
  BuildCity(engine, ToonStyle());
  UiSystem::Ensure();
  engine.RunFrames(renderer.StillObjects().options.stillFrames + 20, kDt);
  const AttackSet data = LoadAttackSet(DataDir() / "attacks" / "missiles.json");
  ASSERT_LT(static_cast<std::size_t>(hit.type), data.templates.size());
  auto* attacks = engine.FindFirst<AttackType>();
  attacks->SelectAttackType(hit.type / 2);  // two types per attack of the missile family
  MissileLauncher* launcher = FindCityLauncher();
  ASSERT_TRUE(launcher->Object().ActiveInHierarchy());
  EXPECT_EQ(launcher->velocity, data.launcher.velocity);
  if (hit.velocity > 0) launcher->velocity = hit.velocity;
  launcher->SelectMissile(hit.type);
  ASSERT_EQ(launcher->SelectedMissile, hit.type);

  // A piece of the first building that the camera sees, tapped at its middle.
  auto* spawn = engine.FindFirst<SpawnBuildings>();
  Destruction* building = spawn->spawned->GetComponentsInChildren<Destruction>().front();
  Camera* camera = Camera::Main();
  Vec3 aim;
  bool found = false;
  for (SceneObject* piece : building->Object().Children()) {
    auto* box = piece->GetComponent<BoxCollider>();
    if (!box) continue;
    const Vec3 centre = box->WorldBounds().center;
    const Vec3 s = camera->WorldToScreenPoint(centre);
    const auto seen = Physics::Raycast(camera->ScreenPointToRay({s.x, s.y}));
    if (seen && seen->collider == box) {
      aim = centre;
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found) << "no piece of the building in sight";
  // Where every piece stands before the hit (pieces knocked out fall and are put away).
  struct Piece {
    SceneObject* object;
    Destruction* building;
    Bounds box;
  };
  std::vector<Piece> pieces;
  for (Destruction* d : spawn->spawned->GetComponentsInChildren<Destruction>())
    for (SceneObject* piece : d->Object().Children())
      if (auto* box = piece->GetComponent<BoxCollider>()) pieces.push_back({piece, d, box->WorldBounds()});
  auto merged = [&](SceneObject& piece) {
    const auto* r = piece.GetComponent<MeshRenderer>();
    return r && renderer.StillObjects().Covers(*r);
  };
  const int mergedBefore = static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const auto& p) { return merged(*p.object); }));
  EXPECT_GT(mergedBefore, 0) << "standing pieces are drawn from merged meshes";
  // Standing, the building draws its pieces without the faces packed against each other.
  auto* shell = building->Object().GetComponent<ShellFaces>();
  ASSERT_NE(shell, nullptr);
  ASSERT_TRUE(shell->standing);
  ASSERT_FALSE(shell->pieces.empty());
  const Json tap = Automation::Handle({{"cmd", "tap_world"}, {"point", Json::array({aim.x, aim.y, aim.z})}});
  ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
  EXPECT_EQ(tap["via"], "input");

  // The flight: a missile of the type leaves, and is back in its pool after its contact.
  Destroyer* missile = nullptr;
  for (int i = 0; i < 10 && !missile; ++i) {
    engine.Tick(kDt);
    for (Destroyer* d : engine.FindAll<Destroyer>())
      if (d->Object().ActiveInHierarchy()) missile = d;
  }
  ASSERT_NE(missile, nullptr) << "nothing was launched";
  EXPECT_EQ(missile->attackInfo.damageRadius, data.templates[static_cast<std::size_t>(hit.type)].damageRadius);
  // Slow types from the farthest pad need several seconds.
  for (int i = 0; i < 900 && missile->Object().ActiveSelf(); ++i) engine.Tick(kDt);
  ASSERT_FALSE(missile->Object().ActiveSelf()) << "the missile never touched anything";
  const Vec3 at = missile->attackInfo.hitPoint;
  const float radius = missile->attackInfo.damageRadius;
  EXPECT_LT(building->Health, 100.0f) << "the building was not hit";
  // No knocked-out piece is still drawn from a merged mesh.
  for (const auto& p : pieces) {
    if (p.object->Tag() == "Destroyed") {
      EXPECT_FALSE(merged(*p.object)) << p.object->Name();
    }
  }
  // The hole must show the neighbours' faces and the inside: every piece has its whole mesh back.
  EXPECT_FALSE(shell->standing);
  for (const ShellFaces::Piece& p : shell->pieces) {
    if (SceneObject* o = p.object.Get()) {
      EXPECT_EQ(o->GetComponent<MeshFilter>()->SharedMesh(), p.whole) << o->Name();
    }
  }

  // Every piece within the radius of the touch point is out, the struck one among them, and
  // the pieces clearly beyond it are still standing unless the hit broke their building (the
  // heaviest meteor's damage is more than a building's health).
  int struck = 0, inside = 0;
  for (const Piece& p : pieces) {
    SceneObject* piece = p.object;
    const float distance = DistanceToBox(p.box, at);
    if (distance < 0.05f) ++struck;
    if (distance < radius - 0.05f) {
      ++inside;
      EXPECT_EQ(piece->Tag(), "Destroyed") << "piece at " << distance << " from the touch point";
    } else if (distance > radius + 0.05f && !p.building->isDestroyed) {
      EXPECT_EQ(piece->Tag(), "Building") << "piece at " << distance << " from the touch point";
    }
  }
  EXPECT_GE(struck, 1) << "the touch point lies on no piece";
  // A small radius at the middle of a piece's face reaches no neighbour; the wider ones always do.
  if (radius >= 2.5f) {
    EXPECT_GE(inside, 2) << "the struck piece and at least one neighbour";
  }
  Automation::Clear();
}

INSTANTIATE_TEST_SUITE_P(DataSpeeds, ToonHits,
                         ::testing::Values(HitCase{0, 0}, HitCase{1, 0}, HitCase{2, 0}, HitCase{3, 0}, HitCase{4, 0},
                                           HitCase{5, 0}, HitCase{6, 0}, HitCase{7, 0}, HitCase{0, 50}, HitCase{0, 200},
                                           HitCase{0, 3000}));

}  // namespace
}  // namespace rubble
