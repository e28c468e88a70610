/*
 * Runs the setup functions of the attacks in two passes around the building of the gameplay
 * screen, both passes sharing one context.
 */
#include "game/scenes/city/city_attacks.h"

#include "game/scenes/city/missile_attack.h"
#include "game/scenes/city/natural_attack.h"
#include "game/scenes/city/strike_attack.h"
#include "game/scenes/city/tank_attack.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/core/scene_object.h"

namespace rubble {

void InstallCityAttacksBeforeHud(CityAttackContext& ctx) {
  AddMissileAttack(ctx);
  AddCityTankLauncher(ctx);
}

void InstallCityAttacksAfterHud(CityAttackContext& ctx) {
  AddMissileTypeButtons(ctx);
  AddCityStrikeAttacks(ctx);
  AddCityNaturalAttacks(ctx);
  AddCityTankAttack(ctx);
}

// Negative indices are ignored. Setting index 4 in a list of two grows it to five, leaving slots 2
// and 3 as empty handles.
void SetHudLauncher(HudOptions& options, int attackIndex, SceneObject& launcher) {
  if (attackIndex < 0) return;
  const auto i = static_cast<std::size_t>(attackIndex);
  if (options.launchers.size() <= i) options.launchers.resize(i + 1);
  options.launchers[i] = Handle<SceneObject>(&launcher);
}

}  // namespace rubble
