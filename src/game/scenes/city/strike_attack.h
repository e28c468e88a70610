#pragma once
// The strike attacks (aircraft, helicopter, spaceships, dragon) of a city: their launchers join
// the attack bar after it is built, with pads ringing the city and type buttons above each slot.

namespace rubble {

struct CityAttackContext;

/// Builds the strike attacks from data/attacks/strike.json into the built screen (ctx.hud).
void AddCityStrikeAttacks(CityAttackContext& ctx);

/// How far ahead of the camera the helicopters appear, world units.
inline constexpr float kHelicopterViewDistance = 55;
/// Gives the helicopter launcher pads that ride with the camera inside its view.
void PutHelicopterPadsInView(CityAttackContext& ctx);

}  // namespace rubble
