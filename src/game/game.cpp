#include "game/game.h"

#include "game/attacks/register.h"
#include "game/camera/register.h"
#include "game/core/register.h"
#include "game/destruction/register.h"
#include "game/frontend/register.h"
#include "game/frontend/service_screens.h"
#include "game/scenes/boot/boot_scene.h"
#include "game/scenes/garage/garage_scene.h"
#include "game/scenes/menu/main_menu_scene.h"
#include "game/scenes/mode_selection/mode_selection_scene.h"
#include "game/scenes/placeholder_city.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/scenes/gameplay/gameplay_test_scene.h"
#include "game/scenes/toon/toon_commands.h"
#include "game/scenes/toon/toon_env.h"
#include "game/services/analytics_commands.h"
#include "game/services/clock_commands.h"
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
  RegisterFrontendTypes();
  RegisterPlaceholderTypes();
  RegisterGarageTypes();
}

void InstallGame(Engine& engine, const GameOptions& options) {
  // Build order: boot (0), main menu (1), environment screen, the three cities, test scenes.
  RegisterBootScene(engine.Scenes());
  RegisterMainMenuScene(engine.Scenes());
  RegisterModeSelectionScene(engine.Scenes());
  RegisterToonEnvScene(engine.Scenes());
  RegisterPlaceholderCities(engine.Scenes());
  RegisterGarageScene(engine.Scenes());
  RegisterGameplayTestScene(engine.Scenes());
  engine.Scenes().Register("Demo", BuildDemoScene);
  SetToonDemo(options.demo, options.outDir);

  RegisterStoreCommands();
  RegisterAnalyticsCommands();
  RegisterToonCommands();
  RegisterClockCommands();
  // Ads, banners, the consent form and the rate dialog are drawn over whatever scene runs.
  InstallServiceScreens(engine);
}

}  // namespace rubble
