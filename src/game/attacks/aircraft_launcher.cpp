/*
 * Turns a tap into an aircraft flight. SelectAircraft picks a type and fills its pool on first
 * use; a tap then reaches Launch through the Touchpad::fire subscription, held only while enabled,
 * and LaunchAircraft sends an idle unit off from a pad. selectedAirCraft, -1 for none, indexes the
 * templates, pools and buttons alike, while canFire keeps launches fireRate seconds apart.
 */
#include "game/attacks/aircraft_launcher.h"

#include <string>

#include "game/attacks/air_craft.h"
#include "game/attacks/launcher_buttons.h"
#include "game/attacks/strike_flight.h"
#include "game/touch/touchpad.h"
#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace rubble {

void AircraftLauncher::OnStart() { EnsurePools(); }

// A type may be chosen between the first enable and the start (the start comes a frame later);
// its filled pool must survive the start.
void AircraftLauncher::EnsurePools() {
  if (airCrafts.size() < airCraftPrefabs.size()) airCrafts.resize(airCraftPrefabs.size());
}

void AircraftLauncher::OnEnable() {
  Touchpad::fire.Add(this, &AircraftLauncher::Launch);
  canFire = true;
}

void AircraftLauncher::OnDisable() {
  // The highlight goes first, since it needs the index that the next line clears.
  SetButtonHighlight(attackButtons, selectedAirCraft, shineMat, false);
  selectedAirCraft = -1;
  Touchpad::fire.Remove(this, &AircraftLauncher::Launch);
}

void AircraftLauncher::SelectAircraft(int no) {
  if (no < 0 || no >= static_cast<int>(airCraftPrefabs.size())) {
    Log::Warning("AircraftLauncher: no aircraft type " + std::to_string(no));
    return;
  }
  EnsurePools();
  if (selectedAirCraft != -1) SetButtonHighlight(attackButtons, selectedAirCraft, shineMat, false);
  // Choosing the selected type again deselects it: from 0, choosing 2 moves the highlight to 2,
  // and choosing 2 once more ends at -1.
  if (no != selectedAirCraft) {
    // Must precede IntializeAircraft, which reads the type from selectedAirCraft.
    selectedAirCraft = no;
    if (airCrafts[static_cast<std::size_t>(no)].empty()) IntializeAircraft();
    if (SoundSource* s = selectSound.Get()) s->Play();
    SetButtonHighlight(attackButtons, no, shineMat, true);
  } else {
    SetButtonHighlight(attackButtons, no, shineMat, false);
    selectedAirCraft = -1;
  }
}

void AircraftLauncher::IntializeAircraft() {
  EnsurePools();
  if (selectedAirCraft < 0 || selectedAirCraft >= static_cast<int>(airCraftPrefabs.size())) return;
  const SceneObject* prefab = airCraftPrefabs[static_cast<std::size_t>(selectedAirCraft)].Get();
  if (!prefab) {
    Log::Warning("AircraftLauncher: the template of aircraft type " + std::to_string(selectedAirCraft) + " is missing");
    return;
  }
  FillPool(airCrafts[static_cast<std::size_t>(selectedAirCraft)], *prefab, poolCount, PoolNaming::AppendIndex);
}

void AircraftLauncher::Launch(Vec2 mousePosition) {
  if (selectedAirCraft == -1 || !canFire) return;
  const auto point = TapPoint(mousePosition);
  // A tap that yields no point returns before the delay starts, so the next one can fire at once.
  if (!point) return;
  LaunchAircraft(*point);
  canFire = false;
  StartRoutine(delayLaunch());
}

void AircraftLauncher::LaunchAircraft(Vec3 Target) {
  if (selectedAirCraft == -1) return;
  SceneObject* unit = GetAircraft();
  if (!unit) return;
  // Placed before the launch, because AirCraft::Launch takes its flight height and heading from
  // the current position.
  PlaceOnRandomPad(*unit, launchPads, GetTransform());
  if (auto* aircraft = unit->GetComponent<AirCraft>()) aircraft->Launch(Target);
}

SceneObject* AircraftLauncher::GetAircraft() {
  if (selectedAirCraft < 0 || selectedAirCraft >= static_cast<int>(airCrafts.size())) return nullptr;
  // A unit is free again once AirCraft::Reset deactivates it; with none free, LaunchAircraft drops
  // the request.
  return FirstInactive(airCrafts[static_cast<std::size_t>(selectedAirCraft)]);
}

Routine AircraftLauncher::delayLaunch() {
  co_await WaitSeconds(fireRate);
  canFire = true;
}

}  // namespace rubble
