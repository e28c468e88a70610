/*
 * Looks up the driven copy through the launcher's selectedAttack at each press, so switching
 * vehicles needs no rewiring here.
 */
#include "game/vehicles/vehicle_fire_button.h"

#include "game/vehicles/shell_launcher.h"
#include "game/vehicles/tankand_rpg.h"
#include "platform/core/scene_object.h"

namespace rubble {

void VehicleFireButton::Fire() {
  TankandRPG* l = launcher.Get();
  if (!l || l->selectedAttack < 0 || l->selectedAttack >= static_cast<int>(l->attacks.size())) return;
  SceneObject* copy = l->attacks[static_cast<std::size_t>(l->selectedAttack)].Get();
  // A copy under a hidden parent counts as not driven either.
  if (!copy || !copy->ActiveInHierarchy()) return;
  if (auto* gun = copy->GetComponentInChildren<ShellLauncher>()) gun->Fire();
}

}  // namespace rubble
