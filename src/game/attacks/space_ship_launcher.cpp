/*
 * Turns a type button press and a later tap into a flying ship. SelectSpaceShip sets the selected
 * type and fills its pool if that is still empty; a tap then runs through Launch, LaunchSpaceShip
 * and GetSpaceShip, and the ship found is put on a pad before its own Launch, since it computes
 * its heading from where it stands. selectedSpaceShip indexes the buttons, templates and pools
 * alike, so these lists must keep the same order.
 */
#include "game/attacks/space_ship_launcher.h"

#include <exception>
#include <string>

#include "game/attacks/launcher_buttons.h"
#include "game/attacks/space_ship.h"
#include "game/attacks/strike_flight.h"
#include "game/services/analytics.h"
#include "game/touch/touchpad.h"
#include "platform/audio/sound_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace rubble {

void SpaceShipLauncher::OnStart() { EnsurePools(); }

// A type may be chosen between the first enable and the start (the start comes a frame later);
// its filled pool must survive the start.
void SpaceShipLauncher::EnsurePools() {
  // Only ever grows the list, so repeated calls leave filled pools alone.
  if (spaceShips.size() < SpaceShipPrefabs.size()) spaceShips.resize(SpaceShipPrefabs.size());
}

void SpaceShipLauncher::OnEnable() {
  Touchpad::fire.Add(this, &SpaceShipLauncher::Launch);
  // A cooldown that was still running when the launcher was disabled does not carry over.
  canFire = true;
}

void SpaceShipLauncher::OnDisable() {
  // The highlight goes first, because it needs the index that the next line forgets.
  SetButtonHighlight(attackButtons, selectedSpaceShip, shineMat, false);
  selectedSpaceShip = -1;
  Touchpad::fire.Remove(this, &SpaceShipLauncher::Launch);
}

void SpaceShipLauncher::SelectSpaceShip(int no) {
  if (no < 0 || no >= static_cast<int>(SpaceShipPrefabs.size())) {
    Log::Warning("SpaceShipLauncher: no spaceship type " + std::to_string(no));
    return;
  }
  EnsurePools();
  // Uses the old index, so it must run before the selection changes. Pressing 0, then 1, then 1
  // again lights button 0, moves the light to button 1, and ends with no selection.
  if (selectedSpaceShip != -1) SetButtonHighlight(attackButtons, selectedSpaceShip, shineMat, false);
  if (no != selectedSpaceShip) {
    // Set before the pool is filled, because IntializeSpaceships reads the type from this field.
    selectedSpaceShip = no;
    if (spaceShips[static_cast<std::size_t>(no)].empty()) IntializeSpaceships();
    if (SoundSource* s = selectSound.Get()) s->Play();
    SetButtonHighlight(attackButtons, no, shineMat, true);
  } else {
    SetButtonHighlight(attackButtons, no, shineMat, false);
    selectedSpaceShip = -1;
  }
}

void SpaceShipLauncher::IntializeSpaceships() {
  EnsurePools();
  if (selectedSpaceShip < 0 || selectedSpaceShip >= static_cast<int>(SpaceShipPrefabs.size())) return;
  const SceneObject* prefab = SpaceShipPrefabs[static_cast<std::size_t>(selectedSpaceShip)].Get();
  // The pool stays empty here, so selecting the type again tries the fill once more.
  if (!prefab) {
    Log::Warning("SpaceShipLauncher: the template of spaceship type " + std::to_string(selectedSpaceShip) + " is missing");
    return;
  }
  FillPool(spaceShips[static_cast<std::size_t>(selectedSpaceShip)], *prefab, poolCount, PoolNaming::AppendIndex);
}

void SpaceShipLauncher::Launch(Vec2 mousePosition) {
  if (selectedSpaceShip == -1 || !canFire) return;
  // A tap that hits nothing returns before the cooldown starts, so the player can tap again at
  // once.
  const auto point = TapPoint(mousePosition);
  if (!point) return;
  LaunchSpaceShip(*point);
  canFire = false;
  StartRoutine(delayFire());
}

void SpaceShipLauncher::LaunchSpaceShip(Vec3 Target) {
  if (selectedSpaceShip == -1) return;
  SceneObject* unit = GetSpaceShip();
  if (!unit) return;
  PlaceOnRandomPad(*unit, launchPads, GetTransform());
  if (auto* ship = unit->GetComponent<SpaceShip>()) ship->Launch(Target);
}

SceneObject* SpaceShipLauncher::GetSpaceShip() {
  if (selectedSpaceShip < 0 || selectedSpaceShip >= static_cast<int>(spaceShips.size())) return nullptr;
  SceneObject* ship = FirstInactive(spaceShips[static_cast<std::size_t>(selectedSpaceShip)]);
  if (!ship) return nullptr;
  // Counting launches must never stop one.
  try {
    Analytics::LogEvent("GamePlay", "SpaceShip_Attack", static_cast<float>(selectedSpaceShip));
  } catch (const std::exception& e) {
    Log::Warning(std::string("SpaceShipLauncher: the launch event was not logged: ") + e.what());
  } catch (...) {
    Log::Warning("SpaceShipLauncher: the launch event was not logged");
  }
  return ship;
}

Routine SpaceShipLauncher::delayFire() {
  co_await WaitSeconds(fireRate);
  canFire = true;
}

}  // namespace rubble
