/*
 * Turns the designer values of one strike launcher into inactive template objects and places its
 * ring of launch pads. BuildStrikeUnitTemplates first makes the shared shot and explosion (not for
 * the dragon), then one unit per type, whose component receives handles to them, to its fire
 * points and to its tuning values. The small helpers at the top hang meshes, children and muzzle
 * flashes on an object. Each template is switched off once built, so its sounds and effects wait
 * for a later activation. The pads are independent of the templates and can be built before or
 * after them.
 */
#include "game/attacks/strike_templates.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/effects.h"
#include "content/strike_effects.h"
#include "content/toon_assets.h"
#include "content/toon_sounds.h"
#include "game/attacks/air_craft.h"
#include "game/attacks/bullet.h"
#include "game/attacks/deactivate_when_played.h"
#include "game/attacks/dragon_controller.h"
#include "game/attacks/rocket.h"
#include "game/attacks/space_ship.h"
#include "game/attacks/unit_motion.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/animator.h"

namespace rubble {
namespace {

using content::MakeGlow;
using content::MakeLit;

MeshRenderer& Draw(SceneObject& o, const std::shared_ptr<Mesh>& mesh, std::vector<std::shared_ptr<Material>> materials) {
  o.AddComponent<MeshFilter>(mesh);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.SetSharedMaterials(std::move(materials));
  return r;
}

// The position and angles are local to parent, so the offsets in the templates below are in the
// unit's own space, where the noses, mouths and jet fire points lie toward +z.
SceneObject& Child(Engine& engine, SceneObject& parent, const std::string& name, Vec3 at, Vec3 euler = {}) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles(euler);
  return o;
}

// Scales the colour channels and caps them at 1, leaving alpha alone: with k = 1.35, a channel of
// 0.6 becomes 0.81 and one of 0.8 becomes 1 instead of 1.08.
Color Brighter(Color c, float k) { return {std::fmin(1.0f, c.r * k), std::fmin(1.0f, c.g * k), std::fmin(1.0f, c.b * k), c.a}; }

// A fire point with its muzzle flash as first child (off until the first shot restarts it).
Handle<SceneObject> FirePoint(Engine& engine, SceneObject& unit, int index, Vec3 at) {
  SceneObject& point = Child(engine, unit, "FirePoint" + std::to_string(index), at);
  // FireFromPool finds the flash as Child(0), not by name, so another child of the point has to be
  // added after it.
  SceneObject& flash = engine.CreateObject("MuzzleFlash", &point);
  flash.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureMuzzleFlash(ps); });
  flash.SetActive(false);
  return Handle<SceneObject>(&point);
}

// Builds a two-layer burst, with a child for the dust, that needs nothing but activation to be
// used: the sound starts on enable, and DeactivateWhenPlayed switches the object off so that a
// pool can hand it out again.
SceneObject& ExplosionTemplate(Engine& engine, const StrikeShotData& shot, SceneObject& holder, const std::string& name) {
  SceneObject& root = engine.CreateObject(name, &holder);
  // The visible size grows with the damage radius: a radius of 4 gives 1 + 4 * 0.35 = 2.4, so the
  // blast particles measure 3.6 to 8.4 and the dust 4.8 to 10.8. A radius of 0 leaves the base
  // sizes.
  const float size = 1.0f + shot.damageRadius * 0.35f;
  root.AddConfigured<ParticleSystem>([&](ParticleSystem& ps) {
    // The preset comes first and the sizes after it; in the other order the preset could overwrite
    // them. The other effects here follow the same order.
    content::ConfigureExplosion(ps);
    ps.startSize = {1.5f * size, 3.5f * size};
  });
  SceneObject& dust = engine.CreateObject("Dust", &root);
  dust.AddConfigured<ParticleSystem>([&](ParticleSystem& ps) {
    content::ConfigureImpactDust(ps);
    ps.startSize = {2.0f * size, 4.5f * size};
  });
  root.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::ExplosionClip();
    s.volume = 0.55f;
    s.playOnEnable = true;
  });
  root.AddConfigured<DeactivateWhenPlayed>([](DeactivateWhenPlayed& d) { d.maxSeconds = 3; });
  root.SetActive(false);
  return root;
}

// The rocket (aircraft) or bolt (spaceship) template: a kinematically steered body with a trail.
SceneObject& ShotTemplate(Engine& engine, StrikeKind kind, const StrikeShotData& shot, SceneObject& holder,
                          const std::string& name) {
  const auto& meshes = content::StrikeMeshes::Get();
  SceneObject& root = engine.CreateObject(name, &holder);
  root.SetTag("Projectile");
  // Without gravity or angular drag the body does not sink or lose its turn by itself, which
  // leaves the flight path to the Rocket or Bullet component.
  RigidBody& rb = root.AddComponent<RigidBody>();
  rb.SetMass(0.2f);
  rb.SetUseGravity(false);
  rb.SetAngularDrag(0);
  root.AddComponent<SphereCollider>().SetRadius(0.35f);
  root.AddConfigured<TrailRenderer>([&](TrailRenderer& t) {
    content::ConfigureTrail(t, shot.color, shot.trailWidth);
    // Shortens or lengthens the preset trail to half a second of flight: at a speed of 60 it is
    // about 30 units long.
    t.time = 0.5f;
  });
  SceneObject& model = engine.CreateObject("Model", &root);
  // The dragon has no shot template, since BuildStrikeUnitTemplates skips this call for it, so the
  // else branch is the spaceship's.
  if (kind == StrikeKind::Aircraft) {
    Draw(model, meshes.rocket, {MakeLit(name + "_body", {0.92f, 0.92f, 0.90f, 1}), MakeLit(name + "_tip", {0.85f, 0.2f, 0.16f, 1}),
                                MakeGlow(name + "_nozzle", shot.color, 1.5f)});
    // The scale sits on the model child, not on the root, so the collider keeps its radius of 0.35
    // whatever size the rocket is drawn at.
    model.GetTransform().SetLocalScale({1.4f, 1.4f, 1.4f});
    root.AddConfigured<Rocket>([&](Rocket& r) {
      r.attackInfo.damage = shot.damage;
      r.attackInfo.damageRadius = shot.damageRadius;
      r.Speed = shot.speed;
      r.maxLifetime = shot.maxLifetime;
      r.shakeForce = shot.shakeForce;
    });
  } else {
    Draw(model, meshes.bolt, {MakeGlow(name + "_glow", shot.color, 2.0f)});
    model.GetTransform().SetLocalScale({1.6f, 1.6f, 1.6f});
    root.AddConfigured<Bullet>([&](Bullet& b) {
      b.attackInfo.damage = shot.damage;
      b.attackInfo.damageRadius = shot.damageRadius;
      b.Speed = shot.speed;
      b.maxLifetime = shot.maxLifetime;
      b.shakeForce = shot.shakeForce;
    });
  }
  // The template carries its own off flag and does not rely on the inactive holder alone to stay
  // hidden.
  root.SetActive(false);
  return root;
}

// Builds a helicopter or a jet; both get the same AirCraft component and differ in model, moving
// parts and fire points. The rocket and explosion handles are shared with the launcher's other
// types.
SceneObject& AircraftTemplate(Engine& engine, const StrikeUnitData& u, SceneObject& holder, const Handle<SceneObject>& rocket,
                              const Handle<SceneObject>& explosion) {
  const auto& meshes = content::StrikeMeshes::Get();
  SceneObject& root = engine.CreateObject(u.name, &holder);
  SceneObject& model = engine.CreateObject("Model", &root);
  std::vector<Handle<SceneObject>> points;
  if (u.model == StrikeModel::Helicopter) {
    Draw(model, meshes.helicopter, {MakeLit(u.name + "_body", u.body), MakeLit(u.name + "_trim", u.accent),
                                    MakeGlow(u.name + "_glass", {0.45f, 0.7f, 0.9f, 1}, 0.3f)});
    // The rotors are children of the root beside the model, so they spin without turning the
    // fuselage or the fire points. 1080 degrees per second is 3 turns per second.
    SceneObject& rotor = Child(engine, root, "Rotor", {0, 1.8f, 0.3f});
    rotor.GetTransform().SetLocalScale({6.5f, 1, 6.5f});
    Draw(rotor, meshes.rotor, {MakeLit(u.name + "_rotor", {0.18f, 0.18f, 0.2f, 1})});
    rotor.AddConfigured<RotorSpin>([](RotorSpin& r) { r.degreesPerSecond = 1080; });
    // The tail rotor turns about the body's x axis: its own y axis is laid along x.
    SceneObject& tail = Child(engine, root, "TailRotor", {0.3f, 1.2f, -6.4f}, {0, 0, 90});
    tail.GetTransform().SetLocalScale({1.3f, 1, 1.3f});
    Draw(tail, meshes.tailRotor, {MakeLit(u.name + "_tail_rotor", {0.18f, 0.18f, 0.2f, 1})});
    tail.AddConfigured<RotorSpin>([](RotorSpin& r) { r.degreesPerSecond = 1500; });
    points = {FirePoint(engine, root, 0, {1.5f, -0.6f, 1.2f}), FirePoint(engine, root, 1, {-1.5f, -0.6f, 1.2f})};
  } else {
    // A model that is neither Helicopter nor Jet0 ends up as the second jet, so a new StrikeModel
    // value needs its own case here.
    const int v = u.model == StrikeModel::Jet0 ? 0 : 1;
    Draw(model, meshes.jets[static_cast<std::size_t>(v)],
         {MakeLit(u.name + "_body", u.body), MakeLit(u.name + "_wings", u.accent),
          MakeGlow(u.name + "_canopy", {0.35f, 0.55f, 0.8f, 1}, 0.35f), MakeGlow(u.name + "_nozzle", {1.0f, 0.55f, 0.2f, 1}, 1.6f)});
    // The fire points sit at plus and minus span, and the second jet has them farther out (3.4
    // against 2.8). A changed wing mesh needs a matching span, or the rockets start away from the
    // wings.
    const float span = v == 0 ? 2.8f : 3.4f;
    points = {FirePoint(engine, root, 0, {span, -0.4f, 0.5f}), FirePoint(engine, root, 1, {-span, -0.4f, 0.5f})};
  }
  root.AddConfigured<AirCraft>([&](AirCraft& a) {
    a.lifeTimeAfterAttack = u.lifeTimeAfterAttack;
    a.speed = u.speed;
    a.targetRadius = u.targetRadius;
    a.firePoints = points;
    a.bulletPrefab = rocket;
    a.explosionPrefab = explosion;
    a.poolSize = u.poolSize;
    a.fireRate = u.fireRate;
    a.rotationSpeed = u.rotationSpeed;
    a.stopWhileFiring = u.stopWhileFiring;
  });
  root.SetActive(false);
  return root;
}

// Works like AircraftTemplate but carries a SpaceShip component, which also takes
// timeBeforeAttack. The glow colour for the lights is passed in because it belongs to the
// launcher's shot, not to the unit.
SceneObject& SpaceShipTemplate(Engine& engine, const StrikeUnitData& u, SceneObject& holder, const Handle<SceneObject>& bullet,
                               const Handle<SceneObject>& explosion, Color glow) {
  const auto& meshes = content::StrikeMeshes::Get();
  SceneObject& root = engine.CreateObject(u.name, &holder);
  SceneObject& model = engine.CreateObject("Model", &root);
  // As with the jets, a model other than Saucer is built as the second ship.
  const int v = u.model == StrikeModel::Saucer ? 0 : 1;
  Draw(model, meshes.ships[static_cast<std::size_t>(v)],
       {MakeLit(u.name + "_hull", u.body), MakeLit(u.name + "_trim", u.accent),
        MakeGlow(u.name + "_dome", {0.55f, 0.85f, 1.0f, 1}, 0.5f), MakeGlow(u.name + "_lights", glow, 1.8f)});
  std::vector<Handle<SceneObject>> points;
  if (v == 0) {
    // The spin is on the model, not on the root, so the ship's heading and its fire point stay
    // under the control of SpaceShip.
    model.AddConfigured<RotorSpin>([](RotorSpin& r) { r.degreesPerSecond = 60; });  // the saucer turns slowly
    points = {FirePoint(engine, root, 0, {0, -1.4f, 0})};
  } else {
    points = {FirePoint(engine, root, 0, {3.6f, 0, 1.0f}), FirePoint(engine, root, 1, {-3.6f, 0, 1.0f})};
  }
  root.AddConfigured<SpaceShip>([&](SpaceShip& s) {
    s.lifeTimeAfterAttack = u.lifeTimeAfterAttack;
    s.spaceShipSpeed = u.speed;
    s.targetRadius = u.targetRadius;
    s.firePoints = points;
    s.bulletPrefab = bullet;
    s.explosionPrefab = explosion;
    s.poolSize = u.poolSize;
    s.fireRate = u.fireRate;
    s.rotationSpeed = u.rotationSpeed;
    s.timeBeforeAttack = u.timeBeforeAttack;
  });
  root.SetActive(false);
  return root;
}

// The dragon fires no projectile: its shot data describes the breath, of which the colour, damage
// and damage radius are used here. Flame, dust and camera are built first because DragonController
// needs handles to them.
SceneObject& DragonTemplate(Engine& engine, const StrikeUnitData& u, const StrikeShotData& breath, SceneObject& holder) {
  const auto& meshes = content::StrikeMeshes::Get();
  SceneObject& root = engine.CreateObject(u.name, &holder);
  SceneObject& body = engine.CreateObject("Body", &root);
  Draw(body, meshes.dragonBody, {MakeLit(u.name + "_scales", u.body), MakeLit(u.name + "_belly", u.accent),
                                 MakeGlow(u.name + "_eyes", {1.0f, 0.9f, 0.3f, 1}, 2.0f)});
  // Both wings share these two materials, so they are made once before the loop.
  const auto membrane = MakeLit(u.name + "_membrane", Brighter(u.body, 1.35f));
  const auto bones = MakeLit(u.name + "_bones", u.accent);
  // Mirrored hinges: the same phase lifts both wings together.
  for (int side : {1, -1}) {
    SceneObject& wing = Child(engine, root, side > 0 ? "WingRight" : "WingLeft", {1.1f * static_cast<float>(side), 1.2f, 1.2f});
    Draw(wing, meshes.wings[side > 0 ? 0 : 1], {membrane, bones});
    wing.AddConfigured<WingFlap>([&](WingFlap& f) {
      // The axis flips with the side: a positive angle about +z raises the wing at x = 1.1, and
      // the same angle about -z raises the one at x = -1.1. With equal axes one wing would rise
      // while the other fell.
      f.axis = {0, 0, static_cast<float>(side)};
      f.amplitude = 38;
      f.frequency = 1.1f;
    });
  }

  SceneObject& mouth = Child(engine, root, "Mouth", {0, 2.2f, 7.3f});
  SceneObject& flame = engine.CreateObject("FlameThrower", &mouth);
  flame.AddConfigured<ParticleSystem>([&](ParticleSystem& ps) {
    // The flame is derived from the attack range, so changing kAttackRange changes the effect with
    // it. The breath colour is set after the preset so that it is the one that stays.
    content::ConfigureFireBreath(ps, DragonController::kAttackRange * 0.9f);
    ps.startColor2 = breath.color;
  });
  flame.SetActive(false);

  // The dust hangs from the holder, not from the dragon, so moving or deactivating the dragon does
  // not move or hide it.
  SceneObject& dust = engine.CreateObject(u.name + "_Dust", &holder);
  dust.AddConfigured<ParticleSystem>([&](ParticleSystem& ps) {
    content::ConfigureExplosion(ps);
    ps.startSize = {4.0f, 9.0f};
  });
  SceneObject& smoke = engine.CreateObject("Smoke", &dust);
  smoke.AddConfigured<ParticleSystem>([](ParticleSystem& ps) {
    content::ConfigureImpactDust(ps);
    ps.startSize = {5.0f, 10.0f};
  });
  dust.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::ExplosionClip();
    s.volume = 0.8f;
    s.playOnEnable = true;
  });
  // Played again at the next breath only if it went off after this one.
  dust.AddConfigured<DeactivateWhenPlayed>([](DeactivateWhenPlayed& d) { d.maxSeconds = 3; });
  dust.SetActive(false);

  // The follow camera: behind and above, looking past the head; deeper than the main camera, so
  // it is the view while it is live.
  SceneObject& camera = Child(engine, root, "_Camera", {0, 10, -26}, {16, 0, 0});
  camera.AddConfigured<Camera>([](Camera& c) {
    c.fieldOfView = 60;
    c.nearClipPlane = 0.5f;
    c.farClipPlane = 900;
    c.depth = 1;
  });
  // Must be off in the template: with depth 1 it would take over the view from the main camera as
  // soon as it was live.
  camera.SetActive(false);

  root.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::FireClip();
    s.loop = false;
    s.volume = 0.9f;
  });
  root.AddConfigured<Animator>([&](Animator& a) {
    a.clips.push_back(AnimationClip{"Fly", AnimationMotion::None, 1.0f, true, 0, {}});
    // The clip runs half a second past its event, so the event falls inside it: an attackEventTime
    // of 1.2 gives a length of 1.7. The event names its component and method as strings, so
    // renaming DragonController or its Attack means changing them here too.
    a.clips.push_back(AnimationClip{"Attack", AnimationMotion::None, u.attackEventTime + 0.5f, false, 0,
                                    {AnimationEvent{u.attackEventTime, "DragonController", "Attack"}}});
    a.defaultClip = "Fly";
    // One trigger leads into the attack clip and, set again after the breath, back out of it.
    a.transitions = {{DragonController::kAttackTrigger, "Attack", "Fly"}, {DragonController::kAttackTrigger, "Fly", "Attack"}};
  });
  root.AddConfigured<DragonController>([&](DragonController& d) {
    d.attackInfo.damage = breath.damage;
    d.attackInfo.damageRadius = breath.damageRadius;
    d.lifeTimeAfterAttack = u.lifeTimeAfterAttack;
    d.speed = u.speed;
    // These handles tie the controller to the parts made above; the mouth is the firing point and
    // also the parent of the flame, so the two move together.
    d.firePoint = mouth;
    d.flameThrower = flame;
    d.dustParticles = dust;
    d.rotationSpeed = u.rotationSpeed;
    d._Camera = camera;
    d.maxFlightTime = u.maxFlightTime;
  });
  root.SetActive(false);
  return root;
}

}  // namespace

// The result follows the order of data.types, so index i is the template of type i. A launcher
// without types yields an empty list and creates no objects.
std::vector<Handle<SceneObject>> BuildStrikeUnitTemplates(Engine& engine, StrikeKind kind, const StrikeLauncherData& data,
                                                          SceneObject& holder) {
  std::vector<Handle<SceneObject>> out;
  Handle<SceneObject> shot, explosion;
  // One shot and one explosion serve all types of the launcher, named after the first type. The
  // check for an empty list has to come before front(), which is undefined on an empty vector.
  if (kind != StrikeKind::Dragon && !data.types.empty()) {
    const std::string base = data.types.front().name;
    shot = ShotTemplate(engine, kind, data.shot, holder, base + (kind == StrikeKind::Aircraft ? "_Rocket" : "_Bullet"));
    explosion = ExplosionTemplate(engine, data.shot, holder, base + "_Explosion");
  }
  for (const StrikeUnitData& u : data.types) {
    switch (kind) {
      case StrikeKind::Aircraft: out.emplace_back(&AircraftTemplate(engine, u, holder, shot, explosion)); break;
      // The ship's lights get the shot colour, so they match its bolts.
      case StrikeKind::SpaceShip: out.emplace_back(&SpaceShipTemplate(engine, u, holder, shot, explosion, data.shot.color)); break;
      case StrikeKind::Dragon: out.emplace_back(&DragonTemplate(engine, u, data.shot, holder)); break;
    }
  }
  return out;
}

// Creates a named root even when count is 0; the loop is then skipped, so the division by count is
// not reached and the list is empty.
std::vector<Handle<SceneObject>> BuildStrikePads(Engine& engine, const StrikePads& pads, Vec3 centre, SceneObject& parent,
                                                 const std::string& name) {
  std::vector<Handle<SceneObject>> out;
  SceneObject& root = engine.CreateObject(name, &parent);
  for (int i = 0; i < pads.count; ++i) {
    // The quarter step turns the ring so that no pad lies on the +x axis: with 4 pads the angles
    // are 22.5, 112.5, 202.5 and 292.5 degrees. At radius 100 the first pad is at about x = 92.4,
    // z = 38.3 from the centre.
    const float a = 2 * kPi * (static_cast<float>(i) + 0.25f) / static_cast<float>(pads.count);
    const Vec3 offset{std::cos(a) * pads.radius, 0, std::sin(a) * pads.radius};
    SceneObject& pad = engine.CreateObject("Pad" + std::to_string(i), &root);
    pad.GetTransform().SetPosition(centre + offset + Vec3{0, pads.height, 0});
    // The offset has no height, so a raised pad looks level across the city instead of down at the
    // centre. With radius 0 there is no direction to look in, and the pad keeps its default
    // rotation.
    if (offset.SqrLength() > 0) pad.GetTransform().SetRotation(Quat::LookRotation(offset * -1.0f, Vec3::Up()));
    out.emplace_back(&pad);
  }
  return out;
}

}  // namespace rubble
