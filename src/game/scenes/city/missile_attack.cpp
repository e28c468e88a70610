#include "game/scenes/city/missile_attack.h"

#include <memory>
#include <string>
#include <vector>

#include "content/effects.h"
#include "content/toon_assets.h"
#include "content/toon_sounds.h"
#include "game/attacks/destroyer.h"
#include "game/attacks/missile_launcher.h"
#include "game/scenes/city/city_attacks.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

// Which missile types each attack of the family shows.
struct FamilyEntry {
  int attack;
  int firstType;
  int typeCount;
};
// Types are positions in the JSON's template list, so reordering that file changes which attack
// shows which projectile. The third entry, for example, covers types 4 and 5.
constexpr FamilyEntry kFamily[] = {{kMissileAttack, 0, 2}, {kRocketAttack, 2, 2}, {kHeavyAttack, 4, 2}, {kMeteorAttack, 6, 2}};

AttackSet LoadMissiles() { return LoadAttackSet(DataDir() / "attacks" / "missiles.json"); }

SceneObject& BuildMissileTemplate(Engine& engine, const MissileTemplateData& m, SceneObject& parent) {
  const auto& assets = content::ToonAssets::Get();
  SceneObject& root = engine.CreateObject(m.name, &parent);
  root.SetTag("Destroyer");

  SceneObject& body = engine.CreateObject("Body", &root);
  // Only the body is scaled. The root stays at scale 1, so the collider radius and the particle
  // sizes below have to multiply by m.scale themselves.
  body.GetTransform().SetLocalScale({m.scale, m.scale, m.scale});
  // The parity of the name's length picks one of two meteor meshes: 6 letters give mesh 0, 7 give
  // mesh 1. Renaming a meteor can therefore change its shape.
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
  // At scale 2 a meteor gets a radius of 1.8 and a missile 0.7.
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
  // A child of the impact object, so it is switched on and detached together with it.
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
  // Off until the hit: the boom plays on enable, so switching the object on is what starts it.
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

// The button label is what follows the first underscore: "a_b_c" gives "b_c", and a name without
// one is used whole.
std::string ShortName(const std::string& name) {
  const auto at = name.find('_');
  return at == std::string::npos ? name : name.substr(at + 1);
}

}  // namespace

// The launcher is created inactive, so a search of active objects alone would miss it.
MissileLauncher* FindCityLauncher() {
  return Engine::Current().FindFirst<MissileLauncher>(Inactive::Include);
}

void AddMissileAttack(CityAttackContext& ctx) {
  Engine& engine = ctx.engine;
  const AttackSet attacks = LoadMissiles();
  std::vector<Handle<SceneObject>> prefabs;
  for (const MissileTemplateData& m : attacks.templates) {
    SceneObject& t = BuildMissileTemplate(engine, m, ctx.templates);
    t.SetActive(false);
    prefabs.emplace_back(&t);
  }

  // The launcher sits at the camera so its launch shake is felt at full strength.
  SceneObject& launcherObject = engine.CreateObject("MissileLauncher", &ctx.cameraRig);
  launcherObject.GetTransform().SetLocalPosition({-55, 55, 0});
  launcherObject.SetActive(false);
  SceneObject& selectSound = engine.CreateObject("SelectSound", &launcherObject);
  SoundSource& select = selectSound.AddComponent<SoundSource>();
  select.clip = content::SelectClip();
  auto shine = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.85f, 0.35f, 1}});
  // Its pads hang in the sky above and behind the camera and pan with it. A missile flies a
  // straight line from its pad to the tapped point; from the pads round the city at street
  // height that line ran into whatever stood between the city's edge and the target (a meteor
  // tapped onto a block landed on the water tower in front of it). From above the eye the line
  // stays over the ray the tap was cast along, which nothing stood across.
  SceneObject& skyPads = engine.CreateObject("SkyPads", &ctx.cameraRig);
  std::vector<Handle<SceneObject>> pads;
  const Vec3 eye = ctx.mainCamera.GetTransform().LocalPosition();
  for (const float side : {-14.0f, 0.0f, 14.0f}) {
    SceneObject& pad = engine.CreateObject("SkyPad" + std::to_string(pads.size()), &skyPads);
    pad.GetTransform().SetLocalPosition(eye + Vec3{-12, 30, side});
    pads.emplace_back(&pad);
  }
  launcherObject.AddConfigured<MissileLauncher>([&](MissileLauncher& l) {
    l.shineMat = shine;
    l.launchPads = pads;
    l.missilePrefabs = prefabs;
    l.velocity = attacks.launcher.velocity;
    l.poolSize = attacks.launcher.poolSize;
    l.fireRate = attacks.launcher.fireRate;
    l.shakeForce = attacks.launcher.shakeForce;
    l.selectSound = select;
  });
  if (ctx.hudOptions)
    for (const FamilyEntry& f : kFamily) SetHudLauncher(*ctx.hudOptions, f.attack, launcherObject);
}

// Call it after AddMissileAttack and once the HUD is built; with no HUD or no launcher it returns
// without adding anything.
void AddMissileTypeButtons(CityAttackContext& ctx) {
  if (!ctx.hud) return;
  Engine& engine = ctx.engine;
  SceneObject* launcherObject = ctx.cameraRig.FindChild("MissileLauncher");
  MissileLauncher* launcher = launcherObject ? launcherObject->GetComponent<MissileLauncher>() : nullptr;
  if (!launcher) return;
  const AttackSet attacks = LoadMissiles();
  const GameplayHud& hud = *ctx.hud;
  // One empty handle for each prefab, so that a type number can index the list even where no
  // button gets built.
  launcher->attackButtons.assign(launcher->missilePrefabs.size(), {});
  for (const FamilyEntry& f : kFamily) {
    // The HUD may have fewer slots than the family has attacks; such an attack gets no buttons.
    if (static_cast<std::size_t>(f.attack) >= hud.attackControls.size()) continue;
    SceneObject* controls = hud.attackControls[static_cast<std::size_t>(f.attack)].Get();
    if (!controls) continue;
    // The offsets are -100 for k = 0 and -192 for k = 1, so buttons 80 high keep a gap of 12
    // between them.
    for (int k = 0; k < f.typeCount; ++k) {
      const int type = f.firstType + k;
      // Types only rise within a family, so once one is past the end of either list the rest are
      // too.
      if (type >= static_cast<int>(attacks.templates.size()) || type >= static_cast<int>(launcher->attackButtons.size())) break;
      SceneObject& b = engine.CreateObject("Type" + std::to_string(type), controls);
      // A column above the attack's button, first type nearest to it.
      b.AddComponent<RectTransform>().Place({0.5f, 0}, {180, 80}, {0, -100.0f - 92.0f * static_cast<float>(k)});
      // A light button (the highlight material tints it gold) with a swatch of the type's colour.
      b.AddComponent<Image>().color = {0.93f, 0.93f, 0.96f, 0.95f};
      // The click is bound by name, for example "SelectMissile3" for type 3, so the launcher must
      // answer to that name for each type that has a button.
      b.AddComponent<Button>().Bind(*launcherObject, "MissileLauncher", "SelectMissile" + std::to_string(type));
      SceneObject& swatch = engine.CreateObject("Swatch", &b);
      swatch.AddComponent<RectTransform>().Place({0, 0.5f}, {44, 44}, {12, 0});
      Image& chip = swatch.AddComponent<Image>();
      chip.color = attacks.templates[static_cast<std::size_t>(type)].body;
      // Clicks on the swatch pass through to the button beneath it; the label does the same.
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
      launcher->attackButtons[static_cast<std::size_t>(type)] = b;
    }
  }

}

}  // namespace rubble
