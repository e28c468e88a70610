#include "game/game.h"

#include "game/attacks/register.h"
#include "game/camera/register.h"
#include "game/core/register.h"
#include "game/destruction/register.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/gameplay/gameplay_test_scene.h"
#include "game/scenes/city/city_builder.h"
#include "game/scenes/city/city_commands.h"
#include "game/services/analytics_commands.h"
#include "game/services/register.h"
#include "game/services/store_commands.h"
#include "game/touch/register.h"
#include "game/world/register.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_automation.h"

namespace rubble {

void RegisterGameTypes() {
  RegisterUiTypes();
  RegisterCoreTypes();
  RegisterServicesTypes();
  RegisterGameplayHudTypes();
  RegisterGameplayTestTypes();
  RegisterDestructionTypes();
  RegisterTouchTypes();
  RegisterCameraTypes();
  RegisterAttacksTypes();
  RegisterCityTypes();
  RegisterWorldTypes();
  RegisterDemoTypes();
}

void InstallGame(Engine& engine, const GameOptions& options) {
  // Build order: the first city opens at start (index 0) until the menu scenes exist.
  RegisterCityScenes(engine.Scenes());
  RegisterGameplayTestScene(engine.Scenes());
  engine.Scenes().Register("Demo", BuildDemoScene);
  SetCityDemo(options.demo, options.outDir);

  RegisterStoreCommands();
  RegisterAnalyticsCommands();
  RegisterCityCommands();
}

}  // namespace rubble
