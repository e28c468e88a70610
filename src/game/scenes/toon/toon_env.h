#pragma once
// The toon city gameplay scene "ToonEnv": the shared city builder in the toon style (bright
// flat-shaded blocks, lawns and round trees, cars on the roads) with the toon level file.
#include <filesystem>

#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/missile_attack.h"

namespace rubble {

class Engine;
class SceneManager;

inline constexpr const char* kToonEnvScene = "ToonEnv";

/// Registers the scene under "ToonEnv".
void RegisterToonEnvScene(SceneManager& scenes);
/// Builds the scene now (what loading "ToonEnv" does).
void BuildToonEnv(Engine& engine);

/// The missile launcher of the loaded city, or null.
inline MissileLauncher* FindToonLauncher() { return FindCityLauncher(); }

}  // namespace rubble
