#pragma once
// The missile family of attacks (missiles, rockets, heavy missiles, meteors): one launcher
// "MissileLauncher" under the camera rig with eight projectile types from
// data/attacks/missiles.json, on attack indexes 0..3, and the type buttons above each of them.

namespace rubble {

struct CityAttackContext;
struct MissileLauncher;

/// Attack bar of a city: the attack index of each entry is its position.
inline constexpr int kMissileAttack = 0;  ///< missile types 0 and 1 (free)
inline constexpr int kRocketAttack = 1;   ///< missile types 2 and 3
inline constexpr int kHeavyAttack = 2;    ///< missile types 4 and 5
inline constexpr int kMeteorAttack = 3;   ///< meteor types 6 and 7

/// Builds the templates and the launcher; sets it for attack indexes 0..3.
void AddMissileAttack(CityAttackContext& ctx);
/// The type buttons above each attack of the family, shown while that attack is selected.
void AddMissileTypeButtons(CityAttackContext& ctx);

/// The missile launcher of the loaded city, or null.
MissileLauncher* FindCityLauncher();

}  // namespace rubble
