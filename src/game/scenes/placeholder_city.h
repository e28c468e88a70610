#pragma once
// Stand-in scenes for the cities still being built: each loads, says which city it is and
// leads back to the main menu, so the environment screen never leads to a dead end.
namespace rubble {

class SceneManager;

/// Registers "RobotEnv" and "RealEnv" (each only when no real scene of that name exists).
void RegisterPlaceholderCities(SceneManager& scenes);
void RegisterPlaceholderTypes();

}  // namespace rubble
