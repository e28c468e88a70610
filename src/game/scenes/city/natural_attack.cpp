/*
 * Loads natural.json and hands it to AddNaturalAttacks with the context's engine, templates and
 * camera rig; without a HUD it does nothing.
 */
#include "game/scenes/city/natural_attack.h"

#include "game/attacks/natural_setup.h"
#include "game/scenes/city/city_attacks.h"
#include "game/scenes/city/city_data.h"

namespace rubble {

void AddCityNaturalAttacks(CityAttackContext& ctx) {
  if (!ctx.hud) return;
  AddNaturalAttacks(ctx.engine, ctx.templates, ctx.cameraRig, *ctx.hud, LoadNaturalAttackData(DataDir() / "attacks" / "natural.json"));
}

}  // namespace rubble
