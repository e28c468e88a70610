#include "game/game.h"

#include <memory>

#include "game/attacks/register.h"
#include "game/camera/register.h"
#include "game/core/graphics_quality.h"
#include "game/core/register.h"
#include "game/destruction/register.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/gameplay/gameplay_test_scene.h"
#include "game/scenes/toon/toon_commands.h"
#include "game/scenes/toon/toon_env.h"
#include "game/services/analytics_commands.h"
#include "game/services/register.h"
#include "game/services/store_commands.h"
#include "game/touch/register.h"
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
  RegisterToonTypes();
  RegisterDemoTypes();
  RegisterGraphicsQualityTypes();
}

void InstallGame(Engine& engine, const GameOptions& options) {
  // Build order: the first city opens at start (index 0) until the menu scenes exist.
  RegisterToonEnvScene(engine.Scenes());
  RegisterGameplayTestScene(engine.Scenes());
  engine.Scenes().Register("Demo", BuildDemoScene);
  SetToonDemo(options.demo, options.outDir);

  RegisterStoreCommands();
  RegisterAnalyticsCommands();
  RegisterToonCommands();
  engine.AddSystem(std::make_unique<GraphicsQualitySystem>());
}

}  // namespace rubble
