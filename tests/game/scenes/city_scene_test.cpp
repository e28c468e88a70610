// The future and realistic cities: their level files, what the shared builder makes of them in
// each style (buildings, pieces, traffic, lamps, day and night, the opening flight), and a level
// won by the demo driver through the real tap -> launcher -> flight -> contact pipeline.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/city_kit.h"
#include "game/attacks/dragon_attack.h"
#include "game/attacks/missile_launcher.h"
#include "game/attacks/register.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/attack_type.h"
#include "game/core/game_fixture.h"
#include "game/core/game_play_references.h"
#include "game/core/player_store.h"
#include "game/core/register.h"
#include "game/core/spawn_buildings.h"
#include "game/core/timer.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "game/run_statics.h"
#include "game/frontend/tutorial.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/city/city_demo.h"
#include "game/scenes/city/city_fly_over.h"
#include "game/scenes/city/city_pieces.h"
#include "game/scenes/city/city_style.h"
#include "game/scenes/city/missile_attack.h"
#include "game/scenes/city/mini_map.h"
#include "game/scenes/city/night_lights.h"
#include "platform/render/mesh_filter.h"
#include "game/touch/touchpad.h"
#include "game/world/change_sky_box.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/texture_store.h"
#include "platform/ui/ui_system.h"
#include "platform/services/analytics_sdk.h"
#include "platform/store/settings_store.h"

namespace rubble {
namespace {

// Runs each case once per city style, on a silent engine with a fixed random seed and freshly
// reset class-wide state. Most cases build the whole city, tick the engine so that pending starts
// run, then find objects by type, tag or path and check them, several against the level file read
// separately through the fixture. The countdown, the tap callback, the render settings and the
// style's kit of materials are shared beyond one scene. That is why the fixture resets statics at
// both ends, and why the night case checks that the kit gets its day look back.
class CityTest : public ::testing::TestWithParam<const CityStyle* (*)()> {
 protected:
  // One tick is a sixtieth of a second, so the loops below that count ticks run 60 of them for a
  // second of game time.
  static constexpr double kDt = 1.0 / 60.0;

  // The parameter is a function, called here when a case starts, so registering the suite does not
  // build a style. The members, store and engine included, already exist when the body runs.
  // Statics are reset before the types are registered and before a case builds its scene.
  CityTest() : style(*GetParam()()) {
    Log::SetConsoleEcho(false);
    Random::InitState(77);
    test::ResetRunStatics();
    RegisterCoreTypes();
    RegisterAttacksTypes();
    RegisterCityTypes();
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
  }
  // This body runs before the members are destroyed, so the statics are reset while the engine and
  // its scene still exist. Switching the demo off undoes what the demo case turns on, which would
  // otherwise carry over to the next city built in this process.
  ~CityTest() override {
    SetCityDemo(false);
    test::ResetRunStatics();
    Log::SetConsoleEcho(true);
  }
  // Reads the file anew and returns the set by value. A caller that keeps a reference to one level
  // must first hold the set in a local; reading a size within a single expression is fine, as the
  // temporary lives to the end of it.
  LevelSet Levels() const { return LoadLevelSet(DataDir() / "levels" / style.levelFile); }

  const CityStyle& style;
  SettingsStore store;  // memory only; outlives the scene
  Engine engine;
};

// Named wrappers give each style one address, which the suite's name generator at the end compares
// to pick the test's suffix.
const CityStyle* Robot() { return &RobotStyle(); }
const CityStyle* Real() { return &RealStyle(); }

TEST_P(CityTest, LevelFileHasTenLevelsThatGrowHarder) {
  // The capture has to exist before the file is loaded, or errors logged during the load would not
  // be counted.
  LogCapture log;
  const LevelSet levels = Levels();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the shipped file loads without falling back";
  ASSERT_EQ(levels.levels.size(), 10u);
  auto pieces = [&](const LevelPlan& l) {
    std::size_t n = 0;
    for (const BuildingPlan& b : l.buildings) n += BuildingCells(b).size();
    return n;
  };
  // The mean per building, not the sum, so a level does not count as sturdier just for having more
  // buildings: healths of 100 and 200 give 150, and a third building of 150 leaves it at 150.
  auto health = [](const LevelPlan& l) {
    float h = 0;
    for (const BuildingPlan& b : l.buildings) h += b.health;
    return h / static_cast<float>(l.buildings.size());
  };
  // Each level is compared with the one before it, hence the start at 1. Buildings and pieces must
  // strictly grow, while mean health may stay level from one step to the next; the check after the
  // loop makes sure that it rises over the whole set.
  for (std::size_t i = 1; i < levels.levels.size(); ++i) {
    const LevelPlan& a = levels.levels[i - 1];
    const LevelPlan& b = levels.levels[i];
    SCOPED_TRACE("level " + std::to_string(b.level));
    EXPECT_GT(b.buildings.size(), a.buildings.size()) << "more buildings";
    EXPECT_GT(pieces(b), pieces(a)) << "more to knock down";
    EXPECT_GE(health(b), health(a)) << "sturdier";
  }
  EXPECT_GT(health(levels.levels.back()), health(levels.levels.front()));
}

TEST_P(CityTest, EveryLevelSetHasItsTotalOfBuildingsMadeOfTaggedKinematicPieces) {
  PhysicsWorld::Install(engine);
  const LevelSet levels = Levels();
  for (const LevelPlan& level : levels.levels) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    SceneObject& set = BuildBuildingSet(engine, levels, level, style);
    // The checks run on an activated copy, not on the set that was built. Both are destroyed at
    // the end of the pass, so one level's buildings do not stay in the engine for the next.
    SceneObject& copy = engine.Copy(set);
    copy.SetActive(true);
    engine.Tick(kDt);  // pending starts: Destruction freezes its pieces
    const auto buildings = copy.GetComponentsInChildren<Destruction>();
    EXPECT_EQ(buildings.size(), level.buildings.size());
    EXPECT_EQ(static_cast<float>(buildings.size()), level.totallBuildings);
    for (Destruction* d : buildings) {
      EXPECT_FALSE(d->isDestroyed);
      int pieces = 0;
      for (SceneObject* piece : d->Object().Children()) {
        auto* body = piece->GetComponent<RigidBody>();
        // Only children with a rigid body count as pieces. Their number must match the list the
        // building itself keeps, so a piece missing from that list, or listed without being a
        // direct child, shows up as a difference.
        if (!body) continue;  // effects
        ++pieces;
        EXPECT_EQ(piece->Tag(), "Building");
        EXPECT_EQ(piece->Layer(), kBuildingLayer);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_NE(piece->GetComponent<BoxCollider>(), nullptr);
      }
      EXPECT_EQ(static_cast<std::size_t>(pieces), d->rigids.size()) << d->Object().Name();
      EXPECT_GT(pieces, 8);
    }
    engine.DestroyImmediate(&copy);
    engine.DestroyImmediate(&set);
  }
}

TEST_P(CityTest, SceneHasTheLevelsBuildingsTrafficLampsAndEveryAttack) {
  // The level number is stored before the build, because the city is built for the stored level.
  // The spawner's total and building count are then held against level 4 of the file.
  PlayerStore::SetCurrentLevelNumber(4);
  BuildCity(engine, style);
  engine.RunFrames(2, kDt);
  const LevelSet levels = Levels();  // the plan below refers into it
  const LevelPlan& level = levels.Level(4);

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
  ASSERT_NE(engine.FindByPath("City/StreetLamps"), nullptr);
  EXPECT_FALSE(engine.FindByPath("City/StreetLamps")->Children().empty());

  MissileLauncher* launcher = FindCityLauncher();
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(&launcher->Object(), engine.FindByPath("CameraRig/MissileLauncher"));
  EXPECT_FALSE(launcher->launchPads.empty());
  auto* attacks = engine.FindFirst<AttackType>();
  ASSERT_NE(attacks, nullptr);
  EXPECT_EQ(attacks->attackLaunchers.size(), 10u) << "every city has the whole attack bar, the dragon last";
  // These four attacks share one launcher object, so their slots must all point at the one under
  // the camera rig.
  for (int a : {kMissileAttack, kRocketAttack, kHeavyAttack, kMeteorAttack})
    EXPECT_EQ(attacks->attackLaunchers[static_cast<std::size_t>(a)].Get(), &launcher->Object());
  EXPECT_NE(engine.FindByPath("CameraRig/MainCamera"), nullptr);
  EXPECT_NE(engine.FindFirst<ChangeSkyBox>(), nullptr);
  EXPECT_NE(engine.FindFirst<NightLights>(), nullptr);
}

TEST_P(CityTest, OpeningFlightHoldsTheCountdownAndATapEndsItInTheStartingView) {
  for (int i = 0; i < 4; ++i) store.SetInt(TutorialManager::Key(i), 1);  // no hint holds it after the flight
  BuildCity(engine, style);
  engine.Tick(kDt);
  auto* flight = engine.FindFirst<CityFlyOver>();
  ASSERT_NE(flight, nullptr);
  Transform& camera = flight->GetTransform();
  // The countdown is class-wide, so its starting value is read after the first tick and serves as
  // the base for both later comparisons.
  const float countdown = Timer::timeRemaining;
  ASSERT_GT(countdown, 60.0f);
  auto* controller = camera.Object().Parent()->GetComponent<CameraController>();

  engine.RunSeconds(2.0, kDt);
  EXPECT_TRUE(flight->flying);
  EXPECT_FALSE(Timer::timerIsRunning);
  // The tolerance of 0.05 seconds is three ticks, far below the two seconds flown, so a countdown
  // running during the flight would fail.
  EXPECT_NEAR(Timer::timeRemaining, countdown, 0.05f) << "the flight does not eat the countdown";
  EXPECT_FALSE(controller->Enabled()) << "the free camera waits";
  EXPECT_GT(camera.Position().y, 80.0f) << "high over the city";

  // Calls the tap callback directly, without going through screen input.
  Touchpad::tapCapture.Invoke({640, 360});
  EXPECT_FALSE(flight->flying);
  EXPECT_TRUE(flight->skipped);
  EXPECT_TRUE(Timer::timerIsRunning);
  EXPECT_TRUE(controller->Enabled());
  // Back in the free camera's starting pose under the rig.
  const Vec3 local = camera.LocalPosition();
  // The pose is behind the rig's origin and as high as it is far back, for example (-50, 50, 0),
  // so only the ratio and the side are fixed, not the distance.
  EXPECT_LT(local.x, 0.0f);
  EXPECT_NEAR(-local.x, local.y, 0.01f);
  EXPECT_NEAR(local.z, 0.0f, 0.01f);
  engine.RunSeconds(1.0, kDt);
  // A full second has run; asking for only 0.9 leaves a tenth for the ticks around the change.
  EXPECT_LT(Timer::timeRemaining, countdown - 0.9f) << "counting again";
}

TEST_P(CityTest, OpeningFlightEndsByItselfWhenNobodyTaps) {
  BuildCity(engine, style);
  engine.Tick(kDt);
  auto* flight = engine.FindFirst<CityFlyOver>();
  ASSERT_NE(flight, nullptr);
  // The extra 0.2 seconds is twelve ticks of slack past the flight's own length. The skipped flag
  // must stay false, which tells this ending from one caused by a tap.
  engine.RunSeconds(flight->duration + 0.2, kDt);
  EXPECT_FALSE(flight->flying);
  EXPECT_FALSE(flight->skipped);
  EXPECT_TRUE(Timer::timerIsRunning);
}

TEST_P(CityTest, NightLightsTheWindowsAndLampsAndTheDayLookComesBack) {
  const content::CityKit& kit = style.kit();
  ASSERT_FALSE(kit.nightGlow.empty());
  // The day glow is read before the city is built, since the kit's materials are shared and the
  // night lights change them in place. The last checks compare against this value.
  const Color dayGlow = kit.nightGlow[0]->GetColor("_EmissionColor", Color::Black());
  {
    BuildCity(engine, style);
    engine.Tick(kDt);
    auto* lights = engine.FindFirst<NightLights>();
    ASSERT_NE(lights, nullptr);
    lights->Apply(1.0f);
    const Color night = kit.nightGlow[0]->GetColor("_EmissionColor", Color::Black());
    EXPECT_GT(night.r, dayGlow.r + 0.3f) << "windows light up";
    ASSERT_TRUE(kit.lightPoolMaterial);
    EXPECT_NEAR(kit.lightPoolMaterial->GetColor().a, lights->lampPoolAlpha, 1e-5f);
    EXPECT_LT(RenderSettings::Current().ambientLight.r, style.sky.ambient.r);

    lights->Apply(0.1f);  // dusk has not come yet
    EXPECT_EQ(kit.lightPoolMaterial->GetColor().a, 0.0f);
    // Full night is applied again before the object is destroyed, so the day look found afterwards
    // can only come from its removal, not from the dusk call above.
    lights->Apply(1.0f);
    engine.DestroyImmediate(&lights->Object());
  }
  EXPECT_NEAR(kit.nightGlow[0]->GetColor("_EmissionColor", Color::Black()).r, dayGlow.r, 1e-5f)
      << "the shared kit is left in its day look";
  EXPECT_EQ(kit.lightPoolMaterial->GetColor().a, 0.0f);
}

TEST_P(CityTest, SkyCycleDrivesTheNightLights) {
  BuildCity(engine, style);
  engine.Tick(kDt);
  auto* sky = engine.FindFirst<ChangeSkyBox>();
  auto* lights = engine.FindFirst<NightLights>();
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(sky->timeDelay, style.dayNightSeconds);
  // Returns the pools lit now and the pools in total. A pool counts as lit only if its parents are
  // active as well.
  auto poolsShown = [&] {
    int shown = 0, all = 0;
    for (SceneObject* o : engine.AllObjects())
      if (o->Name() == "LightPool") {
        ++all;
        if (o->ActiveInHierarchy()) ++shown;
      }
    return std::pair{shown, all};
  };
  EXPECT_EQ(poolsShown().first, 0) << "the pools are off by day";
  engine.RunSeconds(style.dayNightSeconds * 0.5f, kDt);  // dusk: the lamps come on, faint
  EXPECT_GT(poolsShown().first, 0);
  EXPECT_LT(style.kit().lightPoolMaterial->GetColor().a, lights->lampPoolAlpha);
  // The two runs together last one full delay of the sky, which is half of a day and night cycle:
  // the first ends at dusk, the second at night.
  engine.RunSeconds(style.dayNightSeconds * 0.5f, kDt);
  EXPECT_GT(lights->night, 0.97f) << "night after one half cycle";
  EXPECT_EQ(poolsShown().first, poolsShown().second);
  // Without this, a city with no pools at all would pass the comparison above as zero equal to
  // zero.
  EXPECT_GT(poolsShown().second, 0);
  // The fallback of 1 lies far from the expected 0.3, so a value that was never stored fails here.
  EXPECT_NEAR(store.GetFloat(kLightIntenKey, 1.0f), 0.3f, 0.02f);
}

TEST_P(CityTest, MiniMapDrawsTheCityFromAboveAndMarksStandingBuildings) {
  RendererOptions o;
  o.backend = RenderBackendKind::Null;
  // The null backend draws nothing on screen but still fills the frame statistics that this case
  // reads. The renderer is added before the build, so it is there when the map asks for its
  // picture.
  Renderer& renderer = engine.AddSystem(Renderer::Create(o));
  PlayerStore::SetCurrentLevelNumber(2);
  BuildCity(engine, style);
  engine.RunFrames(3, kDt);
  auto* map = engine.FindFirst<MiniMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(&map->Object(), engine.FindByPath("MiniMap/Frame"));
  Camera* top = map->mapCamera.Get();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->orthographic);
  EXPECT_NE(top->targetTexture, 0u) << "a live picture, not an empty panel";
  // The map's camera draws to its own texture and must not take over as the camera for the screen.
  EXPECT_EQ(Renderer::RenderCamera(), Camera::Main());
  auto* view = engine.FindByPath("MiniMap/Frame/View");
  ASSERT_NE(view, nullptr);
  ASSERT_NE(UiSystem::Find(), nullptr);
  EXPECT_TRUE(UiSystem::Find()->Textures().IsExternal(view->GetComponent<Image>()->picture.texture));
  int drawn = 0;
  // The map need not be redrawn on every frame: one redraw in three already gives 2 over these six
  // ticks.
  for (int i = 0; i < 6; ++i) {
    engine.Tick(kDt);
    drawn += renderer.LastFrameStats().cameraTargets;
  }
  EXPECT_GE(drawn, 2) << "redrawn while the level runs";

  const std::size_t count = Levels().Level(2).buildings.size();
  EXPECT_EQ(map->standing, static_cast<int>(count));
  SceneObject* markers = engine.FindByPath("MiniMap/Frame/Markers");
  ASSERT_NE(markers, nullptr);
  ASSERT_EQ(markers->Children().size(), count);

  // Each marker sits where its building is: the map's up is the free camera's forward (+x).
  auto buildings = engine.FindAll<Destruction>();
  ASSERT_EQ(buildings.size(), count);
  // Finds the buildings farthest forward and farthest back along x. The check that they differ
  // keeps the comparison of map points from testing one building against itself.
  Destruction* ahead = buildings[0];
  Destruction* behind = buildings[0];
  for (Destruction* d : buildings) {
    if (d->GetTransform().Position().x > ahead->GetTransform().Position().x) ahead = d;
    if (d->GetTransform().Position().x < behind->GetTransform().Position().x) behind = d;
  }
  ASSERT_NE(ahead, behind);
  // Map y grows downwards, so the building farther forward has the smaller y.
  EXPECT_LT(map->MapPoint(ahead->GetTransform().Position()).y, map->MapPoint(behind->GetTransform().Position()).y);

  ahead->Break();
  engine.Tick(kDt);
  EXPECT_EQ(map->standing, static_cast<int>(count) - 1);
  int shown = 0;
  // A fallen building's marker stays in the list and is only switched off, so the active ones are
  // counted rather than the children.
  for (SceneObject* m : markers->Children()) shown += m->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, static_cast<int>(count) - 1) << "a fallen building's marker goes out";

  // The lost level switches the map's canvas off; its camera stops drawing with it.
  engine.FindByPath("MiniMap")->GetComponent<Canvas>()->SetEnabled(false);
  // The map gets one tick to notice that its canvas is off. The count of camera targets is checked
  // only from the following tick on.
  engine.Tick(kDt);
  EXPECT_FALSE(top->Enabled());
  for (int i = 0; i < 4; ++i) {
    engine.Tick(kDt);
    EXPECT_EQ(renderer.LastFrameStats().cameraTargets, 0);
  }
}

// The dragon's view from its pads showed the city as a slab in a void. From every dragon pad
// and the free camera, the floor reaches past the camera's far plane in every direction, and
// the sky below the horizon shows the fog's colour, so the floor's far end melts into it.
TEST_P(CityTest, NoCameraSeesTheEdgeOfTheFloor) {
  BuildCity(engine, style);
  engine.RunFrames(2, kDt);
  SceneObject* floor = engine.Find("CityFloor");
  ASSERT_NE(floor, nullptr);
  const Bounds b = floor->GetComponent<MeshRenderer>()->WorldBounds();
  float farthest = 0;
  // Inactive cameras are included, because the views used by attacks may be switched off at this
  // moment, and the largest far plane among them all sets the reach.
  for (Camera* c : engine.FindAll<Camera>(Inactive::Include)) farthest = std::max(farthest, c->farClipPlane);
  ASSERT_GT(farthest, 0);
  std::vector<Vec3> eyes = {Camera::Main()->GetTransform().Position()};
  auto* dragon = engine.FindFirst<DragonAttack>(Inactive::Include);
  ASSERT_NE(dragon, nullptr);
  for (const auto& pad : dragon->launchPads) eyes.push_back(pad->GetTransform().Position());
  // The reach is measured from each eye: for one at x = 10 and a far plane of 500, the floor must
  // span at least -490 to 510, and likewise along z.
  for (const Vec3& e : eyes) {
    EXPECT_LE(b.Min().x, e.x - farthest);
    EXPECT_GE(b.Max().x, e.x + farthest);
    EXPECT_LE(b.Min().z, e.z - farthest);
    EXPECT_GE(b.Max().z, e.z + farthest);
  }
  const Color ground = RenderSettings::Current().skybox->GetColor("_GroundColor");
  EXPECT_EQ(ground, style.sky.fog);
}

// The floor's layers (grass under the road under the kerbs under the lots) were drawn one over
// another, so each of its pixels was shaded up to four times. Seen from above, each point of the
// floor now has exactly one top face that is no marking, the one a full stack would show.
TEST_P(CityTest, EachPointOfTheFloorHasOneTopFace) {
  BuildCity(engine, style);
  SceneObject* floor = engine.Find("CityFloor");
  ASSERT_NE(floor, nullptr);
  const Mesh& mesh = *floor->GetComponent<MeshFilter>()->SharedMesh();
  constexpr std::uint32_t kMarkings = 3;  // road lines, painted over the road
  struct Top {
    float x0, z0, x1, z1, y;
  };
  std::vector<Top> tops;
  for (std::uint32_t sm = 0; sm < mesh.SubMeshCount(); ++sm) {
    if (sm == kMarkings) continue;
    const auto& tri = mesh.Triangles(sm);
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      const Vec3 a = mesh.Vertices()[tri[i]], b = mesh.Vertices()[tri[i + 1]], c = mesh.Vertices()[tri[i + 2]];
      // Only level triangles are kept: the three corners must share one height.
      if (std::abs(a.y - b.y) > 1e-5f || std::abs(a.y - c.y) > 1e-5f) continue;  // a kerb's side
      // Quads go in as two triangles over one rectangle: the box of a triangle stands for it
      // once its twin is left out.
      if (i % 6 != 0) continue;
      // The index moves in threes, so the test above keeps triangles 0, 2, 4 and so on. Half a
      // rectangle has the same bounding box as the whole, so each kept triangle yields its full
      // quad.
      tops.push_back({std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                      std::max({a.z, b.z, c.z}), a.y});
    }
  }
  // The city (all that is raised above the ground) and a strip of the grass around it.
  Top city{1e9f, 1e9f, -1e9f, -1e9f, 0};
  // The box starts inside out, so the first raised face sets all four sides. If nothing is raised
  // it stays that way, and the assertion after the loop fails.
  for (const Top& t : tops) {
    if (t.y <= 0) continue;
    city = {std::min(city.x0, t.x0), std::min(city.z0, t.z0), std::max(city.x1, t.x1), std::max(city.z1, t.z1), 0};
  }
  ASSERT_LT(city.x0, city.x1);
  int checked = 0;
  // The uneven offsets and the step of 1.3 help keep samples off the faces' edges. The comparisons
  // are strict, so a point exactly on a shared edge would lie in neither neighbour and count as
  // uncovered.
  for (float z = city.z0 - 20.37f; z < city.z1 + 20; z += 1.3f) {
    for (float x = city.x0 - 20.41f; x < city.x1 + 20; x += 1.3f) {
      int over = 0;
      for (const Top& t : tops) over += x > t.x0 && x < t.x1 && z > t.z0 && z < t.z1;
      ASSERT_EQ(over, 1) << "at " << x << ", " << z;
      ++checked;
    }
  }
  // Guards against a grid that shrinks to almost nothing: at 1.3 apart, 10000 points cover about
  // 16900 square units, or 130 by 130.
  EXPECT_GT(checked, 10000);
}

TEST_P(CityTest, DemoWinsLevelOneThroughRealTaps) {
  // The demo is switched on before the build, which is what puts the driver into the scene.
  SetCityDemo(true, "");
  BuildCity(engine, style);
  engine.Tick(kDt);
  CityDemo* demo = engine.FindFirst<CityDemo>();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->shotPrefix, style.shotPrefix);
  // At most 10800 ticks, or 180 seconds of game time; the loop ends early once the demo reports
  // that it has finished.
  for (int i = 0; i < 60 * 180 && !demo->finished; ++i) engine.Tick(kDt);
  ASSERT_TRUE(demo->finished) << "taps: " << demo->taps;
  EXPECT_EQ(PlayerStore::GetOpenLevelNumber(), 2);
  // The least expected is 5000 for the level plus 500 for each building, so a level of three
  // buildings must bring 6500 or more.
  EXPECT_GE(PlayerStore::GetCoins(), 5000 + 500 * static_cast<int>(Levels().Level(1).buildings.size()));
  GamePlayReferences* refs = GamePlayReferences::Instance.Get();
  ASSERT_NE(refs, nullptr);
  EXPECT_TRUE(refs->levelComplete->ActiveSelf());
  std::size_t launches = 0;
  // Each matching analytics entry stands for one missile launch, and there must be at least one
  // for each building.
  for (const auto& id : AnalyticsSdk::DesignIds()) launches += id == "GamePlay:Missile_Attack:0" ? 1 : 0;
  EXPECT_GE(launches, Levels().Level(1).buildings.size()) << "won by missiles, not by a shortcut";
}

// The suffix comes from comparing function addresses, and anything that is not Robot is called
// Real. A third style needs its own branch, because test names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Cities, CityTest, ::testing::Values(&Robot, &Real), [](const auto& p) {
  return std::string(p.param == &Robot ? "Robot" : "Real");
});

}  // namespace
}  // namespace rubble
