/*
 * Builds two inactive vehicle templates and the screen controls that drive them, then hands the
 * lot to one TankandRPG component. BuildTankAttack runs the sequence: templates first, then canvas
 * and launcher component, then the controls and buttons that refer to that component, and last the
 * launcher's own fields. Both vehicles have the same layout: a root with Body and Camera as
 * siblings, and a gun part under Body whose TurretAim and ShellLauncher share that camera. The
 * look pad and the vehicle cameras are linked through a pair of axis names. The launcher object
 * and the gameplay screen must exist before BuildTankAttack is called.
 */
#include "game/scenes/setup/tank_setup.h"

#include <memory>
#include <string>

#include "content/effects.h"
#include "content/toon_assets.h"
#include "content/toon_sounds.h"
#include "content/vehicle_meshes.h"
#include "game/camera/third_person_camera.h"
#include "game/core/player_store.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/touch/touchpad.h"
#include "game/vehicles/camera_behind_on_enable.h"
#include "game/vehicles/camera_clearance.h"
#include "game/vehicles/frame_rate_carry_on.h"
#include "game/vehicles/machine_catalog.h"
#include "game/vehicles/shell.h"
#include "game/vehicles/shell_launcher.h"
#include "game/vehicles/tankand_rpg.h"
#include "game/vehicles/turret_aim.h"
#include "game/vehicles/vehicle_drive.h"
#include "game/vehicles/vehicle_fire_button.h"
#include "game/vehicles/virtual_joystick.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

// Names of the drag axes that turn the vehicle cameras. They are kept apart from "Mouse X" /
// "Mouse Y", which every drag feeds (the joystick's too), so steering never swings the view.
constexpr const char* kLookX = "Look X";
constexpr const char* kLookY = "Look Y";

// Shell and rocket values: a tank shell hits harder and wider than the soldier's rocket.
struct ProjectileValues {
  const char* name;
  // Damage, radius and lifeTime go into the Shell component, while speed is passed to the
  // ShellLauncher that fires it. Scale resizes the visible body and the trail, not the collider.
  float damage, radius, speed, lifeTime, scale;
  // Colours the trail and, for the rocket, the nozzle glow as well; the shell's body has its own
  // fixed colour.
  Color trail;
};
// The values are positional, in the order of the fields above, so a float inserted among them
// would shift the later ones without a compile error.
constexpr ProjectileValues kShell{"TankShell", 40, 3, 70, 3, 1.0f, {1.0f, 0.85f, 0.45f, 1}};
constexpr ProjectileValues kRocket{"SoldierRocket", 30, 2.5f, 50, 3, 0.6f, {1.0f, 0.6f, 0.25f, 1}};

// Takes the data by value and moves it on, so a freshly generated mesh is handed over without a
// copy.
std::shared_ptr<Mesh> MeshOf(MeshData data) { return Mesh::Create(std::move(data)); }

// Passes the materials on in the caller's order, so a list has to be written in the order its mesh
// uses them.
void Draw(SceneObject& o, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
  o.AddComponent<MeshFilter>(std::move(mesh));
  o.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
}

// Root carries the physics, trail and Shell, Body is the visible part, and Impact holds the hit
// effects. Impact has to be built before the Shell component, which stores a handle to it.
SceneObject& BuildProjectile(Engine& engine, const ProjectileValues& v, SceneObject& parent, bool rocket) {
  SceneObject& root = engine.CreateObject(v.name, &parent);
  root.SetTag("Destroyer");
  SceneObject& look = engine.CreateObject("Body", &root);
  // Scaling this child instead of the root leaves the collider and the impact effects at full size
  // for the small rocket too.
  look.GetTransform().SetLocalScale({v.scale, v.scale, v.scale});
  if (rocket) {
    const auto& assets = content::ToonAssets::Get();
    Draw(look, assets.missile,
         {content::MakeLit("rocket_body", {0.35f, 0.4f, 0.3f, 1}), content::MakeLit("rocket_tip", {0.8f, 0.2f, 0.15f, 1}),
          content::MakeGlow("rocket_nozzle", v.trail, 1.5f)});
  } else {
    Draw(look, MeshOf(content::ShellMesh()), {content::MakeGlow("shell", {0.85f, 0.7f, 0.35f, 1}, 0.6f)});
  }
  RigidBody& rb = root.AddComponent<RigidBody>();
  rb.SetMass(2);
  rb.SetUseGravity(false);  // flat flight: the shot lands where the sight points
  rb.SetAngularDrag(0);
  // The radius is the same for both projectiles: the rocket's 0.6 scale sits on Body and does not
  // reach this collider.
  root.AddComponent<SphereCollider>().SetRadius(0.3f);
  // The last argument follows the body's scale: 0.35 for the shell and 0.35 * 0.6 = 0.21 for the
  // rocket.
  root.AddConfigured<TrailRenderer>([&](TrailRenderer& t) { content::ConfigureTrail(t, v.trail, 0.35f * v.scale); });

  SceneObject& impact = engine.CreateObject("Impact", &root);
  impact.AddConfigured<ParticleSystem>([](ParticleSystem& ps) {
    content::ConfigureImpactDust(ps);
    // Set after the shared preset, which would otherwise be free to overwrite it; the blast and
    // the muzzle flash below rely on the same order.
    ps.startSize = {2.0f, 4.0f};
  });
  // A child of Impact, so activating that one object brings up dust, fire ball and sound together.
  SceneObject& blast = engine.CreateObject("Explosion", &impact);
  blast.AddConfigured<ParticleSystem>([](ParticleSystem& ps) {
    content::ConfigureExplosion(ps);
    ps.startSize = {1.5f, 4.0f};
  });
  impact.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::ExplosionClip();
    s.volume = 0.7f;
    s.playOnEnable = true;
  });
  // Must start inactive: otherwise the dust, blast and playOnEnable sound would go off as soon as
  // a shell is enabled at the muzzle instead of when it hits.
  impact.SetActive(false);

  root.AddConfigured<Shell>([&](Shell& s) {
    s.attackInfo.damage = v.damage;
    s.attackInfo.damageRadius = v.radius;
    s.lifeTime = v.lifeTime;
    s.impact = impact;
    s.shakeForce = {1, 1, 1};
  });
  root.SetActive(false);
  return root;
}

// Runs after the ShellLauncher has been added, because it fills that component's muzzleFlash and
// fireSound. The flash is a child of the muzzle and the sound sits on it, so both move with the
// barrel.
void AddMuzzleEffects(Engine& engine, SceneObject& muzzle, ShellLauncher& gun) {
  SceneObject& flash = engine.CreateObject("Flash", &muzzle);
  ParticleSystem& ps = flash.AddConfigured<ParticleSystem>([](ParticleSystem& p) {
    // The city's fire ball, shrunk to a short forward spurt.
    content::ConfigureExplosion(p);
    // Without this the flash could burst when the vehicle appears, before a shot is fired.
    p.playOnAwake = false;
    p.shape = ParticleShape::Cone;
    p.shapeAngle = 12;
    p.shapeRadius = 0.1f;
    p.startSpeed = {2.0f, 6.0f};
    p.startSize = {0.35f, 0.9f};
    p.startLifetime = {0.08f, 0.18f};
    p.bursts = {{0.0f, 12}};
  });
  gun.muzzleFlash = ps;
  SoundSource& s = muzzle.AddComponent<SoundSource>();
  s.clip = content::FireClip();
  s.volume = 0.8f;
  gun.fireSound = s;
}

// The vehicle's own view: an orbit camera that follows the body, keeps out of buildings and
// turns with the look drag.
SceneObject& AddVehicleCamera(Engine& engine, SceneObject& root, SceneObject& body, SceneObject& lookAt,
                              LayerMask obstacles, OrbitRing top, OrbitRing middle, OrbitRing bottom, float sideOffset = 0) {
  // The camera hangs under the root beside the body, not under the body, so it does not inherit
  // the body's movement and turning; it follows through the handles set below.
  SceneObject& cam = engine.CreateObject("Camera", &root);
  cam.SetTag("MainCamera");
  cam.AddConfigured<Camera>([](Camera& c) {
    c.fieldOfView = 60;
    c.nearClipPlane = 0.2f;
    c.farClipPlane = 700;
  });
  cam.AddConfigured<ThirdPersonCamera>([&](ThirdPersonCamera& c) {
    c.follow = body;
    c.lookAt = lookAt;
    c.topRing = top;
    c.middleRing = middle;
    c.bottomRing = bottom;
    c.avoidClippingLayerMask = obstacles;
    // Reaches two units past the middle ring's distance, so the clipping range grows with the
    // rings of a larger machine.
    c.clipDistance = middle.GetBorderDistanceToReference() + 2;
    c.clippingOffset = 0.4f;
    c.useTargetNormal = false;  // a tank rocking on rubble should not rock the view
    c.horizontalAxis = kLookX;
    c.verticalAxis = kLookY;
    c.horizontalSensitivity = 0.025f;  // the look pad publishes pixels per drag event
    c.verticalSensitivity = 0.02f;
    c.verticalTilt = 6;  // a little above the vehicle, toward what it shoots at
    // Stays 0 for the tank; the soldier passes 1.2 to shift the view sideways.
    c.horizontalOffset = sideOffset;
  });
  cam.AddComponent<CameraBehindOnEnable>();
  // Uses the same look target and obstacle layers as the orbit camera above; keep the two in step,
  // or they will disagree about what blocks the view.
  cam.AddConfigured<CameraClearance>([&](CameraClearance& c) {
    c.from = lookAt;
    c.obstacles = obstacles;
  });
  cam.AddComponent<FrameRateCarryOn>();
  return cam;
}

// A button's label: one centred line over the whole button that takes no taps itself.
Text& AddButtonLabel(Engine& engine, SceneObject& button, const char* text, float fontSize) {
  SceneObject& label = engine.CreateObject("Label", &button);
  label.AddComponent<RectTransform>().Stretch();
  Text& t = label.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = TextAlign::MiddleCenter;
  t.wrap = false;
  t.raycastTarget = false;
  return t;
}

// One set of driving controls: the look pad under everything, the joystick, the fire button.
SceneObject& BuildControls(Engine& engine, SceneObject& canvas, const std::string& name, TankandRPG& launcher,
                           const Picture& disc, const char* fireLabel) {
  SceneObject& root = engine.CreateObject(name, &canvas);
  root.AddComponent<RectTransform>().Stretch();

  // Created before its siblings so that the joystick and fire button lie over it and receive the
  // touches that start on them.
  SceneObject& look = engine.CreateObject("LookPad", &root);
  look.AddComponent<RectTransform>().Stretch();
  // Fully transparent, yet still needed: the image gives the pad an area that can receive touches.
  // Its raycastTarget is left alone, unlike that of the sight and the knob.
  look.AddComponent<Image>().color = {0, 0, 0, 0};
  look.AddConfigured<Touchpad>([](Touchpad& t) {
    t.HorizontalAxisName = kLookX;
    t.VerticalAxisName = kLookY;
  });

  // The guns fire at what the middle of the view shows: mark it.
  SceneObject& sight = engine.CreateObject("Sight", &root);
  sight.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {34, 34});
  Image& sightImage = sight.AddComponent<Image>();
  sightImage.picture = disc;
  sightImage.color = {1, 1, 1, 0.75f};
  // Lets a look drag that starts in the middle of the screen pass through to the pad.
  sightImage.raycastTarget = false;

  SceneObject& stick = engine.CreateObject("Joystick", &root);
  // Vertical anchors and offsets run downward, so {0, 1} is the lower left corner and {70, -70}
  // moves the stick right and up from it.
  stick.AddComponent<RectTransform>().Place({0, 1}, {300, 300}, {70, -70});
  Image& base = stick.AddComponent<Image>();
  base.picture = disc;
  base.color = {0.1f, 0.12f, 0.16f, 0.45f};
  SceneObject& knob = engine.CreateObject("Knob", &stick);
  knob.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {130, 130});
  Image& knobImage = knob.AddComponent<Image>();
  knobImage.picture = disc;
  knobImage.color = {0.95f, 0.95f, 0.98f, 0.85f};
  // Touches on the knob must land on the base behind it, because that is the object carrying
  // VirtualJoystick.
  knobImage.raycastTarget = false;
  stick.AddConfigured<VirtualJoystick>([&](VirtualJoystick& j) { j.knob = knob; });

  SceneObject& fire = engine.CreateObject("FireButton", &root);
  fire.AddComponent<RectTransform>().Place({1, 1}, {230, 230}, {-70, -70});
  Image& fireImage = fire.AddComponent<Image>();
  fireImage.picture = disc;
  fireImage.color = {0.86f, 0.22f, 0.18f, 0.9f};
  fire.AddConfigured<VehicleFireButton>([&](VehicleFireButton& f) { f.launcher = launcher; });
  // The button finds its target by component and method name, so renaming VehicleFireButton or
  // Fire means changing these strings too; the compiler will not catch a mismatch.
  fire.AddComponent<Button>().Bind(fire, "VehicleFireButton", "Fire");
  AddButtonLabel(engine, fire, fireLabel, 40);

  // Starts hidden; the launcher receives a handle to this root and can switch the whole set with
  // it.
  root.SetActive(false);
  return root;
}

// The button is a child of the canvas, not of a control set, so hiding the driving controls does
// not hide the way out. Whichever exit button is tapped, the same SelectAttackExit runs on the
// launcher object.
SceneObject& BuildExitButton(Engine& engine, SceneObject& canvas, const char* name, const char* text, Vec2 size, Vec2 offset,
                             SceneObject& launcher) {
  SceneObject& b = engine.CreateObject(name, &canvas);
  b.AddComponent<RectTransform>().Place({1, 0}, size, offset);
  b.AddComponent<Image>().color = {0.2f, 0.3f, 0.45f, 1};
  b.AddComponent<Button>().Bind(launcher, "TankandRPG", "SelectAttackExit");
  AddButtonLabel(engine, b, text, 40);
  b.SetActive(false);
  return b;
}

// A type button above the attack's slot, first type nearest to it.
SceneObject& BuildTypeButton(Engine& engine, SceneObject& controls, int type, const char* text, SceneObject& launcher) {
  SceneObject& b = engine.CreateObject(std::string("Type") + std::to_string(type), &controls);
  // Negative y is upward, in steps of 92: type 0 sits at -100 and type 1 at -192. With a height of
  // 80 that leaves a gap of 12 between them.
  b.AddComponent<RectTransform>().Place({0.5f, 0}, {180, 80}, {0, -100.0f - 92.0f * static_cast<float>(type)});
  b.AddComponent<Image>().color = {0.93f, 0.93f, 0.96f, 0.95f};
  // The type number becomes part of the method name, so type 1 calls "SelectAttack1"; a new type
  // needs a matching method that TankandRPG exposes under that name.
  b.AddComponent<Button>().Bind(launcher, "TankandRPG", "SelectAttack" + std::to_string(type));
  AddButtonLabel(engine, b, text, 30).color = {0.12f, 0.14f, 0.2f, 1};
  return b;
}

// Called once per attack, and the resulting picture is shared by both control sets, which tint it
// through their image colours. Without a UiSystem the picture comes back with no texture assigned,
// so building still goes through.
Picture DiscPicture() {
  Picture p;
  if (UiSystem* ui = UiSystem::Find()) {
    constexpr int kSize = 128;
    const std::vector<std::uint8_t> px = content::DiscPixels(kSize);
    p.texture = ui->AddTexture(kSize, kSize, px.data());
  }
  return p;
}

}  // namespace

// Creates just the empty object, because the gameplay screen needs it before BuildTankAttack can
// add the TankandRPG component. It must stay inactive until that has happened.
SceneObject& CreateTankLauncher(Engine& engine, SceneObject* parent) {
  SceneObject& o = engine.CreateObject("TankLauncher", parent);
  o.SetActive(false);
  return o;
}

// Collider, turret pivot, muzzle and camera rings all derive from the model's frame, so a machine
// of another size needs no numbers changed here. The camera is built before TurretAim and
// ShellLauncher, which both take a handle to it.
SceneObject& BuildTankTemplate(Engine& engine, const MachineSpec& machine, SceneObject& parent, LayerMask cameraObstacles) {
  const content::MachineModel model = ModelOf(machine.model);
  const content::MachineFrame frame = content::MachineFrameOf(model);
  // The order is paint, metal, accent, and hull and turret share the list. The machine name in
  // each material name keeps different machines' paints apart.
  const std::vector<std::shared_ptr<Material>> paint = {
      content::MakeLit(machine.name + "_paint", content::MachinePaint(model)),
      content::MakeLit(machine.name + "_metal", {0.16f, 0.17f, 0.19f, 1}),
      content::MakeGlow(machine.name + "_accent", content::MachineAccent(model), 0.4f)};

  SceneObject& root = engine.CreateObject("Tank", &parent);
  root.SetTag("Player");
  SceneObject& body = engine.CreateObject("Body", &root);
  body.SetTag("Player");
  body.GetTransform().SetLocalPosition({0, 0.05f, 0});
  RigidBody& rb = body.AddComponent<RigidBody>();
  rb.SetMass(2000);
  rb.SetDrag(0.05f);
  rb.SetAngularDrag(0.5f);
  // Leaves rotation about the vertical axis free and blocks tipping, so the body can steer but
  // cannot roll over.
  rb.SetConstraints(Freeze::RotationX | Freeze::RotationZ);
  BoxCollider& box = body.AddComponent<BoxCollider>();
  box.SetSize(frame.hullSize);
  // Puts the underside of the box at the body's origin: a hull 2 high gets its centre at 1 and
  // spans 0 to 2. The body's 0.05 lift then starts it just above the ground.
  box.SetCenter({0, frame.hullSize.y * 0.5f, 0});
  body.AddConfigured<VehicleDrive>([&](VehicleDrive& d) {
    d.maxSpeed = machine.speed;
    // Ties acceleration to top speed, so fast and slow machines take equally long to reach it:
    // speed 10 gives 12, about 0.83 s if applied steadily.
    d.acceleration = machine.speed * 1.2f;
    d.turnSpeed = 65;
  });
  SceneObject& hull = engine.CreateObject("Hull", &body);
  Draw(hull, MeshOf(content::MachineHullMesh(model)), paint);

  SceneObject& turret = engine.CreateObject("Turret", &body);
  // The turret's origin has to be the pivot, since TurretAim works on this object and would
  // otherwise swing the mesh around the wrong point.
  turret.GetTransform().SetLocalPosition(frame.turretPivot);
  Draw(turret, MeshOf(content::MachineTurretMesh(model)), paint);
  SceneObject& muzzle = engine.CreateObject("Muzzle", &turret);
  // Placed 0.4 beyond the barrel's end. With the projectile's collider radius of 0.3, a shell
  // starting here clears the barrel by 0.1.
  muzzle.GetTransform().SetLocalPosition(frame.muzzle + Vec3(0, 0, 0.4f));

  SceneObject& lookAt = engine.CreateObject("LookTarget", &body);
  lookAt.GetTransform().SetLocalPosition({0, frame.hullSize.y + 1.5f, 0});
  // Camera rings scale with the hull's length: a hull 6 long gives the middle ring 12 and 5.1.
  const float size = frame.hullSize.z;
  SceneObject& cam = AddVehicleCamera(engine, root, body, lookAt, cameraObstacles, OrbitRing(size * 1.0f, size * 1.5f, Color::Red()),
                                      OrbitRing(size * 2.0f, size * 0.85f, Color::Red()),
                                      OrbitRing(size * 1.2f, size * 0.2f, Color::Red()));
  turret.AddConfigured<TurretAim>([&](TurretAim& a) {
    a.aimCamera = cam;
    a.turnSpeed = 90;
  });
  const ProjectileValues shell = kShell;
  // The shell template goes under the holder beside the tank, not inside it, so it is not part of
  // the vehicle's own tree.
  SceneObject& shellTemplate = BuildProjectile(engine, shell, parent, false);
  ShellLauncher& gun = turret.AddConfigured<ShellLauncher>([&](ShellLauncher& g) {
    g.shellPrefab = shellTemplate;
    g.fireRate = machine.fireRate;
    g.launchSpeed = shell.speed;
    g.muzzle = muzzle;
    g.vehicle = root;
    // The same camera that TurretAim uses; with different ones the barrel and the shot would
    // follow different views.
    g.aimCamera = cam;
    g.poolSize = 6;
  });
  AddMuzzleEffects(engine, muzzle, gun);
  root.SetActive(false);
  return root;
}

// Mirrors the tank's tree with the shoulder tube in place of the turret, so the launcher can
// handle both vehicles alike. Sizes are fixed here because there is one soldier, whatever machine
// the player chose.
SceneObject& BuildSoldierTemplate(Engine& engine, SceneObject& parent, LayerMask cameraObstacles) {
  SceneObject& root = engine.CreateObject("Soldier", &parent);
  root.SetTag("Player");
  SceneObject& body = engine.CreateObject("Body", &root);
  body.SetTag("Player");
  body.GetTransform().SetLocalPosition({0, 0.05f, 0});
  RigidBody& rb = body.AddComponent<RigidBody>();
  rb.SetMass(90);
  rb.SetAngularDrag(0.5f);
  rb.SetConstraints(Freeze::RotationX | Freeze::RotationZ);
  CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.35f);
  capsule.SetHeight(1.8f);
  // Half the height of 1.8, which puts the bottom of the capsule at the body's origin, where the
  // feet are.
  capsule.SetCenter({0, 0.9f, 0});
  body.AddConfigured<VehicleDrive>([](VehicleDrive& d) {
    d.maxSpeed = 5;
    // Backing up is limited to 5 * 0.6 = 3.
    d.reverseFactor = 0.6f;
    d.acceleration = 20;
    d.turnSpeed = 110;
  });
  SceneObject& model = engine.CreateObject("Model", &body);
  Draw(model, MeshOf(content::SoldierBodyMesh()),
       {content::MakeLit("soldier_uniform", {0.36f, 0.42f, 0.26f, 1}), content::MakeLit("soldier_skin", {0.93f, 0.76f, 0.6f, 1}),
        content::MakeLit("soldier_gear", {0.18f, 0.17f, 0.15f, 1})});

  SceneObject& launcherObject = engine.CreateObject("Launcher", &body);
  launcherObject.GetTransform().SetLocalPosition(content::SoldierShoulder());
  Draw(launcherObject, MeshOf(content::RocketTubeMesh()),
       {content::MakeLit("tube", {0.3f, 0.34f, 0.24f, 1}), content::MakeLit("tube_grip", {0.15f, 0.15f, 0.15f, 1})});
  SceneObject& mouth = engine.CreateObject("Muzzle", &launcherObject);
  // The 0.3 step forward equals the rocket's collider radius, so its sphere starts just touching
  // the mouth of the tube.
  mouth.GetTransform().SetLocalPosition(content::RocketTubeMouth() + Vec3(0, 0, 0.3f));

  SceneObject& lookAt = engine.CreateObject("LookTarget", &body);
  lookAt.GetTransform().SetLocalPosition({0.4f, 2.0f, 0});
  // Over the right shoulder, so the soldier does not hide the sight.
  SceneObject& cam = AddVehicleCamera(engine, root, body, lookAt, cameraObstacles, OrbitRing(2.5f, 4.0f, Color::Red()),
                                      OrbitRing(5.0f, 2.6f, Color::Red()), OrbitRing(3.0f, 0.7f, Color::Red()), 1.2f);
  launcherObject.AddConfigured<TurretAim>([&](TurretAim& a) {
    a.aimCamera = cam;
    a.turnSpeed = 240;
  });
  const ProjectileValues rocket = kRocket;
  SceneObject& rocketTemplate = BuildProjectile(engine, rocket, parent, true);
  ShellLauncher& gun = launcherObject.AddConfigured<ShellLauncher>([&](ShellLauncher& g) {
    g.shellPrefab = rocketTemplate;
    g.fireRate = 1.0f;
    g.launchSpeed = rocket.speed;
    g.muzzle = mouth;
    g.vehicle = root;
    g.aimCamera = cam;
    // With fireRate 1.0 and a lifeTime of 3, about three rockets are in flight at once, so four
    // leave one spare.
    g.poolSize = 4;
  });
  AddMuzzleEffects(engine, mouth, gun);
  root.SetActive(false);
  return root;
}

// Points come back in the order of `places`, and the number in each name is that index. An empty
// list gives an empty result.
std::vector<Handle<SceneObject>> MakeSpawnPoints(Engine& engine, SceneObject& parent, const std::vector<Vec3>& places, Vec3 facing) {
  std::vector<Handle<SceneObject>> points;
  for (std::size_t i = 0; i < places.size(); ++i) {
    SceneObject& p = engine.CreateObject("TankSpawn" + std::to_string(i), &parent);
    // Sets the world position, so the places hold even when the parent is moved or turned.
    p.GetTransform().SetPosition(places[i]);
    Vec3 toward = facing - places[i];
    // Drops the height difference so that vehicles are placed level: from {10, 0, 0} toward {0, 5,
    // 0} the direction is {-10, 0, 0}.
    toward.y = 0;
    // A place directly above, below or at `facing` has no horizontal direction to normalise, so it
    // keeps its default rotation. The limit is on the squared length and equals a distance of
    // 0.001.
    if (toward.SqrLength() > 1e-6f) p.GetTransform().SetRotation(Quat::LookRotation(toward.Normalized(), Vec3::Up()));
    points.emplace_back(&p);
  }
  return points;
}

// Call once per launcher object, since it adds a TankandRPG each time. The machine is read here,
// so a player change made later has no effect on templates already built.
void BuildTankAttack(Engine& engine, const TankAttackContext& c) {
  // Kept in a named local for the whole function because `machine` may refer into it.
  const MachineCatalog catalog = MachineCatalog::Load(MachineCatalog::DefaultFile());
  const MachineSpec& machine = catalog.ForPlayer(PlayerStore::GetPlayer());
  SceneObject& tank = BuildTankTemplate(engine, machine, c.templates, c.cameraObstacles);
  SceneObject& soldier = BuildSoldierTemplate(engine, c.templates, c.cameraObstacles);

  SceneObject& selectObject = engine.CreateObject("SelectSound", &c.launcher);
  SoundSource& select = selectObject.AddComponent<SoundSource>();
  select.clip = content::SelectClip();

  // Driving controls sit under the gameplay screen (its pause and panels stay on top) and over
  // the city's touch surface.
  SceneObject& canvas = engine.CreateObject("TankCanvas");
  canvas.AddComponent<Canvas>().sortOrder = 0;
  // The launcher object stays inactive until the attack bar selects it, so the fields set
  // below are in place before the component's first hook.
  TankandRPG& launcher = c.launcher.AddComponent<TankandRPG>();
  const Picture disc = DiscPicture();
  // The launcher's fields are still unset at this point, which is fine: the controls just store a
  // handle to it. The component itself has to exist first.
  SceneObject& tankControls = BuildControls(engine, canvas, "TankControls", launcher, disc, "FIRE");
  SceneObject& rpgControls = BuildControls(engine, canvas, "RpgControls", launcher, disc, "FIRE");
  // The two exit buttons are 250 apart and 220 wide, which leaves 30 between them when both show.
  SceneObject& tankExit = BuildExitButton(engine, canvas, "TankExit", "EXIT", {220, 90}, {-40, 175}, c.launcher);
  // Both ways out read and look the same; the soldier's sits beside the tank's, as both show
  // at once when the player switches from the tank to the soldier.
  SceneObject& cross = BuildExitButton(engine, canvas, "CrossButton", "EXIT", {220, 90}, {-290, 175}, c.launcher);

  launcher.shineMat = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.85f, 0.35f, 1}});
  // The bar is looked up by its object name, so that name must match the one the gameplay screen
  // uses; if the canvas is gone, mainAttacksBar stays unset.
  if (SceneObject* canvasRoot = c.hud.canvas.Get()) launcher.mainAttacksBar = canvasRoot->FindChild("AttackBar");
  // A negative index turns into a huge unsigned number and fails the range check below. Without a
  // valid slot the type buttons are skipped, but the rest of the launcher is still configured.
  const auto slot = static_cast<std::size_t>(c.attackIndex);
  if (slot < c.hud.attackControls.size()) {
    launcher.variantsBar = c.hud.attackControls[slot];
    if (SceneObject* controls = c.hud.attackControls[slot].Get()) {
      // Buttons are added tank first, then soldier; attackPrefabs below has the same order, so
      // keep the two lists aligned.
      launcher.attackButtons.emplace_back(&BuildTypeButton(engine, *controls, TankandRPG::kTank, "Tank", c.launcher));
      launcher.attackButtons.emplace_back(&BuildTypeButton(engine, *controls, TankandRPG::kSoldier, "Soldier", c.launcher));
    }
  }
  launcher.tankExit = tankExit;
  launcher.crossButton = cross;
  launcher.attackPrefabs = {Handle<SceneObject>(&tank), Handle<SceneObject>(&soldier)};
  launcher.spawnPoints = c.spawnPoints;
  launcher.mainCamera = c.mainCamera;
  launcher.selectSound = select;
  launcher.tankController = tankControls;
  launcher.rpgController = rpgControls;
}

}  // namespace rubble
