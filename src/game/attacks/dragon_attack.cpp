/*
 * Turns taps into single dragon flights. Selecting a type makes the copies if there are none and
 * stores the type; a tap is then resolved to a world point, a dragon is fetched if none is active,
 * placed on a pad and handed to its DragonController. The controller's deactivation of the dragon
 * at the end of its flight is what permits the next launch.
 */
#include "game/attacks/dragon_attack.h"

#include <string>

#include "game/attacks/dragon_controller.h"
#include "game/attacks/launcher_buttons.h"
#include "game/attacks/strike_flight.h"
#include "game/services/analytics.h"
#include "game/touch/touchpad.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace rubble {

void DragonAttack::OnEnable() { Touchpad::fire.Add(this, &DragonAttack::Launch); }

void DragonAttack::OnDisable() {
  // Unlights the button while its index is still known. A dragon already in flight is left to
  // finish.
  SetButtonHighlight(attackButtons, selectedAirCraft, shineMat, false);
  selectedAirCraft = -1;
  Touchpad::fire.Remove(this, &DragonAttack::Launch);
}

void DragonAttack::SelectAircraft(int no) {
  if (no < 0 || no >= static_cast<int>(airCraftPrefabs.size())) {
    Log::Warning("DragonAttack: no dragon type " + std::to_string(no));
    return;
  }
  if (selectedAirCraft != -1) SetButtonHighlight(attackButtons, selectedAirCraft, shineMat, false);
  if (no != selectedAirCraft) {
    selectedAirCraft = no;
    // One fill covers every type, so later selections of other types reuse the list.
    if (dragons.empty()) IntializeAircraft();
    if (SoundSource* s = selectSound.Get()) s->Play();
    SetButtonHighlight(attackButtons, no, shineMat, true);
  } else {
    SetButtonHighlight(attackButtons, no, shineMat, false);
    selectedAirCraft = -1;
  }
}

void DragonAttack::IntializeAircraft() {
  Engine& engine = Engine::Current();
  for (std::size_t i = 0; i < airCraftPrefabs.size(); ++i) {
    const SceneObject* prefab = airCraftPrefabs[i].Get();
    if (!prefab) {
      // The list keeps one entry per type, so the other types stay at their indexes.
      Log::Warning("DragonAttack: the template of dragon type " + std::to_string(i) + " is missing");
      dragons.emplace_back();
      continue;
    }
    SceneObject& copy = engine.Copy(*prefab);
    copy.SetName(copy.Name() + std::to_string(i));
    copy.SetActive(false);
    dragons.emplace_back(&copy);
  }
}

void DragonAttack::Launch(Vec2 mousePosition) {
  if (selectedAirCraft == -1) return;
  const auto point = TapPoint(mousePosition);
  // A tap that yields no point has no effect, and the next one is handled as usual.
  if (!point) return;
  LaunchAircraft(*point);
}

void DragonAttack::LaunchAircraft(Vec3 Target) {
  if (selectedAirCraft == -1) return;
  SceneObject* dragon = GetAircraft();
  if (!dragon) return;
  // Must precede the controller's Launch, which takes its flight height and heading from the
  // dragon's current position.
  PlaceOnRandomPad(*dragon, launchPads, GetTransform());
  if (auto* controller = dragon->GetComponent<DragonController>()) controller->Launch(Target);
}

SceneObject* DragonAttack::GetAircraft() {
  // Looks at all types, not just the selected one: while type 0 flies, a tap with type 1 selected
  // does nothing.
  if (ActiveCount(dragons) > 0) return nullptr;
  if (selectedAirCraft < 0 || selectedAirCraft >= static_cast<int>(dragons.size())) return nullptr;
  SceneObject* dragon = dragons[static_cast<std::size_t>(selectedAirCraft)].Get();
  if (!dragon) return nullptr;
  // Fetching counts as launching, so calling this merely to ask whether a dragon is free would log
  // a false event.
  Analytics::LogEvent("GamePlay", "Dragon_Attack", static_cast<float>(selectedAirCraft));
  return dragon;
}

}  // namespace rubble
