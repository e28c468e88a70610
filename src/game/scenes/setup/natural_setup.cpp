/*
 * Assembles the lightning and tornado attacks as inactive template objects and wires them to one
 * launcher for the attack bar. AddNaturalAttacks runs the whole sequence: it builds both
 * templates, finds or makes the post-processing volume, hands all three to the launcher, then
 * enters the launcher in the slot lists and adds the type buttons. The order lightning, tornado is
 * shared by the prefab list, the button captions and the numbered select operations, so a further
 * attack has to take the same index in each of them.
 */
#include "game/scenes/setup/natural_setup.h"

#include <memory>
#include <string>

#include "content/effects.h"
#include "content/natural_effects.h"
#include "content/toon_sounds.h"
#include "game/attacks/bolt_reach.h"
#include "game/attacks/lightning_attack.h"
#include "game/attacks/natural_attacks.h"
#include "game/attacks/tornado_physics.h"
#include "game/attacks/tornado_vortex.h"
#include "game/core/attack_type.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/city/city_behaviours.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/ui/button.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

// Seconds the strike dust shows before it hides, so the next strike can show it again.
constexpr float kDustSeconds = 1.6f;

// Shared look of bolt and funnel: the material is shared rather than copied, and shadows are off
// both ways because a glowing shape should neither darken the city nor be darkened by it.
void Glow(SceneObject& o, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
  o.AddComponent<MeshFilter>(mesh);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.SetSharedMaterials({material});
  r.castShadows = false;
  r.receiveShadows = false;
}

// Inactive volumes count as found too, so a city whose volume is switched off does not get a
// second one.
PostProcessingVolume& CityVolume(Engine& engine) {
  if (auto* v = engine.FindFirst<PostProcessingVolume>(Inactive::Include)) return *v;
  return engine.CreateObject("PostProcessVolume").AddComponent<PostProcessingVolume>();
}

}  // namespace

SceneObject& BuildLightningTemplate(Engine& engine, const NaturalAttackData& data, SceneObject* parent) {
  SceneObject& root = engine.CreateObject("Lightning", parent);
  // Switched off before any component goes on, so the sound with playOnEnable stays silent while
  // the template is being built.
  root.SetActive(false);

  // Built on the first call and kept for the rest of the program, so later scenes share one bolt
  // mesh.
  static const std::shared_ptr<Mesh> boltMesh = Mesh::Create(content::LightningBoltMesh(0xB017u));
  SceneObject& bolt = engine.CreateObject("Bolt", &root);
  Glow(bolt, boltMesh, content::BoltMaterial());

  SceneObject& flash = engine.CreateObject("Flash", &root);
  flash.AddConfigured<ParticleSystem>([](ParticleSystem& ps) {
    content::ConfigureBoltFlash(ps);
    // Set after the configure call so that it wins over whatever that chose; local simulation lets
    // the flash particles move along with their object.
    ps.simulationSpace = SimulationSpace::Local;
  });
  SceneObject& sparks = engine.CreateObject("Sparks", &flash);
  sparks.GetTransform().SetLocalEulerAngles({180, 0, 0});  // back up the bolt, out of the ground
  sparks.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureBoltSparks(ps); });

  root.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::ThunderClip();
    s.volume = 0.9f;
    s.playOnEnable = true;
  });

  // Dust at a building hit: the strike copies it once and shows the copy at every later hit.
  SceneObject& dust = engine.CreateObject("LightningDust", parent);
  // The dust hangs under parent, not under the bolt's root, so it can stay visible when the bolt
  // itself is switched off.
  dust.AddConfigured<ParticleSystem>([](ParticleSystem& ps) {
    content::ConfigureImpactDust(ps);
    ps.startSize = {4.0f, 8.0f};
  });
  dust.AddConfigured<AutoDeactivate>([](AutoDeactivate& a) { a.seconds = kDustSeconds; });
  // Hidden until a strike needs it; AutoDeactivate is given kDustSeconds to hide it again after
  // each showing.
  dust.SetActive(false);

  root.AddConfigured<BoltReach>([&](BoltReach& b) {
    b.bolt = bolt;
    b.flash = flash;
    b.boltLength = content::kBoltLength;
  });
  root.AddConfigured<LightningAttack>([&](LightningAttack& l) {
    l.dustEffect = dust;
    l.attackInfo.damage = data.lightningDamage;
    l.attackInfo.damageRadius = data.lightningRadius;
    l.lifeTime = data.lightningLifeTime;
    l.shakeForce = data.lightningShake;
  });
  return root;
}

SceneObject& BuildTornadoTemplate(Engine& engine, const NaturalAttackData& data, SceneObject* parent) {
  SceneObject& root = engine.CreateObject("Tornado", parent);
  root.SetActive(false);
  // Taps go through the funnel to the city behind it.
  root.SetLayer(layers::kIgnoreRaycast);

  // A separate child gives TornadoPhysics a centre point raised by data.centerHeight, while the
  // root itself stays at the foot of the funnel.
  SceneObject& centre = engine.CreateObject("Centre", &root);
  centre.GetTransform().SetLocalPosition({0, data.centerHeight, 0});

  // The visible parts sit under one child, which TornadoVortex receives as its visuals; dust and
  // debris therefore follow whatever is done to the funnel, and the root with its collider is left
  // alone.
  SceneObject& visuals = engine.CreateObject("Funnel", &root);
  static const std::shared_ptr<Mesh> funnelMesh = Mesh::Create(content::TornadoFunnelMesh());
  Glow(visuals, funnelMesh, content::FunnelMaterial());
  SceneObject& dust = engine.CreateObject("Dust", &visuals);
  dust.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // emit up the funnel
  dust.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureFunnelDust(ps); });
  SceneObject& debris = engine.CreateObject("Debris", &visuals);
  debris.GetTransform().SetLocalEulerAngles({-90, 0, 0});
  debris.AddConfigured<ParticleSystem>([](ParticleSystem& ps) { content::ConfigureTornadoDebris(ps); });

  root.AddConfigured<SoundSource>([](SoundSource& s) {
    s.clip = content::WindClip();
    s.loop = true;
    s.volume = 0.7f;
    s.playOnEnable = true;
  });

  RigidBody& body = root.AddComponent<RigidBody>();
  // Kinematic, so forces and collisions never push the tornado; it moves only where code puts it,
  // and the trigger volume below goes with it.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  root.AddConfigured<CapsuleCollider>([&](CapsuleCollider& c) {
    c.SetTrigger(true);
    c.SetRadius(data.volumeRadius);
    c.SetHeight(data.volumeHeight);
    // Raising the centre by half the height stands the volume on the root's origin instead of
    // sinking half of it below: a volumeHeight of 30 puts the centre at y = 15.
    c.SetCenter({0, data.volumeHeight * 0.5f, 0});
    c.SetEnabled(false);  // the tornado switches its volume on a second after it appears
  });
  root.AddConfigured<TornadoPhysics>([&](TornadoPhysics& t) {
    t.centerPoint = centre;
    t.force = data.tornadoForce;
    t.radius = data.tornadoRadius;
    t.lifeTime = data.tornadoLifeTime;
    t.rotationSpeed = data.tornadoRotationSpeed;
    t.circleRadius = data.tornadoCircleRadius;
    t.shakeForce = data.tornadoShake;
  });
  // Height and funnelRadius repeat the collider's volumeHeight and volumeRadius, so the vortex
  // works with the same column that the trigger detects. Change them together.
  root.AddConfigured<TornadoVortex>([&](TornadoVortex& v) {
    v.lift = data.lift;
    v.height = data.volumeHeight;
    v.swirl = data.swirl;
    v.inward = data.inward;
    v.funnelRadius = data.volumeRadius;
    v.damping = data.damping;
    v.visuals = visuals;
  });
  return root;
}

SceneObject& AddNaturalAttacks(Engine& engine, SceneObject& templates, SceneObject& cameraRig, GameplayHud& hud,
                               const NaturalAttackData& data, int attackSlot) {
  SceneObject& lightning = BuildLightningTemplate(engine, data, &templates);
  SceneObject& tornado = BuildTornadoTemplate(engine, data, &templates);
  PostProcessingVolume& volume = CityVolume(engine);

  SceneObject& launcherObject = engine.CreateObject("NaturalAttacks", &cameraRig);
  launcherObject.GetTransform().SetLocalPosition(data.launcherOffset);
  // Stays off until the attack is selected. The select sound is a child, so it is inactive along
  // with the launcher.
  launcherObject.SetActive(false);
  SceneObject& selectSound = engine.CreateObject("SelectSound", &launcherObject);
  SoundSource& select = selectSound.AddComponent<SoundSource>();
  select.clip = content::SelectClip();
  auto shine = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.85f, 0.35f, 1}});
  NaturalAttacks& launcher = launcherObject.AddConfigured<NaturalAttacks>([&](NaturalAttacks& n) {
    n.shineMat = shine;
    n.volume = volume;
    // Index 0 is lightning and 1 is the tornado; the buttons below select by these numbers.
    n.attackPrefabs = {Handle<SceneObject>(&lightning), Handle<SceneObject>(&tornado)};
    n.selectSound = select;
  });

  // A negative slot turns into a huge unsigned number, so -1 fails each size check below and
  // nothing is written out of range.
  const auto slot = static_cast<std::size_t>(attackSlot);
  // Neither list is grown here: slot 6 needs at least seven entries, and a shorter list is skipped
  // without a message.
  if (slot < hud.launchers.size()) hud.launchers[slot] = launcherObject;
  if (AttackType* selector = hud.attackType.Get(); selector && slot < selector->attackLaunchers.size())
    selector->attackLaunchers[slot] = launcherObject;

  // Two type buttons in a column above the attack's button, lightning nearest to it.
  SceneObject* controls = slot < hud.attackControls.size() ? hud.attackControls[slot].Get() : nullptr;
  // Without controls for this slot the launcher is still returned, complete except that its
  // attackButtons list stays empty.
  if (!controls) return launcherObject;
  const char* names[] = {"Lightning", "Tornado"};
  const Color swatches[] = {{0.55f, 0.70f, 1.0f, 1}, {0.55f, 0.55f, 0.60f, 1}};
  for (int k = 0; k < 2; ++k) {
    SceneObject& b = engine.CreateObject(std::string(names[k]) + "Type", controls);
    // Negative y goes up. The buttons land at -100 and -192; with a height of 80 and a step of 92,
    // a gap of 12 stays between them.
    b.AddComponent<RectTransform>().Place({0.5f, 0}, {180, 80}, {0, -100.0f - 92.0f * static_cast<float>(k)});
    b.AddComponent<Image>().color = {0.93f, 0.93f, 0.96f, 0.95f};
    // The target is named by strings, SelectAttack0 and SelectAttack1, so the compiler will not
    // notice if the component or its operations are renamed.
    b.AddComponent<Button>().Bind(launcherObject, "NaturalAttacks", "SelectAttack" + std::to_string(k));
    SceneObject& swatch = engine.CreateObject("Swatch", &b);
    swatch.AddComponent<RectTransform>().Place({0, 0.5f}, {44, 44}, {12, 0});
    Image& chip = swatch.AddComponent<Image>();
    chip.color = swatches[k];
    // The swatch and the label lie on top of the button; with raycastTarget off, a tap on them
    // reaches the button underneath.
    chip.raycastTarget = false;
    SceneObject& label = engine.CreateObject("Label", &b);
    label.AddComponent<RectTransform>().Place({1, 0.5f}, {120, 70}, {-6, 0});
    Text& t = label.AddComponent<Text>();
    t.text = names[k];
    t.fontSize = 24;
    t.color = {0.12f, 0.14f, 0.2f, 1};
    t.alignment = TextAlign::MiddleCenter;
    t.wrap = false;
    t.raycastTarget = false;
    // Appended in the order of k, so that button k in the launcher's list belongs to attack prefab
    // k.
    launcher.attackButtons.emplace_back(&b);
  }
  return launcherObject;
}

}  // namespace rubble
