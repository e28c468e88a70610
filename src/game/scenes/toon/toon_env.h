#pragma once
// The toon city gameplay scene "ToonEnv": the procedural city of the current level, traffic,
// launch pads, the free camera, the sun and the day sky, the gameplay screen with the missile
// family of attacks (missiles, rockets, heavy missiles, meteors: one launcher, eight types), the
// strike attacks (spaceships, helicopter, aircraft, dragon: see AddStrikeAttacks) and the
// full-screen touch surface.
#include <filesystem>
#include <string>

#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneManager;
class SceneObject;
struct MissileLauncher;

inline constexpr const char* kToonEnvScene = "ToonEnv";

/// Registers the scene under "ToonEnv".
void RegisterToonEnvScene(SceneManager& scenes);
/// Builds the scene now (what loading "ToonEnv" does).
void BuildToonEnv(Engine& engine);

/// When on, every ToonEnv built afterwards plays its level by itself (ToonDemo) and writes
/// screenshots before the first tap and after the level is won into outDir.
void SetToonDemo(bool on, std::filesystem::path outDir = ".");

/// Attack bar of the city: the attack index of each entry is its position.
inline constexpr int kMissileAttack = 0;   ///< missile types 0 and 1 (free)
inline constexpr int kRocketAttack = 1;    ///< missile types 2 and 3
inline constexpr int kHeavyAttack = 2;     ///< missile types 4 and 5
inline constexpr int kMeteorAttack = 3;    ///< meteor types 6 and 7

/// The missile launcher of the loaded city, or null.
MissileLauncher* FindToonLauncher();

/// Registers the scene's own components (traffic, collapse, demo) for automation.
void RegisterToonTypes();

}  // namespace rubble
