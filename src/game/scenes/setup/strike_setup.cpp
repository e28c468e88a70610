/*
 * Builds the launchers for the spaceship, helicopter, aircraft and dragon strikes from one shared
 * recipe. Each public function only picks the launcher component, the unit kind, the names and the
 * prefab list, and AddLauncher does the rest: unit templates and pads first, then the launcher
 * object, its type buttons, the component that holds them all, and finally the attack bar slot.
 * The StrikeScene passed along supplies the engine, the parents and the screen; its engine, hud,
 * templates and padParent are dereferenced unchecked, so they must be set before any call.
 */
#include "game/scenes/setup/strike_setup.h"

#include <string>
#include <vector>

#include "game/attacks/aircraft_launcher.h"
#include "game/attacks/dragon_attack.h"
#include "game/attacks/space_ship_launcher.h"
#include "game/attacks/strike_templates.h"
#include "game/core/attack_type.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

// Cuts everything up to the first underscore for the button caption: "A_Jet_Big" becomes
// "Jet_Big", and a name without an underscore is kept whole.
std::string ShortName(const std::string& name) {
  const auto at = name.find('_');
  return at == std::string::npos ? name : name.substr(at + 1);
}

SceneObject& LauncherObject(StrikeScene& scene, const std::string& name) {
  SceneObject& o = scene.engine->CreateObject(name, scene.cameraRig);
  // Without pads, units start here: high over the camera, facing where it looks.
  o.GetTransform().SetLocalPosition({-55, 55, 0});
  o.GetTransform().SetLocalEulerAngles({0, 90, 0});
  // Inactive from the start, so the launcher component added later does not run until the attack
  // is selected.
  o.SetActive(false);
  return o;
}

// The attack bar slot shows this launcher while selected.
void TakeSlot(StrikeScene& scene, int slot, SceneObject& launcher) {
  GameplayHud& hud = *scene.hud;
  // The sign is tested before the cast, since a negative slot would otherwise become a huge index.
  // On failure neither list is touched, and the launcher exists but cannot be reached from the
  // bar.
  if (slot < 0 || static_cast<std::size_t>(slot) >= hud.launchers.size()) {
    Log::Error("strike attacks: the attack bar has no slot " + std::to_string(slot) + " for " + launcher.Name());
    return;
  }
  hud.launchers[static_cast<std::size_t>(slot)] = launcher;
  if (AttackType* attacks = hud.attackType.Get()) {
    // Unlike the screen's list, this one grows to fit: slot 5 with three entries resizes it to
    // six, leaving 3 and 4 as empty handles.
    if (attacks->attackLaunchers.size() <= static_cast<std::size_t>(slot)) attacks->attackLaunchers.resize(static_cast<std::size_t>(slot) + 1);
    attacks->attackLaunchers[static_cast<std::size_t>(slot)] = launcher;
  }
}

// A column of type buttons above the attack's button, shown while the attack is selected, each
// bound to the launcher's select operation for its index.
std::vector<Handle<SceneObject>> TypeButtons(StrikeScene& scene, int slot, SceneObject& launcher, const char* component,
                                             const char* selectOp, const StrikeLauncherData& data) {
  std::vector<Handle<SceneObject>> buttons;
  GameplayHud& hud = *scene.hud;
  // No controls for the slot means no buttons, and the caller simply gets an empty list; a bad
  // slot is reported later by TakeSlot.
  if (slot < 0 || static_cast<std::size_t>(slot) >= hud.attackControls.size()) return buttons;
  SceneObject* controls = hud.attackControls[static_cast<std::size_t>(slot)].Get();
  if (!controls) return buttons;
  Engine& engine = *scene.engine;
  for (std::size_t k = 0; k < data.types.size(); ++k) {
    const StrikeUnitData& type = data.types[k];
    SceneObject& b = engine.CreateObject("Type" + std::to_string(k), controls);
    // Each type sits 92 further up than the one before, at y = -100, -192, -284 and so on, which
    // leaves 12 between buttons 80 high.
    b.AddComponent<RectTransform>().Place({0.5f, 0}, {180, 80}, {0, -100.0f - 92.0f * static_cast<float>(k)});
    b.AddComponent<Image>().color = {0.93f, 0.93f, 0.96f, 0.95f};
    // The index completes the operation's name, for example SelectAircraft2 for the third type, so
    // the launcher needs one such operation for each entry in data.types.
    b.AddComponent<Button>().Bind(launcher, component, selectOp + std::to_string(k));
    SceneObject& swatch = engine.CreateObject("Swatch", &b);
    swatch.AddComponent<RectTransform>().Place({0, 0.5f}, {44, 44}, {12, 0});
    Image& chip = swatch.AddComponent<Image>();
    chip.color = type.body;
    chip.raycastTarget = false;
    SceneObject& label = engine.CreateObject("Label", &b);
    label.AddComponent<RectTransform>().Place({1, 0.5f}, {120, 70}, {-6, 0});
    Text& t = label.AddComponent<Text>();
    t.text = ShortName(type.name);
    t.fontSize = 26;
    t.color = {0.12f, 0.14f, 0.2f, 1};
    t.alignment = TextAlign::MiddleCenter;
    t.wrap = false;
    t.raycastTarget = false;
    // List order follows data.types, so a button's index is also its type's index.
    buttons.emplace_back(&b);
  }
  return buttons;
}

// The launcher object of one strike attack: its unit templates and pads, its type buttons bound to
// `selectOp`, the launcher component L holding them (its templates in `prefabs`), and its slot.
template <class L>
SceneObject& AddLauncher(StrikeScene& scene, const StrikeLauncherData& data, int slot, StrikeKind kind, const std::string& name,
                         const std::string& padsName, const char* component, const char* selectOp,
                         std::vector<Handle<SceneObject>> L::*prefabs) {
  Engine& engine = *scene.engine;
  const auto templates = BuildStrikeUnitTemplates(engine, kind, data, *scene.templates);
  const auto pads = BuildStrikePads(engine, data.pads, scene.cityCentre, *scene.padParent, padsName);
  SceneObject& o = LauncherObject(scene, name);
  // The buttons are bound before the component L is on the object. That works only because Bind
  // gets the object and the component's name, which must match L.
  const auto buttons = TypeButtons(scene, slot, o, component, selectOp, data);
  o.AddConfigured<L>([&](L& l) {
    l.shineMat = scene.shineMat;
    l.attackButtons = buttons;
    // The launchers name their prefab lists differently, so the caller passes a pointer to the
    // member to fill.
    l.*prefabs = templates;
    l.launchPads = pads;
    // Decided at compile time: only a launcher with both members takes the pool size and fire
    // rate; for others these two values of data go unused.
    if constexpr (requires { l.poolCount; l.fireRate; }) {
      l.poolCount = data.poolCount;
      l.fireRate = data.fireRate;
    }
    l.selectSound = scene.selectSound;
  });
  TakeSlot(scene, slot, o);
  return o;
}

}  // namespace

SceneObject& AddAircraftAttack(StrikeScene& scene, const StrikeLauncherData& data, int slot, const char* name) {
  return AddLauncher(scene, data, slot, StrikeKind::Aircraft, name, std::string(name) + "Pads", "AircraftLauncher",
                     "SelectAircraft", &AircraftLauncher::airCraftPrefabs);
}

SceneObject& AddSpaceShipAttack(StrikeScene& scene, const StrikeLauncherData& data, int slot) {
  return AddLauncher(scene, data, slot, StrikeKind::SpaceShip, "SpaceShipLauncher", "SpaceShipPads", "SpaceShipLauncher",
                     "SelectSpaceShip", &SpaceShipLauncher::SpaceShipPrefabs);
}

SceneObject& AddDragonAttack(StrikeScene& scene, const StrikeLauncherData& data, int slot) {
  // The dragon's launcher uses the aircraft names for its select operations and its prefab list,
  // so SelectAircraft is intended here and must match DragonAttack.
  return AddLauncher(scene, data, slot, StrikeKind::Dragon, "DragonAttack", "DragonPads", "DragonAttack", "SelectAircraft",
                     &DragonAttack::airCraftPrefabs);
}

// Each attack needs a slot of its own: if two share one, the later call replaces the earlier
// launcher in both lists, while the type buttons of both pile up in the same controls.
void AddStrikeAttacks(StrikeScene& scene, const StrikeSet& set, const StrikeSlots& slots) {
  AddSpaceShipAttack(scene, set.spaceship, slots.spaceship);
  AddAircraftAttack(scene, set.helicopter, slots.helicopter, "HelicopterLauncher");
  AddAircraftAttack(scene, set.aircraft, slots.aircraft);
  AddDragonAttack(scene, set.dragon, slots.dragon);
}

}  // namespace rubble
