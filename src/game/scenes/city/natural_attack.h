#pragma once
// The natural attacks of a city (lightning and tornado) on the attack bar's "Lightning" slot.

namespace rubble {

struct CityAttackContext;

/// Builds them from data/attacks/natural.json into the built screen (ctx.hud).
void AddCityNaturalAttacks(CityAttackContext& ctx);

}  // namespace rubble
