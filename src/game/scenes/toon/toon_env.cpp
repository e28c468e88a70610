#include "game/scenes/toon/toon_env.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/effects.h"
#include "content/toon_assets.h"
#include "content/toon_sounds.h"
#include "game/attacks/destroyer.h"
#include "game/attacks/missile_launcher.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shaker.h"
#include "game/core/player_store.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/toon/toon_behaviours.h"
#include "game/scenes/toon/toon_city.h"
#include "game/scenes/toon/toon_data.h"
#include "game/scenes/toon/toon_demo.h"
#include "game/services/analytics.h"
#include "game/touch/touchpad.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/trail_renderer.h"
#include "platform/services/analytics_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

bool demoOn = false;
std::filesystem::path demoDir = ".";

// Which missile types each attack of the family shows.
struct FamilyEntry {
  int attack;
  int firstType;
  int typeCount;
};
constexpr FamilyEntry kFamily[] = {{kMissileAttack, 0, 2}, {kRocketAttack, 2, 2}, {kHeavyAttack, 4, 2}, {kMeteorAttack, 6, 2}};

void SetUpSky(SceneObject& sunObject) {
  RenderSettings& rs = RenderSettings::Current();
  rs.ambientLight = {0.46f, 0.48f, 0.55f, 1};
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogColor = content::palette::kSkyHorizon;
  rs.fogStartDistance = 180;
  rs.fogEndDistance = 520;
  rs.shadowDistance = 260;
  auto sky = Material::Create(ShaderKind::Sky, "ToonSky");
  sky->SetFloat("_CubemapTransition", 0);
  sky->SetColor("_DayTopColor", content::palette::kSkyTop);
  sky->SetColor("_DayHorizonColor", content::palette::kSkyHorizon);
  rs.skybox = sky;
  sunObject.GetTransform().SetEulerAngles({50, 62, 0});  // from behind the camera's left shoulder
  Light& sun = sunObject.AddComponent<Light>();
  sun.color = {1.0f, 0.96f, 0.88f, 1};
  sun.intensity = 0.95f;
  sun.shadows = LightShadows::Soft;
  sun.shadowStrength = 0.6f;
  rs.sun = sun;
}

SceneObject& BuildMissileTemplate(Engine& engine, const MissileTemplateData& m, SceneObject& parent) {
  const auto& assets = content::ToonAssets::Get();
  SceneObject& root = engine.CreateObject(m.name, &parent);
  root.SetTag("Destroyer");

  SceneObject& body = engine.CreateObject("Body", &root);
  body.GetTransform().SetLocalScale({m.scale, m.scale, m.scale});
  body.AddComponent<MeshFilter>(m.meteor ? assets.meteors[m.name.size() % 2] : assets.missile);
  auto& renderer = body.AddComponent<MeshRenderer>();
  if (m.meteor) {
    renderer.SetSharedMaterials({content::MakeGlow(m.name + "_rock", m.body, 0.15f)});
  } else {
    renderer.SetSharedMaterials({content::MakeLit(m.name + "_body", m.body), content::MakeLit(m.name + "_accent", m.accent),
                                 content::MakeGlow(m.name + "_nozzle", m.trail, 1.5f)});
  }

  RigidBody& rb = root.AddComponent<RigidBody>();
  rb.SetMass(m.mass);
  rb.SetUseGravity(false);
  rb.SetAngularDrag(0);
  root.AddComponent<SphereCollider>().SetRadius((m.meteor ? 0.9f : 0.35f) * m.scale);
  root.AddConfigured<TrailRenderer>([&](TrailRenderer& t) { content::ConfigureTrail(t, m.trail, m.trailWidth); });
  root.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::MissileFlightClip();
    s.volume = 0.5f;
  });

  // Impact: dust at the contact point, a fire ball and a boom; detached at the first contact.
  SceneObject& impact = engine.CreateObject("Impact", &root);
  impact.AddConfigured<ParticleSystem>([&](ParticleSystem& ps) {
    content::ConfigureImpactDust(ps);
    ps.startSize = {3.0f * m.scale, 6.0f * m.scale};
  });
  SceneObject& blast = engine.CreateObject("Explosion", &impact);
  blast.AddConfigured<ParticleSystem>([&](ParticleSystem& ps) {
    content::ConfigureExplosion(ps);
    ps.startSize = {2.5f * m.scale, 6.0f * m.scale};
  });
  impact.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::ExplosionClip();
    s.volume = 0.8f;
    s.playOnEnable = true;
  });
  impact.SetActive(false);

  root.AddConfigured<Destroyer>([&](Destroyer& d) {
    d.lifeTime = m.lifeTime;
    d.forceToAdd = m.forceToAdd;
    d.dustParticles = impact;
    d.attackInfo.damage = m.damage;
    d.attackInfo.damageRadius = m.damageRadius;
    d.shakeForce = m.shakeForce;
  });
  return root;
}

std::string ShortName(const std::string& name) {
  const auto at = name.find('_');
  return at == std::string::npos ? name : name.substr(at + 1);
}

}  // namespace

void SetToonDemo(bool on, std::filesystem::path outDir) {
  demoOn = on;
  demoDir = std::move(outDir);
}

MissileLauncher* FindToonLauncher() {
  return Engine::Current().FindFirst<MissileLauncher>(Inactive::Include);
}

void BuildToonEnv(Engine& engine) {
  PhysicsWorld::Install(engine);
  // The main menu starts the analytics session; this scene may be the first one of a run.
  if (!AnalyticsSdk::IsInitialized()) Analytics::initialize(1);

  const LevelSet levels = LoadLevelSet(DataDir() / "levels" / "toon_levels.json");
  const AttackSet attacks = LoadAttackSet(DataDir() / "attacks" / "missiles.json");
  const LevelPlan& level = levels.Level(PlayerStore::GetCurrentLevelNumber());
  const CityLayout& cityLayout = levels.city;

  SetUpSky(engine.CreateObject("Sun"));

  SceneObject& city = engine.CreateObject("City");
  BuildCityFloor(engine, cityLayout, level, city);
  const auto pads = BuildLaunchPads(engine, cityLayout, city);
  BuildTraffic(engine, cityLayout, city, 0x5EEDu + static_cast<std::uint32_t>(level.level));

  SceneObject& templates = engine.CreateObject("Templates");
  templates.SetActive(false);
  SceneObject& buildingSet = BuildBuildingSet(engine, levels, level);
  buildingSet.SetParent(&templates);
  buildingSet.SetActive(true);  // the holder keeps it out of the scene; copies start active
  std::vector<Handle<SceneObject>> prefabs;
  for (const MissileTemplateData& m : attacks.templates) {
    SceneObject& t = BuildMissileTemplate(engine, m, templates);
    t.SetActive(false);
    prefabs.emplace_back(&t);
  }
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
  cameraObject.GetTransform().SetLocalPosition({-height, height, 0});
  cameraObject.GetTransform().SetLocalEulerAngles({44, 90, 0});
  cameraObject.AddConfigured<Camera>([](Camera& c) {
    c.fieldOfView = 55;
    c.nearClipPlane = 0.5f;
    c.farClipPlane = 900;
  });
  cameraObject.AddConfigured<CameraShaker>([](CameraShaker& s) { s.maxDistance = 250; });

  // The launcher sits at the camera so its launch shake is felt at full strength.
  SceneObject& launcherObject = engine.CreateObject("MissileLauncher", &rig);
  launcherObject.GetTransform().SetLocalPosition({-55, 55, 0});
  launcherObject.SetActive(false);
  SceneObject& selectSound = engine.CreateObject("SelectSound", &launcherObject);
  SoundSource& select = selectSound.AddComponent<SoundSource>();
  select.clip = content::SelectClip();
  auto shine = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.85f, 0.35f, 1}});
  MissileLauncher& launcher = launcherObject.AddConfigured<MissileLauncher>([&](MissileLauncher& l) {
    l.shineMat = shine;
    l.launchPads = pads;
    l.missilePrefabs = prefabs;
    l.velocity = attacks.launcher.velocity;
    l.poolSize = attacks.launcher.poolSize;
    l.fireRate = attacks.launcher.fireRate;
    l.shakeForce = attacks.launcher.shakeForce;
    l.selectSound = select;
  });

  HudOptions options;
  options.attackNames = {"Missile", "Rockets", "Heavy", "Meteors", "Spaceship", "Helicopter", "Lightning", "Tank", "Aircraft"};
  options.lockCovers = {1, 2, 3, 4, 5, 6, 7};
  options.launchers.assign(4, Handle<SceneObject>(&launcherObject));
  options.buildingSet = buildingSet;
  options.spawnPoint = spawnPoint;
  options.totallBuildings = level.totallBuildings;
  const GameplayHud hud = BuildGameplayHud(engine, options);

  // Type buttons above each attack of the missile family, shown while that attack is selected.
  launcher.attackButtons.assign(prefabs.size(), {});
  for (const FamilyEntry& f : kFamily) {
    if (static_cast<std::size_t>(f.attack) >= hud.attackControls.size()) continue;
    SceneObject* controls = hud.attackControls[static_cast<std::size_t>(f.attack)].Get();
    if (!controls) continue;
    for (int k = 0; k < f.typeCount; ++k) {
      const int type = f.firstType + k;
      if (type >= static_cast<int>(attacks.templates.size())) break;
      SceneObject& b = engine.CreateObject("Type" + std::to_string(type), controls);
      // A column above the attack's button, first type nearest to it.
      b.AddComponent<RectTransform>().Place({0.5f, 0}, {180, 80}, {0, -100.0f - 92.0f * static_cast<float>(k)});
      // A light button (the highlight material tints it gold) with a swatch of the type's colour.
      b.AddComponent<Image>().color = {0.93f, 0.93f, 0.96f, 0.95f};
      b.AddComponent<Button>().Bind(launcherObject, "MissileLauncher", "SelectMissile" + std::to_string(type));
      SceneObject& swatch = engine.CreateObject("Swatch", &b);
      swatch.AddComponent<RectTransform>().Place({0, 0.5f}, {44, 44}, {12, 0});
      Image& chip = swatch.AddComponent<Image>();
      chip.color = attacks.templates[static_cast<std::size_t>(type)].body;
      chip.raycastTarget = false;
      SceneObject& label = engine.CreateObject("Label", &b);
      label.AddComponent<RectTransform>().Place({1, 0.5f}, {120, 70}, {-6, 0});
      Text& t = label.AddComponent<Text>();
      t.text = ShortName(attacks.templates[static_cast<std::size_t>(type)].name);
      t.fontSize = 26;
      t.color = {0.12f, 0.14f, 0.2f, 1};
      t.alignment = TextAlign::MiddleCenter;
      t.wrap = false;
      t.raycastTarget = false;
      launcher.attackButtons[static_cast<std::size_t>(type)] = b;
    }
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

  if (demoOn) {
    engine.CreateObject("Demo").AddConfigured<ToonDemo>([](ToonDemo& d) { d.screenshotDir = demoDir.string(); });
  }
}

void RegisterToonEnvScene(SceneManager& scenes) { scenes.Register(kToonEnvScene, BuildToonEnv); }

void RegisterToonTypes() {
  Reflection::Register<TrafficDriver>("TrafficDriver")
      .Field("speed", &TrafficDriver::speed)
      .Field("nextWaypoint", &TrafficDriver::nextWaypoint, {0, 1023})
      .Field("arriveRadius", &TrafficDriver::arriveRadius);
  Reflection::Register<BuildingCollapse>("BuildingCollapse")
      .Field("push", &BuildingCollapse::push)
      .Field("spin", &BuildingCollapse::spin)
      .Field("collapsed", &BuildingCollapse::collapsed);
  Reflection::Register<AutoDeactivate>("AutoDeactivate").Field("seconds", &AutoDeactivate::seconds);
  Reflection::Register<ToonDemo>("ToonDemo")
      .Field("startDelay", &ToonDemo::startDelay)
      .Field("tapInterval", &ToonDemo::tapInterval)
      .Field("missileType", &ToonDemo::missileType, {-1, 63})
      .Field("screenshotDir", &ToonDemo::screenshotDir)
      .Value("taps", [](const ToonDemo& d) { return Json(d.taps); })  // a count: read-only
      .Field("finished", &ToonDemo::finished);
}

}  // namespace rubble
