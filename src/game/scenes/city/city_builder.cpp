#include "game/scenes/city/city_builder.h"

#include "game/scenes/setup/debris_setup.h"
#include "game/scenes/setup/landmark_setup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/city_kit.h"
#include "game/camera/camera_controller.h"
#include "game/camera/pan_bounds.h"
#include "game/camera/camera_shaker.h"
#include "game/core/graphics_quality.h"
#include "game/camera/framing.h"
#include "game/core/player_store.h"
#include "game/scenes/city/city_attacks.h"
#include "game/scenes/city/city_behaviours.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/city/city_demo.h"
#include "game/scenes/city/city_fly_over.h"
#include "game/scenes/city/type_choice_hint.h"
#include "game/fracture/debris_pool.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/city/mini_map.h"
#include "game/scenes/city/night_lights.h"
#include "game/scenes/city/city_pieces.h"
#include "game/scenes/city/shell_faces.h"
#include "game/scenes/city/city_style.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/services/analytics.h"
#include "game/touch/touchpad.h"
#include "game/world/change_sky_box.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/services/analytics_sdk.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

bool demoOn = false;
std::filesystem::path demoDir = ".";

Light& SetUpSky(SceneObject& sunObject, const CitySky& look) {
  RenderSettings& rs = RenderSettings::Current();
  rs.ambientLight = look.ambient;
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogColor = look.fog;
  rs.fogStartDistance = look.fogStart;
  rs.fogEndDistance = look.fogEnd;
  rs.shadowDistance = 260;
  auto sky = Material::Create(ShaderKind::Sky, "CitySky");
  sky->SetFloat("_CubemapTransition", 0);
  sky->SetColor("_DayTopColor", look.dayTop);
  sky->SetColor("_DayHorizonColor", look.dayHorizon);
  sky->SetColor("_NightTopColor", look.nightTop);
  sky->SetColor("_NightHorizonColor", look.nightHorizon);
  // Below the horizon, beyond the cameras' far planes, the sky shows the fogged ground's colour.
  sky->SetColor("_GroundColor", look.fog);
  rs.skybox = sky;
  sunObject.GetTransform().SetEulerAngles(look.sunAngles);
  Light& sun = sunObject.AddComponent<Light>();
  sun.color = look.sunColor;
  sun.intensity = look.sunIntensity;
  sun.shadows = LightShadows::Soft;
  sun.shadowStrength = look.shadowStrength;
  rs.sun = sun;
  return sun;
}

}  // namespace

void SetCityDemo(bool on, std::filesystem::path outDir) {
  demoOn = on;
  demoDir = std::move(outDir);
}

void BuildCity(Engine& engine, const CityStyle& style) {
  PhysicsWorld::Install(engine);
  // The graphics quality chosen by itself is judged here, where the frames cost what play costs.
  if (auto* quality = engine.GetSystem<GraphicsQualitySystem>()) quality->JudgeThisScene();
  // The main menu starts the analytics session; this scene may be the first one of a run.
  if (!AnalyticsSdk::IsInitialized()) Analytics::initialize(1);

  const LevelSet levels = LoadLevelSet(DataDir() / "levels" / style.levelFile);
  const LevelPlan& level = levels.Level(PlayerStore::GetCurrentLevelNumber());
  const CityLayout& cityLayout = levels.city;

  content::UploadKitPictures(style.kit());
  SceneObject& sunObject = engine.CreateObject("Sun");
  Light& sun = SetUpSky(sunObject, style.sky);

  SceneObject& city = engine.CreateObject("City");
  BuildCityFloor(engine, cityLayout, level, city, style);
  const auto pads = BuildLaunchPads(engine, cityLayout, city, style);
  BuildTraffic(engine, cityLayout, city, 0x5EEDu + static_cast<std::uint32_t>(level.level), style);
  // Landmarks that break when attacks hit them stand in the parks.
  std::vector<Vec3> squares;
  for (const auto& p : cityLayout.parks) squares.push_back(cityLayout.BlockCenter(p[0], p[1]) + Vec3(0, 0.3f, 0));
  AddFractureLandmarks(engine, city, LandmarkSpotsFor(squares));
  const auto lamps = BuildStreetLamps(engine, cityLayout, city, style);

  if (style.dayNight) {
    // The sky and sun cycle; the city's lights follow the sky.
    sunObject.AddConfigured<ChangeSkyBox>([&](ChangeSkyBox& c) {
      c.skyBox = RenderSettings::Current().skybox;
      c.dirLight = sun;
      c.timeDelay = style.dayNightSeconds;
    });
    city.AddConfigured<NightLights>([&](NightLights& n) {
      n.sky = RenderSettings::Current().skybox;
      n.windows = style.kit().nightGlow;
      n.windowNight = style.nightWindowGlow;
      n.lampPoolAlpha = style.lampPoolAlpha;
      n.lampPool = style.kit().lightPoolMaterial;
      for (const auto& lamp : lamps)
        if (SceneObject* pool = lamp.Get() ? lamp.Get()->FindChild("LightPool") : nullptr) n.pools.emplace_back(pool);
      n.dayAmbient = style.sky.ambient;
      n.nightAmbient = style.sky.nightAmbient;
      n.dayFog = style.sky.fog;
      n.nightFog = style.sky.nightFog;
    });
  }

  // Broken pieces crumble into chunks fractured from the kit's piece shapes now, once.
  PrepareDebris({style.kit().pieces.begin(), style.kit().pieces.end()});
  BuildDebrisPool(engine);

  SceneObject& templates = engine.CreateObject("Templates");
  templates.SetActive(false);
  SceneObject& buildingSet = BuildBuildingSet(engine, levels, level, style);
  buildingSet.SetParent(&templates);
  buildingSet.SetActive(true);  // the holder keeps it out of the scene; copies start active
  SceneObject& spawnPoint = engine.CreateObject("SpawnPoint");

  // Free camera: the rig pans (CameraController), the camera under it shakes (CameraShaker),
  // so a shake never fights the pan.
  const float limitX = cityLayout.ExtentX() * 0.5f - 30, limitZ = cityLayout.ExtentZ() * 0.5f - 30;
  // It starts over the middle of the level's buildings.
  Vec3 middle;
  for (const BuildingPlan& b : level.buildings) middle += cityLayout.LotCenter(b.blockX, b.blockZ, b.slot);
  if (!level.buildings.empty()) middle = middle / static_cast<float>(level.buildings.size());
  SceneObject& rig = engine.CreateObject("CameraRig");
  rig.GetTransform().SetPosition({Clamp(middle.x, -limitX, limitX), 0, Clamp(middle.z, -limitZ, limitZ)});
  SceneObject& cameraObject = engine.CreateObject("MainCamera", &rig);
  cameraObject.SetTag("MainCamera");
  // Higher for taller levels, so the towers stay below the camera.
  int floors = 0;
  for (const BuildingPlan& b : level.buildings) floors = std::max(floors, b.floors);
  const float height = std::max(62.0f, static_cast<float>(floors) * cityLayout.floorHeight + 36.0f);
  // The free camera pans x with the vertical drag and z with the horizontal one, so it looks
  // along +x: then the city follows the finger.
  // On a narrower screen than 16:9 (4:3, portrait) it stands back until the level's buildings
  // are in view across the screen as far as a 16:9 screen shows them (the screen's horizontal
  // runs along z).
  constexpr float kFieldOfView = 55, kLotMargin = 18;
  const float distance = height * 1.41421356f;
  float halfWidth = 0;
  for (const BuildingPlan& b : level.buildings)
    halfWidth = std::max(halfWidth, std::fabs(cityLayout.LotCenter(b.blockX, b.blockZ, b.slot).z - middle.z) + kLotMargin);
  const float wideHalfWidth = distance * std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f) * (16.0f / 9.0f);
  const Vec2 screen = UiSystem::Find() ? UiSystem::Find()->ScreenSize() : Vec2{16, 9};
  const float back = FramingDistanceScale(screen.x / screen.y, kFieldOfView, distance, std::min(halfWidth, wideHalfWidth));
  cameraObject.GetTransform().SetLocalPosition(Vec3{-height, height, 0} * back);
  cameraObject.GetTransform().SetLocalEulerAngles({44, 90, 0});
  cameraObject.AddConfigured<Camera>([](Camera& c) {
    c.fieldOfView = kFieldOfView;
    c.nearClipPlane = 0.5f;
    c.farClipPlane = 900;
  });
  cameraObject.AddConfigured<CameraShaker>([](CameraShaker& s) { s.maxDistance = 250; });

  HudOptions options;
  options.attackNames = {"Missile", "Rockets", "Heavy", "Meteors", "Spaceship", "Helicopter", "Lightning", "Tank", "Aircraft", "Dragon"};
  options.lockCovers = {1, 2, 3, 4, 5, 6, 7, 9};
  options.buildingSet = buildingSet;
  options.spawnPoint = spawnPoint;
  options.totallBuildings = level.totallBuildings;

  // Every attack, in two steps around the screen.
  CityAttackContext attackContext{engine, style, cityLayout, level, templates, rig, cameraObject};
  attackContext.launchPads = pads;
  attackContext.spawnPoints = {Handle<SceneObject>(&spawnPoint)};
  attackContext.cityRoot = &city;
  attackContext.hudOptions = &options;
  InstallCityAttacksBeforeHud(attackContext);
  GameplayHud hud = BuildGameplayHud(engine, options);
  attackContext.hudOptions = nullptr;
  attackContext.hud = &hud;
  InstallCityAttacksAfterHud(attackContext);

  // The live mini map of the whole city, on the screen's map frame.
  if (SceneObject* miniMapRoot = hud.miniMap ? &hud.miniMap->Object() : nullptr) {
    if (SceneObject* frame = miniMapRoot->FindChild("Frame")) {
      const float half = std::max(cityLayout.ExtentX(), cityLayout.ExtentZ()) * 0.5f + 6;
      BuildMiniMap(engine, *frame, {0, 0, 0}, half);
    }
  }

  // What a tap with an attack but no type of it chosen is told.
  if (SceneObject* canvas = hud.canvas.Get(); canvas && hud.session) {
    ui_kit::Kit kit(engine);
    SceneObject& box = kit.Element("TypeHint", *canvas, {0.5f, 0.45f}, {1500, 96});
    kit.Fill(box, Color{0.08f, 0.09f, 0.12f, 0.85f}).raycastTarget = false;
    Text& text = kit.Label(kit.Stretched("Text", box), "", 44);
    text.color = ui_kit::kGold;
    text.raycastTarget = false;
    box.SetActive(false);
    box.SetSiblingIndex(1);  // over the city, under every panel
    hud.session->AddConfigured<TypeChoiceHint>([&](TypeChoiceHint& h) {
      h.hintBox = box;
      h.hintText = text;
      h.attackButtons = hud.attackButtons;
      h.selector = hud.attackType;
    });
  }

  // Frame-rate readout of the free camera.
  Handle<Text> fps;
  if (SceneObject* canvas = hud.canvas.Get()) {
    SceneObject& o = engine.CreateObject("FpsCount", canvas);
    o.AddComponent<RectTransform>().Place({1, 0}, {200, 50}, {-40, 105});
    Text& t = o.AddComponent<Text>();
    t.fontSize = 28;
    t.alignment = TextAlign::MiddleRight;
    t.wrap = false;
    o.SetSiblingIndex(0);  // under the panels and loading screens
    fps = t;
  }
  rig.AddConfigured<CameraController>([&](CameraController& c) {
    c.fpsCount = fps;
    c.moveSpeed = 4;
    c.minX = -limitX;
    c.maxX = limitX;
    c.minZ = -limitZ;
    c.maxZ = limitZ;
  });
  // The pan stops where the screen's edges reach the city's: the empty land beyond never
  // fills the view, whatever the window's shape or the zoom.
  rig.AddConfigured<PanBounds>([&](PanBounds& b) {
    b.halfX = cityLayout.ExtentX() * 0.5f;
    b.halfZ = cityLayout.ExtentZ() * 0.5f;
    b.view = *cameraObject.GetComponent<Camera>();
    b.viewOffset = cameraObject.GetTransform().LocalPosition();
    b.viewEuler = cameraObject.GetTransform().LocalEulerAngles();
  });

  // The full-screen touch surface, under every widget. Its axes feed the camera's pan.
  SceneObject& touchRoot = engine.CreateObject("TouchCanvas");
  touchRoot.AddComponent<Canvas>().sortOrder = -1;
  SceneObject& surface = engine.CreateObject("Touchpad", &touchRoot);
  surface.AddComponent<RectTransform>().Stretch();
  surface.AddComponent<Image>().color = {0, 0, 0, 0};
  surface.AddConfigured<Touchpad>([](Touchpad& t) {
    t.HorizontalAxisName = "Mouse X";
    t.VerticalAxisName = "Mouse Y";
  });

  if (style.flyOver) {
    cameraObject.AddConfigured<CityFlyOver>([&](CityFlyOver& f) {
      f.center = {0, 0, 0};
      f.radius = std::max(cityLayout.ExtentX(), cityLayout.ExtentZ()) * 0.6f;
      f.height = height + 40;
      f.resumeCountdown = options.startCountdown;
    });
  }

  if (demoOn) {
    engine.CreateObject("Demo").AddConfigured<CityDemo>([&](CityDemo& d) {
      d.screenshotDir = demoDir.string();
      d.shotPrefix = style.shotPrefix;
    });
  }
}

void RegisterCityScenes(SceneManager& scenes) {
  // The lambda copies the pointer, not the style, so the objects returned by the three style
  // functions have to stay alive as long as the scenes are registered. The order of this list is
  // also the order of the cities' build indices.
  for (const CityStyle* style : {&ToonStyle(), &RobotStyle(), &RealStyle()}) {
    scenes.Register(style->scene, [style](Engine& engine) { BuildCity(engine, *style); });
  }
}

void RegisterCityTypes() {
  Reflection::Register<TrafficDriver>("TrafficDriver")
      .Field("speed", &TrafficDriver::speed)
      .Field("nextWaypoint", &TrafficDriver::nextWaypoint, {0, 1023})
      .Field("arriveRadius", &TrafficDriver::arriveRadius);
  Reflection::Register<BuildingCollapse>("BuildingCollapse")
      .Field("push", &BuildingCollapse::push)
      .Field("spin", &BuildingCollapse::spin)
      .Field("collapsed", &BuildingCollapse::collapsed);
  Reflection::Register<ShellFaces>("ShellFaces")
      .Value("standing", [](const ShellFaces& s) { return Json(s.standing); })  // follows the pieces: read-only
      .Value("pieces", [](const ShellFaces& s) { return Json(static_cast<double>(s.pieces.size())); });
  Reflection::Register<DebrisPool>("DebrisPool")
      .Field("groundSeconds", &DebrisPool::groundSeconds)
      .Field("sinkSeconds", &DebrisPool::sinkSeconds)
      .Field("burstSpeed", &DebrisPool::burstSpeed)
      .Field("crumbleImpulse", &DebrisPool::crumbleImpulse)
      .Value("active", [](const DebrisPool& p) { return Json(p.ActiveCount()); })  // counts: read-only
      .Value("resting", [](const DebrisPool& p) { return Json(p.RestingCount()); })
      .Value("capacity", [](const DebrisPool& p) { return Json(p.Capacity()); })
      .Value("bursts", [](const DebrisPool& p) { return Json(p.bursts); })
      .Value("crumbled", [](const DebrisPool& p) { return Json(p.crumbled); });
  Reflection::Register<AutoDeactivate>("AutoDeactivate").Field("seconds", &AutoDeactivate::seconds);
  Reflection::Register<NightLights>("NightLights")
      .Field("windowNight", &NightLights::windowNight)
      .Field("lampPoolAlpha", &NightLights::lampPoolAlpha)
      .Field("night", &NightLights::night);
  Reflection::Register<TypeChoiceHint>("TypeChoiceHint")
      .Field("showSeconds", &TypeChoiceHint::showSeconds)
      .Value("hint", [](const TypeChoiceHint& h) { return Json(h.HintForSelection()); });
  Reflection::Register<CityFlyOver>("CityFlyOver")
      .Field("duration", &CityFlyOver::duration)
      .Field("radius", &CityFlyOver::radius)
      .Field("height", &CityFlyOver::height)
      .Field("sweepDegrees", &CityFlyOver::sweepDegrees)
      .Field("flying", &CityFlyOver::flying)
      .Field("skipped", &CityFlyOver::skipped)
      .Op("Skip", &CityFlyOver::Skip);
  Reflection::Register<MiniMap>("MiniMap")
      .Field("halfExtent", &MiniMap::halfExtent)
      .Field("markerSize", &MiniMap::markerSize)
      .Field("standing", &MiniMap::standing);
  Reflection::Register<CityDemo>("CityDemo")
      .Field("startDelay", &CityDemo::startDelay)
      .Field("tapInterval", &CityDemo::tapInterval)
      .Field("missileType", &CityDemo::missileType, {-1, 63})
      .Field("shotPrefix", &CityDemo::shotPrefix)
      .Field("screenshotDir", &CityDemo::screenshotDir)
      .Value("taps", [](const CityDemo& d) { return Json(d.taps); })  // a count: read-only
      .Field("finished", &CityDemo::finished);
}

}  // namespace rubble
