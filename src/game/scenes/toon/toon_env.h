#pragma once
// The toon city gameplay scene "ToonEnv": the shared city builder in the toon style (bright
// flat-shaded blocks, lawns and round trees, cars on the roads) with the toon level file.
#include <filesystem>

#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/scenes/city/city_demo.h"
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

// The names these had when the toon city was the only one.
using ToonDemo = CityDemo;
inline void SetToonDemo(bool on, std::filesystem::path outDir = ".") { SetCityDemo(on, std::move(outDir)); }
inline void RegisterToonTypes() { RegisterCityTypes(); }
inline void RegisterToonCommands() { RegisterCityCommands(); }

}  // namespace rubble
