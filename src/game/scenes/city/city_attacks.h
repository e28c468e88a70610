#pragma once
// The attacks of a city. Every city gets every attack: each attack has one setup function that
// takes what it needs from a CityAttackContext, and the two lists in city_attacks.cpp call them
// all, once before the gameplay screen exists (to build launchers and fill hudOptions) and once
// after it (to hang buttons on the screen). Adding an attack to every city is one line per list.
#include <vector>

#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneObject;
struct CityStyle;
struct GameplayHud;
struct HudOptions;
struct LevelPlan;
struct CityLayout;

struct CityAttackContext {
  Engine& engine;
  const CityStyle& style;
  const CityLayout& layout;
  const LevelPlan& level;
  /// Inactive holder of templates (projectile prefabs, unit templates): children stay out of
  /// the scene until copied.
  SceneObject& templates;
  /// The camera rig (pans; launchers that should shake with the camera sit under it) and the
  /// main camera under it.
  SceneObject& cameraRig;
  SceneObject& mainCamera;
  /// Launch pads around the city (turned to face the centre) and spawn points for units.
  std::vector<Handle<SceneObject>> launchPads;
  std::vector<Handle<SceneObject>> spawnPoints;
  /// Before the screen is built: launchers go into hudOptions->launchers at their attack index.
  HudOptions* hudOptions = nullptr;
  /// After the screen is built (null before); attacks that join the bar late take their slot in it.
  GameplayHud* hud = nullptr;
  /// Parent of the city's fixed props (pads, landmarks).
  SceneObject* cityRoot = nullptr;
};

/// Builds every attack's launchers and templates; fills ctx.hudOptions.
void InstallCityAttacksBeforeHud(CityAttackContext& ctx);
/// Adds every attack's buttons and links to the built screen (ctx.hud).
void InstallCityAttacksAfterHud(CityAttackContext& ctx);

/// Puts a launcher at an attack index of the HUD options (growing the list as needed).
void SetHudLauncher(HudOptions& options, int attackIndex, SceneObject& launcher);

}  // namespace rubble
