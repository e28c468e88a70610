#pragma once
// "GameplayTest": the gameplay screen over a row of stand-in buildings that report their
// demolition when told to ("call" StandInBuilding.Demolish), for headless runs of a level.
namespace rubble {

class SceneManager;

/// Registers the scene "GameplayTest".
void RegisterGameplayTestScene(SceneManager& scenes);
/// Registers StandInBuilding and the HUD's helpers for automation.
void RegisterGameplayTestTypes();

}  // namespace rubble
