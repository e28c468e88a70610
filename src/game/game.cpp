/*
 * Puts the game into an engine in two separate steps: one describes component types to automation,
 * the other registers scenes, commands and systems. The type step takes no engine, while the
 * install step works on the engine it is given and also fills state kept outside it, such as the
 * city demo settings and the Sandbox import queue. Scenes are handed over as builder functions, so
 * the options stored here take effect when a scene is built.
 */
#include "game/game.h"

#include <memory>

#include "game/attacks/register.h"
#include "game/camera/register.h"
#include "game/core/graphics_quality.h"
#include "game/core/register.h"
#include "game/destruction/mesh_damage_register.h"
#include "game/destruction/register.h"
#include "game/frontend/register.h"
#include "game/frontend/service_screens.h"
#include "game/scenes/boot/boot_scene.h"
#include "game/scenes/garage/garage_scene.h"
#include "game/scenes/menu/main_menu_scene.h"
#include "game/scenes/mode_selection/mode_selection_scene.h"
#include "game/fracture/register.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/gameplay/gameplay_test_scene.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/scenes/sandbox/sandbox_import.h"
#include "game/scenes/sandbox/sandbox_scene.h"
#include "game/services/analytics_commands.h"
#include "game/services/clock_commands.h"
#include "game/services/counts_command.h"
#include "game/services/register.h"
#include "game/services/store_commands.h"
#include "game/touch/register.h"
#include "game/vehicles/register.h"
#include "game/weapons/register.h"
#include "game/world/register.h"
#include "platform/automation/engine_types.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_automation.h"

namespace rubble {

void RegisterGameTypes() {
  RegisterUiTypes();
  RegisterEngineTypes();
  RegisterCoreTypes();
  RegisterServicesTypes();
  RegisterGameplayHudTypes();
  RegisterGameplayTestTypes();
  RegisterDestructionTypes();
  RegisterFractureTypes();
  RegisterTouchTypes();
  RegisterCameraTypes();
  RegisterAttacksTypes();
  RegisterVehicleTypes();
  // Also covers DebrisPool, which comes from the fracture code, not the city folder.
  RegisterCityTypes();
  RegisterWorldTypes();
  RegisterDemoTypes();
  RegisterFrontendTypes();
  RegisterGarageTypes();
  RegisterModeSelectionTypes();
  RegisterWeaponsTypes();
  RegisterSandboxTypes();
  RegisterMeshDamageTypes();
  RegisterGraphicsQualityTypes();
}

void InstallGame(Engine& engine, const GameOptions& options) {
  // Build order: boot (0), main menu (1), environment screen, the three cities, test scenes.
  RegisterBootScene(engine.Scenes());
  RegisterMainMenuScene(engine.Scenes());
  RegisterModeSelectionScene(engine.Scenes());
  // Adds three scenes in one call (toon, robot, real), so moving this line shifts the build index
  // of its neighbours by three.
  RegisterCityScenes(engine.Scenes());
  RegisterGarageScene(engine.Scenes());
  RegisterSandboxScene(engine.Scenes());
  RegisterGameplayTestScene(engine.Scenes());
  engine.Scenes().Register("Demo", BuildDemoScene);
  // Kept in file-level variables that BuildCity reads at its end; a later change reaches only
  // cities built after it.
  SetCityDemo(options.demo, options.outDir);

  RegisterStoreCommands();
  RegisterAnalyticsCommands();
  RegisterClockCommands();
  RegisterCityCommands();
  RegisterCountsCommand();
  RegisterSandboxImportCommands();
  // Appends to what is already queued, keeping the order of the options.
  for (const std::string& path : options.imports) SandboxImports::Queued().push_back(path);
  // Ads, banners, the consent form and the rate dialog are drawn over whatever scene runs.
  InstallServiceScreens(engine);
  // BuildCity looks this system up by type to have the city's frames judged, and skips that when
  // it is absent.
  engine.AddSystem(std::make_unique<GraphicsQualitySystem>());
}

}  // namespace rubble
