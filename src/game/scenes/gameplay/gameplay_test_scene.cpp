/*
 * Builds a level whose buildings fall on one call, with the regular gameplay HUD on top. The scene
 * builder makes the row and the spawn point, then hands both to the HUD with the total, so the HUD
 * is built last. From then on each building passes its own demolition to DemolishedBuildings.
 */
#include "game/scenes/gameplay/gameplay_test_scene.h"

#include <string>

#include "game/core/demolished_buildings.h"
#include "game/core/gameplay_settings.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/gameplay/stand_in_building.h"
#include "game/services/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/services/analytics_sdk.h"

namespace rubble {

void StandInBuilding::Demolish() {
  if (isDetroyed) return;
  // Set before the report goes out, so a second call, even one made during the report, returns
  // early and is not counted.
  isDetroyed = true;
  Object().SetTag("Destroyed");
  DemolishedBuildings::buildingDemolished();
}

namespace {

void BuildGameplayTestScene(Engine& engine) {
  // The main menu starts the analytics session; this scene may be the first one of a run.
  if (!AnalyticsSdk::IsInitialized()) Analytics::initialize(1);

  const int count = GameplaySettings::Shared().testBuildings;
  SceneObject& templates = engine.CreateObject("Templates");
  SceneObject& set = engine.CreateObject("BuildingSet", &templates);
  for (int i = 0; i < count; ++i) {
    SceneObject& b = engine.CreateObject("Building" + std::to_string(i), &set);
    b.SetTag("Building");
    b.SetLayer(8);
    b.GetTransform().SetLocalPosition({static_cast<float>(i) * 12.0f, 0, 0});
    b.AddComponent<StandInBuilding>();
  }
  templates.SetActive(false);

  SceneObject& spawnPoint = engine.CreateObject("SpawnPoint");
  // Half the row's length to the left: five buildings span 0 to 48, giving x = -24, so a row whose
  // origin is placed here is centred on x = 0.
  spawnPoint.GetTransform().SetPosition({-static_cast<float>(count - 1) * 6.0f, 0, 40});

  HudOptions options;
  options.buildingSet = set;
  options.spawnPoint = spawnPoint;
  options.totallBuildings = static_cast<float>(count);
  BuildGameplayHud(engine, options);
}

}  // namespace

void RegisterGameplayTestScene(SceneManager& scenes) { scenes.Register("GameplayTest", BuildGameplayTestScene); }

void RegisterGameplayTestTypes() {
  Reflection::Register<StandInBuilding>("StandInBuilding")
      .Field("isDetroyed", &StandInBuilding::isDetroyed)
      .Op("Demolish", &StandInBuilding::Demolish);
  RegisterGameplayHudTypes();
}

}  // namespace rubble
