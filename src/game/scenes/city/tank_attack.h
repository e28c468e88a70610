#pragma once
// The ground attack of a city: the tank of the chosen machine and the soldier, placed at the
// road crossings nearest the level's buildings, on the attack bar's "Tank" slot.

namespace rubble {

struct CityAttackContext;

/// Before the screen is built: the launcher object, set for the "Tank" slot.
void AddCityTankLauncher(CityAttackContext& ctx);
/// After it: the vehicles, their controls and the type buttons.
void AddCityTankAttack(CityAttackContext& ctx);

}  // namespace rubble
